/*
 * These tests cover the way from a path to runs of points and on to the callbacks that report
 * them. Outlines pass through the clipper's integer coordinates and come back as closed runs,
 * nested by depth, whose points can then be thinned out or subdivided by the iterator's
 * thresholds. Some tests build the runs from a whole path, while others put points directly into a
 * single run and use an iterator without a path just to carry the thresholds. The last tests check
 * callback order, runs of one point and outlines that yield no runs.
 */
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using platform::MutablePath;
using platform::Path;
using platform::Point;
using Run = MNPathDescriptorStructuredIteratorRun;

namespace {

// Starts at the corner (x, y) and visits the same four corners in either direction. The direction
// is what gives nested squares opposite winding.
void addSquare(MutablePath& p, double x, double y, double side, bool counterClockwise)
{
    p.moveTo({x, y});
    if (counterClockwise) {
        p.lineTo({x + side, y});
        p.lineTo({x + side, y + side});
        p.lineTo({x, y + side});
    } else {
        p.lineTo({x, y + side});
        p.lineTo({x + side, y + side});
        p.lineTo({x + side, y});
    }
    p.close();
}

// Outer square, a hole (drawn the other way round, so non-zero leaves it open) and an island.
Path nestedSquares()
{
    MutablePath p;
    // Going inwards the winding number is 1, then 1 - 1 = 0, then 1 again, so the middle ring is
    // empty and the centre is filled.
    addSquare(p, 0, 0, 100, true);
    addSquare(p, 20, 20, 60, false);
    addSquare(p, 40, 40, 20, true);
    return p.path();
}

std::vector<Point> pointsOf(const Run& run)
{
    // The points are copied, so the result stays valid when the run later gets another array.
    return std::vector<Point>(run.points(), run.points() + run.pointCount());
}

std::vector<Point> pointsOf(const StructArray& array)
{
    return std::vector<Point>(array.itemsAs<Point>(), array.itemsAs<Point>() + array.count());
}

std::shared_ptr<Run> runWithPoints(const std::shared_ptr<MNPathDescriptorStructuredIterator>& iterator,
                                   const std::vector<Point>& points)
{
    auto run = Run::create(nullptr, iterator);
    // The capacity is at least 1, even for an empty list of points.
    auto array = StructArray::create(sizeof(Point), std::max<std::size_t>(1, points.size()));
    for (const Point& p : points)
        array->addItem(&p);
    run->setPointsArray(array);
    return run;
}

} // namespace

TEST(StructuredIterator, NestsHolesAndIslandsByDepth)
{
    auto iterator = MNPathDescriptorStructuredIterator::create(nestedSquares());
    iterator->buildRuns();
    // Only the outer square is a top run. The hole is its child and the island is the child of the
    // hole.
    ASSERT_EQ(iterator->runs().size(), 1u);
    // Parents come before their children, so the list goes outer square, hole, island. The type
    // alternates with depth: 0 for filled, 1 for a hole.
    const auto all = iterator->flattenedChildRunsToIterate();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->type(), 0);
    EXPECT_EQ(all[1]->type(), 1);
    EXPECT_EQ(all[2]->type(), 0);
    EXPECT_EQ(all[1]->parentRun(), all[0]);
    EXPECT_EQ(all[2]->parentRun(), all[1]);
    EXPECT_EQ(all[0]->parentRun(), nullptr);
    EXPECT_EQ(all[0]->iterator(), iterator);
    const double expectedWidth[] = {100, 60, 20};
    for (int i = 0; i < 3; ++i) {
        const auto pts = pointsOf(*all[i]);
        // Four corners and the repeated first point make at least five.
        ASSERT_GE(pts.size(), 5u);
        EXPECT_EQ(pts.front(), pts.back()) << "closed";
        double minX = 1e9, maxX = -1e9;
        for (const Point& p : pts) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_NEAR(maxX - minX, expectedWidth[i], 1e-9);
    }
    // Building again does nothing.
    iterator->buildRuns();
    EXPECT_EQ(iterator->runs().size(), 1u);
    iterator->teardown();
    // The outer run is still held in the local list, so the null parent checked next comes from
    // teardown cutting the link, not from the parent having gone.
    EXPECT_TRUE(iterator->runs().empty());
    EXPECT_EQ(all[1]->parentRun(), nullptr);
}

