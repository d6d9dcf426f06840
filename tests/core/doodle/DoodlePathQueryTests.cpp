// What the reshaping tools ask of a region before they move points: bounds, the closest point
// and run point, segment crossings, refinement under a tool, thinning and contour pieces.

#include "DoodleTestSupport.h"

#include <cmath>

using namespace doodletest;
using Run = MNDoodleControllerPathRun;

namespace {

// A run of the given points as they are (no rebuild), in a path of its own.
MNDoodleControllerPathPointer pathWithRuns(const std::vector<std::vector<Point>>& runs)
{
    auto path = MNDoodleControllerPath::create();
    MNDoodleControllerPath::RunList list;
    for (const auto& points : runs) {
        auto run = Run::create();
        MNDoodleControllerPathRun::PointList list2;
        for (const Point& p : points)
            list2.push_back(MNDoodleControllerPathRunPoint::create(p));
        run->setPoints(std::move(list2));
        list.push_back(run);
    }
    path->setRunsFromCopy(list);
    return path;
}

TEST(DoodlePathQueries, BoundsOfRunsAndPoints)
{
    EXPECT_EQ(MNDoodleControllerPath::create()->boundingBoxOfRuns(), platform::Rect());
    EXPECT_EQ(Run::create()->boundingBoxOfPoints(), platform::Rect());
    auto path = pathWithRuns({{{3, 4}}, {{0, 0}}, {{10, 10}, {12, 15}, {11, 11}}});
    EXPECT_EQ(path->runs()[0]->boundingBoxOfPoints(), platform::Rect(3, 4, 0, 0));
    // The run at the origin has the zero rectangle and is skipped.
    EXPECT_EQ(path->boundingBoxOfRuns(), platform::Rect(3, 4, 9, 11));
}

TEST(DoodlePathQueries, TheClosestPointOnTheRuns)
{
    auto path = pathWithRuns({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{30, 0}, {40, 0}}});
    Point found;
    MNDoodleControllerPathRunPointer run;
    std::int64_t index = -1;
    double length = -1, t = -1;
    auto ask = [&](Point q) {
        return path->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
            q, &found, &run, &index, &length, &t);
    };
    // On a vertex: the segment that ends there comes first and wins with t = 1.
    ASSERT_TRUE(ask({10, 0}));
    EXPECT_EQ(found, Point(10, 0));
    EXPECT_EQ(run, path->runs()[0]);
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(t, 1);
    EXPECT_DOUBLE_EQ(length, 10);
    // Beside the third side, with the length walked so far.
    ASSERT_TRUE(ask({4, 12}));
    EXPECT_EQ(found, Point(4, 10));
    EXPECT_EQ(index, 2);
    EXPECT_DOUBLE_EQ(t, 0.6);
    EXPECT_DOUBLE_EQ(length, 26);
    ASSERT_TRUE(ask({33, -1}));
    EXPECT_EQ(run, path->runs()[1]);
    EXPECT_EQ(found, Point(33, 0));
    // No segment at all.
    auto lonely = pathWithRuns({{{5, 5}}});
    run = path->runs()[0];
    EXPECT_FALSE(lonely->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
        {1, 1}, &found, &run, &index, &length, &t));
    EXPECT_EQ(found, Point(0, 0));
    EXPECT_EQ(run, nullptr);
    EXPECT_EQ(index, kMNGeometryNotFound);
    EXPECT_EQ(length, kMNGeometryMissingValue);
    EXPECT_EQ(t, kMNGeometryMissingValue);
    EXPECT_FALSE(lonely->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
        {1, 1}, nullptr, nullptr, nullptr, nullptr, nullptr));

    // The closest run point: the first on ties.
    MNDoodleControllerPathRunPointer owner;
    auto point = path->findClosestRunPointInRunsToPointAndReturnRun({5, 5}, &owner);
    ASSERT_TRUE(point);
    EXPECT_EQ(point, path->runs()[0]->points()[0]);
    EXPECT_EQ(owner, path->runs()[0]);
    EXPECT_EQ(path->findClosestRunPointInRunsToPointAndReturnRun({39, 1}, nullptr), path->runs()[1]->points()[1]);
    EXPECT_FALSE(MNDoodleControllerPath::create()->findClosestRunPointInRunsToPointAndReturnRun({0, 0}, &owner));
    EXPECT_EQ(owner, nullptr);
}

TEST(DoodlePathQueries, SegmentCrossingsIgnoreSharedEndPoints)
{
    auto path = pathWithRuns({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}});
    struct Case {
        const char* name;
        Point from, to;
        bool crosses;
    };
    for (const Case& c : std::vector<Case>{{"through a side", {5, -5}, {5, 5}, true},
                                           {"across the square", {-1, 3}, {11, 4}, true},
                                           {"short of the side", {5, -5}, {5, -1}, false},
                                           {"outside", {20, 0}, {20, 10}, false},
                                           {"only touching at a shared end point", {10, 0}, {20, -10}, false},
                                           {"a point, no segment", {5, 0}, {5, 0}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path->doesPathIntersectWithLineFromPointToPoint(c.from, c.to), c.crosses);
    }
}

