// The stroke being drawn: samples merged when they lie close (by zoom, tip size and pressure),
// validity, bad pen input limited, the cap on samples, pressure and tilt smoothed along the
// stroke (also across the start of a closed one) and carried over onto resampled points, the
// refinements in the user defaults with their undo and notices, and a drag with a brush tool
// through the doodle controller.

#include "DoodleBrushTestSupport.h"

#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using namespace doodletest;
using platform::Point;
using Brush = MNDoodleControllerInProgressBrush;

namespace {

// Exercises the in-progress brush, mostly by calling it directly with hand-made samples and in the
// last test through mouse events sent to a brush tool. Samples go in as initial brush points, are
// merged, limited or dropped on the way, and then feed the smoothing and resampling functions. A
// brush reads its refinements from the shared user defaults when it is made, and its setters write
// back there. So the defaults are cleared before the tool is built and again after tool and
// controller are torn down; otherwise one test would change the starting values of the next.
struct DoodleInProgressBrush : ::testing::Test {
    std::shared_ptr<ZoomingCanvas> canvas = std::make_shared<ZoomingCanvas>();
    MNDoodleControllerPointer controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);
    std::shared_ptr<TestBrushTool> tool;

    void SetUp() override
    {
        forgetBrushDefaults();
        tool = std::make_shared<TestBrushTool>();
        tool->initWithDoodleController(controller);
    }
    void TearDown() override
    {
        tool->teardown();
        controller->teardown();
        forgetBrushDefaults();
    }
};

// Counts the calls, so a test can tell a real change from a repeated value, and one registration
// from two.
struct CountingBrushDelegate : MNDoodleControllerInProgressBrushDelegate {
    int changes = 0;
    void configurationOfInProgressBrushHasBeenChanged(MNDoodleControllerInProgressBrush&) override { ++changes; }
};

TEST_F(DoodleInProgressBrush, ASampleNearTheLastOneReplacesItByZoomTipSizeAndPressure)
{
    struct Case {
        const char* name;
        double zoom, lastPressure, newPressure, distance;
        bool collapses;
    };
    // Size 20: three screen points times min(20 p1, 20 p2) / 30; without pressure 3 / zoom.
    for (const Case& c : std::vector<Case>{{"on the last one", 1, 1, 0.8, 0, true},
                                           {"mouse at zoom 1 within 2", 1, 1, 1, 1.9, true},
                                           {"mouse at zoom 1 beyond 2", 1, 1, 1, 2.1, false},
                                           {"mouse at zoom 2 within 1", 2, 1, 1, 0.9, true},
                                           {"mouse at zoom 2 beyond 1", 2, 1, 1, 1.1, false},
                                           {"no pressure: within 3 / zoom", 1, 1, 0, 2.9, true},
                                           {"no pressure: beyond 3 / zoom", 1, 1, 0, 3.1, false},
                                           {"no pressure at zoom 2", 2, 0, 1, 1.4, true}}) {
        // Worked limits at zoom 1: with both pressures 1 it is 3 * 20 / 30 = 2, so 1.9 merges and
        // 2.1 does not. Zoom 2 halves that to 1. A zero pressure on either side is enough for the
        // wider limit, 3 at zoom 1 and 1.5 at zoom 2, and the rows put the zero once on the new
        // sample and once on the last.
        SCOPED_TRACE(c.name);
        canvas->zoom = c.zoom;
        auto brush = Brush::initWithBrushTool(tool);
        // The first sample goes in by the plain adder, so the second call is the one merge
        // decision being looked at.
        brush->addInitialBrushPoint(sample({10, 10}, c.lastPressure));
        brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample({10 + c.distance, 10}, c.newPressure));
        ASSERT_EQ(brush->initialBrushPoints().size(), c.collapses ? 1u : 2u);
        const auto& last = *brush->initialBrushPoints().back();
        if (c.collapses) {
            // A merge keeps the older place: the stored sample stays at x = 10 and does not follow
            // the new one.
            EXPECT_EQ(last.location, Point(10, 10));
            // The larger pressure survives whichever side it came from: 1 and 0.8 give 1, and 0
            // followed by 1 gives 1 as well.
            EXPECT_EQ(last.originalPressure, std::max(c.lastPressure, c.newPressure));
        } else {
            EXPECT_EQ(last.originalPressure, c.newPressure);
        }
    }
}

