// The doodle controller: its layers and selection, undo of every edit, the tools it takes from
// the registry, the input it routes to them, live updates and rebuilds, fill markers, the layer
// archive and the drag payload.

#include "DoodleControllerTestSupport.h"
#include "DoodleTestSupport.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace doodletest;
using platform::Point;

namespace {

// Keeps one flag per notification, so the length of the list counts the notifications and each
// value tells whether it came during live updates.
struct ChangeRecorder : MNDoodleControllerDelegate {
    std::vector<bool> liveFlags;
    void layerHasBeenChangedIsCurrentlyDoingLiveUpdates(const MNDoodleControllerLayerPointer&, bool live) override
    {
        liveFlags.push_back(live);
    }
};

// The order of the members matters. Both guards are built before the controller, which therefore
// meets only the test tools, and members are destroyed in reverse, so the registry is restored
// after the controller has been released.
struct DoodleController : ::testing::Test {
    // Only the test tools: the real others are out of the registry while a test runs.
    UnregisteredTools others{{"Smear", "Pinch", "Push", "Force", "Gravity", "Move", "Edge", "RoundEdge", "Straight"}};
    RegisteredTestTools tools{{"Fill", "Smooth", "Erase", "Pen"}};
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    MNDoodleControllerPointer controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);

    // Runs while the canvas and the registry guards still exist, since members are destroyed only
    // after TearDown.
    void TearDown() override { controller->teardown(); }
    // Ends the pass of the run loop, which closes the undo manager's automatic group.
    static void endOfEvent() { platform::RunLoop::main().runUntilIdle(); }
    // Ending the event makes the new layer an undo step of its own. Without it, the addition and
    // whatever the test does next would fall into one group.
    MNDoodleControllerLayerPointer addLayer()
    {
        auto layer = MNDoodleControllerLayer::initWithDoodleController(controller);
        controller->addLayer(layer);
        endOfEvent();
        return layer;
    }
    // Replaces the layer's whole strokes path with the region of the given polygons, which may be
    // several and may include holes, and closes that as one undo step.
    void drawSquare(const MNDoodleControllerLayerPointer& layer, std::vector<std::vector<Point>> polygons)
    {
        layer->setStrokesPath(regionOf(polygons));
        endOfEvent();
    }
    // Reads the index each layer stores about itself, not its place in the list. Comparing the
    // result with 0, 1, 2 shows that the two agree.
    std::vector<std::int64_t> indices() const
    {
        std::vector<std::int64_t> out;
        for (const auto& layer : controller->layers())
            out.push_back(layer->indexInLayerArray());
        return out;
    }
    // Closes the open group first, so that the latest edits count as a finished step, and ends the
    // event again so that work queued by the undo is done before the test looks. Returns false if
    // there was nothing to undo.
    bool undo()
    {
        endOfEvent();
        const bool done = controller->undoManager()->undo();
        endOfEvent();
        return done;
    }
};

TEST_F(DoodleController, ANewDoodleHasOneSelectedLayerTheRegisteredToolsInOrderAndNothingToUndo)
{
    ASSERT_EQ(controller->layers().size(), 1u);
    const auto& layer = controller->layers()[0];
    EXPECT_EQ(controller->selectedLayer(), layer);
    EXPECT_TRUE(layer->enabled());
    EXPECT_EQ(layer->indexInLayerArray(), 0);
    EXPECT_EQ(layer->localizedDisplayName(), "Layer 1");
    EXPECT_EQ(layer->doodleController(), controller);
    // Registered in another order, listed in the registry's; unregistered ones are skipped.
    const auto available = controller->availableTools();
    ASSERT_TRUE(available);
    std::vector<std::string> ids;
    for (const auto& tool : *available)
        ids.push_back(tool->identifier());
    EXPECT_EQ(ids, (std::vector<std::string>{"Pen", "Erase", "Smooth", "Fill"}));
    EXPECT_EQ(controller->toolIdentifierToSelectFirst(), "Pen");
    EXPECT_FALSE(controller->undoManager()->canUndo());
    EXPECT_EQ(controller->singleObjectToolsMode(), 10);
    EXPECT_EQ(controller->normalEditFunctionsShouldBeEnabled(), false);
    EXPECT_EQ(controller->undoManagerForSingleObjectToolMode(), controller->undoManager());
    // The list exists but is empty, which differs from the null result that the pointer would also
    // allow.
    EXPECT_TRUE(controller->availableToolActions()->empty());
    // Each tool's canvas entry is one object, which names the controller.
    const auto pen = controller->toolWithIdentifier("Pen");
    // Two calls must return the same object, because later tests compare canvas->tool with a new
    // call to this getter. An entry made anew on each call would never compare equal.
    EXPECT_EQ(pen->documentCanvasViewSingleObjectTool(), pen->documentCanvasViewSingleObjectTool());
    EXPECT_EQ(pen->documentCanvasViewSingleObjectTool()->label(), "Pen");
    EXPECT_FALSE(pen->documentCanvasViewSingleObjectTool()->icon().isNull());
    // The label is separate from the identifier: this tool is looked up as Erase but shown as
    // Eraser.
    EXPECT_EQ(controller->toolWithIdentifier("Erase")->documentCanvasViewSingleObjectTool()->label(), "Eraser");
    EXPECT_EQ(pen->documentCanvasViewSingleObjectTool()->object(), controller);
}

