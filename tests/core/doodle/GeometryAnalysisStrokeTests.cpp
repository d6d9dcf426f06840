// Cleaning up a recorded stroke: resampling, lengths, smoothing, Bezier fitting, the rebuild
// from straights, corners and curves, the straight-line error, fitted rays and corners.

#include "DoodleTestSupport.h"

#include <cmath>

using namespace doodletest;

namespace {

class GeometryAnalysisStroke : public testing::Test {
protected:
    std::shared_ptr<MNGeometryAnalysis> analysis = MNGeometryAnalysis::create();
    void TearDown() override { analysis->teardown(); }
};

// --- Resampling and lengths ---------------------------------------------------------------

TEST_F(GeometryAnalysisStroke, ResamplingSplitsOnlySegmentsLongerThanTheDistanceIntoEqualParts)
{
    const double third = 10.0 / 3;
    struct Case {
        const char* name;
        std::vector<Point> points;
        bool closed;
        double distance;
        std::vector<Point> expected;
    };
    const double s = 10.0 / 4; // the diagonal back to the start in four parts
    const std::vector<Case> cases = {
        {"closed corner with its diagonal",
         {{0, 0}, {10, 0}, {10, 10}},
         true,
         4,
         {{0, 0}, {third, 0}, {2 * third, 0}, {10, 0}, {10, third}, {10, 2 * third}, {10, 10},
          {10 - s, 10 - s}, {10 - 2 * s, 10 - 2 * s}, {10 - 3 * s, 10 - 3 * s}, {0, 0}}},
        {"a segment of exactly the distance stays", {{0, 0}, {4, 0}, {4, 3}}, false, 4, {{0, 0}, {4, 0}, {4, 3}}},
        {"open end is not joined", {{0, 0}, {9, 0}}, false, 4, {{0, 0}, {3, 0}, {6, 0}, {9, 0}}},
        {"one point", {{5, 5}}, false, 1, {{5, 5}}},
        {"a distance that is not positive splits nothing", {{0, 0}, {9, 0}}, false, 0, {{0, 0}, {9, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto st = state(c.points, c.closed);
        analysis->increasePointCountWithMinimumDistanceInState(c.distance, st);
        expectPointsNear(st->pointsVector(), c.expected, 1e-9);
        EXPECT_EQ(st->isClosedRun(), c.closed);
    }
}

TEST_F(GeometryAnalysisStroke, PolylineLengthCoversTheRangeWithinTheState)
{
    auto st = state({{0, 0}, {3, 4}, {3, 10}, {0, 10}}, true);
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(st, 0, 4), 14);
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(st, 1, 2), 6);
    // Limited to the state, never wrapped.
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(st, 2, 100), 3);
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(st, 4, 2), 0);
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(nullptr, 0, 4), 0);
    EXPECT_DOUBLE_EQ(MNGeometryAnalysis::lengthOfPointsInStateInRange(MNGeometryAnalysisState::create(), 0, 4), 0);
}

// --- Smoothing ----------------------------------------------------------------------------

TEST_F(GeometryAnalysisStroke, MovingAverageKeepsOpenEndsAndClosesClosedStates)
{
    const std::vector<Point> zigzag{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};
    {
        SCOPED_TRACE("window 0 changes nothing, open or closed");
        for (bool closed : {false, true}) {
            auto st = state(zigzag, closed);
            MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(st, 0);
            expectPointsNear(st->pointsVector(), zigzag, 0);
        }
    }
    {
        SCOPED_TRACE("open: ends stay, the window shrinks near them");
        auto st = state(zigzag);
        MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(st, 2);
        // Point 1: mean of points 0 ... 3; point 2: of all five; point 3: of points 1 ... 4.
        expectPointsNear(st->pointsVector(), {{0, 0}, {1.5, 1}, {2, 0.8}, {2.5, 1}, {4, 0}}, 1e-12);
    }
    {
        SCOPED_TRACE("closed: wrapped windows, the last point becomes the first");
        auto st = state({{0, 0}, {6, 0}, {6, 6}, {0, 6}}, true);
        MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(st, 1);
        // Point 0: mean of (0,6), (0,0), (6,0) = (2, 2); the last point is set to it.
        expectPointsNear(st->pointsVector(), {{2, 2}, {4, 2}, {4, 4}, {2, 2}}, 1e-12);
    }
    MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(nullptr, 2); // no crash
}