TEST_F(DoodleInProgressBrush, ValidityPenInputLimitsAndTheSampleCap)
{
    struct Case {
        const char* name;
        int count;
        double pressure;
        bool valid;
    };
    // Two independent ways to be valid: enough samples, where seven do even with no pressure at
    // all, or enough pressure, where a single sample at 0.02 does. Six samples at 0.01 miss both.
    for (const Case& c : std::vector<Case>{{"no samples", 0, 1, false},
                                           {"seven samples without pressure", 7, 0, true},
                                           {"six samples at 0.01", 6, 0.01, false},
                                           {"one sample pressed a little", 1, 0.02, true}}) {
        SCOPED_TRACE(c.name);
        auto brush = Brush::initWithBrushTool(tool);
        // The samples lie 10 apart, more than the widest merging distance at zoom 1, which is 3.
        // Closer ones would merge and the brush would hold fewer than the count in the row.
        for (int i = 0; i < c.count; ++i)
            brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample({10.0 * i, 0}, c.pressure));
        EXPECT_EQ(brush->isValid(), c.valid);
    }

    // Each value is brought into its range on its own: pressure 3 becomes 1, altitude 7 becomes a
    // quarter turn, and the azimuth (3, 4) of length 5 is scaled to (0.6, 0.8).
    const auto strong = sample({0, 0}, 3, 7, {3, 4});
    EXPECT_EQ(strong->originalPressure, 1);
    EXPECT_EQ(strong->originalAltitudeAngle, M_PI / 2);
    EXPECT_NEAR(strong->originalAzimuthVector.x, 0.6, 1e-12);
    EXPECT_NEAR(strong->originalAzimuthVector.y, 0.8, 1e-12);
    // An altitude that is not a number counts as a quarter turn. One bad azimuth component
    // discards the whole vector, since scaling it to length one would spread the NaN to the other
    // component.
    const auto broken = sample({0, 0}, 0.5, NAN, {NAN, 1});
    EXPECT_EQ(broken->originalAltitudeAngle, M_PI / 2);
    EXPECT_EQ(broken->originalAzimuthVector, Point(0, 0));
    EXPECT_EQ(sample({0, 0}, -2)->originalPressure, 0);

    auto brush = Brush::initWithBrushTool(tool);
    // Unlike altitude and azimuth, place and pressure have no fallback value. Both ways of adding
    // must refuse such a sample, even when the brush is still empty and there is no last point to
    // compare with.
    brush->addInitialBrushPoint(sample({NAN, 0}));
    brush->addInitialBrushPoint(sample({0, 0}, NAN));
    brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample({5, 0}, NAN));
    EXPECT_TRUE(brush->initialBrushPoints().empty()) << "a sample without a place or a pressure is dropped";
    // Ten more samples than the cap, each 10 from the one before and so too far apart to merge by
    // distance. Only the cap can hold the count down.
    for (std::size_t i = 0; i < Brush::kMaximumSampleCount + 10; ++i)
        brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample({double(i) * 10, 0}));
    ASSERT_EQ(brush->initialBrushPoints().size(), Brush::kMaximumSampleCount);
    // Sample i lies at x = 10 i, so the last kept one is number cap - 1. The surplus neither
    // pushes out older samples nor drags the last one along.
    EXPECT_EQ(brush->initialBrushPoints().back()->location.x, double(Brush::kMaximumSampleCount - 1) * 10)
        << "later samples collapse onto the last kept one";
}

