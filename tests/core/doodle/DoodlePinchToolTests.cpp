// The pinch tool: the joint rule (how a link follows its leader, stretches with the elasticity
// and never makes a NaN), the chains built on small runs, the decay of the movement along a long
// straight edge for both ends of the angle rigidity, the reach of the hover and the grab, the
// hover highlight's length, the removal of coincident points at the press, the closing point
// following the first, and stored settings limited when read.

#include "DoodleReshapeToolFixture.h"

#include "core/doodle/MNDoodleControllerPinchTool.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <map>

using doodletest::DoodleReshapeTool;
using platform::Point;

namespace {

struct DoodlePinch : DoodleReshapeTool {
    std::shared_ptr<MNDoodleControllerPinchTool> pinch;
    void SetUp() override
    {
        DoodleReshapeTool::SetUp();
        pinch = use<MNDoodleControllerPinchTool>("Pinch");
        ASSERT_TRUE(pinch);
    }
};

TEST_F(DoodlePinch, AJointFollowsItsLeaderStretchesByTheElasticityAndKeepsItsPointWithoutADirection)
{
    struct Case {
        const char* what;
        Point previous, leader, toMove;
        double s, elasticity, rigidity, original;
        Point expected;
    };
    const Case cases[] = {
        // f = 1 next to the grabbed point: a sideways move is followed whole, the link keeps 1.
        {"sideways next to the grab", {0, 0}, {0, 10}, {1, 0}, 0, 0.1, 0.5, 1, {1, 10}},
        // Rigidity 0, one along: f = 1/2. T = (-4, 0), 6 from the leader; the link was 1.
        {"stretch, elasticity 0", {0, 0}, {-10, 0}, {1, 0}, 1, 0, 0, 1, {-9, 0}},
        {"stretch, elasticity 1/2", {0, 0}, {-10, 0}, {1, 0}, 1, 0.5, 0, 1, {-6.5, 0}},
        {"stretch, elasticity 1", {0, 0}, {-10, 0}, {1, 0}, 1, 1, 0, 1, {-4, 0}},
        // The leader comes closer: T = (2.5, 0) is 1.5 from it, shorter than 2, and is kept.
        {"shortening", {0, 0}, {1, 0}, {2, 0}, 1, 0, 0, 2, {2.5, 0}},
        // T = (2, 0) + 1/2 (4, 0) lands on the leader: no direction, the point stays.
        {"target on the leader", {0, 0}, {4, 0}, {2, 0}, 1, 0.3, 0, 2, {2, 0}},
        // A link made of two coincident points never moves its point.
        {"no original length", {0, 0}, {0, 10}, {3, 3}, 0, 1, 1, 0, {3, 3}},
    };
    for (const auto& c : cases) {
        pinch->setElasticity(c.elasticity);
        pinch->setAngleRigidity(c.rigidity);
        MNDoodleControllerPinchToolJoint joint;
        joint.pinchTool = pinch.get();
        joint.currentPoint = MNDoodleControllerPathRunPoint::create(c.leader);
        joint.currentPointPreviousPosition = c.previous;
        joint.pointToMove = MNDoodleControllerPathRunPoint::create(c.toMove);
        joint.originalLengthBetweenCurrentPointAndPointToMove = c.original;
        joint.fixWithDistanceToPinchPointAndCompletePathRunLength(c.s, 0);
        EXPECT_NEAR(joint.pointToMove->location().x, c.expected.x, 1e-5) << c.what;
        EXPECT_NEAR(joint.pointToMove->location().y, c.expected.y, 1e-5) << c.what;
    }
}

TEST_F(DoodlePinch, EachChainReachesHalfTheRunAndTheyNeverMoveTheSamePoint)
{
    struct Case {
        std::vector<Point> polygon;
        std::size_t left, right;
    };
    // Sides under 1, so the press's refinement adds nothing.
    const Case cases[] = {
        {doodletest::circle({0, 0}, 0.8, 5), 2, 2},
        {{{0, -0.7}, {0.7, 0}, {0, 0.7}, {-0.7, 0}}, 2, 1},
    };
    for (const auto& c : cases) {
        setRegion({c.polygon});
        ASSERT_EQ(region()->runs().size(), 1u);
        down(c.polygon[1]);
        ASSERT_TRUE(pinch->pointToPinch());
        EXPECT_EQ(pinch->leftJoints().size(), c.left) << c.polygon.size() << " points";
        EXPECT_EQ(pinch->rightJoints().size(), c.right) << c.polygon.size() << " points";
        std::vector<MNDoodleControllerPathRunPoint*> moved;
        for (const auto* chain : {&pinch->leftJoints(), &pinch->rightJoints()})
            for (const auto& joint : *chain)
                moved.push_back(joint.pointToMove.get());
        std::sort(moved.begin(), moved.end());
        EXPECT_EQ(std::adjacent_find(moved.begin(), moved.end()), moved.end()) << "a point moved by two chains";
        up(c.polygon[1]);
    }
}

// A long straight bottom edge, grabbed in its middle and pulled 10 down with elasticity 1: every
// point lands on its target, so each moves f(s) times its leader's movement.
TEST_F(DoodlePinch, TheMovementDecaysAlongTheRunAsTheAngleRigiditySays)
{
    struct Case {
        double rigidity;
        std::size_t leader; // the leader's place along the edge from the grabbed point (0: itself)
        double ratio;       // about f: the follower's movement over its leader's
    };
    // The refined edge has a point about every 0.998.
    const Case cases[] = {{0, 0, 1.0}, {0, 1, 0.5}, {0, 2, 1.0 / 3}, {1, 100, 0.99}, {0.5, 50, 0.99}};
    for (const auto& c : cases) {
        setRegion({doodletest::square(0, 0, 600)});
        pinch->setElasticity(1);
        pinch->setAngleRigidity(c.rigidity);
        down({300, 0});
        ASSERT_TRUE(pinch->pointToPinch());
        const Point grabbed = pinch->pointToPinch()->location();
        // The bottom edge's points by x, to the right of the grab.
        std::map<double, MNDoodleControllerPathRunPointPointer> bottom;
        for (const auto& p : pinch->runOfPointToPinch()->points())
            if (std::fabs(p->location().y) < 1e-9 && p->location().x >= grabbed.x && p->location().x < 590)
                bottom.emplace(p->location().x, p);
        std::vector<std::pair<double, MNDoodleControllerPathRunPointPointer>> ordered(bottom.begin(), bottom.end());
        dragTo({grabbed.x, grabbed.y - 10});
        EXPECT_NEAR(pinch->pointToPinch()->location().y, grabbed.y - 10, 1e-9) << "the grabbed point is on the pointer";
        // The leader at the distance asked, and its follower.
        const std::size_t k = c.leader;
        ASSERT_LT(k + 1, ordered.size());
        const double leaderMoved = -ordered[k].second->location().y;
        const double followerMoved = -ordered[k + 1].second->location().y;
        ASSERT_GT(leaderMoved, 0);
        const double s = ordered[k].first - grabbed.x;
        const double f = 1 / (s / (c.rigidity * 10000 + 1) + 1);
        EXPECT_NEAR(followerMoved / leaderMoved, f, 1e-6) << "rigidity " << c.rigidity << " at " << s;
        EXPECT_NEAR(followerMoved / leaderMoved, c.ratio, 0.01) << "rigidity " << c.rigidity << " at " << s;
        up({grabbed.x, grabbed.y - 10});
    }
    // With no rigidity only the close neighbours follow: ten points on, nothing is left.
    setRegion({doodletest::square(0, 0, 600)});
    pinch->setElasticity(1);
    pinch->setAngleRigidity(0);
    down({300, 0});
    const Point grabbed = pinch->pointToPinch()->location();
    dragTo({grabbed.x, grabbed.y - 10});
    for (const auto& p : pinch->runOfPointToPinch()->points()) {
        if (std::fabs(p->location().x - grabbed.x) > 10 && p->location().y < 1) {
            EXPECT_GT(p->location().y, -1e-3) << "x " << p->location().x;
        }
    }
    up({grabbed.x, grabbed.y - 10});
}

TEST_F(DoodlePinch, WithoutElasticityTheRunMovesAsAChainOfRigidLinks)
{
    setRegion({doodletest::circle({0, 0}, 100, 400)});
    pinch->setElasticity(0);
    pinch->setAngleRigidity(0.5);
    down({100, 0});
    ASSERT_TRUE(pinch->pointToPinch());
    std::vector<double> before;
    const auto& points = pinch->runOfPointToPinch()->points();
    for (std::size_t i = 1; i < points.size(); ++i)
        before.push_back(distance(points[i - 1]->location(), points[i]->location()));
    for (int step = 1; step <= 6; ++step)
        dragTo({100 + 5.0 * step, 2.0 * step});
    EXPECT_NEAR(pinch->pointToPinch()->location().x, 130, 1e-9);
    // Each chain is rigid; only the link where the two chains meet, half way round, may stretch.
    const auto g = std::size_t(std::find(points.begin(), points.end(), pinch->pointToPinch()) - points.begin());
    const std::size_t n = points.size() - 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::size_t away = std::min((i + n - g) % n, (g + n - i) % n);
        if (away < n / 2 - 2) {
            EXPECT_LE(distance(points[i - 1]->location(), points[i]->location()), before[i - 1] + 1e-6)
                << "link " << i << " stretched";
        }
    }
    EXPECT_TRUE(allFinite(pinch->runOfPointToPinch()->pointLocations()));
    EXPECT_EQ(points.front()->location(), points.back()->location()) << "the outline stays closed";
    up({130, 12});
    EXPECT_TRUE(allFinite(allPoints()));
}