TEST_F(DoodleController, AddingRemovingAndSelectingLayersKeepTheIndicesAndUndoAsOneStepEach)
{
    const auto first = controller->layers()[0];
    const auto second = addLayer();
    EXPECT_EQ(second->localizedDisplayName(), "Layer 2");
    EXPECT_EQ(controller->selectedLayer(), first); // the panel selects a new layer itself
    controller->addLayer(second);                  // already there: nothing
    EXPECT_EQ(controller->layers().size(), 2u);

    // The second layer is selected first so that its removal has to move the selection, which goes
    // to the remaining layer.
    controller->setSelectedLayer(second);
    controller->removeLayer(second);
    endOfEvent();
    EXPECT_EQ(controller->selectedLayer(), first);
    // A removed layer lets go of its controller, and the undo below has to link the two again, not
    // just put the layer back in the list.
    EXPECT_EQ(second->doodleController(), nullptr);
    controller->removeLayer(second); // absent: nothing
    // One undo is enough to bring the layer back, so the ignored removal just above has left no
    // step of its own.
    ASSERT_TRUE(undo());
    EXPECT_EQ(controller->layers(), (MNDoodleControllerLayerList{first, second}));
    EXPECT_EQ(indices(), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(second->doodleController(), controller);

    // Removing the last layers leaves an empty list and no selection.
    controller->removeLayer(first);
    // Both removals happen in one event. The controller accepts having no layers at all: the
    // selection becomes null, and a placeholder text is offered in place of the tools.
    controller->removeLayer(second);
    endOfEvent();
    EXPECT_TRUE(controller->layers().empty());
    EXPECT_EQ(controller->selectedLayer(), nullptr);
    EXPECT_TRUE(controller->availableTools()->empty());
    EXPECT_TRUE(controller->localizedPlaceholderStringForNoSelectedLayer().has_value());
}

TEST_F(DoodleController, DisablingALayerTakesItOutOfTheSelectionWithoutAnUndoStep)
{
    const auto first = controller->layers()[0];
    first->setEnabled(false);
    endOfEvent();
    // The only layer is now disabled, so there is nothing left to select. A disabled layer cannot
    // be selected, and with no selection the list of tools is empty, though not null.
    EXPECT_EQ(controller->selectedLayer(), nullptr);
    EXPECT_FALSE(controller->canSelectLayer(first));
    EXPECT_TRUE(controller->availableTools()->empty());
    EXPECT_EQ(controller->localizedPlaceholderStringForNoSelectedLayer(),
              "Every layer is hidden. Show a layer or add one to draw.");
    EXPECT_FALSE(controller->undoManager()->canUndo());
    first->setEnabled(true);
    // Enabling a layer while nothing is selected selects it, so the doodle can be drawn on again
    // without a further step.
    EXPECT_EQ(controller->selectedLayer(), first);
    EXPECT_FALSE(controller->localizedPlaceholderStringForNoSelectedLayer().has_value());

    // With two layers, disabling the selected one selects the first enabled one.
    const auto second = addLayer();
    controller->setSelectedLayer(first);
    // Only the second layer gets strokes. The first stays empty, so the content checks below
    // depend solely on whether the second is enabled.
    drawSquare(second, {square(0, 0, 10)});
    first->setEnabled(false);
    EXPECT_EQ(controller->selectedLayer(), second);
    second->setEnabled(false);
    EXPECT_FALSE(controller->anyLayerHasAnyContent()); // disabled layers do not count
    second->setEnabled(true);
    EXPECT_TRUE(controller->anyLayerHasAnyContent());
}

TEST_F(DoodleController, ReorderingMovesTheLayerAndOneUndoRestoresOrderAndIndices)
{
    const auto a = controller->layers()[0];
    const auto b = addLayer();
    const auto c = addLayer();
    struct Case {
        std::int64_t to;
        MNDoodleControllerLayerList expected;
    };
    // The target is a gap in the order before the move. For a at 0, target 2 is the gap before c,
    // and taking a out gives b, a, c. Target 3 is the end, -4 is limited to the front, and 1 is
    // the gap right behind a, so nothing moves.
    for (const Case& test : std::vector<Case>{{2, {b, a, c}}, {3, {b, c, a}}, {-4, {a, b, c}}, {1, {a, b, c}}}) {
        // Each row starts again from a, b, c, since the row before has left its own order behind.
        controller->setLayers({a, b, c});
        endOfEvent();
        controller->reorderLayerToIndex(a, test.to);
        EXPECT_EQ(controller->layers(), test.expected) << "to " << test.to;
        // The index stored in each layer must follow the new order, because the display name and
        // the drag payload are built from it.
        for (std::size_t i = 0; i < controller->layers().size(); ++i)
            EXPECT_EQ(controller->layers()[i]->indexInLayerArray(), std::int64_t(i));
    }
    controller->setLayers({a, b, c});
    endOfEvent();
    controller->reorderLayerToIndex(a, 2);
    // The name comes from the current index plus one, so it changes with a move: a now has index 1
    // and is called Layer 2.
    EXPECT_EQ(a->localizedDisplayName(), "Layer 2");
    ASSERT_TRUE(undo());
    EXPECT_EQ(controller->layers(), (MNDoodleControllerLayerList{a, b, c}));
    EXPECT_EQ(indices(), (std::vector<std::int64_t>{0, 1, 2}));
}

TEST_F(DoodleController, ColoursAndStrokesUndoInTheDoodlesHistory)
{
    const auto layer = controller->layers()[0];
    // A new layer has no colour of its own. The plain getter reports that as empty, while the
    // getter with OrDefaultFallbackColor is the one to use where a colour is needed.
    EXPECT_FALSE(layer->platformStrokePathColor());
    layer->setPlatformStrokePathColorOrDefaultFallbackColor(platform::Color::rgb(0, 0.5, 1, 1));
    endOfEvent();
    EXPECT_EQ(layer->platformStrokePathColorOrDefaultFallbackColor(), platform::Color::rgb(0, 0.5, 1, 1));
    // Drawn in a later event than the colour change, so there are two steps. The first undo takes
    // the strokes away, and the second takes the colour.
    drawSquare(layer, {square(0, 0, 10)});
    EXPECT_EQ(layer->strokesPath()->runs().size(), 1u);
    ASSERT_TRUE(undo());
    EXPECT_TRUE(layer->strokesPath()->runs().empty());
    ASSERT_TRUE(undo());
    EXPECT_FALSE(layer->platformStrokePathColor());
    // Redo goes forward by one step only. The colour is back, but the strokes are still undone
    // when the layer is copied below.
    ASSERT_TRUE(controller->undoManager()->redo());
    EXPECT_EQ(layer->platformStrokePathColor(), platform::Color::rgb(0, 0.5, 1, 1));

    // A duplicate copies strokes and colour, enabled, without markers.
    const auto copy = std::static_pointer_cast<MNDoodleControllerLayer>(layer->copy());
    EXPECT_EQ(copy->platformStrokePathColor(), layer->platformStrokePathColor());
    EXPECT_TRUE(copy->enabled());
    EXPECT_TRUE(copy->fillMarkers().empty());
    // The copy has a strokes path object of its own. If the two layers shared one, drawing on the
    // copy would change the original as well.
    EXPECT_NE(copy->strokesPath(), layer->strokesPath());

    // The inspector shows the layer's colour group, and a tool's settings as a group after it.
    auto descriptions = controller->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*canvas);
    // No tool has been made current in this test yet, so the colour group stands alone.
    ASSERT_EQ(descriptions->size(), 1u);
    EXPECT_EQ(descriptions->at(0).asDictionary()->at(MNPropertyDescriptionKeys::kIdentifier).asString() != nullptr, true);
    // The settings are given to the tool before it becomes current, and the descriptions are then
    // asked for again, since the earlier result does not contain them.
    const auto smooth = recordingTool(*controller, "Smooth");
    smooth->settings = {platform::ValueDictionary{{"PropertyEditorClassName", "SliderValueEditor"}}};
    controller->setCurrentTool(smooth);
    descriptions = controller->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*canvas);
    ASSERT_EQ(descriptions->size(), 2u);
    EXPECT_EQ(*descriptions->at(1).asDictionary()->at(MNPropertyDescriptionKeys::kIdentifier).asString(), "ToolGroup");
}

