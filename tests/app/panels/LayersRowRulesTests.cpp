// The layers panel's rules without widgets: the flattened row tree, row sizes, where a dragged
// row lands, how dropped objects move, and the preview queue.

#include "app/panels/LayersDropTargetRules.h"
#include "app/panels/LayersObjectMover.h"
#include "app/panels/LayersPreviewQueue.h"
#include "app/panels/LayersRowMetrics.h"
#include "app/panels/LayersRowTree.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Makes a named rectangle for the given canvas but does not insert it anywhere; the caller decides
// whether it goes into a canvas or a group. No identifier is asked for (std::nullopt), and the
// name is what the tests later read back through nameOf.
std::shared_ptr<MNRectObject> rect(const std::shared_ptr<MNObjectsContainer>& canvas, const std::string& name)
{
    auto object = std::make_shared<MNRectObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setUserName(name);
    return object;
}

// Turns any row object into a short label so that whole trees can be compared as strings. Both
// casts yield null for a null pointer, so null ends up as "?", the same label an object without a
// user name gets.
std::string nameOf(const std::shared_ptr<platform::Object>& object)
{
    if (auto base = std::dynamic_pointer_cast<MNBaseObject>(object))
        return base->userName().value_or("?");
    if (auto canvas = std::dynamic_pointer_cast<MNObjectsContainer>(object))
        return canvas->title().value_or("canvas");
    return "?";
}

// Canvas "A": a, b, group G {c, d}, e (back to front); canvas "B": f, g.
struct SmallDocument {
    // Members initialise in declaration order, so document has to stay above A, which is read from
    // it. B stays null until the constructor adds the second canvas.
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> A = document->primaryObjectsContainer();
    std::shared_ptr<MNObjectsContainer> B;
    // Looked up with operator[], so a misspelt name does not fail: it inserts and returns a null
    // pointer.
    std::map<std::string, std::shared_ptr<MNBaseObject>> objects;

    SmallDocument()
    {
        A->setTitle(std::string("A"));
        B = document->addNewObjectsContainer();
        B->setTitle(std::string("B"));
        // Insertion order is back-to-front order: the first object added is the bottom-most, at
        // index 0. The assignment inside the call records the object under its name and passes the
        // same pointer on.
        for (const char* name : {"a", "b"})
            A->addObject(objects[name] = rect(A, name));
        auto group = MNGroupObject::create(A);
        group->setUserName(std::string("G"));
        A->addObject(group);
        objects["G"] = group;
        // c and d are created for canvas A but added to the group, so they show up in order(G) and
        // not in order(A).
        for (const char* name : {"c", "d"})
            group->addSubObject(objects[name] = rect(A, name));
        A->addObject(objects["e"] = rect(A, "e"));
        for (const char* name : {"f", "g"})
            B->addObject(objects[name] = rect(B, name));
    }

    // Canvases in the order the panel lists them. The drop tests rely on A being first and B last.
    std::vector<std::shared_ptr<platform::Object>> roots() const { return {A, B}; }

    // The rows as the panel lays them out: heights by level, stacked from y = 0.
    std::vector<LayersDropRow> dropRows() const
    {
        std::vector<LayersDropRow> rows;
        double y = 0;
        for (const auto& entry : LayersRowTree::build(roots(), {})) {
            const double h = double(LayersRowMetrics::rowHeight(entry.level, false));
            rows.push_back({entry.object, entry.kind, entry.level, entry.superIndex, y, h});
            y += h;
        }
        return rows;
    }

    // Index of the first row with that name, or -1 if there is none. Callers that cast the result
    // to std::size_t need a name that has a row, because -1 would become a huge index.
    std::int64_t rowOf(const std::vector<LayersDropRow>& rows, const std::string& name) const
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (nameOf(rows[i].object) == name)
                return std::int64_t(i);
        return -1;
    }

    // Joins the names of the direct children, back to front, which is the reverse of the row
    // order. Groups are not entered: canvas A starts as "abGe", without c and d.
    std::string order(const std::shared_ptr<platform::Object>& container) const
    {
        std::string out;
        for (const auto& object : LayersRowTree::subObjectsOf(*container))
            out += nameOf(object);
        return out;
    }
};

} // namespace

