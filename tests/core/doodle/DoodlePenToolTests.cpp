// The pen and the eraser through the doodle controller's input: the tip size from pressure and
// the radius profile, tilt by the orientation factor, clicks and light taps, a waiting stroke
// applied by the next one, the eraser's hole, undo of applying; the waiting stroke's inspector
// entries, Apply and Discard, and its distortion corners kept convex.

#include "DoodleBrushTestSupport.h"

#include "core/doodle/MNDoodleControllerPenTool.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using namespace doodletest;
using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;

namespace {

namespace Keys = MNPropertyDescriptionKeys;

// Drives the doodle controller with synthetic pen input and checks the stroke it leaves waiting.
// Each test gets a new controller with a pen and an eraser, and drag() sends press, moves and
// release, then drains the main run loop. The result is read through waiting(), and it stays there
// until it is applied, discarded or pushed into the layer by the next drag. A test that measures
// several strokes therefore discards each one before drawing the next. Settled strokes are counted
// as runs in the selected layer's strokes path.
struct DoodlePen : ::testing::Test {
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    MNDoodleControllerPointer controller;
    std::shared_ptr<MNDoodleControllerBaseBrushTool> pen, eraser;

    void SetUp() override
    {
        // Forgotten before the controller and its tools are created, and again in TearDown, so
        // that settings one test changes do not carry over to the next.
        forgetBrushDefaults("Pen");
        forgetBrushDefaults("Erase");
        controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);
        pen = std::dynamic_pointer_cast<MNDoodleControllerBaseBrushTool>(controller->toolWithIdentifier("Pen"));
        eraser = std::dynamic_pointer_cast<MNDoodleControllerBaseBrushTool>(controller->toolWithIdentifier("Erase"));
        // The casts give null for a missing tool or one of another type. A fatal failure here
        // makes the test framework skip the test body, so the tests use both tools without
        // checking them again.
        ASSERT_TRUE(pen && eraser);
        // The size works as a radius: at full pressure a size of 10 draws a stroke 20 tall.
        pen->setSize(10);
        eraser->setSize(5);
        controller->setCurrentTool(pen);
        endOfEvent();
    }
    void TearDown() override
    {
        controller->teardown();
        forgetBrushDefaults("Pen");
        forgetBrushDefaults("Erase");
    }
    static void endOfEvent() { platform::RunLoop::main().runUntilIdle(); }
    // The altitude is measured from the surface, so the default of a quarter turn is an upright
    // pen, and the default azimuth is the zero vector.
    static MNDoodleControllerBaseTool::EventInformation input(double pressure, double altitude = M_PI / 2,
                                                               Point azimuth = {})
    {
        auto info = MNDocumentCanvasViewEventInformation::neutral();
        info->canHavePressureInformation = true;
        info->pressure = pressure;
        info->altitudeAngle = altitude;
        info->azimuthUnitVector = azimuth;
        return info;
    }
    // A drag through the points with the same pen input at each, then the end of the event.
    void drag(const std::vector<Point>& points, const MNDoodleControllerBaseTool::EventInformation& info)
    {
        // The list must not be empty, because front() and back() are read unconditionally. With a
        // single point the loop below sends nothing, which leaves a press and a release at the
        // same place: a click.
        const auto& tool = canvas->tool;
        controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
            tool, points.front(), 0, 1, nullptr, *canvas, info);
        for (std::size_t i = 1; i < points.size(); ++i)
            controller->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
                tool, points[i - 1], points[i], 0, nullptr, *canvas, info);
        controller->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(tool, points.back(), 0, nullptr,
                                                                                         *canvas, info);
        endOfEvent();
    }
    // Evenly spaced points with both ends included; 41 points over 200 units lie 5 apart. The
    // count must be at least 2, since 1 would divide zero by zero.
    static std::vector<Point> line(Point from, Point to, int count)
    {
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / (count - 1);
            points.emplace_back(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y));
        }
        return points;
    }
    // Hands out a reference to the controller's own pointer, which changes as strokes come and go.
    // A test that needs the same stroke for longer copies the pointer, as the distortion test
    // does.
    const MNDoodleControllerInProgressBrushPointer& waiting() const
    {
        return controller->inProgressBrushToShowInPostAlteringMode();
    }
    // Measures the outline that would be applied, tip included, and gives 0 when no stroke waits.
    double waitingHeight()
    {
        return waiting() ? waiting()->finalPathDescriptorToApplyToStrokePath()->boundsOfPath().size.height : 0;
    }
    // Keeps the order of the entries and passes over those that are no dictionary or carry no
    // identifier, so an expected list names only identified groups.
    static std::vector<std::string> identifiersOf(const platform::ValueArray& entries)
    {
        std::vector<std::string> ids;
        for (const auto& e : entries)
            if (const auto* d = e.asDictionary())
                if (d->count(Keys::kIdentifier))
                    ids.push_back(*d->at(Keys::kIdentifier).asString());
        return ids;
    }
};

