// The reshaping tools' base: where the shape at the pointer crosses a run on both sides, the run
// points between the crossings, and pulling points towards a target line.

#include "DoodleTestSupport.h"

#include "core/doodle/MNDoodleControllerBaseAlterIntersectionsShapeTool.h"
#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/doodle/MNDoodleControllerPathRunPoint.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using platform::Point;

namespace {

// The smallest concrete tool. Its identifier becomes part of the names of the stored settings, so
// it must match the "DoodleTool_TestReshape_" prefix cleared in SetUp.
class TestReshapeTool : public MNDoodleControllerBaseAlterIntersectionsShapeTool {
public:
    std::string identifier() const override { return "TestReshape"; }
};

// Wraps plain coordinates in run points, keeping their order, so that an index in the list is also
// the index in the run.
std::shared_ptr<MNDoodleControllerPathRun> runOf(const std::vector<Point>& points)
{
    auto run = MNDoodleControllerPathRun::create();
    MNDoodleControllerPathRun::PointList list;
    for (const Point& p : points)
        list.push_back(MNDoodleControllerPathRunPoint::create(p));
    run->setPoints(std::move(list));
    return run;
}

// The outline of a 40 x 40 square with a point every unit, counter-clockwise from the origin.
std::vector<Point> denseSquare()
{
    std::vector<Point> points;
    // Each side stops one unit short of its corner, which the next side supplies, so no corner
    // appears twice. That gives 160 points: index 20 is (20, 0) and index 159 is (0, 1).
    for (int i = 0; i < 40; ++i)
        points.emplace_back(i, 0);
    for (int i = 0; i < 40; ++i)
        points.emplace_back(40, i);
    for (int i = 0; i < 40; ++i)
        points.emplace_back(40 - i, 40);
    for (int i = 0; i < 40; ++i)
        points.emplace_back(0, 40 - i);
    return points;
}

struct DoodleAlterIntersections : ::testing::Test {
    std::shared_ptr<TestReshapeTool> tool = std::make_shared<TestReshapeTool>();
    void SetUp() override
    {
        // Stored settings could carry over from an earlier run, so they are removed before the
        // tool is initialised; the size is then fixed.
        for (const char* key : {"shape", "size", "strength", "aspectRatio", "rotation"})
            platform::UserDefaults::standard().removeObjectForKey(std::string("DoodleTool_TestReshape_") + key);
        tool->initWithDoodleController(nullptr);
        tool->setSize(5);
    }
};

TEST_F(DoodleAlterIntersections, TheShapeAtThePointerCrossesTheRunOnBothSides)
{
    const auto run = runOf(denseSquare());
    Point left, right;
    MNDoodleControllerPathRun::PointList between;
    // Index 20 and fraction 0.5 mean the position (20.5, 0). A size of 5 reaches 5 units each way,
    // so the crossings lie at 15.5 and 25.5.
    ASSERT_TRUE(tool->findIntersectionWithShapeAroundRunPointIndex(20, 0.5, *run, {20.5, 0}, &left, &right, &between));
    EXPECT_NEAR(left.x, 15.5, 0.1);
    EXPECT_NEAR(right.x, 25.5, 0.1);
    EXPECT_EQ(left.y, 0);
    ASSERT_FALSE(between.empty());
    // The points inside the shape: 16 ... 25.
    EXPECT_EQ(between.front()->location(), Point(16, 0));
    EXPECT_EQ(between.back()->location(), Point(25, 0));
    EXPECT_EQ(between.size(), 10u);

    // Around the start of the run the indices wrap.
    ASSERT_TRUE(tool->findIntersectionWithShapeAroundRunPointIndex(0, 0.5, *run, {0.5, 0}, &left, &right, &between));
    // The stretch starts at index 156, runs up to the end of the list and goes on from index 0 to
    // 5.
    EXPECT_EQ(between.front()->location(), Point(0, 4));
    EXPECT_EQ(between.back()->location(), Point(5, 0));

    // A shape over nearly the whole run, or one that crosses nothing, gives no stretch.
    tool->setSize(50);
    // The corners are about 28.3 from the centre, so a size of 50 covers the whole square.
    EXPECT_FALSE(tool->findIntersectionWithShapeAroundRunPointIndex(20, 0.5, *run, {20, 20}, &left, &right, &between));
    tool->setSize(5);
    // The sides are 20 from the centre, beyond a size of 5.
    EXPECT_FALSE(tool->findIntersectionWithShapeAroundRunPointIndex(20, 0.5, *run, {20, 20}, &left, &right, &between));
    EXPECT_FALSE(tool->findIntersectionWithShapeAroundRunPointIndex(kMNGeometryNotFound, 0, *run, {20, 0}, &left, &right, &between));
    // A single point has no segment to cross.
    EXPECT_FALSE(tool->findIntersectionWithShapeAroundRunPointIndex(0, 0, *runOf({{0, 0}}), {0, 0}, &left, &right, &between));
    // Pressure never changes these tools' shape.
    EXPECT_EQ(tool->alterPenSizeModifierForInputSizeModifier(0.2), 1);
}

TEST_F(DoodleAlterIntersections, PointsMoveTowardsTheTargetByRelativeArcLength)
{
    struct Case {
        const char* name;
        double delta;
        Point middle;
    };
    // The share of the way is the time divided by 0.2 s, at most 1: 0.1 gives a half, 0.5 is
    // capped.
    for (const Case& c : std::vector<Case>{{"the first call moves nothing", 0, {1, 1}},
                                           {"0.1 s moves half the way", 0.1, {1, 0.5}},
                                           {"0.2 s or more reaches the target", 0.5, {1, 0}}}) {
        SCOPED_TRACE(c.name);
        // The middle point lies at half the run's length, so its target is half-way along the
        // line, (1, 0).
        const auto run = runOf({{0, 0}, {1, 1}, {2, 0}});
        TestReshapeTool::moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(run->points(), {{0, 0}, {2, 0}},
                                                                                        c.delta);
        EXPECT_NEAR(run->points()[1]->location().x, c.middle.x, 1e-12);
        EXPECT_NEAR(run->points()[1]->location().y, c.middle.y, 1e-12);
        EXPECT_EQ(run->points()[0]->location(), Point(0, 0));
    }
    // Zero-length runs or targets change nothing.
    const auto still = runOf({{3, 3}, {3, 3}});
    // With no length there is no relative position along the run to compute.
    TestReshapeTool::moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(still->points(), {{0, 0}, {5, 0}}, 1);
    EXPECT_EQ(still->points()[1]->location(), Point(3, 3));
    const auto line = runOf({{0, 0}, {4, 0}});
    TestReshapeTool::moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(line->points(), {{1, 1}, {1, 1}}, 1);
    EXPECT_EQ(line->points()[1]->location(), Point(4, 0));
}

} // namespace