TEST_F(DoodleInProgressBrush, PressureAndTiltAreSmoothedAlongTheStrokeAndAcrossTheStartOfAClosedOne)
{
    // Ten points 1 apart with one hard press at the last.
    const auto line = [] {
        // New samples are built at each call because the smoothing writes its results into the
        // points it is given. The first nine have pressure 0.2, an upright tilt and no azimuth, so
        // any deviation in them comes from the last point.
        Brush::PointList points;
        for (int i = 0; i < 10; ++i)
            points.push_back(sample({double(i), 0}, i == 9 ? 1 : 0.2, i == 9 ? 0.5 : M_PI / 2, {i == 9 ? 1.0 : 0.0, 0}));
        return points;
    };
    auto kept = line();
    // A smoothing length of 0 must copy the original values unchanged, which is why the
    // comparisons below are exact and have no tolerance.
    Brush::calculateSmoothPressureAndOrientationInBrushPoints(kept, false, 0);
    for (const auto& p : kept) {
        EXPECT_EQ(p->smoothedPressure, p->originalPressure);
        EXPECT_EQ(p->smoothedAltitudeAngle, p->originalAltitudeAngle);
        EXPECT_EQ(p->smoothedAzimuthVector, p->originalAzimuthVector);
    }
    // Length 3: point 8 sees point 9 with weight 2/3 and points 7, 6 with 2/3, 1/3.
    auto open = line();
    Brush::calculateSmoothPressureAndOrientationInBrushPoints(open, false, 3);
    // A neighbour at distance d weighs 1 - d / 3 and the point itself 1. The weights add up to 8/3
    // and the weighted pressures to 16/15, so the result is 0.4.
    EXPECT_NEAR(open[8]->smoothedPressure, (0.2 + 2.0 / 3 * 1 + 2.0 / 3 * 0.2 + 1.0 / 3 * 0.2) / (1 + 2.0 / 3 + 1), 1e-12);
    // Only point 9 has an azimuth, so x is 2/3 divided by 8/3, which is 0.25. The points without
    // one still count in the divisor.
    EXPECT_NEAR(open[8]->smoothedAzimuthVector.x, (2.0 / 3) / (1 + 2.0 / 3 + 1), 1e-12);
    EXPECT_NEAR(open[0]->smoothedPressure, 0.2, 1e-12) << "an open stroke does not reach round";
    // Closed: the last point is next to the first.
    auto closed = line();
    // A length of 20 is more than the whole line of 9, so the hard press at the end is within
    // reach of the first point. Only the direction of the change is checked below: more pressure
    // and a flatter tilt.
    Brush::calculateSmoothPressureAndOrientationInBrushPoints(closed, true, 20);
    EXPECT_GT(closed[0]->smoothedPressure, 0.2 + 1e-6);
    EXPECT_LT(closed[0]->smoothedAltitudeAngle, M_PI / 2 - 1e-6);
}

TEST_F(DoodleInProgressBrush, ResampledPointsTakePressureAndTiltByTheirShareOfTheLength)
{
    const Brush::PointList samples{sample({0, 0}, 0.2, 1.0, {1, 0}), sample({10, 0}, 0.6, 1.4, {0, 1})};
    // The detour over (2.5, 1) makes the share of the length differ from the share of x, so
    // blending by x would give other numbers. The result has one point for each point of the
    // state, not for each sample.
    const auto state = MNGeometryAnalysisState::createWithPoints({{0, 0}, {2.5, 1}, {5, 0}, {10, 0}}, false);
    const auto made = Brush::generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(state, samples);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[1]->location, Point(2.5, 1));
    const double total = 2 * std::hypot(2.5, 1) + 5;
    // About 2.69 / 10.39 = 0.259, where x alone would give 0.25. The pressure expected from it is
    // 0.2 + 0.4 * 0.259, about 0.304.
    const double v = std::hypot(2.5, 1) / total;
    EXPECT_NEAR(made[1]->originalPressure, 0.2 + 0.4 * v, 1e-12);
    EXPECT_NEAR(made[1]->originalAltitudeAngle, 1.0 + 0.4 * v, 1e-12);
    // The azimuth is blended component by component: y is the share itself and is not scaled back
    // to a vector of length one.
    EXPECT_NEAR(made[1]->originalAzimuthVector.y, v, 1e-12);
    EXPECT_NEAR(made[0]->originalPressure, 0.2, 1e-12);
    EXPECT_NEAR(made[3]->originalPressure, 0.6, 1e-12);

    // Two samples at one place (and so a state without length): every point takes the first
    // sample's values.
    const Brush::PointList still{sample({3, 3}, 0.3, 1.1, {0, 1}), sample({3, 3}, 0.9, 0.4, {1, 0})};
    // With a total length of zero the share would be 0 / 0. The exact comparisons below make sure
    // no NaN and no mixture with the second sample gets into the points.
    const auto spot = MNGeometryAnalysisState::createWithPoints({{3, 3}, {3, 3}}, false);
    for (const auto& p : Brush::generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(spot, still)) {
        EXPECT_EQ(p->originalPressure, 0.3);
        EXPECT_EQ(p->originalAltitudeAngle, 1.1);
        EXPECT_EQ(p->originalAzimuthVector, Point(0, 1));
    }
    // Without samples there is nothing to carry over, so the answer is an empty list although the
    // state has four points.
    EXPECT_TRUE(Brush::generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(state, {}).empty());
}