TEST_F(DoodleController, InputReachesTheCurrentToolAndHandlesAreLeftToTheCanvas)
{
    const auto pen = recordingTool(*controller, "Pen");
    controller->setCurrentTool(pen);
    EXPECT_EQ(canvas->tool, pen->documentCanvasViewSingleObjectTool());
    // A reference to the canvas's own slot, not a copy, so it shows whichever tool the canvas
    // holds at the time of use.
    const auto& entry = canvas->tool;
    // Any layer other than handleLayer will do. The canvas finds no handle for it, which is what
    // lets the press reach the tool.
    auto drawLayer = std::make_shared<MNAcceleratedContextViewBaseLayer>();

    EXPECT_EQ(controller->approximateDragDirection(), Point(0, 0));
    EXPECT_EQ(controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
                  entry, {0, 0}, 0, 1, drawLayer, *canvas, nullptr),
              true);
    EXPECT_TRUE(controller->mouseIsDown());
    EXPECT_EQ(controller->approximateDragDirection(), Point(0, 0)); // one point
    controller->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
        entry, {0, 0}, {10, 0}, 0, drawLayer, *canvas, nullptr);
    // The direction points back along the drag, earlier point minus later one: from 0 to 10 gives
    // -10.
    EXPECT_EQ(controller->approximateDragDirection(), Point(-10, 0));
    EXPECT_EQ(controller->lastDragPoint(), Point(10, 0));
    // Over twelve points only the last ten count: (−2, 0) per step.
    for (int i = 2; i <= 12; ++i)
        controller->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
            entry, {0, 0}, {i * 2.0 + 6, 0}, 0, drawLayer, *canvas, nullptr);
    // The x values so far are 0, 10, 10, 12 and on to 30. The last ten run from 12 to 30 in nine
    // steps of 2, hence -2. Counting the whole drag would give -30 / 12 = -2.5.
    EXPECT_EQ(controller->approximateDragDirection(), Point(-2, 0));
    controller->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(entry, {30, 0}, 0, drawLayer, *canvas,
                                                                                     nullptr);
    EXPECT_FALSE(controller->mouseIsDown());
    // The collected points last for one drag only, so the next press starts its direction afresh.
    EXPECT_FALSE(controller->mouseDraggedPoints());
    controller->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(entry, {5, 5}, 0, drawLayer,
                                                                                       *canvas, nullptr);
    EXPECT_EQ(controller->lastMouseMovedOrDraggedToPoint(), Point(5, 5));
    controller->mouseExitedCanvasWithToolInCanvas(entry, *canvas);
    // Leaving the canvas replaces the position with a special value, which has to be tested with
    // isNoPosition. A point such as (0, 0) would not do, as it is a valid position.
    EXPECT_TRUE(MNDoodleController::isNoPosition(controller->lastMouseMovedOrDraggedToPoint()));
    EXPECT_EQ(controller->scrollWheelChangedWithToolInCanvasWithDeltaWithModifiers(entry, *canvas, {0, 1}, 0), true);
    EXPECT_EQ(pen->calls.front(), "down");
    // One single drag and eleven from the loop, where i runs from 2 to 12.
    EXPECT_EQ(std::count(pen->calls.begin(), pen->calls.end(), "dragged"), 12);
    EXPECT_EQ(std::vector<std::string>(pen->calls.end() - 4, pen->calls.end()),
              (std::vector<std::string>{"up", "moved", "exited", "scroll"}));

    // A press on a handle goes to the canvas: NO, and the mouse-down flag stays as it was.
    canvas->handle = MNDocumentCanvasViewHandle::create("marker", controller, canvas.get());
    // The number of calls so far. The presses below must leave it unchanged, which shows that the
    // tool was not told of them.
    const auto before = pen->calls.size();
    EXPECT_EQ(controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
                  entry, {1, 1}, 0, 1, canvas->handleLayer, *canvas, nullptr),
              false);
    EXPECT_FALSE(controller->mouseIsDown());
    // The press at (1, 1) must not be remembered either, so the position is still unset from the
    // exit above.
    EXPECT_TRUE(MNDoodleController::isNoPosition(controller->lastMouseMovedOrDraggedToPoint()));
    EXPECT_EQ(pen->calls.size(), before);

    // Without a selected layer the tool hears nothing.
    controller->layers()[0]->setEnabled(false);
    // The press is on an ordinary layer this time, so no handle takes it. What holds it back is
    // that the only layer is disabled and none is selected.
    controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(entry, {1, 1}, 0, 1,
                                                                                                    drawLayer, *canvas, nullptr);
    EXPECT_EQ(pen->calls.size(), before);
}

