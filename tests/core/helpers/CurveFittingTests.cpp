#include "core/helpers/FitCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::Point;

namespace {

Point bezierAt(const std::vector<Point>& curves, std::size_t curve, double t)
{
    const Point* q = &curves[curve * 4];
    const double u = 1 - t;
    return Point(u * u * u * q[0].x + 3 * u * u * t * q[1].x + 3 * u * t * t * q[2].x + t * t * t * q[3].x,
                 u * u * u * q[0].y + 3 * u * u * t * q[1].y + 3 * u * t * t * q[2].y + t * t * t * q[3].y);
}

// Largest distance from any sample point to the fitted curves (dense sampling of each curve).
double worstDistance(const std::vector<Point>& samples, const std::vector<Point>& curves)
{
    std::vector<Point> dense;
    for (std::size_t c = 0; c < curves.size() / 4; ++c)
        for (int k = 0; k <= 400; ++k)
            dense.push_back(bezierAt(curves, c, k / 400.0));
    double worst = 0;
    for (const Point& s : samples) {
        double best = INFINITY;
        for (const Point& d : dense)
            best = std::min(best, std::hypot(s.x - d.x, s.y - d.y));
        worst = std::max(worst, best);
    }
    return worst;
}

std::vector<Point> circle(int count, double radius, double cx = 0, double cy = 0)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        points.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    return points;
}

void expectRangesCoverEveryWorkingPoint(const std::vector<FitCurveRange>& ranges, std::int64_t workingCount)
{
    ASSERT_FALSE(ranges.empty());
    std::int64_t next = 0;
    for (const FitCurveRange& r : ranges) {
        EXPECT_EQ(r.location, next);
        next = r.location + r.length;
    }
    EXPECT_EQ(next, workingCount);
}

} // namespace

TEST(CurveFitting, TwoDistantPointsGiveOneStraightCurve)
{
    std::vector<FitCurveRange> ranges;
    const auto curves = FitCurve({{0, 0}, {10, 0}}, &ranges, 1.0);
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves[0], Point(0, 0));
    EXPECT_EQ(curves[3], Point(10, 0));
    EXPECT_NEAR(curves[1].x, 10.0 / 3, 1e-9);
    EXPECT_NEAR(curves[2].x, 20.0 / 3, 1e-9);
    EXPECT_NEAR(curves[1].y, 0, 1e-12);
    ASSERT_EQ(ranges.size(), 1u);
    // Resampled to 11 working points: one range covering all of them.
    EXPECT_EQ(ranges[0], (FitCurveRange{0, 11}));
}

TEST(CurveFitting, FewerThanTwoWorkingPointsGiveNoCurve)
{
    std::vector<FitCurveRange> ranges{{5, 5}};
    EXPECT_TRUE(FitCurve({}, &ranges, 1).empty());
    EXPECT_TRUE(ranges.empty());
    EXPECT_TRUE(FitCurve({{3, 3}}, &ranges, 1).empty());
    // All within one unit of the first point: ignored, including the final point.
    EXPECT_TRUE(FitCurve({{0, 0}, {0.5, 0.5}, {0.9, 0}, {0, 0.99}}, &ranges, 1).empty());
    EXPECT_TRUE(FitCurveSmoothWindow({{1, 1}}, 3, false, &ranges, 1).empty());
    EXPECT_TRUE(FitCurveSmoothWindow({{1, 1}, {1, 1}, {1, 1}}, 1, true, &ranges, 1).empty());
    EXPECT_TRUE(FitCurveSmoothWindow({}, 1, true, nullptr, 1).empty());
    // Non-finite input is dropped rather than fitted.
    EXPECT_TRUE(FitCurve({{NAN, 0}, {INFINITY, 5}}, &ranges, 1).empty());
}

TEST(CurveFitting, SampledCircleStaysWithinTheErrorBound)
{
    const auto samples = circle(200, 50, 100, 100);
    for (double error : {4.0, 1.0, 0.25}) {
        SCOPED_TRACE(error);
        std::vector<Point> closedLoop = samples;
        closedLoop.push_back(samples.front());
        std::vector<FitCurveRange> ranges;
        const auto curves = FitCurve(closedLoop, &ranges, error);
        ASSERT_FALSE(curves.empty());
        ASSERT_EQ(curves.size() % 4, 0u);
        EXPECT_EQ(curves.size() / 4, ranges.size());
        // The tolerance is a squared distance.
        EXPECT_LT(worstDistance(closedLoop, curves), std::sqrt(error) + 1.0);
        for (std::size_t c = 1; c < curves.size() / 4; ++c)
            EXPECT_EQ(curves[c * 4], curves[c * 4 - 1]);
        expectRangesCoverEveryWorkingPoint(ranges, ranges.back().location + ranges.back().length);
    }
}