TEST(DoodlePathQueries, RefiningSplitsLongSegmentsUnderTheTool)
{
    auto path = pathWithRuns({{{0, 0}, {2.5, 0}, {3.5, 0}, {3.5, 10}}});
    const auto added =
        path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1, {0, 0}, nullptr, nullptr);
    // 2.5 gets points at 1/3 and 2/3; exactly 1 gets none; 10 gets 10 (the whole part of
    // 10 / 1), splitting it into 11 parts.
    const std::vector<Point> p = path->runs()[0]->pointLocations();
    ASSERT_EQ(added.size(), 2u + 10u);
    EXPECT_NEAR(p[1].x, 2.5 / 3, 1e-12);
    EXPECT_NEAR(p[2].x, 5.0 / 3, 1e-12);
    EXPECT_EQ(p[3], Point(2.5, 0));
    EXPECT_EQ(p[4], Point(3.5, 0));
    EXPECT_EQ(p.size(), 4u + 12u);
    EXPECT_EQ(added[0], path->runs()[0]->points()[1]);

    // With a tool, only the segments its disc touches; with a list, only those runs.
    auto two = pathWithRuns({{{0, 0}, {10, 0}, {10, 10}}, {{50, 0}, {60, 0}}});
    DiscShape disc(2);
    const auto underDisc = two->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(
        1, {5, 1}, &disc, nullptr);
    EXPECT_EQ(underDisc.size(), 10u);
    EXPECT_EQ(two->runs()[0]->points().size(), 13u);
    EXPECT_EQ(two->runs()[1]->points().size(), 2u);
    const MNDoodleControllerPath::RunList onlySecond{two->runs()[1]};
    two->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(2, {0, 0}, nullptr, &onlySecond);
    EXPECT_EQ(two->runs()[1]->points().size(), 2u + 5u);
    EXPECT_EQ(two->runs()[0]->points().size(), 13u);
    // A distance that is not positive refines nothing.
    EXPECT_TRUE(two->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(0, {0, 0}, nullptr, nullptr).empty());
}

TEST(DoodlePathQueries, RefiningStopsWhereARunWouldOutgrowAMillionPoints)
{
    // Twenty segments of a million units at distance 1 would ask for two million new points.
    std::vector<Point> corners;
    for (int i = 0; i <= 20; ++i)
        corners.emplace_back(1e6 * i, i % 2);
    auto path = pathWithRuns({corners});
    path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1, {0, 0}, nullptr, nullptr);
    const auto& points = path->runs()[0]->points();
    EXPECT_EQ(points.size(), MNDoodleControllerPath::kMaximumPointsPerRunByRefinement);
    EXPECT_EQ(points.back()->location(), corners.back()) << "every original point stays";
    // Refining again adds nothing.
    EXPECT_TRUE(path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1, {0, 0}, nullptr, nullptr)
                    .empty());
}

TEST(DoodlePathQueries, ThinningKeepsPointsTheDistanceApart)
{
    auto path = pathWithRuns({{{0, 0}, {0.01, 0}, {0.06, 0}, {0.08, 0}, {1, 0}, {1, 0.04}}});
    const auto kept = path->runs()[0]->points()[2];
    path->decreaseResolutionOfInitialRunsWithAMinimumPointDistance(0.05);
    const std::vector<Point> p = path->runs()[0]->pointLocations();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], Point(0, 0));
    EXPECT_EQ(p[1], Point(0.06, 0));
    EXPECT_EQ(p[2], Point(1, 0));
    EXPECT_EQ(path->runs()[0]->points()[1], kept);
}

TEST(DoodlePathQueries, ContourPiecesWalkTheClosedRunByLength)
{
    // A square of side 10 with its closing point: length 40.
    auto path = pathWithRuns({{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}});
    const auto run = path->runs()[0];
    struct Case {
        const char* name;
        double from, to;
        std::vector<Point> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"from -5: starts at 35 and wraps", -5, 5, {{0, 5}, {0, 0}, {0, 0}, {5, 0}}},
             {"inside one side", 2, 7, {{2, 0}, {7, 0}}},
             {"over a corner", 8, 13, {{8, 0}, {10, 0}, {10, 3}}},
             {"far beyond the length", 85, 88, {{5, 0}, {8, 0}}},
             {"an end before the start wraps forward", 35, 5, {{0, 5}, {0, 0}, {0, 0}, {5, 0}}},
         }) {
        SCOPED_TRACE(c.name);
        expectPointsNear(run->createCGPointValuesOfContourStartingAtLengthToLengthForward(c.from, c.to, true), c.expected,
                         1e-9);
    }
    // Backwards: the same piece reversed.
    expectPointsNear(run->createCGPointValuesOfContourStartingAtLengthToLengthForward(8, 13, false),
                     {{10, 3}, {10, 0}, {8, 0}}, 1e-9);
    // A run of no length has no piece (and the wrap of negative lengths ends).
    auto still = pathWithRuns({{{3, 3}, {3, 3}, {3, 3}}});
    EXPECT_TRUE(still->runs()[0]->createCGPointValuesOfContourStartingAtLengthToLengthForward(-5, 5, true).empty());
    EXPECT_TRUE(Run::create()->createCGPointValuesOfContourStartingAtLengthToLengthForward(0, 5, true).empty());
    // Longer than the contour: one turn at most.
    const auto whole = run->createCGPointValuesOfContourStartingAtLengthToLengthForward(0, 1000, true);
    EXPECT_LE(whole.size(), 8u);
}

} // namespace