TEST_F(DoodlePen, TheTipFollowsPressureTheRadiusProfileAndTheTiltByTheirFactors)
{
    struct Case {
        const char* name;
        bool usePressure;
        double pressureFactor, pressure, height;
    };
    // A straight stroke 20 tall at full size; at pressure 0.3 with the full factor 6.
    for (const Case& c : std::vector<Case>{{"full pressure, factors 1", true, 1, 1, 20},
                                           {"light pressure", true, 1, 0.3, 6},
                                           {"pressure off", false, 1, 0.3, 20},
                                           {"pressure factor 0", true, 0, 0.3, 20}}) {
        SCOPED_TRACE(c.name);
        pen->setUsePenPressureIfAvailable(c.usePressure);
        pen->setPenPressureFactor(c.pressureFactor);
        // The stroke is horizontal, so the height of its bounds is the tip's diameter alone: 20 *
        // 0.3 = 6 where the pressure counts in full, and 20 where the switch or a factor of 0
        // takes it out.
        drag(line({0, 0}, {200, 0}, 41), input(c.pressure));
        ASSERT_TRUE(waiting());
        EXPECT_NEAR(waitingHeight(), c.height, 0.1);
        // Without this the next drag would apply the stroke to the layer instead of starting from
        // nothing.
        controller->discardCurrentAlteringModeForInProgressBrush();
    }
    // The last case left the pressure factor at 0. Both settings go back to full so that only the
    // orientation factor varies below.
    pen->setUsePenPressureIfAvailable(true);
    pen->setPenPressureFactor(1);

    // Tilted sideways by 0.6 from upright: the tip is squashed; factor 0 draws it upright, 0.5
    // halves the tilt.
    const double tilted = M_PI / 2 - 0.6;
    std::vector<double> areas;
    double uprightWidth = 0;
    // The order matters: areas[0] to areas[2] belong to factors 1, 0.5 and 0, and uprightWidth
    // keeps the value of the last pass, which is factor 0.
    for (const double factor : {1.0, 0.5, 0.0}) {
        pen->setPenOrientationFactor(factor);
        // The stroke runs vertically while the pen leans along x, so a squashed tip narrows the
        // band and shrinks its area.
        drag(line({0, 0}, {0, 200}, 41), input(1, tilted, {1, 0}));
        ASSERT_TRUE(waiting());
        const auto merged = waiting()->finalPathDescriptorToApplyToStrokePath();
        areas.push_back(pathArea(merged));
        uprightWidth = merged->boundsOfPath().size.width;
        // Holds for factor 0 as well: the stroke still knows its tilt, and the factor only decides
        // how much of it shapes the tip.
        EXPECT_EQ(waiting()->hasAnyAltitudeOrOrientationInformation(), true);
        controller->discardCurrentAlteringModeForInProgressBrush();
    }
    EXPECT_NEAR(uprightWidth, 20, 0.1) << "factor 0: upright";
    EXPECT_LT(areas[0], areas[1]) << "the full tilt squashes the tip most";
    EXPECT_LT(areas[1], areas[2]);
}

TEST_F(DoodlePen, AClickWaitsALightTapLeavesNothingAndTheNextStrokeAppliesTheWaitingOne)
{
    drag({{50, 50}}, MNDocumentCanvasViewEventInformation::neutral());
    ASSERT_TRUE(waiting()) << "a click without movement is one valid sample";
    // Press and release at the same position count as one sample, not two.
    EXPECT_EQ(waiting()->initialBrushPoints().size(), 1u);
    EXPECT_TRUE(controller->availableTools()->empty()) << "no tool choice while a stroke waits";
    EXPECT_TRUE(controller->selectedLayer()->strokesPath()->runs().empty()) << "nothing applied yet";
    controller->discardCurrentAlteringModeForInProgressBrush();

    // The click above stayed with a single sample, so few samples alone do not drop a stroke; here
    // they come with almost no pressure.
    drag({{10, 10}, {12, 10}, {14, 10}}, input(0.01));
    EXPECT_FALSE(waiting()) << "a light tap of few samples leaves nothing";

    drag(line({0, 0}, {100, 0}, 21), input(1));
    ASSERT_TRUE(waiting());
    // Drawn 100 units from the first stroke, while a tip of size 10 reaches only 10 to each side.
    // The two cannot merge, so the number of runs equals the number of applied strokes.
    drag(line({0, 100}, {100, 100}, 21), input(1));
    const auto& region = controller->selectedLayer()->strokesPath();
    ASSERT_EQ(region->runs().size(), 1u) << "the first stroke was applied before the second began";
    EXPECT_TRUE(waiting());
    // Returns true when it applied a waiting stroke; the second call finds none and returns false.
    EXPECT_TRUE(controller->autoApplyInProgressBrushIfOutstandingBrushIsAvailable());
    EXPECT_EQ(controller->selectedLayer()->strokesPath()->runs().size(), 2u);
    EXPECT_FALSE(controller->autoApplyInProgressBrushIfOutstandingBrushIsAvailable());
}