TEST_F(DoodleController, KeysNeverLeaveTheModeAndTheSideTapSwitchesToTheEraserAndBack)
{
    const auto pen = controller->toolWithIdentifier("Pen");
    const auto erase = controller->toolWithIdentifier("Erase");
    controller->setCurrentTool(pen);
    // Escape is reported as handled, yet the canvas is not asked to leave the mode. Answering
    // false would hand the key on to the canvas.
    EXPECT_EQ(controller->escKeyPressedInCanvas(*canvas), true);
    EXPECT_EQ(canvas->exits, 0);
    EXPECT_EQ(controller->keyPressedWithToolWithModifiersInCanvas("\r", canvas->tool, 0, *canvas), true);
    // Return is claimed by the controller, but an ordinary letter is not, so it stays free for
    // others to handle.
    EXPECT_EQ(controller->keyPressedWithToolWithModifiersInCanvas("a", canvas->tool, 0, *canvas), false);
    // Delete is claimed as well, though it removes nothing: the layer is still there afterwards.
    EXPECT_EQ(controller->deleteKeyPressedWithToolInCanvas(canvas->tool, *canvas), true);
    EXPECT_EQ(controller->layers().size(), 1u);

    // The pen was made current from no tool, so there is no previous tool: the eraser.
    controller->pencilSideTappedInCanvas(*canvas);
    EXPECT_EQ(controller->currentTool(), erase);
    EXPECT_EQ(canvas->tool, erase->documentCanvasViewSingleObjectTool());
    // The first tap made the pen the previous tool, so the second tap returns to it.
    controller->pencilSideTappedInCanvas(*canvas);
    EXPECT_EQ(controller->currentTool(), pen);

    // The canvas's choice of tool finds its way back by identifier.
    canvas->tool = controller->toolWithIdentifier("Smooth")->documentCanvasViewSingleObjectTool();
    controller->currentToolHasBeenChanged();
    EXPECT_EQ(controller->currentTool()->identifier(), "Smooth");
}