// --- Bezier fitting -----------------------------------------------------------------------

TEST_F(GeometryAnalysisStroke, BezierFittingPinsTheEndsAndReportsInputRanges)
{
    using MNGA = MNGeometryAnalysis;
    auto fit = [](const std::vector<Point>& points, bool closed, std::vector<FitCurveRange>* ranges = nullptr) {
        return MNGA::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
            points, 1, 4, closed, ranges);
    };
    EXPECT_TRUE(fit({}, false).empty());
    EXPECT_TRUE(fit({{3, 3}}, false).empty());

    const Point a(0.3, 0.7), b(40.1, 13.9);
    const std::vector<Point> two = fit({a, b}, false);
    ASSERT_GE(two.size(), 4u);
    ASSERT_EQ(two.size() % 4, 0u);
    EXPECT_EQ(two.front(), a);
    EXPECT_EQ(two.back(), b);

    // An open arc: curves in groups of four that join, the ranges in input indices.
    std::vector<Point> arc;
    for (int i = 0; i <= 30; ++i)
        arc.emplace_back(100 * std::cos(i * M_PI / 30), 100 * std::sin(i * M_PI / 30));
    std::vector<FitCurveRange> ranges;
    const std::vector<Point> curves = fit(arc, false, &ranges);
    ASSERT_GE(curves.size(), 4u);
    EXPECT_EQ(curves.front(), arc.front());
    EXPECT_EQ(curves.back(), arc.back());
    for (std::size_t g = 4; g < curves.size(); g += 4)
        EXPECT_EQ(curves[g], curves[g - 1]);
    ASSERT_EQ(ranges.size(), curves.size() / 4);
    EXPECT_EQ(ranges.front().location, 0);
    for (const FitCurveRange& r : ranges) {
        EXPECT_GE(r.location, 0);
        EXPECT_GE(r.length, 1);
        EXPECT_LE(r.location + r.length, static_cast<std::int64_t>(arc.size()));
    }
    EXPECT_EQ(ranges.back().location + ranges.back().length, static_cast<std::int64_t>(arc.size()));

    // A closed loop ends where it starts.
    const std::vector<Point> loop = fit(circle({0, 0}, 50, 40), true);
    ASSERT_GE(loop.size(), 4u);
    EXPECT_EQ(loop.back(), loop.front());
}

TEST_F(GeometryAnalysisStroke, BezierFittingRetriesWithHalfTheErrorAndWindowUntilACurveComes)
{
    // A window of at least half the densified points is replaced by the fitter; a negative one
    // finds nothing the first time and must be retried with half of it, raised to 1.
    const std::vector<Point> line{{0, 0}, {2, 0}, {4, 0}, {6, 1}, {8, 0}};
    const std::vector<Point> curves =
        MNGeometryAnalysis::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
            line, -1, -7, false, nullptr);
    EXPECT_GE(curves.size(), 4u);
    // Every point the same: the fitter never finds a curve, and the retries end.
    const std::vector<Point> same(6, Point(1, 1));
    EXPECT_TRUE(
        MNGeometryAnalysis::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
            same, 1, 4, false, nullptr)
            .size()
        < 4);
}

// --- Rebuilding with straights and corners ------------------------------------------------

std::vector<Point> wobblyArc(int count)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const double t = i * M_PI / (count - 1);
        points.emplace_back(200 * std::cos(t), 200 * std::sin(t) + 2 * std::sin(9 * t));
    }
    return points;
}

double largestStep(const std::vector<Point>& points)
{
    double largest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        largest = std::max(largest, std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y));
    return largest;
}

TEST_F(GeometryAnalysisStroke, RebuildingAnOpenStrokeWithoutInformationsGivesOneResampledCurve)
{
    const std::vector<Point> original = wobblyArc(80);
    auto st = state(original);
    analysis->smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        st, 2, 4, 5, {}, {});
    const std::vector<Point> rebuilt = st->pointsVector();
    ASSERT_GT(rebuilt.size(), 10u);
    EXPECT_EQ(rebuilt.front(), original.front());
    EXPECT_EQ(rebuilt.back(), original.back());
    // Spaced about d apart: each curve gets the whole part of its length / d points (at least
    // 3), so no step reaches 2d.
    EXPECT_LT(largestStep(rebuilt), 2 * 5.0);
    EXPECT_FALSE(st->isClosedRun());
}

