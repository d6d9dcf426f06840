// The move and fill tools: a press in a ring's hole moving the whole shape or only the hole, the
// hierarchy rebuilt at the release, a filled hole's marker jumping by the whole drag only then,
// zero drags and presses outside doing nothing; filling a hole (the marker, its handle selected,
// the selected marker's group with its colour and Remove), filling again, clicks outside every
// hole, the tint of unfilled holes, dragging a marker's handle, the stored colour.

#include "DoodleReshapeToolFixture.h"

#include "core/doodle/MNDoodleControllerMoveAndFillTools.h"
#include "core/helpers/HVColorHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNBaseDrawingContext.h"

using doodletest::DoodleReshapeTool;
using platform::Point;
namespace Keys = MNPropertyDescriptionKeys;

namespace {

// Keeps the bounds, colour and alpha of every filled path.
class FillRecordingContext : public MNBaseDrawingContext {
public:
    // Drives the move and fill tools with presses, drags and releases on one fixed region, then
    // looks at the layer's runs and fill markers, the canvas's selected handles and the undo
    // manager. A run is the outline of a shape or of a hole, and a fill marker sits in a hole and
    // is tied to its run. The release rebuilds the runs, so tests note bounds beforehand and look
    // runs up again by place afterwards. The recording context takes the place of a real drawing
    // target, so the tint of unfilled holes can be read back as data.
    struct Fill {
        platform::Rect bounds;
        platform::Color color;
        double alpha;
    };
    // In drawing order. The bounds are stored as values, so they stay as they were at the call
    // whatever happens to the path later.
    std::vector<Fill> fills;
    void fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(const std::shared_ptr<MNPathDescriptor>& path,
                                                                            const platform::Color& color, double alpha,
                                                                            std::int32_t) override
    {
        fills.push_back({path->boundsOfPath(), color, alpha});
    }
};

struct DoodleMoveAndFill : DoodleReshapeTool {
    // A ring 0 ... 100 with two holes, 20 ... 40 and 60 ... 80 wide, and an island 200 ... 240.
    void setRing()
    {
        // Places the tests press: (5, 5) is in the body of the ring, (30, 30) in the left hole,
        // (70, 30) in the right hole and (220, 20) in the island. (150, 50) lies in none of them.
        setRegion({doodletest::square(0, 0, 100), doodletest::square(20, 20, 20, false), doodletest::square(60, 20, 20, false),
                   doodletest::square(200, 0, 40)});
    }
    // Inside a hole this answers the hole's own run and not the ring around it, so ring and holes
    // can be compared separately.
    MNDoodleControllerPathRunPointer runAt(Point p) { return region()->findBestRunAtPoint(p); }
    static platform::Rect bounds(const MNDoodleControllerPathRunPointer& run) { return run->boundingBoxOfPoints(); }
    std::shared_ptr<MNDoodleControllerFillTool> fill() { return use<MNDoodleControllerFillTool>("Fill"); }
    // The answer points into the given array, so the caller must keep that array alive while using
    // it. Entries that are no dictionary or have no identifier are passed over.
    static const platform::ValueDictionary* groupWithIdentifier(const platform::ValueArray& descriptions,
                                                                const std::string& identifier)
    {
        for (const auto& d : descriptions)
            if (const auto* dict = d.asDictionary())
                if (dict->count(Keys::kIdentifier) && *dict->at(Keys::kIdentifier).asString() == identifier)
                    return dict;
        return nullptr;
    }
};

TEST_F(DoodleMoveAndFill, APressInAHoleMovesTheWholeShapeOrOnlyTheHoleAsTheOptionSays)
{
    struct Case {
        bool wholeShape;
        Point press;
        std::vector<Point> moved, stayed; // places inside runs, before the move
    };
    // With the option on, a press in the hole or in the body takes the ring and both holes along.
    // With it off, only the pressed run moves, so a press in the body shifts the outline and
    // leaves the holes in place. The island is a separate shape and stays in each case.
    const Case cases[] = {
        {true, {30, 30}, {{5, 5}, {30, 30}, {70, 30}}, {{220, 20}}},
        {false, {30, 30}, {{30, 30}}, {{5, 5}, {70, 30}, {220, 20}}},
        {true, {5, 5}, {{5, 5}, {30, 30}, {70, 30}}, {{220, 20}}},
        {false, {5, 5}, {{5, 5}}, {{30, 30}, {70, 30}, {220, 20}}},
    };
    for (const auto& c : cases) {
        // Each round starts from a new ring, so the cases do not depend on each other or on the
        // undo at the end of the round before.
        setRing();
        auto move = use<MNDoodleControllerMoveTool>("Move");
        ASSERT_TRUE(move);
        move->setMoveCompleteRunsIncludingHoles(c.wholeShape);
        // Bounds are kept and not the runs, because the release replaces the hierarchy and an old
        // run would say nothing about the new one.
        std::vector<platform::Rect> movedBefore, stayedBefore;
        for (const auto& p : c.moved)
            movedBefore.push_back(bounds(runAt(p)));
        for (const auto& p : c.stayed)
            stayedBefore.push_back(bounds(runAt(p)));
        down(c.press);
        dragTo({c.press.x + 1, c.press.y + 2});
        dragTo({c.press.x + 3, c.press.y + 5});
        // The delta is measured from the press: steps to (1, 2) and then (3, 5) give (3, 5), not
        // their sum (4, 7).
        EXPECT_EQ(move->completeMouseDeltaFromDownToUp(), Point(3, 5));
        up({c.press.x + 3, c.press.y + 5});
        // Rebuilt: look the runs up again at their moved places.
        for (std::size_t i = 0; i < c.moved.size(); ++i) {
            // The search place moves along with the shape, for example from (30, 30) to (33, 35),
            // which is inside the hole now at 23 ... 43 by 25 ... 45.
            const auto run = runAt({c.moved[i].x + 3, c.moved[i].y + 5});
            ASSERT_TRUE(run) << c.wholeShape;
            EXPECT_NEAR(bounds(run).origin.x, movedBefore[i].origin.x + 3, 1e-3) << c.wholeShape << " " << i;
            EXPECT_NEAR(bounds(run).origin.y, movedBefore[i].origin.y + 5, 1e-3) << c.wholeShape << " " << i;
        }
        for (std::size_t i = 0; i < c.stayed.size(); ++i) {
            const auto run = runAt(c.stayed[i]);
            ASSERT_TRUE(run);
            EXPECT_NEAR(bounds(run).origin.x, stayedBefore[i].origin.x, 1e-3) << c.wholeShape << " " << i;
        }
        // The flag must be down after the release, otherwise parents and holes would still
        // describe the places before the move.
        EXPECT_FALSE(region()->hasBeenCopiedAndHierarchicalRunsHaveNotBeenRebuild());
        // One undo step takes the move back.
        ASSERT_TRUE(controller->undoManager()->undo());
        // Looked up at the original place. Both drag steps are undone by the one undo, so the left
        // edge is back where it began.
        EXPECT_NEAR(bounds(runAt(c.moved[0])).origin.x, movedBefore[0].origin.x, 1e-3);
    }
}

TEST_F(DoodleMoveAndFill, AHoleMovedOutOfItsShapeIsNestedAnewAtTheRelease)
{
    setRing();
    auto move = use<MNDoodleControllerMoveTool>("Move");
    // With the option on, the ring would come along and the hole would keep its parent.
    move->setMoveCompleteRunsIncludingHoles(false);
    // Drag the left hole onto the island: it becomes a hole of the island.
    down({30, 30});
    // The drag is (185, -15), which takes the hole from 20 ... 40 to 205 ... 225 by 5 ... 25,
    // entirely within the island.
    dragTo({215, 15});
    up({215, 15});
    const auto hole = runAt({215, 15});
    ASSERT_TRUE(hole);
    EXPECT_TRUE(hole->isHole());
    ASSERT_TRUE(hole->parentRun());
    // The left edge of 200 tells the island from the ring, whose left edge is 0.
    EXPECT_NEAR(bounds(hole->parentRun()).origin.x, 200, 1e-3);
    EXPECT_FALSE(runAt({30, 30})->isHole()) << "the ring is whole where the hole was";
}

TEST_F(DoodleMoveAndFill, AFilledHolesMarkerJumpsByTheWholeDragOnlyAtTheRelease)
{
    setRing();
    auto tool = fill();
    // A click with the fill tool places the marker at the point clicked, and the move below starts
    // from that same point.
    down({30, 30});
    up({30, 30});
    ASSERT_EQ(controller->selectedLayer()->fillMarkers().size(), 1u);
    // The pointer is held across the move, so the checks below also show that this very marker is
    // shifted and not replaced by a new one.
    const auto marker = controller->selectedLayer()->fillMarkers().front();
    auto move = use<MNDoodleControllerMoveTool>("Move");
    down({30, 30});
    dragTo({35, 30});
    dragTo({35, 30}); // no movement: nothing changes
    EXPECT_EQ(move->lastMousePoint(), Point(35, 30));
    dragTo({40, 36});
    EXPECT_EQ(marker->location(), Point(30, 30)) << "still where it was while dragging";
    up({40, 36});
    // The whole drag from (30, 30) to (40, 36) is (10, 6), applied once. Adding it per step as
    // well would carry the marker too far.
    EXPECT_EQ(marker->location(), Point(40, 36));
    // Compared with a run looked up after the release, so the marker must have been tied to the
    // rebuilt run and not to the one it had before.
    EXPECT_EQ(marker->currentlyAssociatedPathRun(), runAt({40, 36})) << "it still fills the moved hole";
}

TEST_F(DoodleMoveAndFill, APressOutsideEveryRunMovesNothingAndLeavesNoStep)
{
    setRing();
    auto move = use<MNDoodleControllerMoveTool>("Move");
    const auto before = allPoints();
    down({150, 50});
    EXPECT_FALSE(move->runsToMoveWithMoveTool());
    dragTo({160, 60});
    up({160, 60});
    EXPECT_EQ(allPoints(), before);
    // Not even an empty step may be left, or the user would press undo and see nothing happen.
    EXPECT_FALSE(controller->undoManager()->canUndo());
}

TEST_F(DoodleMoveAndFill, FillingAHoleSelectsTheNewMarkersHandleAndItsGroupOffersColourAndRemove)
{
    setRing();
    auto tool = fill();
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->fillColor(), platform::Color::rgb(0, 0.5, 1, 1));
    down({30, 30});
    up({30, 30});
    // A reference to the layer's own list, so the later checks see replacing, removing and undoing
    // without fetching it again.
    const auto& markers = controller->selectedLayer()->fillMarkers();
    ASSERT_EQ(markers.size(), 1u);
    const auto first = markers.front();
    EXPECT_EQ(first->platformColor(), tool->fillColor());
    EXPECT_EQ(first->currentlyAssociatedPathRun(), runAt({30, 30}));
    ASSERT_EQ(canvas->selected.size(), 1u);
    const auto handle = canvas->selected.front();
    // The name is built from the serial number, so a marker that replaces another gets a handle
    // with a different name.
    EXPECT_EQ(handle->identifier(), "FillMarker_" + std::to_string(first->serialNumber()));
    EXPECT_EQ(handle->type(), MNDocumentCanvasViewHandle::TypeFillMarker);
    EXPECT_EQ(handle->position(), Point(30, 30));
    EXPECT_TRUE(handle->canBeSelected());