TEST_F(DoodleController, AStrokeOfManyChangesRebuildsOnceAndIsOneUndoStep)
{
    auto recorder = std::make_shared<ChangeRecorder>();
    controller->addDelegate(recorder);
    // Adding the same delegate twice must count once. The 201 flags checked below would be 402 if
    // it were listed twice.
    controller->addDelegate(recorder);
    const auto layer = controller->selectedLayer();
    drawSquare(layer, {square(0, 0, 10)});
    // Drawing the square has already sent notifications. They are dropped here so that the list
    // holds those of the stroke alone.
    recorder->liveFlags.clear();
    const auto rebuildsBefore = controller->rebuildCount();

    // Opens the live updates and, through the last argument, saves the strokes path for undo. This
    // has to come before the first change, since undo returns to the path as it is now.
    controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath({0, 0}, true);
    for (int i = 0; i < 200; ++i) {
        // The path is changed in place, so the test reports the change itself through
        // layerHasBeenChanged on the next line.
        layer->strokesPath()->addPathDescriptor(polygonDescriptor({square(20 + i, 0, 5)}));
        controller->layerHasBeenChanged(layer);
    }
    // Two hundred reported changes and no rebuild so far: the work is put off until the stroke
    // ends, which keeps a long stroke from being merged again at every point.
    EXPECT_EQ(controller->rebuildCount(), rebuildsBefore);
    controller->endApplyingToolToStrokePathAndCleanup();
    EXPECT_EQ(controller->rebuildCount(), rebuildsBefore + 1);
    // 200 flags come from the changes in the loop, all during live updates, and one more from the
    // end of the stroke, when live updates are over.
    ASSERT_EQ(recorder->liveFlags.size(), 201u); // once per change, listed once
    EXPECT_TRUE(recorder->liveFlags[199]);
    EXPECT_FALSE(recorder->liveFlags[200]);
    // The added squares are 5 wide and 1 apart, so they overlap and merge into one strip from 20
    // to 224. The first square ends at 10 and stays separate, which makes two runs.
    EXPECT_EQ(layer->strokesPath()->runs().size(), 2u); // the square and the joined stroke
    EXPECT_GT(layer->strokesPath()->boundingBoxOfRuns().size.width, 200);

    ASSERT_TRUE(undo());
    EXPECT_DOUBLE_EQ(layer->strokesPath()->boundingBoxOfRuns().size.width, 10);
    // Undo must also leave the layer rebuilt. A layer still marked as dirty would show runs that
    // do not match its restored path.
    EXPECT_FALSE(layer->isDirtyAndNeedsRebuild());
    controller->removeDelegate(recorder);
}