TEST(StructuredIterator, WithThresholdsZeroThePointsAreTheClippersVertices)
{
    // Collinear middle points must survive too (the clipper keeps them).
    MutablePath p;
    // This x doesn't fit the clipper's grid of 0.0001 and gets rounded. That is why the runs are
    // compared with the clipper's vertices and not with the input.
    p.moveTo({0.12345, 0});
    p.lineTo({5, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 10});
    p.lineTo({0, 10});
    p.close();
    addSquare(p, 2, 2, 3, false);
    const Path outline = p.path();

    ClipperLib::Paths paths;
    ASSERT_TRUE(HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, outline));
    const PolyTreePointer tree = HVPathsHelper::polyTree2FromPaths(paths);
    std::vector<const ClipperLib::PolyNode*> nodes;
    // The function must be able to call itself, so it is held in a named std::function. It lists a
    // node before its children, the same order as the flattened runs.
    std::function<void(const ClipperLib::PolyNode*)> collect = [&](const ClipperLib::PolyNode* n) {
        nodes.push_back(n);
        for (const ClipperLib::PolyNode* c : n->Childs)
            collect(c);
    };
    // The root of the tree is only a container without a contour, so collecting starts at its
    // children.
    for (const ClipperLib::PolyNode* n : tree->Childs)
        collect(n);

    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    iterator->buildRuns();
    const auto runs = iterator->flattenedChildRunsToIterate();
    ASSERT_EQ(runs.size(), nodes.size());
    ASSERT_EQ(runs.size(), 2u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::vector<Point> expected;
        // Runs hold the contour in reverse order, and the factor 0.0001 turns grid units back into
        // path units.
        for (auto it = nodes[i]->Contour.rbegin(); it != nodes[i]->Contour.rend(); ++it)
            expected.emplace_back(it->X * 0.0001, it->Y * 0.0001);
        expected.push_back(expected.front());
        // Exact comparison works because both sides must come from the same integers by the same
        // multiplication.
        EXPECT_EQ(pointsOf(*runs[i]), expected) << i;
    }
    EXPECT_EQ(runs[0]->pointCount(), 6); // five vertices (the collinear one kept) + closing point
}

TEST(StructuredIterator, DirectionThresholdDropsCollinearPointsButKeepsCorners)
{
    // The outline has 22 points: the start, ten along the bottom, ten up the right side and the
    // last corner. Only the corners change direction.
    MutablePath p;
    p.moveTo({0, 0});
    for (int x = 1; x <= 10; ++x)
        p.lineTo({double(x), 0});
    for (int y = 1; y <= 10; ++y)
        p.lineTo({10, double(y)});
    p.lineTo({0, 10});
    p.close();
    auto iterator = MNPathDescriptorStructuredIterator::create(p.path());
    iterator->setDeltaDifferenceThresholdForDroppingPoints(0.01);
    iterator->buildRuns();
    ASSERT_EQ(iterator->runs().size(), 1u);
    const auto pts = pointsOf(*iterator->runs()[0]);
    // Only the four corners and the closing repeat stay.
    ASSERT_EQ(pts.size(), 5u) << pts.size();
    for (const Point& q : pts)
        EXPECT_TRUE((q.x == 0 || q.x == 10) && (q.y == 0 || q.y == 10)) << q.x << "," << q.y;
}

TEST(StructuredIterator, MaximumStretchKeepsAPointAfterEveryStretch)
{
    // No path is needed, since the run gets its points directly and asks the iterator only for the
    // thresholds.
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    iterator->setDeltaDifferenceThresholdForDroppingPoints(0.5);
    iterator->setMaximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints(5);
    std::vector<Point> line;
    for (int x = 0; x <= 20; ++x)
        line.emplace_back(x, 0);
    auto run = runWithPoints(iterator, line);
    // Here the direction never changes, so only the stretch limit keeps inner points: 5 first,
    // then 9, 13 and 17. The point at 20 comes sooner than the next stretch would end and stays
    // because it is the last.
    run->removePointsBasedOnDeltaDifference();
    // After a kept point the next segment counts twice, so later stretches are one shorter.
    EXPECT_EQ(pointsOf(*run), (std::vector<Point>{{0, 0}, {5, 0}, {9, 0}, {13, 0}, {17, 0}, {20, 0}}));
}

TEST(StructuredIterator, DistanceDroppingAndResampling)
{
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    // The distance counts from the last point kept, not from the neighbour, which is always 1
    // away. From 0 the points 1 and 2 are too near and 3 stays; from 3 the next one is 6.
    iterator->setDeltaLengthThresholdForDroppingPoints(2.5);
    auto sparse = runWithPoints(iterator, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}});
    sparse->removePointsBasedOnLengthDifference();
    EXPECT_EQ(pointsOf(*sparse), (std::vector<Point>{{0, 0}, {3, 0}, {6, 0}}));

    iterator->setDeltaLengthThresholdForDroppingPoints(0);
    // An edge of 10 is divided into equal parts no longer than 4, so it takes three parts of 10 /
    // 3 and not two of 4 with a rest.
    iterator->setDeltaLengthThresholdForSubdivision(4);
    auto edge = runWithPoints(iterator, {{0, 0}, {10, 0}, {10, 0}});
    edge->subdividePointsBasedOndSubdivisionLength();
    const auto pts = pointsOf(*edge);
    ASSERT_EQ(pts.size(), 4u); // the repeated end point is dropped
    EXPECT_NEAR(pts[1].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(pts[2].x, 20.0 / 3, 1e-12);
    EXPECT_EQ(pts[3], Point(10, 0));

    // Thresholds off: nothing changes, not even the array.
    iterator->setDeltaLengthThresholdForSubdivision(-1);
    // The pointer is kept to show that the three calls leave the array in place instead of
    // replacing it by an equal one.
    const auto before = edge->pointsArray();
    edge->subdividePointsBasedOndSubdivisionLength();
    edge->removePointsBasedOnLengthDifference();
    edge->removePointsBasedOnDeltaDifference();
    EXPECT_EQ(edge->pointsArray(), before);
}