TEST_F(DoodleInProgressBrush, RefinementsComeFromTheDefaultsAreLimitedSavedUndoneAndAnnounced)
{
    // Nothing is stored yet, so these are the built-in starting values. They hold only because the
    // setup has cleared the defaults.
    auto fresh = Brush::initWithBrushTool(tool);
    EXPECT_TRUE(fresh->automaticallyGuessShapes());
    EXPECT_TRUE(fresh->adjustPointsTryToClosePath());
    EXPECT_EQ(fresh->smoothing(), 0.75);
    EXPECT_EQ(fresh->penPressureAndOrientationSmoothing(), 0.5);
    EXPECT_EQ(fresh->selectedShapeGuessType(), 0);

    auto& defaults = platform::UserDefaults::standard();
    // Three kinds of stored value: a number out of range, which is limited to 1, a text where a
    // number belongs, which gives the built-in 0.5, and a plain false, which is taken over.
    defaults.setObjectForKey(platform::Value(7.0), "DoodleInProgressBrush_smoothing");
    defaults.setObjectForKey(platform::Value(std::string("much")), "DoodleInProgressBrush_penPressureAndOrientationSmoothing");
    defaults.setObjectForKey(platform::Value(false), "DoodleInProgressBrush_adjustPointsTryToClosePath");
    auto stored = Brush::initWithBrushTool(tool);
    EXPECT_EQ(stored->smoothing(), 1);
    EXPECT_EQ(stored->penPressureAndOrientationSmoothing(), 0.5);
    EXPECT_FALSE(stored->adjustPointsTryToClosePath());

    // This brush is made after the defaults were changed, so it starts with smoothing 1 and path
    // closing off. Setting 0.3 and true below are therefore real changes.
    auto brush = finishedStroke(tool, {{{0, 0}}, {{40, 0}}, {{80, 10}}});
    auto delegate = std::make_shared<CountingBrushDelegate>();
    // Adding the same delegate twice must leave one entry, or each change below would be counted
    // double.
    brush->addDelegate(delegate);
    brush->addDelegate(delegate);
    EXPECT_EQ(brush->delegates().size(), 1u);
    int notices = 0;
    auto owner = std::make_shared<int>(0);
    brush->addObserver(owner, Brush::kPropertyEditDictionariesKey, {}, [&](const auto&) { ++notices; });

    brush->setSmoothing(0.3);
    EXPECT_EQ(*defaults.objectForKey("DoodleInProgressBrush_smoothing").asDouble(), 0.3);
    EXPECT_EQ(delegate->changes, 1);
    brush->setSmoothing(0.3);
    EXPECT_EQ(delegate->changes, 1) << "the same value again is no change";
    brush->setAdjustPointsTryToClosePath(true);
    // Two real changes have been made by now, but there is one notice for the edit dictionaries.
    // The delegate hears of both.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(delegate->changes, 2);

    // A drawn rectangle is guessed; guessing off falls back to the free stroke, on again chooses
    // anew. The type is per stroke and never saved.
    auto rectangle = finishedStroke(tool, wobblyRectangle({0, 0}, 200, 120));
    EXPECT_EQ(rectangle->selectedShapeGuessType(), Brush::kShapeGuessTypeRectangle);
    EXPECT_TRUE(rectangle->hasAlreadyAutoSelectSelectedShapeGuessType());
    // The stored value has no integer to give, so the guessed type stayed with the stroke and was
    // not written to the defaults.
    EXPECT_FALSE(defaults.objectForKey("DoodleInProgressBrush_selectedShapeGuessType").asInt64());
    rectangle->setAutomaticallyGuessShapes(false);
    EXPECT_EQ(rectangle->selectedShapeGuessType(), 0);
    EXPECT_EQ(*defaults.objectForKey("DoodleInProgressBrush_automaticallyGuessShapes").asBool(), false);
    // An ellipse chosen by hand, so that the rectangle found afterwards can only come from a new
    // guess and not from a remembered value.
    rectangle->setSelectedShapeGuessType(Brush::kShapeGuessTypeEllipse);
    rectangle->setAutomaticallyGuessShapes(true);
    EXPECT_EQ(rectangle->selectedShapeGuessType(), Brush::kShapeGuessTypeRectangle) << "switched on again, chosen anew";

    auto undo = std::make_shared<platform::UndoManager>();
    undo->beginUndoGrouping();
    // Saves smoothing 0.3, pen smoothing 0.5 and closing on. It has to run before the three
    // setters, and the group around it lets a single undo bring all three back.
    brush->saveStateToUndoManager(undo);
    undo->endUndoGrouping();
    brush->setSmoothing(0.9);
    brush->setPenPressureAndOrientationSmoothing(0.1);
    brush->setAdjustPointsTryToClosePath(false);
    undo->undo();
    EXPECT_EQ(brush->smoothing(), 0.3);
    EXPECT_EQ(brush->penPressureAndOrientationSmoothing(), 0.5);
    EXPECT_TRUE(brush->adjustPointsTryToClosePath());
    brush->removeDelegate(delegate);
    EXPECT_TRUE(brush->delegates().empty());
}