TEST_F(DoodleController, ThePeriodicCallRunsWhileTheMouseIsDown)
{
    const auto pen = recordingTool(*controller, "Pen");
    controller->setCurrentTool(pen);
    auto drawLayer = std::make_shared<MNAcceleratedContextViewBaseLayer>();
    // A mouse-up without a mouse-down changes nothing.
    pen->toolMouseUpAtPoint({0, 0}, 0, drawLayer, canvas.get(), nullptr);
    EXPECT_FALSE(pen->hasPeriodicTimer());
    controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(canvas->tool, {0, 0}, 0, 1,
                                                                                                    drawLayer, *canvas, nullptr);
    EXPECT_TRUE(pen->hasPeriodicTimer());
    // An upper limit for the wait, so the test ends even if the timer never fires. Missing beats
    // are then caught by the size check after the loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (pen->periodicDeltas.size() < 4 && std::chrono::steady_clock::now() < until) {
        // The timer fires from the main run loop, so the loop has to be run by hand here. Sleeping
        // alone would produce no calls.
        platform::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    controller->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(canvas->tool, {0, 0}, 0, drawLayer,
                                                                                     *canvas, nullptr);
    EXPECT_FALSE(pen->hasPeriodicTimer());
    // Two entries are the least that is useful: the first is 0, as there is no earlier call to
    // measure from, and the second is the first real interval.
    ASSERT_GE(pen->periodicDeltas.size(), 2u);
    EXPECT_EQ(pen->periodicDeltas[0], 0);
    // The timer keeps to its 0.01-s grid and skips the beats it missed, so a late call is
    // followed by a short delta: each call lands on a later beat, never two on one.
    double sinceFirst = 0;
    for (std::size_t i = 1; i < pen->periodicDeltas.size(); ++i) {
        EXPECT_GT(pen->periodicDeltas[i], 0) << i;
        sinceFirst += pen->periodicDeltas[i];
    }
    // Calls fall on different beats, but the first may come late, just before the next beat, so
    // one interval is not counted. Four calls must span at least 2 * 0.01 - 0.001 = 0.019 seconds.
    EXPECT_GE(sinceFirst, 0.01 * double(pen->periodicDeltas.size() - 2) - 0.001);
    EXPECT_LT(sinceFirst, 0.3);
    // Settings keys carry the tool's identifier.
    EXPECT_EQ(controller->toolWithIdentifier("Smooth")->userDefaultsKeyForKey("size"), "DoodleTool_Smooth_size");
    controller->toolWithIdentifier("Smooth")->saveValueToUserDefaultsWithKey(std::int64_t(40), "size");
    EXPECT_TRUE(controller->toolWithIdentifier("Smooth")->hasValueForKeyInUserDefaults("size"));
    // The same short key is saved for Smooth and looked up for Pen. Finding nothing shows that
    // tools cannot read each other's settings.
    EXPECT_FALSE(controller->toolWithIdentifier("Pen")->hasValueForKeyInUserDefaults("size"));
}

TEST_F(DoodleController, FillMarkersFillTheirHoleFollowRebuildsAndComeBackWithUndo)
{
    const auto layer = controller->selectedLayer();
    // The false argument makes a square a hole. The outer one covers 0 to 100, and the holes cover
    // 20 to 50 and 60 to 90, so there are two places a marker can fill.
    drawSquare(layer, {square(0, 0, 100), square(20, 20, 30, false), square(60, 60, 30, false)});
    ASSERT_EQ(layer->fillableRunsForCurrentStrokedPath().size(), 2u);
    // The fill tool places a marker inside live updates, so the rebuild sees it where it goes.
    controller->beginLiveUpdates();
    auto marker = layer->addNewFillMarker();
    marker->setLocation({30, 30});
    controller->endLiveUpdates();
    endOfEvent();
    // Asserted before use, because a marker that lies in no hole has no run and the next line
    // would follow a null pointer.
    ASSERT_TRUE(marker->currentlyAssociatedPathRun());
    EXPECT_TRUE(marker->currentlyAssociatedPathRun()->containsPointEvenOdd({30, 30}));
    // The marker was given no colour, so this is the one it starts with.
    EXPECT_EQ(marker->platformColor(), platform::Color::rgb(1, 0, 0, 1));
    EXPECT_EQ(layer->bestFillableRunAtPoint({30, 30}), marker->currentlyAssociatedPathRun());

    // A second marker in the same hole loses to the earlier one and goes at the rebuild.
    controller->beginLiveUpdates();
    auto second = layer->addNewFillMarker();
    // Lies in the hole from 20 to 50, which the first marker already fills.
    second->setLocation({35, 35});
    controller->endLiveUpdates();
    endOfEvent();
    EXPECT_EQ(layer->fillMarkers(), (MNDoodleControllerLayer::FillMarkerList{marker}));

    // Moved outside every hole, the marker is removed; undo brings it back into its hole.
    marker->setLocation({5, 5});
    endOfEvent();
    EXPECT_TRUE(layer->fillMarkers().empty());
    // The move and the removal it caused happened in one event, so a single undo reverses both:
    // the marker is in the list again and at its old location.
    ASSERT_TRUE(undo());
    ASSERT_EQ(layer->fillMarkers().size(), 1u);
    // The very same object returns, not a copy, so pointers to the marker held elsewhere remain
    // valid.
    EXPECT_EQ(layer->fillMarkers()[0], marker);
    EXPECT_EQ(marker->location(), Point(30, 30));
    controller->forceRebuild();
    EXPECT_TRUE(marker->currentlyAssociatedPathRun());

    // While moving, a marker reports once, when it stops.
    const auto rebuilds = controller->rebuildCount();
    // From here on, changes of location do not cause a rebuild. The moves below would otherwise
    // cost one each.
    marker->setIsCurrentlyMoving(true);
    marker->setLocation({70, 70});
    marker->setLocation({75, 75});
    EXPECT_EQ(controller->rebuildCount(), rebuilds);
    marker->setIsCurrentlyMoving(false);
    EXPECT_EQ(controller->rebuildCount(), rebuilds + 1);
    // Both moves are inside the hole from 60 to 90. The marker was tied to the other hole before,
    // so the rebuild has looked up its run anew from the final location.
    EXPECT_TRUE(marker->currentlyAssociatedPathRun()->containsPointEvenOdd({75, 75}));
}