TEST_F(GeometryAnalysisStroke, RebuildingAClosedStrokeWithAStraightKeepsTheChordAndItsStart)
{
    // A closed half disc: the diameter (points 10 ... 30) is straight, the arc is smooth, and
    // the state starts in the middle of the arc.
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) // arc from the top down to the left end
        points.emplace_back(100 * std::cos(M_PI / 2 + i * M_PI / 20), 100 * std::sin(M_PI / 2 + i * M_PI / 20));
    for (int i = 0; i <= 20; ++i) // the diameter from (-100, 0) to (100, 0)
        points.emplace_back(-100 + 10 * i, 0);
    for (int i = 1; i < 10; ++i) // arc from the right end up to the top
        points.emplace_back(100 * std::cos(i * M_PI / 20), 100 * std::sin(i * M_PI / 20));
    const Point formerFirst = points.front();
    auto st = state(points, true);
    MNGeometryAnalysisStraightLineInformation straight;
    straight.fromIndex = 10;
    straight.toIndex = 30;
    straight.fromPoint = points[10];
    straight.toPoint = points[30];
    analysis->smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        st, 1, 4, 4, {straight}, {});
    const std::vector<Point> rebuilt = st->pointsVector();
    // The chord: 200 / 4 = 50 points evenly from end to end, exactly on the line.
    // (The smooth stretch ends on the chord's first point too.)
    std::size_t from = rebuilt.size();
    for (std::size_t k = 0; k + 1 < rebuilt.size(); ++k)
        if (rebuilt[k] == Point(-100, 0) && rebuilt[k + 1].y == 0 && rebuilt[k + 1].x > -99)
            from = k;
    ASSERT_LT(from, rebuilt.size());
    ASSERT_LE(from + 50, rebuilt.size());
    for (std::size_t k = 0; k < 50; ++k) {
        EXPECT_DOUBLE_EQ(rebuilt[from + k].y, 0);
        EXPECT_NEAR(rebuilt[from + k].x, -100 + 200.0 / 49 * double(k), 1e-9);
    }
    // Everything else is the smooth arc above the diameter.
    for (std::size_t k = 0; k < rebuilt.size(); ++k) {
        if (k < from || k >= from + 50) {
            EXPECT_GT(rebuilt[k].y, -1e-9);
        }
    }
    // The result starts near where the stroke started (the top of the arc).
    EXPECT_LT(std::hypot(rebuilt.front().x - formerFirst.x, rebuilt.front().y - formerFirst.y), 8);
}

TEST_F(GeometryAnalysisStroke, AShortStraightBecomesItsTwoEndPoints)
{
    auto st = state({{0, 0}, {3, 0.1}, {6, 0}, {9, 0.1}, {10, 0}});
    MNGeometryAnalysisStraightLineInformation straight;
    straight.fromIndex = 0;
    straight.toIndex = 4;
    analysis->smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        st, 1, 4, 5, {straight}, {});
    // Length 10 = 2d: the chord is its two end points, however many the stretch had. (The open
    // stroke's smooth stretch after its last index holds only the last point, which follows.)
    expectPointsNear(st->pointsVector(), {{0, 0}, {10, 0}, {10, 0}}, 0);
}

TEST_F(GeometryAnalysisStroke, ACornerSplitsTheCurvesExactlyAtItsPoint)
{
    // An open "V" of 61 points with its tip at index 30.
    std::vector<Point> points;
    for (int i = 0; i <= 60; ++i)
        points.emplace_back(i * 2.0, std::fabs(i - 30) * 3.0 + std::sin(i) * 0.3);
    const Point tip = points[30];
    auto st = state(points);
    MNGeometryAnalysisEdgeInformation corner;
    corner.pointIndex = 30;
    corner.point = tip;
    analysis->smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        st, 2, 4, 3, {}, {corner});
    const std::vector<Point> rebuilt = st->pointsVector();
    // The curve on the left ends exactly at the tip and the one on the right starts there.
    const auto at = std::find(rebuilt.begin(), rebuilt.end(), tip);
    ASSERT_NE(at, rebuilt.end());
    ASSERT_NE(at + 1, rebuilt.end());
    EXPECT_EQ(*(at + 1), tip);
    // Every point stays on the V's arms (y = 1.5 |x - 60| up to the wobble): no curve cut the
    // corner off.
    for (const Point& p : rebuilt)
        EXPECT_NEAR(p.y, 1.5 * std::fabs(p.x - 60), 1.5) << p.x << ", " << p.y;
}