    const auto additional = tool->additionalPropertyEditDictionaries();
    const auto* group = groupWithIdentifier(additional, "SelectedFillMarkerHandleGroup");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->at(Keys::kOrder).toDouble(), std::optional<double>(1200));
    const auto* editors = group->at(Keys::kGroupValueDescriptionProperties).asArray();
    ASSERT_TRUE(editors && editors->size() == 2);
    const auto* colour = (*editors)[0].asDictionary();
    EXPECT_EQ(*colour->at(Keys::kPropertyEditorClassName).asString(), "ColorValueEditor");
    // The editor's target is the marker itself, so a colour chosen here goes to this marker and
    // not to the tool's colour for later fills.
    EXPECT_EQ(colour->at(Keys::kValueTarget).asObject(), first);
    EXPECT_EQ(*(*editors)[1].asDictionary()->at(Keys::kPropertyEditorClassName).asString(), "ButtonValueEditor");
    // The group is part of what the panel shows.
    const auto shown = controller->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*canvas);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(groupWithIdentifier(*shown, "SelectedFillMarkerHandleGroup"));

    // Filling the same hole again replaces the marker and selects the new handle.
    tool->setFillColor(platform::Color::rgb(1, 0.8, 0, 1));
    // Another point in the same hole. What counts is the hole and not the exact place, so the list
    // keeps one entry, though object, serial number and colour are new.
    down({32, 34});
    up({32, 34});
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_NE(markers.front(), first);
    EXPECT_NE(markers.front()->serialNumber(), first->serialNumber());
    EXPECT_EQ(markers.front()->platformColor(), platform::Color::rgb(1, 0.8, 0, 1));
    ASSERT_EQ(canvas->selected.size(), 1u);
    // The handle carries its marker as user data, which ties the selection to the new marker and
    // not to the one replaced.
    EXPECT_EQ(canvas->selected.front()->userData().asObject(), markers.front());

    // Remove takes it away, undoably.
    tool->removeSelectedFillMarkerFromHandles();
    endOfEvent();
    EXPECT_TRUE(markers.empty());
    ASSERT_TRUE(controller->undoManager()->undo());
    EXPECT_EQ(markers.size(), 1u);
}

