// Point editing handles: closing a run by clicking its start, one undo step per handle drag,
// and the inspector rows for the selected points.

#include "PathToolsTestSupport.h"

#include "platform/foundation/UndoManager.h"

using namespace pathtest;

namespace {

// Drives the path's handle callbacks directly, without mouse events, and checks the elements, the
// active tool, the undo steps and the inspector dictionaries that result. The tests fill the path,
// enter the editing mode and have the path build its handles for the canvas before acting on them.
// Selection is shared through the view: it decides both whether a click closes a run and which
// rows the inspector offers. The two helpers search those nested dictionaries so that the checks
// can name a row by its key. The result points into the group passed in, so that group must
// outlive it.
const platform::ValueDictionary* rowWithKey(const platform::ValueDictionary& group, const std::string& key)
{
    const auto* rows = group.at("GroupValueDescriptionProperties").asArray();
    for (const auto& row : *rows) {
        const auto* d = row.asDictionary();
        if (auto it = d->find("ValueTargetKey");
            it != d->end() && it->second.asString() && *it->second.asString() == key)
            return d;
    }
    return nullptr;
}

// Keeps the menu's order, so comparing the result also checks the order of the entries.
std::vector<std::int64_t> tagsOf(const platform::ValueDictionary& row)
{
    std::vector<std::int64_t> out;
    for (const auto& v : *row.at("PopUpMenuTags").asArray())
        out.push_back(v.int64Value());
    return out;
}

class PathHandles : public PathToolsFixture
{
};

// One click on the run's start. Closing turns start type 0 into 10 after a line or 11 after a
// cubic, and switches to Move.
struct CloseCase
{
    const char* name;
    std::int32_t lastType;  // type of the run's last element
    std::int32_t startType; // type of the run's start
    const char* tool;
    bool lastSelectedBefore; // otherwise the middle point was selected before
    bool dragged;
    std::int32_t expectedStartType;
    const char* expectedTool;
};

TEST_F(PathHandles, ClickingAnOpenStartRightAfterItsLastPointClosesTheRun)
{
    // The last four rows each break one condition for closing, so neither the start type nor the
    // tool may change.
    const CloseCase cases[] = {
        {"after a line", 1, 0, "SmartEdit", true, false, 10, "Move"},
        {"after a cubic", 2, 0, "Append", true, false, 11, "Move"},
        {"with Move active", 1, 0, "Move", true, false, 0, "Move"},
        {"another point before", 1, 0, "SmartEdit", false, false, 0, "SmartEdit"},
        {"a dragged handle", 1, 0, "SmartEdit", true, true, 0, "SmartEdit"},
        {"already closed", 1, 10, "SmartEdit", true, false, 10, "SmartEdit"},
    };
    enter();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        fill(path, {{c.startType, {0, 0}}, {1, {100, 0}}, {c.lastType, {100, 100}, {120, 20}, {120, 80}}});
        view->useTool(c.tool);
        // Sets the selection that exists before the click. The second call below replaces it with
        // the start handle, as a click would, and closing depends on the earlier one.
        view->setSelectedHandles({pointHandle(c.lastSelectedBefore ? 2 : 1)});
        auto start = pointHandle(0);
        path->handlesForCanvas(*view);
        // A release that ends a drag reaches the same callback as a click; this flag tells them
        // apart.
        start->setHandleHasBeenDraggedAfterMouseDown(c.dragged);
        view->setSelectedHandles({start});
        path->mouseUpInsideHandle(start);
        EXPECT_EQ(at(0).type(), c.expectedStartType);
        EXPECT_EQ(view->currentTool()->identifier(), c.expectedTool);
    }
}

TEST_F(PathHandles, DraggingSeveralSelectedHandlesUndoesInOneStep)
{
    fill(path, {{0, {0, 0}}, {1, {100, 0}}, {1, {100, 100}}});
    enter();
    const auto before = anchors();
    // Drops the steps left by filling the path, so only the drag is counted.
    undo->removeAllActions();
    auto first = pointHandle(0), second = pointHandle(1);
    path->handlesForCanvas(*view);
    view->setSelectedHandles({first, second});
    // Begin and finish are sent for the first handle only, though both move; the step must still
    // cover both.
    path->willBeginMovingHandle(first);
    for (int step = 1; step <= 3; ++step) {
        for (const auto& h : {first, second}) {
            // The position advances by 5 each time, while the delta passed is the total since the
            // start: 5, 10, then 15.
            h->setPosition(Point(h->position().x + 5, h->position().y));
            path->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
                h, Point(5 * step, 0), false, false, false);
        }
    }
    path->didFinishMovingHandle(first);
    EXPECT_NE(anchors(), before);
    // This call also performs the undo, which is why the anchors are compared again after it.
    EXPECT_TRUE(undoIsOneStep());
    EXPECT_EQ(anchors(), before);
}

TEST_F(PathHandles, TheInspectorOffersTypesThatFitTheSelectedPoints)
{
    fill(path, {{0, {0, 0}},
                {2, {100, 0}, {30, 30}, {70, 30}},
                {2, {200, 0}, {130, -30}, {170, -30}},
                {1, {300, 0}}});
    enter();
    path->handlesForCanvas(*view);
    struct Case
    {
        const char* name;
        std::vector<std::size_t> selected;
        std::vector<std::int64_t> typeTags; // empty: no type row
        bool controlPointRows;
    };
    // The first point is offered start types only, and selecting it with a later point removes the
    // type row. Control point rows need every selected point to be a cubic.
    const Case cases[] = {
        {"first alone", {0}, {0, 10, 11, 12}, false},
        {"a later point", {3}, {1, 2, 3, 256, 0, 10, 11, 12}, false},
        {"first and another", {0, 3}, {}, false},
        {"two cubics", {1, 2}, {1, 2, 3, 256, 0, 10, 11, 12}, true},
        {"a cubic and a line", {2, 3}, {1, 2, 3, 256, 0, 10, 11, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleList handles;
        for (std::size_t i : c.selected)
            handles.push_back(pointHandle(i));
        view->setSelectedHandles(handles);
        // Copied into a local so that the references taken below stay valid.
        const platform::ValueArray groups =
            *path->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
        ASSERT_EQ(groups.size(), 2u);
        const auto& point = *groups[0].asDictionary();
        EXPECT_EQ(*point.at("Identifier").asString(), "PathPoint");
        EXPECT_EQ(point.at("Order").int64Value(), 100000);
        const auto* type = rowWithKey(point, "type");
        if (c.typeTags.empty()) {
            EXPECT_EQ(type, nullptr);
        } else {
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(tagsOf(*type), c.typeTags);
            // Titles and tags are parallel lists, so their lengths must match.
            EXPECT_EQ(type->at("PopUpMenuTitles").asArray()->size(), c.typeTags.size());
        }
        EXPECT_NE(rowWithKey(point, "globalFlippedRelativePointIncludingControlPoints"), nullptr);
        EXPECT_EQ(rowWithKey(point, "globalFlippedControlPoint1") != nullptr, c.controlPointRows);
        EXPECT_EQ(rowWithKey(point, "globalFlippedControlPoint2") != nullptr, c.controlPointRows);
        EXPECT_EQ(*groups[1].asDictionary()->at("Identifier").asString(), "Path");
    }
    // Nothing selected: the path group alone, without the edit button and the dash placeholder.
    view->setSelectedHandles({});
    const platform::ValueArray groups =
        *path->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*view);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].asDictionary()->at("GroupValueDescriptionProperties").asArray()->size(), 4u);
}

} // namespace