// --- The straight-line error --------------------------------------------------------------

TEST_F(GeometryAnalysisStroke, StraightLineErrorIsRelativeToTheStretch)
{
    auto straight = state({{0, 0}, {1, 0}, {5, 0}, {10, 0}});
    EXPECT_EQ(analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(0, 3, straight), 0);

    const std::vector<Point> bent{{0, 0}, {2, 0.5}, {5, 1}, {8, 0.5}, {10, 0}};
    std::vector<Point> doubled;
    for (const Point& p : bent)
        doubled.emplace_back(2 * p.x, 2 * p.y);
    const double e1 = analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(0, 4, state(bent));
    const double e2 = analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(0, 4, state(doubled));
    EXPECT_GT(e1, 0);
    EXPECT_DOUBLE_EQ(e1, e2);

    struct Missing {
        const char* name;
        std::int64_t from, to;
        MNGeometryAnalysisStatePointer st;
    };
    const std::vector<Missing> missing = {
        {"ends coincide", 0, 3, state({{0, 0}, {5, 0}, {5, 5}, {0, 0}})},
        {"open state, the end wraps outside", 2, 1, state(bent)},
        {"open state, the start is outside", 7, 9, state(bent)},
        {"no length", 0, 2, state({{1, 1}, {1, 1}, {1, 1}})},
        {"no state", 0, 2, nullptr},
    };
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(m.from, m.to, m.st),
                  kMNGeometryMissingValue);
    }
    // A closed state wraps the stretch past its first point.
    auto ring = state({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}, true);
    EXPECT_EQ(analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(2, 4, ring), 0);
    EXPECT_GT(analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(3, 1, ring), 0);
}

// --- Rays and corners ---------------------------------------------------------------------

// An open polyline: `before` unit steps along -x into the corner at the origin, then `after`
// unit steps leaving it at `degrees` of turn (counter-clockwise positive).
std::vector<Point> corner(int before, int after, double degrees)
{
    std::vector<Point> points;
    for (int i = before; i > 0; --i)
        points.emplace_back(-double(i), 0);
    points.emplace_back(0, 0);
    const double a = degrees * M_PI / 180;
    for (int i = 1; i <= after; ++i)
        points.emplace_back(i * std::cos(a), i * std::sin(a));
    return points;
}

TEST_F(GeometryAnalysisStroke, RaysFollowTheStrokeAndFailWhenItIsTooShort)
{
    auto st = state(corner(40, 40, 90));
    Point start, end;
    double error = -1;
    ASSERT_TRUE(analysis->rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
        40, 25, false, &start, &end, &error, st));
    EXPECT_EQ(start, Point(0, 0));
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_NEAR(end.y, 25, 1e-9);
    EXPECT_NEAR(error, 0, 1e-6);
    ASSERT_TRUE(analysis->rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
        40, 25, true, nullptr, &end, nullptr, st));
    EXPECT_NEAR(end.x, -25, 1e-9);

    struct Fails {
        const char* name;
        std::int64_t index;
        double length;
        bool reverse;
    };
    auto shortEnd = state(corner(5, 40, 0));
    for (const Fails& f : std::vector<Fails>{{"walked 5 of 25", 5, 25, true},
                                             {"no point before the start", 0, 25, true},
                                             {"length 0", 5, 0, false},
                                             {"outside the state", 99, 25, false}}) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(analysis->rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
            f.index, f.length, f.reverse, nullptr, nullptr, nullptr, shortEnd));
    }
    // Just over a fifth of the length walked is enough.
    auto barely = state(corner(6, 40, 0));
    EXPECT_TRUE(analysis->rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
        6, 25, true, nullptr, nullptr, nullptr, barely));
    // On a closed state the walk wraps and ends after visiting every point once more.
    auto ring = state(circle({0, 0}, 2, 8), true);
    EXPECT_TRUE(analysis->rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
        0, 60, false, nullptr, nullptr, nullptr, ring));
}