TEST_F(DoodleMoveAndFill, AClickOutsideEveryHoleFillsNothingAndUnfilledHolesAreTinted)
{
    setRing();
    auto tool = fill();
    // The body of the ring, empty space and the island: three places that are in no hole, even
    // where a run is found.
    for (const Point p : {Point(5, 5), Point(150, 50), Point(220, 20)}) {
        down(p);
        up(p);
    }
    EXPECT_TRUE(controller->selectedLayer()->fillMarkers().empty());
    EXPECT_FALSE(controller->undoManager()->canUndo());
    down({70, 30});
    up({70, 30});
    FillRecordingContext context;
    tool->drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, {0, 0}, mouse(), false);
    ASSERT_EQ(context.fills.size(), 1u) << "only the unfilled hole";
    // The right hole has just been filled, and a left edge of 20 shows that the one recorded fill
    // is the left hole.
    EXPECT_NEAR(context.fills[0].bounds.origin.x, 20, 1e-3);
    EXPECT_EQ(context.fills[0].color, platform::Color::rgb(1, 0, 0, 1));
    // The tint's strength comes as the separate alpha, while the colour itself is opaque red.
    EXPECT_DOUBLE_EQ(context.fills[0].alpha, 0.1);
}

TEST_F(DoodleMoveAndFill, DraggingAMarkersHandleMovesTheMarkerAndPutsItFirst)
{
    setRing();
    auto tool = fill();
    down({30, 30});
    up({30, 30});
    down({70, 30});
    up({70, 30});
    // A copy, unlike the reference used elsewhere, so that the order before the drag can be
    // compared with the layer's list after it.
    const auto markers = controller->selectedLayer()->fillMarkers();
    ASSERT_EQ(markers.size(), 2u);
    canvas->updateHandles();
    std::shared_ptr<MNDocumentCanvasViewHandle> handle;
    // Handles are found through their user data, since the canvas's list does not tell which hole
    // a handle belongs to. The canvas must have updated its handles first.
    for (const auto& h : canvas->current)
        if (h->userData().asObject() == markers.front())
            handle = h;
    ASSERT_TRUE(handle);
    controller->willBeginMovingHandle(handle);
    EXPECT_TRUE(markers.front()->isCurrentlyMoving());
    // The position is set before the move is reported, and both agree: (30, 30) plus (45, 5) is
    // (75, 35). The moving flag holds from the begin call to the finish call, so the two have to
    // come in pairs.
    handle->setPosition({75, 35});
    controller->handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        handle, {45, 5}, false, false, false);
    EXPECT_EQ(markers.front()->location(), Point(75, 35));
    EXPECT_EQ(controller->selectedLayer()->fillMarkers().front(), markers.front());
    controller->didFinishMovingHandle(handle);
    EXPECT_FALSE(markers.front()->isCurrentlyMoving());
}