TEST_F(DoodleController, SavedLayersLoadWithEqualRegionsColoursAndFlagsAndNoMarkers)
{
    const auto first = controller->selectedLayer();
    drawSquare(first, {square(0, 0, 100), square(20, 20, 30, false)});
    first->setPlatformStrokePathColor(platform::Color::rgb(0.25, 0.5, 0.75, 1));
    controller->beginLiveUpdates();
    first->addNewFillMarker()->setLocation({30, 30});
    controller->endLiveUpdates();
    // Makes sure there is a marker when the data is written. Without one, its absence after
    // loading would prove nothing.
    ASSERT_EQ(first->fillMarkers().size(), 1u);
    const auto second = addLayer();
    drawSquare(second, {square(200, 0, 10)});
    // Saved as disabled, so that the comparison of the flags covers both values.
    second->setEnabled(false);
    endOfEvent();
    const auto data = controller->dataForLayers();
    ASSERT_TRUE(data);

    // A second controller without a canvas. Loading therefore cannot depend on one, and nothing is
    // shared with the first controller but the data.
    auto other = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    ASSERT_TRUE(other->restoreLayersAndRecalculateLiveUpdatesWithData(*data).ok());
    ASSERT_EQ(other->layers().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = controller->layers()[i];
        const auto& b = other->layers()[i];
        EXPECT_EQ(b->indexInLayerArray(), std::int64_t(i));
        EXPECT_EQ(b->enabled(), a->enabled());
        EXPECT_EQ(b->doodleController(), other);
        EXPECT_TRUE(b->fillMarkers().empty());
        ASSERT_EQ(b->strokesPath()->runs().size(), a->strokesPath()->runs().size());
        for (std::size_t r = 0; r < a->strokesPath()->runs().size(); ++r) {
            // Points are compared for exact equality, so saving must not round them. The colour
            // parts further down are allowed a difference of 1e-6.
            EXPECT_EQ(b->strokesPath()->runs()[r]->pointLocations(), a->strokesPath()->runs()[r]->pointLocations());
            EXPECT_EQ(b->strokesPath()->runs()[r]->isHole(), a->strokesPath()->runs()[r]->isHole());
        }
    }
    const auto colour = other->layers()[0]->platformStrokePathColor();
    ASSERT_TRUE(colour);
    EXPECT_NEAR(colour->red(), 0.25, 1e-6);
    EXPECT_NEAR(colour->blue(), 0.75, 1e-6);
    // The second layer never had a colour, and that has to survive as well. Saving the fallback
    // colour in its place would turn it into a colour set by the user.
    EXPECT_FALSE(other->layers()[1]->platformStrokePathColor());
    EXPECT_EQ(other->selectedLayer(), other->layers()[0]);
    // Loading is one undo step back to the layer that was there.
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(other->undoManager()->undo());
    EXPECT_EQ(other->layers().size(), 1u);
    // TearDown looks after the fixture's controller only, so one made inside a test is taken down
    // by that test.
    other->teardown();
}