TEST(LayersRowTree, ListsCanvasesInOrderAndObjectsTopmostFirstAtEveryLevel)
{
    SmallDocument doc;
    std::string shown;
    std::vector<std::int64_t> levels;
    for (const auto& entry : LayersRowTree::build(doc.roots(), {})) {
        shown += nameOf(entry.object) + " ";
        levels.push_back(entry.level);
    }
    EXPECT_EQ(shown, "A e G d c b a B g f ");
    EXPECT_EQ(levels, (std::vector<std::int64_t>{0, 1, 1, 2, 2, 1, 1, 0, 1, 1}));
}

TEST(LayersRowTree, CollapsedCanvasesAndGroupsHideTheirDescendantsUnlessForcedOpen)
{
    SmallDocument doc;
    // Collapsing G hides d and c, and collapsing B hides g and f, while the collapsed rows
    // themselves remain: 10 rows become 6.
    std::static_pointer_cast<MNGroupObject>(doc.objects["G"])->setIsCollapsed(true);
    doc.B->setIsCollapsed(true);
    std::string shown;
    for (const auto& entry : LayersRowTree::build(doc.roots(), {}))
        shown += nameOf(entry.object);
    EXPECT_EQ(shown, "AeGbaB");

    LayersRowTree::Options forced;
    // Despite its name the option opens collapsed canvases too: the full 10 rows include g and f
    // from the collapsed B.
    forced.groupsAreForceExpanded = true;
    EXPECT_EQ(LayersRowTree::build(doc.roots(), forced).size(), 10u);
}

TEST(LayersRowTree, OnlyListedObjectsGetRowsAndAnUnlistedGroupHidesItsMembers)
{
    SmallDocument doc;
    // The options keep only a pointer to this set, so it has to outlive the build call. B is left
    // out and gets no row, just like the unlisted objects.
    std::unordered_set<const platform::Object*> allowed{doc.A.get(), doc.objects["c"].get(), doc.objects["b"].get()};
    LayersRowTree::Options options;
    options.onlyDisplayObjects = &allowed;
    std::string shown;
    for (const auto& entry : LayersRowTree::build(doc.roots(), options))
        shown += nameOf(entry.object);
    EXPECT_EQ(shown, "Ab"); // c sits in G, which is not listed
}

TEST(LayersRowMetrics, RowHeightsIconSizesAndInsetsFollowTheLevelAndFocusMode)
{
    struct Case {
        std::int64_t level;
        bool focus;
        std::int64_t height, icon, inset, groupInset;
    };
    // Patterns to keep when changing a number: the icon is 6 less than the row height, the group
    // inset is 20 less than the normal one, and focus mode gives a level the height and icon of
    // the next deeper level, so a canvas row in focus mode is 54 high like a normal object row.
    const Case cases[] = {
        {0, false, 30, 24, 20, 0},  {1, false, 54, 48, 35, 15}, {2, false, 34, 28, 85, 65}, {3, false, 34, 28, 125, 105},
        {0, true, 54, 48, 20, 0},   {1, true, 34, 28, 70, 50},  {2, true, 34, 28, 110, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.focus ? " in focus mode" : ""));
        EXPECT_EQ(LayersRowMetrics::rowHeight(c.level, c.focus), c.height);
        EXPECT_EQ(LayersRowMetrics::iconSize(c.level, c.focus), c.icon);
        EXPECT_EQ(LayersRowMetrics::rowLevelInset(c.level, c.focus), c.inset);
        EXPECT_EQ(LayersRowMetrics::rowLevelInset(c.level, c.focus, LayersRowMetrics::kGroupBaseRowLevelInset), c.groupInset);
    }
}