TEST(CurveFitting, StraightRunFitsOneCurveAndFarMissesSplit)
{
    std::vector<Point> line;
    for (int i = 0; i <= 30; ++i)
        line.emplace_back(i * 3.0, i * 1.5);
    std::vector<FitCurveRange> ranges;
    EXPECT_EQ(FitCurve(line, &ranges, 0.5).size(), 4u);

    // A sharp corner cannot be fitted by one cubic with these tangents: it splits.
    std::vector<Point> corner{{0, 0}, {50, 0}, {50, 50}};
    EXPECT_GT(FitCurve(corner, &ranges, 0.1).size(), 4u);
    expectRangesCoverEveryWorkingPoint(ranges, 101);
}

TEST(CurveFitting, NonPositiveToleranceStillEnds)
{
    const auto samples = circle(60, 20);
    std::vector<FitCurveRange> ranges;
    for (double error : {0.0, -1.0, double(NAN)}) {
        const auto curves = FitCurve(samples, &ranges, error);
        EXPECT_FALSE(curves.empty());
        EXPECT_EQ(curves.size() / 4, ranges.size());
    }
}

TEST(CurveFitting, SmoothWindowAdjustsItsWidthAndNeverRepeatsPoints)
{
    // 12 points and a window of 10 -> 3; with 6 points -> 1. A closed input never yields two
    // equal consecutive smoothed points.
    std::vector<Point> twelve = circle(12, 30);
    std::vector<FitCurveRange> ranges;
    const auto curves = FitCurveSmoothWindow(twelve, 10, true, &ranges, 0.5);
    ASSERT_FALSE(curves.empty());
    expectRangesCoverEveryWorkingPoint(ranges, 12);
    const auto six = FitCurveSmoothWindow(circle(6, 30), 10, false, &ranges, 0.5);
    ASSERT_FALSE(six.empty());
    expectRangesCoverEveryWorkingPoint(ranges, 6);

    // Repeated input points collapse: the smoothed list has no exact repeats.
    std::vector<Point> repeated;
    for (const Point& p : circle(40, 25)) {
        repeated.push_back(p);
        repeated.push_back(p);
        repeated.push_back(p);
    }
    const auto smoothed = FitCurveSmoothWindow(repeated, 1, true, &ranges, 0.5);
    ASSERT_FALSE(smoothed.empty());
    // Window 1 averages pairs: points j-1 and j; of three repeats the middle pair is equal to
    // its predecessor and is skipped, so there are two smoothed points per input point.
    expectRangesCoverEveryWorkingPoint(ranges, 80);
    // A window of 0 means no smoothing at all.
    const auto unsmoothed = FitCurveSmoothWindow(circle(40, 25), 0, false, &ranges, 0.5);
    ASSERT_FALSE(unsmoothed.empty());
    EXPECT_NEAR(unsmoothed.front().x, 25, 1e-12);
}

TEST(CurveFitting, BuildingBlocks)
{
    EXPECT_DOUBLE_EQ(B0(0.5) + B1(0.5) + B2(0.5) + B3(0.5), 1.0);
    const Point2Struct quad[3] = {{0, 0}, {1, 2}, {2, 0}};
    const Point2Struct mid = BezierII(2, quad, 0.5);
    EXPECT_DOUBLE_EQ(mid.x, 1);
    EXPECT_DOUBLE_EQ(mid.y, 1);

    const Point2Struct d[5] = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 5}};
    const Point2Struct centre = ComputeCenterTangent(d, 3); // d[2] - d[4] ... nonzero
    EXPECT_NEAR(std::hypot(centre.x, centre.y), 1, 1e-12);
    const Point2Struct flat[3] = {{1, 1}, {5, 5}, {1, 1}};
    const Point2Struct up = ComputeCenterTangent(flat, 1);
    EXPECT_EQ(up.x, 0);
    EXPECT_EQ(up.y, 1);
    const Point2Struct zero = ComputeLeftTangent(d, 2); // d[3] == d[2]
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);

    // The split point always lies strictly inside, even for three points.
    const Point2Struct three[3] = {{0, 0}, {5, 9}, {10, 0}};
    const BezierCurve straight{Point2Struct{0, 0}, Point2Struct{3, 0}, Point2Struct{7, 0}, Point2Struct{10, 0}};
    const double u[3] = {0, 0.5, 1};
    std::int64_t split = -1;
    EXPECT_NEAR(ComputeMaxError(three, 0, 2, straight, u, &split), 81, 1e-9);
    EXPECT_EQ(split, 1);
    // Far from the start index too.
    Point2Struct many[20];
    for (int i = 0; i < 20; ++i)
        many[i] = {double(i), 0};
    double u2[6] = {0, 0.2, 0.4, 0.6, 0.8, 1};
    const BezierCurve exact{many[14], Point2Struct{15, 0}, Point2Struct{17, 0}, many[19]};
    ComputeMaxError(many, 14, 19, exact, u2, &split);
    EXPECT_GT(split, 14);
    EXPECT_LT(split, 19);

    std::int64_t capacity = 0, count = 0;
    Point2Struct* block = nullptr;
    for (int i = 0; i < 250; ++i)
        block = AddPointToMallocBlock(block, &capacity, &count, Point2Struct{double(i / 2), 0}, true);
    EXPECT_EQ(count, 125);
    EXPECT_EQ(capacity, 1100);
    std::free(block);
}