TEST(StructuredIterator, WalkingAGivenLength)
{
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    auto square = runWithPoints(iterator, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // The first edge uses 10 of the 15, and the remaining 5 end halfway up the second edge, where
    // a new point is made.
    EXPECT_EQ(pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(0, 15)),
              (std::vector<Point>{{0, 0}, {10, 0}, {10, 5}}));
    // Backwards: from index 0 to the last point (the closing repeat), then on.
    EXPECT_EQ(pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(0, -15)),
              (std::vector<Point>{{0, 0}, {0, 0}, {0, 10}, {5, 10}}));
    // Past the end and negative start indices wrap.
    EXPECT_EQ(pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(7, 10)),
              (std::vector<Point>{{0, 0}, {10, 0}}));
    // Index 7 above starts at index 0, not at 7 mod 5 = 2. For -1 only the end is checked: from
    // the closing point or from index 0, the walk of 5 ends at (5, 0).
    EXPECT_EQ(pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(-1, 5)).back(), Point(5, 0));
    // Longer than the perimeter: around again.
    const auto twice = pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(0, 45));
    // The perimeter is 40, so 45 goes round once and 5 along the first edge. The step from the
    // closing point to index 0 has no length but still adds a point.
    EXPECT_EQ(twice.back(), Point(5, 0));
    // (0,0) (10,0) (10,10) (0,10) (0,0), the wrap to index 0 (0,0), then half the first edge.
    EXPECT_EQ(twice.size(), 7u);
    // Exactly at a vertex: the vertex itself.
    EXPECT_EQ(pointsOf(*square->contourPathFromPointAtIndexLengthToTravel(0, 20)).back(), Point(10, 10));
    // A length of zero, NaN or infinity gives an empty array rather than null, so the result can
    // be used without a check.
    EXPECT_EQ(square->contourPathFromPointAtIndexLengthToTravel(2, 0)->count(), 0);
    EXPECT_EQ(square->contourPathFromPointAtIndexLengthToTravel(2, NAN)->count(), 0);
    EXPECT_EQ(square->contourPathFromPointAtIndexLengthToTravel(2, INFINITY)->count(), 0);
}

TEST(StructuredIterator, WalkingARunOfNoLengthEnds)
{
    auto iterator = std::make_shared<MNPathDescriptorStructuredIterator>();
    for (const auto& points : {std::vector<Point>{{3, 3}}, std::vector<Point>{{3, 3}, {3, 3}, {3, 3}}}) {
        auto run = runWithPoints(iterator, points);
        for (double length : {1.0, -1.0, 1e12}) {
            const auto walked = run->contourPathFromPointAtIndexLengthToTravel(0, length);
            // No step on these runs uses up any length, so a walk that waited for the full
            // distance would never stop. It has to end after about one round.
            EXPECT_LE(walked->count(), static_cast<std::int64_t>(points.size()) + 2);
            EXPECT_GE(walked->count(), 1);
        }
    }
    // With no points there is no start either, so the walk is empty.
    auto empty = runWithPoints(iterator, {});
    EXPECT_EQ(empty->contourPathFromPointAtIndexLengthToTravel(0, 5)->count(), 0);
}