// Each case puts the centre of the dragged row at a height y and checks the container, insertion
// index, mode and marker row that come out. Indexes count back to front with the dragged object
// still in place: A holds a b G e, so "above e" is 4 and "above a" is 1. An index of -1 means on
// top of the container.
TEST(LayersDropTarget, RowHalvesSiblingsCanvasesAndRefusalsAsATable)
{
    SmallDocument doc;
    const auto rows = doc.dropRows();
    const auto row = [&](const char* name) { return rows[std::size_t(doc.rowOf(rows, name))]; };
    // A quarter and three quarters of the height keep the point clearly inside one half, away from
    // the row's middle and edges. For e, which spans 30 to 84, they give 43.5 and 70.5.
    const auto upper = [&](const char* name) { return row(name).y + row(name).height * 0.25; };
    const auto lower = [&](const char* name) { return row(name).y + row(name).height * 0.75; };
    const double belowAll = rows.back().y + rows.back().height + 20;
    struct Case {
        const char* what;
        const char* dragged;
        double y;
        bool allowed;
        const char* container;
        std::int64_t index;
        int mode;
        const char* markerRow;
    };
    // Refused cases fill index, mode and marker with placeholders that are never compared. Dragged
    // canvases have no container, hence the empty name, and their index also counts from the
    // bottom: with two canvases, 2 is above A and 0 is below B.
    const Case cases[] = {
        {"upper half of an object row: above it", "a", upper("e"), true, "A", 4, LayersDropTarget::Above, "e"},
        {"lower half of an object row: above the next sibling", "e", lower("b"), true, "A", 1, LayersDropTarget::Above, "a"},
        {"lower half of the last sibling: below it", "e", lower("a"), true, "A", 0, LayersDropTarget::Below, "a"},
        {"lower half of a group row: on top inside", "a", lower("G"), true, "G", -1, LayersDropTarget::Into, "G"},
        {"upper half of a group row: above the group", "a", upper("G"), true, "A", 3, LayersDropTarget::Above, "G"},
        {"upper half of a canvas row: on top of it", "f", upper("A"), true, "A", -1, LayersDropTarget::Into, "A"},
        {"lower half of another canvas row: migrates on top", "a", lower("B"), true, "B", -1, LayersDropTarget::Into, "B"},
        {"inside a group among its members", "a", upper("c"), true, "G", 1, LayersDropTarget::Above, "c"},
        {"over its own row: nothing", "b", upper("b"), false, "", -1, 0, ""},
        {"a group over its own member: refused", "G", upper("d"), false, "", -1, 0, ""},
        {"below the last row: bottom of the last canvas", "a", belowAll, true, "B", 0, LayersDropTarget::Below, "f"},
        {"above the first canvas row: refused", "a", -5, false, "", -1, 0, ""},
        {"a canvas above the first canvas", "B", upper("A"), true, "", 2, LayersDropTarget::Above, "A"},
        {"a canvas below the last canvas", "A", belowAll, true, "", 0, LayersDropTarget::Below, "f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayersDropTargetRules::Input input;
        input.rows = &rows;
        input.draggedRow = doc.rowOf(rows, c.dragged);
        // The rows that move along with the dragged one. For G these are d and c, which is what
        // the refusal of dropping G over d depends on.
        input.travellingRows = LayersDropTargetRules::allSubRows(rows, input.draggedRow);
        input.draggedCentreY = c.y;
        input.document = doc.document.get();
        const auto target = LayersDropTargetRules::compute(input);
        EXPECT_EQ(target.allowed, c.allowed);
        if (!c.allowed) {
            EXPECT_FALSE(target.container);
            continue;
        }
        EXPECT_EQ(target.container ? nameOf(target.container) : std::string(), c.container);
        EXPECT_EQ(target.indexInContainer, c.index);
        EXPECT_EQ(target.mode, c.mode);
        // A fatal check, since a negative row cast to std::size_t would index far outside rows. It
        // ends the whole table, not just this case.
        ASSERT_GE(target.dropTargetRow, 0);
        EXPECT_EQ(nameOf(rows[std::size_t(target.dropTargetRow)].object), c.markerRow);
    }
}

TEST(LayersDropTarget, ABackgroundMayNotJoinAGroup)
{
    SmallDocument doc;
    auto background = std::make_shared<MNBackgroundObject>();
    background->initWithObjectsContainerAndUniqueIdentifierIfAvailable(doc.A, std::nullopt);
    background->setUserName(std::string("bg"));
    doc.A->addObject(background);
    // Taken after the background is added: bg becomes the topmost object of A and pushes G down by
    // one 54-high row, from 84 to 138.
    const auto rows = doc.dropRows();
    const auto& group = rows[std::size_t(doc.rowOf(rows, "G"))];
    LayersDropTargetRules::Input input;
    input.rows = &rows;
    input.draggedRow = doc.rowOf(rows, "bg");
    // The lower half of G, the spot where the table above lets "a" go into the group, so the
    // refusal comes from the kind of object and not from the position.
    input.draggedCentreY = group.y + group.height * 0.75;
    input.document = doc.document.get();
    EXPECT_FALSE(LayersDropTargetRules::compute(input).allowed);
}

TEST(LayersObjectMover, ThreeSiblingsDroppedIntoAGroupKeepTheirOrder)
{
    SmallDocument doc;
    const auto rows = doc.dropRows();
    // The selection is a and e, and b is the row being dragged. The dragged object joins the move
    // although it is not in the selection, and the result is sorted by stacking order: a, b, e.
    const auto moving = LayersObjectMover::orderedObjectsToMove(rows, {doc.objects["a"], doc.objects["e"]}, doc.objects["b"]);
    ASSERT_EQ(moving.size(), 3u);
    EXPECT_EQ(*moving[0]->userName(), "a"); // bottom-most first
    // Index -1 stacks the objects on top of the members already there, so "cd" becomes "cdabe" and
    // only G is left directly on the canvas.
    const auto moved = LayersObjectMover::moveObjects(moving, doc.objects["G"], -1, nullptr);
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_EQ(doc.order(doc.objects["G"]), "cdabe");
    EXPECT_EQ(doc.order(doc.A), "G");
}

TEST(LayersObjectMover, SiblingsMovedAboveAnotherKeepTheirOrderEitherWay)
{
    {
        SmallDocument doc; // a and b up above e: index of "above e" among a b G e is 4
        // The index counts the moving objects as well. Taking a and b out leaves only G and e, so
        // 4 has to be adjusted for the two removed from below it; used as it stands, it would
        // point past the end.
        LayersObjectMover::moveObjects({doc.objects["a"], doc.objects["b"]}, doc.A, 4, nullptr);
        EXPECT_EQ(doc.order(doc.A), "Geab");
    }
    {
        SmallDocument doc; // G and e down above a: index 1
        // Nothing is removed from below index 1 here, so the position needs no adjustment and G
        // and e land between a and b.
        LayersObjectMover::moveObjects({doc.objects["G"], doc.objects["e"]}, doc.A, 1, nullptr);
        EXPECT_EQ(doc.order(doc.A), "aGeb");
    }
}

TEST(LayersObjectMover, AnObjectFromAnotherCanvasMovesAsACopyWithANewIdentifier)
{
    SmallDocument doc;
    const auto original = doc.objects["c"];
    const std::string formerIdentifier = original->uniqueIdentifier();
    std::shared_ptr<MNBaseObject> used;
    // The object that ends up in the target comes back through used. Code that goes on working
    // with the moved object has to take that one, because across canvases it is not the original.
    LayersObjectMover::reorderObject(original, doc.B, -1, used, nullptr);
    ASSERT_TRUE(used);
    EXPECT_NE(used, original);
    EXPECT_NE(used->uniqueIdentifier(), formerIdentifier);
    EXPECT_EQ(used->objectsContainer(), doc.B);
    EXPECT_EQ(doc.order(doc.B), "fgc");
    EXPECT_EQ(doc.order(doc.objects["G"]), "d");
    // The former identifier must not resolve in B, so the copy cannot be found under the
    // original's identity.
    EXPECT_EQ(doc.B->objectWithUniqueIdentifier(formerIdentifier), nullptr);
}

TEST(LayersObjectMover, AMoveWithoutATargetCanvasChangesNothing)
{
    SmallDocument doc;
    std::shared_ptr<MNBaseObject> used;
    // Without a target the call returns false, leaves used null and does not take the object out
    // of its old canvas first.
    EXPECT_FALSE(LayersObjectMover::reorderObject(doc.objects["a"], nullptr, 0, used, nullptr));
    EXPECT_FALSE(used);
    EXPECT_EQ(doc.order(doc.A), "abGe");
}

TEST(LayersPreviewQueue, KeepsOneEntryPerObjectAndServesPreferredObjectsFirst)
{
    SmallDocument doc;
    LayersPreviewQueue queue;
    EXPECT_TRUE(queue.enqueue(doc.objects["a"]));
    EXPECT_TRUE(queue.enqueue(doc.objects["b"]));
    EXPECT_FALSE(queue.enqueue(doc.objects["a"]));
    EXPECT_EQ(queue.queuedCount(), 2u);
    const auto* b = doc.objects["b"].get();
    // The predicate is a preference, not a filter: b is served ahead of the older a, and the next
    // call still returns a although its predicate matches nothing. An empty queue gives null, and
    // a null predicate is accepted.
    EXPECT_EQ(queue.takeNext([b](const platform::Object& o) { return &o == b; }), doc.objects["b"]);
    EXPECT_EQ(queue.takeNext([](const platform::Object&) { return false; }), doc.objects["a"]);
    EXPECT_EQ(queue.takeNext(nullptr), nullptr);
}

TEST(LayersPreviewQueue, ACachedPreviewGoesStaleWithTheContentOrTheSizeAndAScaleChangeEmptiesTheCache)
{
    SmallDocument doc;
    LayersPreviewQueue queue;
    const auto& object = *doc.objects["a"];
    // 4 by 4 pixels at 4 bytes each, 64 bytes in all. The image is deliberately not 48 by 48:
    // validity is checked against the size passed to store, not the image's own dimensions.
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0xff);
    const platform::Image image = platform::Image::createBGRAFromBytes(pixels.data(), 4, 4);
    queue.store(object, image, platform::Size(48, 48));
    EXPECT_TRUE(queue.validCachedImage(object, platform::Size(48, 48)));
    // Asking is not free of side effects: a mismatch in size also drops the entry, so the image
    // has to be stored again before the next check.
    EXPECT_FALSE(queue.validCachedImage(object, platform::Size(28, 28)));
    EXPECT_EQ(queue.cacheCount(), 0u); // the stale entry went

    queue.store(object, image, platform::Size(48, 48));
    doc.objects["a"]->setOpacity(0.5f);
    doc.objects["a"]->markContentAsDirty();
    EXPECT_FALSE(queue.validCachedImage(object, platform::Size(48, 48)));

    queue.store(object, image, platform::Size(48, 48));
    // The return value does not tell whether cached images survived: this call returns false, yet
    // the entry stored just before is gone afterwards. Repeating 2.0 gives false again, and only
    // the step from 2.0 to 1.0 counts as a change.
    EXPECT_FALSE(queue.backingStoreScaleDidChange(2.0)); // the first report only records
    EXPECT_EQ(queue.cacheCount(), 0u);
    EXPECT_FALSE(queue.backingStoreScaleDidChange(2.0));
    EXPECT_TRUE(queue.backingStoreScaleDidChange(1.0));
}