TEST_F(DoodlePen, TheEraserCutsAHoleAndUndoBringsTheStrokeBackWaitingWithItsSettings)
{
    // The band reaches 40 to each side of y = 0, while the eraser of size 5 stays around (50, 0).
    // The cut lies wholly inside the band and becomes a hole, not a notch in its edge.
    pen->setSize(40);
    drag(line({0, 0}, {100, 0}, 21), input(1));
    controller->applyInProgressBrush();
    endOfEvent();
    ASSERT_EQ(controller->selectedLayer()->strokesPath()->runs().size(), 1u);

    controller->setCurrentTool(eraser);
    drag({{50, 0}, {52, 0}}, input(1));
    ASSERT_TRUE(waiting());
    // A value set by hand, so the check after the undo can tell the restored stroke from a newly
    // made one.
    waiting()->setSmoothing(0.2);
    // The run loop is drained between this change and the apply, and the single undo below must
    // take back the apply alone: smoothing has to read 0.2 afterwards.
    endOfEvent();
    controller->applyInProgressBrush();
    endOfEvent();
    const auto& runs = controller->selectedLayer()->strokesPath()->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1]->isHole()) << "the eraser cut a hole";
    const auto erased = waiting();
    EXPECT_FALSE(erased);

    // Undo the application: the region is whole again and the stroke waits with smoothing 0.2.
    waiting();
    ASSERT_TRUE(controller->undoManager()->undo());
    endOfEvent();
    EXPECT_EQ(controller->selectedLayer()->strokesPath()->runs().size(), 1u);
    ASSERT_TRUE(waiting());
    EXPECT_EQ(waiting()->smoothing(), 0.2);
    // The stroke comes back tied to the tool that drew it.
    EXPECT_EQ(waiting()->brushTool(), eraser);
}

TEST_F(DoodlePen, AWaitingStrokeShowsApplyAndRefinementsAndAppliesOrDiscards)
{
    drag(line({0, 0}, {100, 60}, 21), input(0.6));
    ASSERT_TRUE(waiting());
    // Copied out of the returned pointer, so the references taken into its groups below stay valid
    // for the rest of the test.
    const auto entries = *controller->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*canvas);
    EXPECT_EQ(identifiersOf(entries), (std::vector<std::string>{"ApplyButtonsGroup", "ToolGroup", "RefinementsGroup"}));
    const auto& apply = *entries[0].asDictionary();
    EXPECT_EQ(*apply.at(Keys::kOrder).asInt64(), 2000);
    const auto& buttons = *apply.at(Keys::kGroupValueDescriptionProperties).asArray();
    // Fatal on a mismatch, because the next lines index all three buttons.
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(*buttons[0].asDictionary()->at(Keys::kAction).asString(), "applyInProgressBrush");
    EXPECT_EQ(*buttons[1].asDictionary()->at(Keys::kIcon).asString(), "DoodlePenApplyBrushIcon");
    EXPECT_EQ(*buttons[2].asDictionary()->at(Keys::kAction).asString(), "cancelInProgressBrush");
    const auto& refinements = *entries[2].asDictionary()->at(Keys::kGroupValueDescriptionProperties).asArray();
    std::vector<std::string> keys;
    // Entries without a target key are skipped; the rest must appear in exactly this order.
    for (const auto& r : refinements)
        if (const auto* d = r.asDictionary(); d->count(Keys::kValueTargetKey))
            keys.push_back(*d->at(Keys::kValueTargetKey).asString());
    EXPECT_EQ(keys, (std::vector<std::string>{"automaticallyGuessShapes", "selectedShapeGuessType",
                                              "adjustPointsTryToClosePath", "smoothing",
                                              "penPressureAndOrientationSmoothing"}));

    // Entering with the brush that already waits registers nothing.
    controller->undoManager()->removeAllActions();
    // The null action also leaves the stroke with nothing to call, which is why applying it next
    // adds no run to the layer.
    controller->enterAlteringModeForInProgressBrushAndCallActionOnToolToApply(waiting(), nullptr);
    EXPECT_FALSE(controller->undoManager()->canUndo());
    // Apply with no action only discards.
    controller->applyInProgressBrush();
    EXPECT_FALSE(waiting());
    EXPECT_TRUE(controller->selectedLayer()->strokesPath()->runs().empty());
    const auto after = identifiersOf(*controller->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*canvas));
    EXPECT_EQ(std::count(after.begin(), after.end(), "ApplyButtonsGroup"), 0);
}