TEST_F(DoodleController, UnreadableOrOversizedLayerFilesAreRefusedAndTheLayersStay)
{
    // A copy of the list, not a reference to it. A reference would follow the controller and make
    // the later comparison with before meaningless.
    const auto before = controller->layers();
    drawSquare(before[0], {square(0, 0, 10)});
    const auto valid = *controller->dataForLayers();
    auto truncated = valid;
    truncated.resize(truncated.size() / 2);
    auto tooMany = [] {
        platform::ValueArray layers;
        // Running up to and including the limit gives one layer more than is allowed, the smallest
        // number that has to be refused.
        for (std::size_t i = 0; i <= MNDoodleController::kMaximumLayersInFile; ++i)
            layers.push_back(platform::Value(std::static_pointer_cast<platform::Object>(
                MNDoodleControllerLayer::initWithDoodleController(nullptr))));
        return platform::KeyedArchiver::archivedData(platform::Value(std::move(layers))).value();
    }();
    // A class outside the doodle's own (a colour object) and one of its own in a layer's place.
    auto foreign = platform::KeyedArchiver::archivedData(platform::Value(platform::ValueArray{
                                                             platform::Value(std::static_pointer_cast<platform::Object>(
                                                                 MNColor::create()))}))
                       .value();
    // The archive is well formed and its class is one the doodle itself uses, so a check of the
    // class names alone would let it through. It has to be refused for standing where a layer
    // belongs.
    auto run = platform::KeyedArchiver::archivedData(platform::Value(platform::ValueArray{platform::Value(
                                                         std::static_pointer_cast<platform::Object>(before[0]->strokesPath()->runs()[0]))}))
                   .value();
    // An empty list can be read without trouble but is refused too, so a load never leaves the
    // doodle without layers.
    auto empty = platform::KeyedArchiver::archivedData(platform::Value(platform::ValueArray{})).value();
    struct Case {
        const char* name;
        platform::ValueData bytes;
    };
    for (const Case& test : std::vector<Case>{{"garbage", platform::ValueData{1, 2, 3, 4, 5}},
                                              {"truncated", truncated},
                                              {"more than 1,000 layers", tooMany},
                                              {"a class of another kind", foreign},
                                              {"a run in a layer's place", run},
                                              {"no layers", empty}}) {
        SCOPED_TRACE(test.name);
        const auto result = controller->restoreLayersAndRecalculateLiveUpdatesWithData(test.bytes);
        EXPECT_FALSE(result.ok());
        // The error may only be read from a failed result, hence the check, which keeps the
        // remaining rows running after an unexpected success.
        if (!result.ok()) {
            EXPECT_EQ(result.error().domain, MNDoodleController::kErrorDomain);
        }
        // A refused load changes nothing, neither the list nor the selection nor the strokes. The
        // rows share one controller, so a partial load would also spoil the rows after it.
        EXPECT_EQ(controller->layers(), before);
        EXPECT_EQ(controller->selectedLayer(), before[0]);
        EXPECT_EQ(before[0]->strokesPath()->runs().size(), 1u);
    }
}

TEST_F(DoodleController, TheDragPayloadCarriesARandomTokenAndTheLayersIndex)
{
    const auto second = addLayer();
    const auto payload = second->pasteboardPropertyList();
    const platform::Value token = payload.at(MNDoodleControllerLayer::kPasteboardControllerTokenKey);
    EXPECT_TRUE(controller->isOwnDragToken(token));
    // The payload names the layer by position. The index is thus valid only until the layers are
    // reordered, added or removed.
    EXPECT_EQ(*payload.at(MNDoodleControllerLayer::kPasteboardLayerIndexKey).asInt64(), 1);
    // Not the object's address, and another controller's token differs.
    EXPECT_NE(*token.asInt64(), std::int64_t(reinterpret_cast<std::intptr_t>(controller.get())));
    auto other = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    EXPECT_FALSE(other->isOwnDragToken(token));
    // A value of the wrong type is answered with false, so a payload from elsewhere can be tested
    // without looking at its type first.
    EXPECT_FALSE(controller->isOwnDragToken(platform::Value("token")));
    other->teardown();
}

TEST_F(DoodleController, ThumbnailsFitTheRegionAndTinyOrEmptyLayersHaveNone)
{
    const auto layer = controller->selectedLayer();
    // The layer has no strokes yet, so there is no region to scale and the image is null.
    EXPECT_TRUE(layer->previewImageRefWithSizeContentsScale({70, 70}, 2).isNull());
    // A region half a unit wide and high counts as too small for a thumbnail.
    drawSquare(layer, {{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}});
    EXPECT_TRUE(layer->previewImageRefWithSizeContentsScale({70, 70}, 2).isNull());
    drawSquare(layer, {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
    // A width of 0, or a scale of 0 on the next line, leaves no pixels to draw, so the result is a
    // null image even though the layer now has a region.
    EXPECT_TRUE(layer->previewImageRefWithSizeContentsScale({0, 70}, 2).isNull());
    EXPECT_TRUE(layer->previewImageRefWithSizeContentsScale({70, 70}, 0).isNull());
    const auto image = layer->previewImageRefWithSizeContentsScale({70, 70}, 2);
    ASSERT_FALSE(image.isNull());
    // The region of 100 by 50 is scaled by 0.7 to fit 70 by 70, which gives 70 by 35, and the
    // contents scale of 2 makes that 140 by 70 pixels. The image takes the shape of the region and
    // is not padded to a square.
    EXPECT_EQ(image.width(), 140);
    EXPECT_EQ(image.height(), 70);
}

} // namespace