TEST_F(DoodlePinch, APointerWithinTenShowsTheHighlightAndGrabsAndOneFartherDoesNeither)
{
    struct Case {
        double distance;
        bool reached;
    };
    for (const Case c : {Case{9.5, true}, Case{10.5, false}}) {
        setRegion({doodletest::square(0, 0, 400)});
        hover({200, -c.distance});
        EXPECT_EQ(pinch->runOfPossiblePointToPinch() != nullptr, c.reached) << c.distance;
        EXPECT_EQ(!pinch->forwardsHighlight().empty(), c.reached) << c.distance;
        down({200, -c.distance});
        EXPECT_EQ(pinch->pointToPinch() != nullptr, c.reached) << c.distance;
        const double areaBefore = area(region()->runs().front()->pointLocations());
        dragTo({200, -c.distance - 30});
        up({200, -c.distance - 30});
        ASSERT_EQ(region()->runs().size(), 1u);
        EXPECT_EQ(std::fabs(area(region()->runs().front()->pointLocations()) - areaBefore) > 100, c.reached) << c.distance;
    }
}

TEST_F(DoodlePinch, TheHoverHighlightAtTheDefaultsIs291LongSplitEvenlyAroundThePointer)
{
    EXPECT_DOUBLE_EQ(pinch->elasticity(), 0.1);
    EXPECT_DOUBLE_EQ(pinch->angleRigidity(), 0.5);
    EXPECT_DOUBLE_EQ(pinch->approximateLengthOfEffectWhenUsedAtRunWithLength(0), 291);
    setRegion({doodletest::square(0, 0, 800)});
    hover({400, -3});
    ASSERT_TRUE(pinch->runOfPossiblePointToPinch());
    EXPECT_NEAR(pinch->possiblePointToPinch().x, 400, 1e-6);
    EXPECT_NEAR(pinch->possiblePointToPinch().y, 0, 1e-6);
    EXPECT_NEAR(HVGeometryHelper::lengthOfOrderedCGPointValues(pinch->forwardsHighlight()), 145.5, 1e-6);
    EXPECT_NEAR(HVGeometryHelper::lengthOfOrderedCGPointValues(pinch->backwardsHighlight()), 145.5, 1e-6);
    EXPECT_NEAR(pinch->lengthOfRunOfPossiblePointToPinch(), 3200, 1e-6);
    // The backwards part ends at the hover place, the forwards part starts there.
    EXPECT_NEAR(pinch->backwardsHighlight().back().x, 400, 1e-6);
    EXPECT_NEAR(pinch->forwardsHighlight().front().x, 400, 1e-6);
    // Densified to steps of at most 3.
    for (const auto* part : {&pinch->forwardsHighlight(), &pinch->backwardsHighlight()})
        for (std::size_t i = 1; i < part->size(); ++i)
            EXPECT_LE(distance((*part)[i - 1], (*part)[i]), 3 + 1e-9);
}