TEST_F(DoodleMoveAndFill, TheStoredFillColourIsReadBackAndUnreadableTextGivesTheBlue)
{
    struct Case {
        platform::Value stored;
        platform::Color expected;
    };
    const platform::Color blue = platform::Color::rgb(0, 0.5, 1, 1);
    const Case cases[] = {
        {platform::Value(HVColorHelper::stringFromPlatformColor(platform::Color::rgb(0.2, 0.4, 0.6, 1))),
         platform::Color::rgb(0.2, 0.4, 0.6, 1)},
        {platform::Value(std::string("not a colour")), blue},
        {platform::Value(std::string()), blue},
        {platform::Value(3.0), blue},
    };
    for (const auto& c : cases) {
        // Stored before the tool is made, since the tool reads its colour while it is initialised.
        // A tool that already exists would not show the stored value.
        platform::UserDefaults::standard().setObjectForKey(c.stored, "DoodleTool_Fill_fillColor");
        auto fresh = std::make_shared<MNDoodleControllerFillTool>();
        fresh->initWithDoodleController(controller);
        // Compared component by component with a tolerance, because the readable colour has gone
        // through text and back.
        EXPECT_NEAR(fresh->fillColor().red(), c.expected.red(), 1e-3);
        EXPECT_NEAR(fresh->fillColor().green(), c.expected.green(), 1e-3);
        EXPECT_NEAR(fresh->fillColor().blue(), c.expected.blue(), 1e-3);
        fresh->teardown();
    }
    // The move option reads a stored number, non-zero meaning on.
    platform::UserDefaults::standard().setObjectForKey(platform::Value(std::int64_t(0)),
                                                       "DoodleTool_Move_moveCompleteRunsIncludingHoles");
    auto move = std::make_shared<MNDoodleControllerMoveTool>();
    move->initWithDoodleController(controller);
    // The stored integer 0 must count as off even though it is no boolean.
    EXPECT_FALSE(move->moveCompleteRunsIncludingHoles());
    move->teardown();
}

} // namespace