TEST_F(DoodleInProgressBrush, ADragWithABrushToolCollectsOneStrokeAndHandsOnOnlyValidOnes)
{
    // At zoom 1 the merging distance is at most 3, so the moves of 10 below each leave a sample of
    // their own.
    canvas->zoom = 1;
    auto pen = [](double pressure) {
        auto info = MNDocumentCanvasViewEventInformation::neutral();
        info->canHavePressureInformation = true;
        info->pressure = pressure;
        return info;
    };
    // A mouse click without movement: one sample, valid.
    tool->toolMouseDownAtPoint({50, 50}, 0, 1, nullptr, canvas.get(), MNDocumentCanvasViewEventInformation::neutral());
    // The brush exists only between press and release, and it is in live updates during that time.
    ASSERT_TRUE(tool->currentInProgressBrush());
    EXPECT_TRUE(tool->currentInProgressBrush()->isInLiveUpdates());
    tool->toolMouseUpAtPoint({50, 50}, 0, nullptr, canvas.get(), MNDocumentCanvasViewEventInformation::neutral());
    EXPECT_FALSE(tool->currentInProgressBrush());
    ASSERT_EQ(tool->finished.size(), 1u);
    // The release lies on the press, so its sample merges into the first one and the count stays
    // at one.
    EXPECT_EQ(tool->finished[0]->initialBrushPoints().size(), 1u);
    EXPECT_FALSE(tool->finished[0]->isInLiveUpdates());
    ASSERT_TRUE(tool->finished[0]->adjustedBrushPoints());

    // A light pen tap of fewer than seven samples leaves nothing.
    tool->toolMouseDownAtPoint({50, 50}, 0, 1, nullptr, canvas.get(), pen(0.01));
    // Press, drag and release give three samples at most, none above 0.01, so neither the count
    // nor the pressure makes the stroke valid and the finished list does not grow.
    tool->toolMouseDraggedFromPointToPoint({50, 50}, {60, 50}, 0, nullptr, canvas.get(), pen(0.01));
    tool->toolMouseUpAtPoint({70, 50}, 0, nullptr, canvas.get(), pen(0));
    EXPECT_EQ(tool->finished.size(), 1u);

    // A drag: every sample with its pressure, the canvas redrawn.
    const int before = canvas->redisplays;
    tool->toolMouseDownAtPoint({0, 0}, 0, 1, nullptr, canvas.get(), pen(0.2));
    for (int i = 1; i <= 10; ++i)
        tool->toolMouseDraggedFromPointToPoint({10.0 * (i - 1), 0}, {10.0 * i, 0}, 0, nullptr, canvas.get(), pen(0.1 * i));
    EXPECT_GE(canvas->redisplays - before, 10);
    tool->toolMouseUpAtPoint({110, 0}, 0, nullptr, canvas.get(), pen(1));
    ASSERT_EQ(tool->finished.size(), 2u);
    const auto& points = tool->finished[1]->initialBrushPoints();
    // One press, ten drags and one release. Index 0 is the press, so index 5 is the fifth drag
    // with pressure 0.1 * 5 = 0.5.
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[5]->originalPressure, 0.5);
}

} // namespace
