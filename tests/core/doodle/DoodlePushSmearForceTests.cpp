// The push, smear and force tools through the controller's input: the sweep of a drag in small
// steps, what a drag at the same place or without a direction does, push's weight by the angle
// from the movement and the stretches it smooths, smear on one and on many workers, force's
// share of the way to the brush outline by time and pressure, the point at the brush centre,
// the brush hit test of a rotated square, the strengths the tools start with, and the undo step.

#include "DoodleReshapeTestSupport.h"

#include "core/doodle/MNDoodleControllerPushTool.h"

#include "platform/foundation/UndoManager.h"

using namespace doodletest;
using platform::Point;

namespace {

using DoodlePushSmearForce = ReshapeFixture;

// The step count is the drag's length over the maximum, rounded up, and the step is the length
// over that count, so the steps add up to the whole drag. 2.5 at a maximum of 1 gives 3 steps of
// 0.833; at 0.7 the quotient is 3.57, so 4 steps of 0.625. A length of exactly 0.7 has to stay one
// step and not spill into a second.
TEST_F(DoodlePushSmearForce, ADragIsSweptInEqualStepsOfAtMostOneOrSevenTenths)
{
    struct Case {
        const char* name;
        Point drag;
        double maximumStep;
        std::int64_t count;
        double step;
    };
    for (const Case& c : std::vector<Case>{{"push, 2.5 points", {2.5, 0}, 1, 3, 2.5 / 3},
                                           {"smear, 2.5 points", {0, -2.5}, 0.7, 4, 0.625},
                                           {"push, a short drag", {0.3, 0.4}, 1, 1, 0.5},
                                           {"smear, exactly 0.7", {0.7, 0}, 0.7, 1, 0.7}}) {
        SCOPED_TRACE(c.name);
        const auto sweep = MNDoodleControllerDragSweep::sweepForDragVectorWithMaximumStep(c.drag, c.maximumStep);
        ASSERT_TRUE(sweep);
        EXPECT_EQ(sweep->count, c.count);
        EXPECT_NEAR(sweep->step, c.step, 1e-6);
        EXPECT_NEAR(std::hypot(sweep->unit.x, sweep->unit.y), 1, 1e-6);
    }
    // Neither a zero drag nor one with a NaN or infinite coordinate has a usable direction, so no
    // sweep comes back and a caller has to test the result before reading it.
    for (const Point drag : {Point(0, 0), Point(std::nan(""), 1), Point(INFINITY, 0)})
        EXPECT_FALSE(MNDoodleControllerDragSweep::sweepForDragVectorWithMaximumStep(drag, 1));
}

TEST_F(DoodlePushSmearForce, ADragAtThePreviousPositionMovesNothingAndADragSweepsThroughTheController)
{
    for (const char* id : {"Push", "Smear"}) {
        SCOPED_TRACE(id);
        makeController();
        setRegion({bumpedSquare()});
        const auto tool = use<MNDoodleControllerBaseShapeTool>(id);
        tool->setSize(20);
        const auto before = allLocations(path());
        down({100, -15});
        // Dragging to where the pointer already is makes a zero vector, which has no sweep.
        dragTo({100, -15});
        EXPECT_EQ(allLocations(path()), before) << "no movement";
        dragTo({100, -12.5});
        // Read straight after this one drag, as the count belongs to the latest sweep. The drag is
        // 2.5 long: push takes 3 steps of at most 1, smear 4 of at most 0.7.
        const auto steps = std::string(id) == "Push" ? std::dynamic_pointer_cast<MNDoodleControllerPushTool>(tool)->lastSweepStepCount()
                                                     : std::dynamic_pointer_cast<MNDoodleControllerSmearTool>(tool)->lastSweepStepCount();
        EXPECT_EQ(steps, std::string(id) == "Push" ? 3 : 4);
        // Ten more drags of 2 bring the brush centre from y = -12.5 to 7.5. The tip began at 10,
        // so the limit of 11 below asks for a lift of more than 1.
        for (int i = 1; i <= 10; ++i)
            dragTo({100, -12.5 + 2 * i});
        up();
        // The bump's tip was carried up with the drag.
        EXPECT_GT(bottomEdgeHeight(path(), 60, 140), 11);
        for (const Point& p : allLocations(path()))
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST_F(DoodlePushSmearForce, PushWeighsPointsByTheirAngleFromTheMovement)
{
    struct Case {
        double degrees, weight;
    };
    // Full weight up to 90 degrees on either side, then a straight fall to 0 at 100: 95 gives (100
    // - 95) / 10 = 0.5 and -99 gives 0.1. The sign only tells the side and has no effect.
    for (const Case& c : std::vector<Case>{{0, 1}, {-90, 1}, {95, 0.5}, {-99, 0.1}, {100, 0}, {-100, 0}, {180, 0}})
        EXPECT_NEAR(MNDoodleControllerPushTool::weightForAngleFromMovement(c.degrees), c.weight, 1e-12) << c.degrees;
}

TEST_F(DoodlePushSmearForce, PushLeavesARunTouchedOnlyBehindTheBrushAndShovesTheOneAhead)
{
    // Two small squares: one behind the brush (below it), one ahead (above it); the drag goes up.
    setRegion({square(90, 60, 20), square(90, 135, 20)});
    const auto push = use<MNDoodleControllerPushTool>("Push");
    push->setSize(20);
    push->setStrength(1);
    ASSERT_EQ(path()->runs().size(), 2u);
    // With a size of 20 the brush reaches 20 from its centre. At y = 95 it covers the lower
    // square's top edge at y = 80, but that edge lies well over 100 degrees from the upward
    // movement and gets weight 0. The upper square, from y = 135, comes into reach once the centre
    // passes 115.
    down({100, 95});
    dragTo({100, 96});
    for (int y = 98; y <= 140; y += 2)
        dragTo({100, double(y)});
    up();
    ASSERT_EQ(path()->runs().size(), 2u);
    double lowTop = -1e9, aheadMiddle = 1e9;
    for (const auto& run : path()->runs())
        for (const Point& p : run->pointLocations()) {
            // y = 100 tells the two squares apart whatever the order of the runs. Of the upper one
            // only points within 3 of x = 100 count, so the smallest y is that of its bottom
            // edge's middle and the corners don't matter.
            if (p.y < 100)
                lowTop = std::max(lowTop, p.y);
            else if (std::fabs(p.x - 100) < 3)
                aheadMiddle = std::min(aheadMiddle, p.y);
        }
    EXPECT_NEAR(lowTop, 80, 1e-3) << "the run behind the brush keeps its points";
    EXPECT_GT(aheadMiddle, 138) << "the square ahead was shoved up";
}

TEST_F(DoodlePushSmearForce, SmearGivesTheSamePointsOnOneWorkerAndOnMany)
{
    std::vector<std::vector<Point>> results;
    // Each count starts from a new controller and the same circle, so the number of workers is the
    // only thing that differs between the results.
    for (const std::size_t workers : {1u, 4u, 0u}) {
        makeController();
        setRegion({circle({100, 100}, 60, 400)});
        const auto smear = use<MNDoodleControllerSmearTool>("Smear");
        smear->setSize(30);
        smear->setWorkerCount(workers);
        down({100, 40});
        for (int i = 1; i <= 12; ++i)
            dragTo({100 + 1.5 * i, 40 - 1.7 * i});
        // Taken before the release, so the comparison sees what the drags left and not what
        // follows the end of the stroke.
        results.push_back(allLocations(path()));
        up();
    }
    ASSERT_EQ(results.size(), 3u);
    // Compared in order and without a tolerance: how the points are divided among workers must not
    // change even the rounding.
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
    // Points under the brush travelled with it (down and to the right of where the circle was).
    double lowest = 1e9;
    for (const Point& p : results[0])
        lowest = std::min(lowest, p.y);
    // The circle's lowest point began at y = 40, where the brush was pressed, so this asks for a
    // move of more than 5.
    EXPECT_LT(lowest, 35);
}

TEST_F(DoodlePushSmearForce, ForceMovesAShareOfTheWayToTheOutlineByTimeAndPressure)
{
    struct Case {
        const char* name;
        double pressure;
        double share; // of the way after one tick of 0.01 s at strength 0.5
    };
    // The share is in proportion to the pressure: 0.025 at full pressure, half of that at 0.5, and
    // none at 0, where the probe must stay put.
    for (const Case& c : std::vector<Case>{{"a mouse", 1, 0.025}, {"half pressure", 0.5, 0.0125}, {"no pressure", 0, 0}}) {
        SCOPED_TRACE(c.name);
        makeController();
        setRegion({bumpedSquare()});
        const auto force = use<MNDoodleControllerForceTool>("Force");
        ASSERT_TRUE(force);
        EXPECT_EQ(force->strength(), 0.5);
        force->setSize(20);
        const Point centre(100, 8);
        down(centre, pressure(c.pressure));
        force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        // The first call only refines the touched run.
        const auto refined = allLocations(path());
        EXPECT_GT(refined.size(), 200u);
        // A point under the brush, off the centre (on the bump's rising side).
        const auto& run = path()->runs().front();
        // Looked up only after the refinement, as the seven original corners include none near
        // (95, 7.5). Holding the point itself, not its index, lets the test read where the same
        // point is after the tick.
        MNDoodleControllerPathRunPointPointer probe;
        for (const auto& point : run->points())
            if (std::hypot(point->location().x - 95, point->location().y - 7.5) < 0.3)
                probe = point;
        ASSERT_TRUE(probe);
        const Point p = probe->location();
        force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
        // The target is where the ray from the brush centre through the point meets the circle of
        // radius 20. For (95, 7.5) and the centre (100, 8) that is about (80.1, 6.0), 15 away, so
        // a share of 0.025 moves the point by about 0.37.
        const Point e(p.x - centre.x, p.y - centre.y);
        const double l = std::hypot(e.x, e.y);
        const Point onOutline(centre.x + 20 * e.x / l, centre.y + 20 * e.y / l);
        const Point expected(p.x + c.share * (onOutline.x - p.x), p.y + c.share * (onOutline.y - p.y));
        EXPECT_NEAR(probe->location().x, expected.x, 2e-3);
        EXPECT_NEAR(probe->location().y, expected.y, 2e-3);
        up();
    }
}

// A point exactly at the centre has no direction to the outline; dividing by its distance of 0
// would give NaN, so it has to be left alone.
TEST_F(DoodlePushSmearForce, AForcePointAtTheBrushCentreStaysWhereItIs)
{
    setRegion({bumpedSquare()});
    const auto force = use<MNDoodleControllerForceTool>("Force");
    force->setSize(20);
    down({100, 10}); // the bump's tip
    force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
    for (int i = 0; i < 20; ++i)
        force->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
    bool tipStayed = false;
    for (const Point& p : allLocations(path())) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // Exact equality: the 20 ticks must not shift the tip at all.
        tipStayed = tipStayed || p == Point(100, 10);
    }
    EXPECT_TRUE(tipStayed);
    up();
    for (const Point& p : allLocations(path()))
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "nothing unfinite reaches the rebuild";
    EXPECT_FALSE(path()->runs().empty());
}

TEST_F(DoodlePushSmearForce, ARotatedSquareBrushWidensTheRejectionBox)
{
    struct Case {
        const char* name;
        std::int32_t shape;
        double rotation;
        Point point;
        bool under;
    };
    // Size 20 is half the square's side. Turned by 45 degrees its tips reach 20 * sqrt(2) = 28.3
    // along the axes, so 27 is under the brush and 29 is not; a box of 20 would wrongly reject the
    // first. For the round brush (15, 15) is 21.2 from the centre, outside although within the
    // box.
    for (const Case& c : std::vector<Case>{{"a square's corner", MNDoodleControllerBaseShapeTool::kShapeRect, 0, {19, 19}, true},
                                           {"beyond a square's side", MNDoodleControllerBaseShapeTool::kShapeRect, 0, {25, 0}, false},
                                           {"a diamond's tip beyond the square box", MNDoodleControllerBaseShapeTool::kShapeRect, 45, {27, 0}, true},
                                           {"beyond the diamond's tip", MNDoodleControllerBaseShapeTool::kShapeRect, 45, {29, 0}, false},
                                           {"a round brush's edge", MNDoodleControllerBaseShapeTool::kShapeRound, 45, {19.5, 0}, true},
                                           {"beyond a round brush's rim", MNDoodleControllerBaseShapeTool::kShapeRound, 45, {15, 15}, false}}) {
        SCOPED_TRACE(c.name);
        const auto tool = use<MNDoodleControllerPushTool>("Push");
        tool->setSize(20);
        tool->setShape(c.shape);
        tool->setRotation(c.rotation);
        // Point and brush are both shifted by 50, so the answer has to come from their difference
        // and not from the point's own coordinates.
        EXPECT_EQ(tool->isPointUnderBrushCenteredAtPoint({c.point.x + 50, c.point.y + 50}, {50, 50}), c.under);
    }
}

TEST_F(DoodlePushSmearForce, PushAndForceStartAtHalfStrengthAndSmearKeepsItsStoredStrength)
{
    auto& defaults = platform::UserDefaults::standard();
    for (const char* id : {"Push", "Smear", "Force"})
        defaults.setObjectForKey(platform::Value(0.9), std::string("DoodleTool_") + id + "_strength");
    // A new controller is needed, as the one from SetUp was built before these values were stored.
    makeController();
    EXPECT_EQ(use<MNDoodleControllerPushTool>("Push")->strength(), 0.5);
    EXPECT_EQ(use<MNDoodleControllerForceTool>("Force")->strength(), 0.5);
    EXPECT_EQ(use<MNDoodleControllerSmearTool>("Smear")->strength(), 0.9);
    // Stored text or a huge value is limited like the editor limits it.
    defaults.setObjectForKey(platform::Value("hard"), "DoodleTool_Smear_strength");
    defaults.setObjectForKey(platform::Value(1e9), "DoodleTool_Smear_size");
    makeController();
    // Text in place of a strength ends as 1, and the size of 1e9 is cut to 50.
    EXPECT_EQ(use<MNDoodleControllerSmearTool>("Smear")->strength(), 1);
    EXPECT_EQ(use<MNDoodleControllerSmearTool>("Smear")->size(), 50);
}

TEST_F(DoodlePushSmearForce, EveryStrokeIsOneUndoStep)
{
    for (const char* id : {"Push", "Smear", "Force"}) {
        SCOPED_TRACE(id);
        makeController();
        setRegion({bumpedSquare()});
        const auto tool = use<MNDoodleControllerBaseShapeTool>(id);
        tool->setSize(20);
        const auto before = allLocations(path());
        // Counted after the region is set, so that only the stroke can add to it.
        const auto steps = controller->undoManager()->undoCount();
        down({100, -10});
        // The tests above drive push and smear by drags and force by periodic calls; this stroke
        // sends both, so one body serves the three tools.
        controller->currentTool()->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        for (int i = 1; i <= 8; ++i) {
            dragTo({100, -10 + 2.0 * i});
            controller->currentTool()->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.05);
        }
        up();
        EXPECT_NE(allLocations(path()), before);
        EXPECT_EQ(controller->undoManager()->undoCount(), steps + 1);
        controller->undoManager()->undo();
        endOfEvent();
        // The undo has to bring back the very same list, so points added by refining during the
        // stroke must be gone too.
        EXPECT_EQ(allLocations(path()), before);
    }
}

} // namespace
