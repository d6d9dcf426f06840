/*
 * Runs the query helpers on small paths whose answers can be worked out by hand. Some queries are
 * callbacks that Path::apply feeds one element at a time, with a context that gathers the result
 * from element to element, so each walk here gets a fresh one. The others take the whole path and
 * return their answer. Where a curve reaches a query meant for flattened paths, the log sink is
 * diverted to check the message as well as the result.
 */
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"
#include "PathKernelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace pathkernel_test;

namespace {

// Captures helper log lines for the life of the fixture.
class LogCapture {
public:
    LogCapture()
    {
        // The sink holds this object's address, so the object must stay where it is while
        // installed. setSink returns the sink it replaced, which is kept for the destructor; the
        // message is copied into a string and does not depend on the view afterwards.
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int type, std::string_view message) {
            lines.emplace_back(message);
            types.push_back(type);
        });
    }
    // Without this, later log lines would be written into a destroyed object.
    ~LogCapture() { HelperLog::setSink(m_previous); }
    std::vector<std::string> lines;
    std::vector<int> types;

private:
    HelperLog::Sink m_previous;
};

} // namespace

TEST(PathPointExtraction, ClosedSquareRepeatsFirstPointAndDropsNearDuplicates)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 0.000005}); // closer than 0.00001: dropped
    p.lineTo({10, 10});
    p.lineTo({0, 10});
    p.close();
    p.moveTo({50, 50});
    p.lineTo({60, 50});
    // Allocated with new because it is handed to freeExtractedPointsStruct at the end, unlike the
    // stack structs in the next test.
    auto* points = new ExtractedPointsStruct();
    p.path().apply(points, extractPointsPathApplyFunc);
    ASSERT_EQ(points->runs.size(), 2u);
    const auto& run = points->runs[0].points;
    // Four corners plus the first one again from the close. The second run is left open, so it
    // keeps just its two points.
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(run.front(), run.back());
    EXPECT_EQ(points->runs[1].points.size(), 2u);
    HVPathsHelper::freeExtractedPointsStruct(points);
}

TEST(PathPointExtraction, CurvesAndStrayElementsAreHandled)
{
    LogCapture log;
    MutablePath p;
    p.moveTo({1, 1});
    p.cubicTo({2, 2}, {3, 3}, {4, 4});
    ExtractedPointsStruct points;
    p.path().apply(&points, extractPointsPathApplyFunc);
    ASSERT_EQ(points.runs.size(), 1u);
    // The curve's end (4, 4) is not taken; a point at the origin stands in its place, and the log
    // line is the only sign of it.
    EXPECT_EQ(points.runs[0].points.back(), Point(0, 0));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Trying to extract points from non-flattened path"});

    // A close or line with no run before it writes nowhere out of bounds.
    ExtractedPointsStruct stray;
    extractPointsPathApplyFunc(&stray, platform::PathElement{PathElementType::Close, {}});
    // With no run to extend, the line opens one itself, and the close before it has added no
    // point.
    extractPointsPathApplyFunc(&stray, platform::PathElement{PathElementType::Line, {Point(3, 3)}});
    ASSERT_EQ(stray.runs.size(), 1u);
    EXPECT_EQ(stray.runs[0].points.size(), 1u);
}

TEST(PathIntersections, SegmentAcrossSquareGivesBothCrossingsInPathOrder)
{
    const auto points = HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(
        {-5, 5}, {15, 5}, square(0, 0, 10));
    // Order follows the path, not the query: travelling from x = -5 the left side would be met
    // first. That side exists only through the close, so the second point also shows that closing
    // edges are tested.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 10, 1e-12); // right side comes before the closing left side
    EXPECT_NEAR(points[0].y, 5, 1e-12);
    EXPECT_NEAR(points[1].x, 0, 1e-12);
}

TEST(PathIntersections, DegenerateAndTouchingCasesGiveNoPoint)
{
    struct Case {
        const char* name;
        Point from;
        Point to;
        std::size_t expected;
    };
    // All are run against the square from (0, 0) to (10, 10). Touching the corner with the query's
    // end does not count as a crossing, and the last query would meet x = 0 if extended, but it
    // ends at x = -1.
    const Case cases[] = {
        {"query of zero length", {5, 5}, {5, 5}, 0},
        {"ends at a vertex of the path", {-5, -5}, {0, 0}, 0},
        {"misses", {20, 20}, {30, 30}, 0},
        {"stops short", {-5, 5}, {-1, 5}, 0},
    };
    for (const Case& c : cases) {
        const auto points =
            HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath(c.from, c.to, square(0, 0, 10));
        EXPECT_EQ(points.size(), c.expected) << c.name;
    }
    EXPECT_TRUE(HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath({0, 0}, {1, 1}, Path())
                    .empty());
}

TEST(PathIntersections, CurvesAreReportedAndSkipped)
{
    LogCapture log;
    MutablePath p;
    p.moveTo({0, 0});
    p.quadTo({5, 10}, {10, 0});
    p.lineTo({10, 10});
    const auto points = HVPathsHelper::findIntersectionPointsForLineFromPointToPointOnFlattenedCGPath({5, 5}, {15, 5}, p.path());
    // The line is tested from the current point (0, 0): the curve left it unchanged.
    EXPECT_EQ(points.size(), 1u);
    // One curve gives one message, and the walk still goes on to the line after it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Non-Flattened path passed to findIntersectionPointsForLineFromPoint:");
    EXPECT_EQ(log.types[0], 1);
}