TEST(StructuredIterator, BlocksSeeEveryRunAndPoint)
{
    MutablePath p;
    // The squares lie apart, so they become two top runs and the callbacks go through one after
    // the other.
    addSquare(p, 0, 0, 10, true);
    addSquare(p, 50, 0, 10, true);
    auto iterator = MNPathDescriptorStructuredIterator::create(p.path());
    std::vector<std::string> calls;
    std::vector<double> walked;
    iterator->setDidStart([&] { calls.push_back("start"); });
    iterator->setDidStartWithRun([&](const auto&) { calls.push_back("run"); });
    iterator->setMoveToPoint([&](Point point, Point next, const auto& run) {
        calls.push_back("move");
        EXPECT_EQ(point, run->points()[0]);
        EXPECT_EQ(next, run->points()[1]);
    });
    iterator->setLineToPoint([&](Point point, Point previous, Point next, std::int64_t index, std::int64_t remaining,
                                 double lengthWalked, double segment, const auto& run) {
        calls.push_back("line");
        // The index runs from 1 to 4 and the remaining count from 3 to 0; point 0 is reported by
        // the move callback.
        EXPECT_EQ(index + remaining, run->pointCount() - 1);
        EXPECT_NEAR(segment, std::hypot(point.x - previous.x, point.y - previous.y), 1e-5);
        // After the last point there is no next one, and (0, 0) is passed instead. No corner of
        // the second square lies there, so that value can't be a real neighbour.
        if (remaining == 0) {
            EXPECT_EQ(next, Point(0, 0));
        }
        // The length already includes the segment that ends at this point, so the fourth value of
        // a square with side 10 is 40.
        walked.push_back(lengthWalked);
    });
    iterator->setDidFinishWithRun([&](const auto& run, Point first, Point last) {
        calls.push_back("end");
        EXPECT_EQ(first, last);
    });
    iterator->setDidFinish([&] { calls.push_back("finish"); });
    iterator->iterate();
    // Five points per square give one move and four lines, the last of them back to the first
    // corner.
    const std::vector<std::string> expected{"start", "run",  "move", "line", "line", "line", "line", "end",
                                            "run",   "move", "line", "line", "line", "line", "end",  "finish"};
    EXPECT_EQ(calls, expected);
    EXPECT_NEAR(walked[3], 40, 1e-5);

    // A run of one point.
    auto single = runWithPoints(iterator, {{7, 8}});
    auto holder = MNPathDescriptorStructuredIterator::create(Path());
    // No callbacks are set yet, so this also shows that unset ones are skipped.
    holder->startIterate(); // no outline: start and finish only
    std::vector<std::string> emptyCalls;
    holder->setDidStart([&] { emptyCalls.push_back("start"); });
    holder->setDidFinish([&] { emptyCalls.push_back("finish"); });
    holder->setDidStartWithRun([&](const auto&) { emptyCalls.push_back("run"); });
    holder->startIterate();
    EXPECT_EQ(emptyCalls, (std::vector<std::string>{"start", "finish"}));
}

TEST(StructuredIterator, OnePointRunReportsItTwice)
{
    // A square shrunk to one point by distance dropping: move gets (0, 0) as next point and
    // the run ends on the same point it starts with.
    MutablePath p;
    addSquare(p, 0, 0, 1, true);
    auto iterator = MNPathDescriptorStructuredIterator::create(p.path());
    // The limit of 100 is far longer than the square with side 1, so every point after the first
    // is too near and is dropped.
    iterator->setDeltaLengthThresholdForDroppingPoints(100);
    // First and last begin unequal and next begins away from (0, 0), so the checks at the end hold
    // only if the callbacks really ran.
    Point next(-1, -1), first(-1, -1), last(-2, -2);
    int lines = 0;
    iterator->setMoveToPoint([&](Point, Point n, const auto&) { next = n; });
    iterator->setLineToPoint([&](Point, Point, Point, std::int64_t, std::int64_t, double, double, const auto&) { ++lines; });
    iterator->setDidFinishWithRun([&](const auto& run, Point f, Point l) {
        first = f;
        last = l;
        EXPECT_EQ(run->pointCount(), 1);
        // Walking it ends.
        EXPECT_GE(run->contourPathFromPointAtIndexLengthToTravel(0, 3)->count(), 1);
    });
    iterator->startIterate();
    EXPECT_EQ(next, Point(0, 0));
    // A single point is reported by the move callback alone, without a line.
    EXPECT_EQ(lines, 0);
    EXPECT_EQ(first, last);
}

TEST(StructuredIterator, HostileOutlinesGiveNoRuns)
{
    MutablePath huge;
    huge.moveTo({0, 0});
    // Multiplied up to the clipper's grid, such a coordinate doesn't fit into an integer, so the
    // outline gives no runs instead of distorted ones.
    huge.lineTo({1e300, 0});
    huge.lineTo({0, 1e300});
    huge.close();
    auto iterator = MNPathDescriptorStructuredIterator::create(huge.path());
    iterator->startIterate();
    EXPECT_TRUE(iterator->runs().empty());

    MutablePath curves; // curves are skipped by the integer conversion
    // With the curve left out only the start point remains, which encloses no area.
    curves.moveTo({0, 0});
    curves.cubicTo({10, 10}, {20, -10}, {30, 0});
    curves.close();
    auto curveIterator = MNPathDescriptorStructuredIterator::create(curves.path());
    curveIterator->startIterate();
    EXPECT_TRUE(curveIterator->runs().empty());
}