TEST_F(GeometryAnalysisStroke, ACornerCandidateNeedsATurnOfTenDegrees)
{
    struct Case {
        double degrees;
        bool candidate;
    };
    for (const Case c : std::vector<Case>{{10.0, true}, {9.99, false}, {-10.0, true}, {90, true}, {0, false}}) {
        SCOPED_TRACE(c.degrees);
        auto st = state(corner(40, 40, c.degrees));
        const auto edge = analysis->findPossibleEdgeAtPointIndexInState(40, st);
        ASSERT_EQ(edge.has_value(), c.candidate);
        if (!edge)
            continue;
        // Turning towards +y reads as a negative angle.
        EXPECT_NEAR(edge->angle, -c.degrees, 1e-5);
        EXPECT_EQ(edge->pointIndex, 40);
        EXPECT_EQ(edge->point, Point(0, 0));
        EXPECT_EQ(edge->leftRayStartPoint, Point(0, 0));
        EXPECT_NEAR(edge->leftError, 0, 1e-6);
        EXPECT_NEAR(edge->rightError, 0, 1e-6);
    }
    // Within 5 units of an open end no ray can be fitted, so no corner is found.
    EXPECT_FALSE(analysis->findPossibleEdgeAtPointIndexInState(3, state(corner(3, 40, 90))).has_value());
    EXPECT_FALSE(analysis->findPossibleEdgeAtPointIndexInState(0, nullptr).has_value());
}

TEST_F(GeometryAnalysisStroke, OnlyTheBestCornerOfANeighbourhoodSurvives)
{
    auto st = state(corner(40, 40, 90));
    auto edgeAt = [&](std::int64_t index, double angle, double errors) {
        MNGeometryAnalysisEdgeInformation e;
        e.pointIndex = index;
        e.point = st->points()[index];
        e.angle = angle;
        e.leftError = errors / 2;
        e.rightError = errors / 2;
        return e;
    };
    // Badness = errors / (|angle| * 0.0025 * sqrt|angle|): at 90 degrees the limit is 2.1345.
    const double limit = 90 * 0.0025 * std::sqrt(90.0);
    const auto best = edgeAt(40, 90, 0.1);
    const auto weaker = edgeAt(42, 90, 1.0);
    const auto farWeaker = edgeAt(36, 90, 0.1 * limit); // badness 0.1: checks 1.4 units around
    MNGeometryAnalysisEdgeInformationMap map;
    for (const auto& e : {best, weaker, farWeaker})
        map[e.pointIndex + 1] = e;
    const std::vector<MNGeometryAnalysisEdgeInformation> all{best, weaker, farWeaker};
    EXPECT_TRUE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&best, all, map, st));
    EXPECT_FALSE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&weaker, all, map, st));
    EXPECT_TRUE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&farWeaker, all, map, st));
    // Errors that reach the limit never survive, alone or not.
    const auto hopeless = edgeAt(10, 90, limit);
    MNGeometryAnalysisEdgeInformationMap alone{{11, hopeless}};
    EXPECT_FALSE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&hopeless, {hopeless}, alone, st));
    const auto almost = edgeAt(10, 90, limit * 0.999);
    MNGeometryAnalysisEdgeInformationMap almostAlone{{11, almost}};
    EXPECT_TRUE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(&almost, {almost}, almostAlone, st));
    EXPECT_FALSE(analysis->edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(nullptr, all, map, st));

    // Comparison with missing candidates.
    EXPECT_TRUE(analysis->edgeInformationIsBetterThanEdgeInformation(&best, nullptr));
    EXPECT_FALSE(analysis->edgeInformationIsBetterThanEdgeInformation(nullptr, &best));
    EXPECT_FALSE(analysis->edgeInformationIsBetterThanEdgeInformation(&hopeless, nullptr));
    EXPECT_FALSE(analysis->anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
        weaker, all, map, 0, true, st));
    // On a closed state shorter than the distance the walk ends after one turn.
    auto ring = state(circle({0, 0}, 1, 12), true);
    MNGeometryAnalysisEdgeInformation onRing;
    onRing.pointIndex = 3;
    onRing.angle = 30;
    EXPECT_FALSE(analysis->anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
        onRing, {}, {{4, onRing}}, 1000, false, ring));
}

} // namespace