TEST_F(DoodlePinch, CoincidentPointsAreRemovedAtThePressAndTheFirstPointStays)
{
    // A run as a tool may leave it: repeated and almost repeated points, not rebuilt.
    const std::vector<Point> locations{{0, 0}, {0, 0}, {0.5, 0}, {0.5, 0.00001}, {0.5, 0.5}, {0.5, 0.5}, {0, 0.5}};
    auto run = MNDoodleControllerPathRun::create();
    MNDoodleControllerPathRun::PointList points;
    for (const auto& p : locations)
        points.push_back(MNDoodleControllerPathRunPoint::create(p));
    const auto first = points.front();
    run->setPoints(points);
    auto path = MNDoodleControllerPath::create();
    path->setRunsFromCopy({run});
    // Inside a stroke the layer is not rebuilt (the rebuild would thin the run itself).
    controller->beginLiveUpdates();
    controller->selectedLayer()->setStrokesPath(path);
    down({0.5, 0.25});
    const auto& kept = run->points();
    EXPECT_EQ(kept.front(), first);
    EXPECT_EQ(run->pointLocations(), (std::vector<Point>{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}));
    dragTo({1, 0.25});
    EXPECT_TRUE(allFinite(run->pointLocations()));
    up({1, 0.25});
    controller->endLiveUpdates();
}

TEST_F(DoodlePinch, StoredSettingsAreLimitedToTheirRangeWhenRead)
{
    struct Case {
        platform::Value stored;
        double expected;
    };
    const Case cases[] = {{platform::Value(5.0), 1}, {platform::Value(-2.0), 0}, {platform::Value(0.25), 0.25},
                          {platform::Value(std::string("soft")), -1}, {platform::Value(std::nan("")), -1}};
    for (const char* key : {"elasticity", "angleRigidity"})
        for (const auto& c : cases) {
            platform::UserDefaults::standard().setObjectForKey(c.stored, std::string("DoodleTool_Pinch_") + key);
            auto fresh = std::make_shared<MNDoodleControllerPinchTool>();
            fresh->initWithDoodleController(controller);
            const double value = std::string(key) == "elasticity" ? fresh->elasticity() : fresh->angleRigidity();
            const double fallback = std::string(key) == "elasticity" ? 0.1 : 0.5;
            EXPECT_DOUBLE_EQ(value, c.expected < 0 ? fallback : c.expected) << key;
            fresh->teardown();
        }
}

} // namespace