TEST_F(DoodlePen, DistortionCornersStayConvexAndResetToTheBounds)
{
    // A horizontal straight stroke has no height: no corners offered.
    drag(line({0, 0}, {100, 0}, 21), input(1));
    ASSERT_TRUE(waiting());
    waiting()->beginDistortStroke();
    EXPECT_TRUE(waiting()->brushHandlesForCanvasForDoodleController(*canvas, *controller).empty());
    controller->discardCurrentAlteringModeForInProgressBrush();

    drag(line({0, 0}, {100, 100}, 21), input(1));
    // A copy of the pointer, so that the same stroke is used through all the moves and resets
    // below.
    const auto brush = waiting();
    ASSERT_TRUE(brush);
    brush->beginDistortStroke();
    const auto handles = brush->brushHandlesForCanvasForDoodleController(*canvas, *controller);
    ASSERT_EQ(handles.size(), 4u);
    EXPECT_EQ(handles[0]->identifier(), "topLeft");
    const platform::Rect box = brush->adjustedPointsRect();
    // The handles run from the top left at index 0 to the corner diagonally opposite at index 3,
    // where x and y are both largest.
    EXPECT_EQ(handles[3]->position(), Point(box.origin.x + box.size.width, box.origin.y + box.size.height));
    // Past the far right side: 1 unit inside it.
    handles[0]->setPosition({box.origin.x + box.size.width + 30, box.origin.y - 20});
    // Setting the position moves only the handle. This call makes the brush take it over and limit
    // it, so the limited corner is read from the brush and not from the handle.
    brush->brushHandleHasBeenMoved(handles[0]);
    // Only x is limited. For a box from (0, 0) to (100, 100) the handle goes to (130, -20) and the
    // corner ends at (99, -20).
    EXPECT_NEAR(brush->currentHandlePosition(Brush::kTopLeft).x, box.origin.x + box.size.width - 1, 1e-9);
    EXPECT_NEAR(brush->currentHandlePosition(Brush::kTopLeft).y, box.origin.y - 20, 1e-9);
    // Across the diagonal of its neighbours: 1 unit on its own side.
    brush->resetAndEndDistortStroke();
    brush->beginDistortStroke();
    const Point centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    // In a box from (0, 0) to (100, 100) this is (60, 60), past the diagonal x + y = 100 that
    // joins the two neighbouring corners.
    handles[0]->setPosition({centre.x + 10, centre.y + 10});
    brush->brushHandleHasBeenMoved(handles[0]);
    const Point tl = brush->currentHandlePosition(Brush::kTopLeft);
    // The diagonal from top-right to bottom-left is x + y = const; the corner sits 1 unit before it.
    const double maxX = box.origin.x + box.size.width, maxY = box.origin.y + box.size.height;
    // Signed distance from the diagonal through (maxX, minY) and (minX, maxY), negative on the
    // top-left's side.
    const double w = box.size.width, h = box.size.height;
    // For a box of 100 by 100 this is (x + y - 100) / sqrt(2): about -70.7 at the untouched corner
    // and 0 on the diagonal, so -1 means x + y is about 98.6.
    const double side = (w * (tl.y - box.origin.y) + h * (tl.x - maxX)) / std::hypot(w, h);
    (void)maxY;
    EXPECT_NEAR(side, -1, 1e-6);
    // Taken before the reset, so the last check can show that the distortion changed the final
    // path and that the reset took it back.
    const double movedHeight = brush->finalPathDescriptorToApplyToStrokePath()->boundsOfPath().size.height;
    brush->resetAndEndDistortStroke();
    EXPECT_EQ(brush->currentHandlePosition(Brush::kTopLeft), box.origin);
    EXPECT_FALSE(brush->shouldShowDistortPathHandles());
    EXPECT_NE(movedHeight, brush->finalPathDescriptorToApplyToStrokePath()->boundsOfPath().size.height);
}

} // namespace