TEST(PathNearestPoint, ProjectsOntoSegmentsAndKeepsTheFirstOfEqualDistances)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 10});
    Point result(-1, -1);
    // The caller supplies the query point and the storage for the result; the context holds only a
    // pointer to it, so that storage must outlive the walk.
    NearestPointApplyContext context;
    context.queryPoint = Point(4, 3);
    context.resultPoint = &result;
    p.path().apply(&context, nearestPointApplyFunc);
    EXPECT_EQ(result, Point(4, 0));
    // (4, 3) drops straight down to (4, 0): squared distance 3 * 3 = 9, reached after 4 units of
    // path. The walked length goes on growing past the best point, 10 + 10 = 20.
    EXPECT_NEAR(context.bestSquaredDistance, 9, 1e-6);
    EXPECT_NEAR(context.lengthAtBestPoint, 4, 1e-6);
    EXPECT_NEAR(context.walkedLength, 20, 1e-6);

    // (5, 5) lies 5 from (5, 0) on the first segment and 5 from (10, 5) on the second.
    NearestPointApplyContext tie;
    // Both squared distances are 25, so a later segment must be strictly closer to replace the
    // earlier one.
    tie.queryPoint = Point(5, 5);
    tie.resultPoint = &result;
    p.path().apply(&tie, nearestPointApplyFunc);
    EXPECT_EQ(result, Point(5, 0));
    EXPECT_NEAR(tie.lengthAtBestPoint, 5, 1e-6);

    NearestPointApplyContext empty;
    Path().apply(&empty, nearestPointApplyFunc);
    // A negative distance means that no point was found, which zero could not say because a query
    // point may lie on the path.
    EXPECT_LT(empty.bestSquaredDistance, 0);
}

TEST(PathFarthestPoint, FindsExtremePointAlongDirection)
{
    const Path tri = polygon({{0, 0}, {10, 0}, {3, 8}});
    Point result;
    ASSERT_TRUE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(tri, {0, 1}, &result));
    EXPECT_EQ(result, Point(3, 8));
    ASSERT_TRUE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(tri, {1, 0}, &result));
    EXPECT_EQ(result, Point(10, 0));
    // The products with (-1, -1) are 0, -10 and -11, so the winner scores 0 and the others are
    // negative.
    ASSERT_TRUE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(tri, {-1, -1}, &result));
    EXPECT_EQ(result, Point(0, 0));

    // A zero direction scores every point alike, a NaN one cannot be compared, and an empty path
    // has no point to offer; each is refused by returning false.
    EXPECT_FALSE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(tri, {0, 0}, &result));
    EXPECT_FALSE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(
        tri, {std::numeric_limits<double>::quiet_NaN(), 1}, &result));
    EXPECT_FALSE(HVPathsHelper::findFarestPointOnFlattenCGPathForDirectionVectorReturnPoint(Path(), {1, 0}, &result));
}

TEST(PathContainment, EveryPointMustBeInside)
{
    EXPECT_TRUE(HVPathsHelper::pathRefFullyEnclosesFlattenedPathRef(square(0, 0, 10), square(2, 2, 3)));
    // The corner (8, 8) is inside, but the opposite one at (11, 11) is not. The empty path below
    // has no point that could be outside, so it counts as enclosed.
    EXPECT_FALSE(HVPathsHelper::pathRefFullyEnclosesFlattenedPathRef(square(0, 0, 10), square(8, 8, 3)));
    EXPECT_TRUE(HVPathsHelper::pathRefFullyEnclosesFlattenedPathRef(square(0, 0, 10), Path()));
    // Even-odd: the hole of a nested square does not contain.
    MutablePath frame(square(0, 0, 10));
    // Both squares run the same way, so a nonzero winding rule would count 2 in the middle and
    // call it inside; even-odd sees two crossings and calls it outside.
    frame.addPath(square(1, 1, 8));
    EXPECT_FALSE(HVPathsHelper::pathRefFullyEnclosesFlattenedPathRef(frame.path(), square(4, 4, 1)));
}

TEST(PathSegments, FromToLinesPairsEverySegmentIncludingTheClosingOne)
{
    FromToLines lines;
    square(0, 0, 10).apply(&lines, extractAllFromToLines);
    ASSERT_EQ(lines.size(), 1u);
    const auto& list = lines[0];
    // Entries 2k and 2k + 1 are the start and end of segment k, so inner corners appear twice in a
    // row.
    ASSERT_EQ(list.size(), 8u); // four segments, two points each
    EXPECT_EQ(list[0], Point(0, 0));
    EXPECT_EQ(list[1], Point(10, 0));
    EXPECT_EQ(list[2], Point(10, 0));
    EXPECT_EQ(list[3], Point(10, 10));
    EXPECT_EQ(list[6], Point(0, 10));
    EXPECT_EQ(list[7], Point(0, 0));
}

TEST(PathCounting, CountsElementsAndTransforms)
{
    // Elements are counted, not corners: a move, three lines and the close give 5.
    EXPECT_EQ(HVPathsHelper::countOfPointsInPath(square(0, 0, 1)), 5);
    EXPECT_EQ(HVPathsHelper::countOfPointsInPath(Path()), 0);
    const Path s = square(0, 0, 1);
    // A null transform hands the same path back without rebuilding it.
    EXPECT_TRUE(HVPathsHelper::transformPathWithAffineTransform(s, nullptr).isSameStorage(s));
    const platform::AffineTransform shift(1, 0, 0, 1, 5, 0);
    EXPECT_EQ(HVPathsHelper::transformPathWithAffineTransform(s, &shift).element(0).points[0], Point(5, 0));
}
