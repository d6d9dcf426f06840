// What the brush asks while it recognises shapes and builds its outline: crossings and their
// duplicates, orientation, end directions, closest and farthest points, matching and
// confidence, the rectangle of four corners and the common tangent of two stamps.

#include "DoodleTestSupport.h"

#include "bench/core/doodle/PlainCrossingSearch.h"

#include <cmath>

using namespace doodletest;
using Information = MNGeometryAnalysisIntersectionInformation;

namespace {

// gtest builds a new fixture object for each test, so every test works on its own analysis object
// and nothing that one test leaves in it reaches the next. TearDown ends that object's use even
// when an ASSERT has left the test body early.
class GeometryAnalysisShape : public testing::Test {
protected:
    std::shared_ptr<MNGeometryAnalysis> analysis = MNGeometryAnalysis::create();
    void TearDown() override { analysis->teardown(); }
};

// --- Crossings ----------------------------------------------------------------------------

TEST_F(GeometryAnalysisShape, LineCrossingsCountWithinTheTolerancesAndOnceAtAVertex)
{
    // `from` and `to` give the second line, and `asSegment` goes straight in as the call's last
    // argument: true keeps only crossings between the two points, false takes the line without
    // ends. Segments are numbered by their end point, so segment 1 runs from point 0 to point 1,
    // and T1 is the fraction of the way along it.
    struct Case {
        const char* name;
        std::vector<Point> stroke;
        Point from, to;
        bool asSegment;
        std::vector<std::pair<std::int64_t, double>> expected; // segment, T1
    };
    // The tolerance is a fraction of the segment's length, not a distance. On a segment 10 long, x
    // = 10.04 gives T1 = 1.004 and still counts, while x = 10.06 gives 1.006 and does not. At the
    // vertex (10, 0) the crossing is both the end of segment 1 and the start of segment 2; only
    // the one with T1 = 1 is reported.
    const std::vector<Case> cases = {
        {"through a vertex: one information", {{0, 10}, {10, 0}, {20, 10}}, {10, -5}, {10, 20}, true, {{1, 1.0}}},
        {"0.004 beyond the segment's end counts", {{0, 0}, {10, 0}}, {10.04, -5}, {10.04, 5}, true, {{1, 1.004}}},
        {"0.006 beyond does not", {{0, 0}, {10, 0}}, {10.06, -5}, {10.06, 5}, true, {}},
        {"as a line, a crossing before P counts", {{0, 0}, {10, 0}}, {5, 1}, {5, 2}, false, {{1, 0.5}}},
        {"as a segment, it does not", {{0, 0}, {10, 0}}, {5, 1}, {5, 2}, true, {}},
        {"parallel lines never cross", {{0, 0}, {10, 0}}, {0, 1}, {10, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto st = state(c.stroke);
        const auto found = analysis->findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(st, c.from, c.to, c.asSegment);
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            // The second line is given as two bare points, so there is no state to name: state2
            // stays null and its segment index is 0.
            EXPECT_EQ(found[i].state1, st);
            EXPECT_EQ(found[i].state2, nullptr);
            EXPECT_EQ(found[i].intersectionStartPointIndexInState1, c.expected[i].first);
            EXPECT_NEAR(found[i].intersectionStartPointTInState1, c.expected[i].second, 1e-9);
            EXPECT_EQ(found[i].intersectionStartPointIndexInState2, 0);
        }
    }
    // The crossing point lies on the segment, the parameter may not.
    auto st = state({{0, 0}, {10, 0}});
    const auto beyond = analysis->findIntersectionsOfStateWithRayFromPointToRayWithPointEvaluateAsLine(st, {10.04, -5}, {10.04, 5}, true);
    ASSERT_EQ(beyond.size(), 1u);
    // The parameter for this crossing is 1.004, but the point is pulled back to the segment's end
    // at (10, 0). Code that rebuilds the point from the parameter would get (10.04, 0) instead.
    EXPECT_EQ(beyond[0].intersectionPoint, Point(10, 0));
    // The second parameter runs along the given points: from y = -5 to y = 5, y = 0 is reached
    // halfway.
    EXPECT_NEAR(beyond[0].intersectionStartPointTInState2, 0.5, 1e-12);
}

TEST_F(GeometryAnalysisShape, SelfCrossingsAreFoundOnBothSegmentsButNotAtTheStrokesEnds)
{
    {
        SCOPED_TRACE("a figure eight: one crossing, two informations");
        // Segment 1 from (0, 0) to (10, 10) and segment 3 from (10, 0) to (0, 10) cross at (5, 5).
        // Searching a state against itself meets this pair from either side, so the crossing is
        // reported twice with the indices swapped. A bail count of 0 means no limit.
        auto eight = state({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
        const auto found = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(eight, eight, 0);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].intersectionStartPointIndexInState1, 1);
        EXPECT_EQ(found[0].intersectionStartPointIndexInState2, 3);
        EXPECT_EQ(found[1].intersectionStartPointIndexInState1, 3);
        EXPECT_EQ(found[1].intersectionStartPointIndexInState2, 1);
        for (const Information& i : found) {
            EXPECT_NEAR(i.intersectionPoint.x, 5, 1e-12);
            EXPECT_NEAR(i.intersectionPoint.y, 5, 1e-12);
            EXPECT_NEAR(i.intersectionStartPointTInState1, 0.5, 1e-12);
            EXPECT_NEAR(i.intersectionStartPointTInState2, 0.5, 1e-12);
        }
    }
    struct Ending {
        const char* name;
        Point last;
        std::size_t expected;
    };
    // The stroke ends just above its own first segment, its last segment reaching it within the
    // tolerance. Within 0.001 of the last point that is no crossing; 0.01 away it is one on the
    // first segment (on the last segment the crossing point is the last point itself).
    for (const Ending& e : std::vector<Ending>{{"ends 0.0005 short", {5, 0.0005}, 0}, {"ends 0.01 short", {5, 0.01}, 1}}) {
        SCOPED_TRACE(e.name);
        // The last segment comes down from (5, 10) towards the first one on y = 0. Ending at y =
        // 0.01 it is 9.99 long and would need T = 10 / 9.99, about 1.001, to arrive, which is
        // within the tolerance. The crossing on the first segment is then (5, 0), 0.01 from the
        // stroke's end and so kept; with 0.0005 it is too near the end and dropped.
        auto st = state({{0, 0}, {10, 0}, {10, 10}, {5, 10}, e.last});
        EXPECT_EQ(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(st, st, 0).size(), e.expected);
    }
}

TEST_F(GeometryAnalysisShape, APointLyingOnASegmentGivesAPairWithTOneOnTheTouchingSide)
{
    auto line = state({{0, 0}, {10, 0}});
    // Only the last point, (5, 0), lies on the line, so segment 2 touches it with its end and does
    // not pass through. It counts although it is the end of a stroke, because here two different
    // states are compared.
    auto touching = state({{5, 5}, {6, 6}, {5, 0}});
    const auto found = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(line, touching, 0);
    // One touch gives two informations that mirror each other: the first sees it from the line,
    // the second from the touching stroke, with states, indices and parameters exchanged.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].state1, line);
    EXPECT_EQ(found[0].intersectionStartPointIndexInState1, 1);
    EXPECT_DOUBLE_EQ(found[0].intersectionStartPointTInState1, 0.5);
    EXPECT_EQ(found[0].intersectionStartPointIndexInState2, 2);
    EXPECT_DOUBLE_EQ(found[0].intersectionStartPointTInState2, 1);
    EXPECT_EQ(found[1].state1, touching);
    EXPECT_EQ(found[1].intersectionStartPointIndexInState1, 2);
    EXPECT_DOUBLE_EQ(found[1].intersectionStartPointTInState1, 1);
    EXPECT_EQ(found[1].state2, line);
    EXPECT_DOUBLE_EQ(found[1].intersectionStartPointTInState2, 0.5);
    EXPECT_EQ(found[1].intersectionPoint, Point(5, 0));
}

TEST_F(GeometryAnalysisShape, TheBailCountStopsTheSearchOnceMoreAreFound)
{
    auto line = state({{0, 0}, {100, 0}});
    std::vector<Point> zigzag;
    // Eleven points alternate between y = -3 and y = 3, so each of the ten segments crosses the
    // line once, away from any vertex. Between two different states such a plain crossing gives
    // one information, hence 10 in all.
    for (int i = 0; i <= 10; ++i)
        zigzag.emplace_back(5 + 9 * i, i % 2 ? 3 : -3);
    auto zig = state(zigzag);
    EXPECT_EQ(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(line, zig, 0).size(), 10u);
    // The search stops when the number found exceeds the bail count, not when it reaches it: 1
    // returns two informations and 4 returns five. A caller asking "more than n?" can therefore
    // compare the size with n.
    EXPECT_EQ(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(line, zig, 1).size(), 2u);
    EXPECT_EQ(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(line, zig, 4).size(), 5u);
    // A missing state, or one with a single point and so no segment, gives an empty result.
    EXPECT_TRUE(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(line, nullptr, 0).empty());
    EXPECT_TRUE(analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(state({{1, 1}}), zig, 0).empty());
}

TEST_F(GeometryAnalysisShape, TheGridSearchFindsWhatThePlainLoopsFindInTheSameOrder)
{
    struct Case {
        const char* name;
        int count;
        unsigned seed;
        bool closed;
        std::int64_t bail;
    };
    // Order matters most in the bail cases: a search that visited segments in another order would
    // stop with a different set of crossings, even if its full result held the same ones.
    for (const Case& c : std::vector<Case>{{"scribble", 2000, 1, false, 0},
                                           {"closed scribble", 1500, 2, true, 0},
                                           {"bail after 5", 2000, 3, false, 5},
                                           {"bail after 40", 2000, 4, false, 40},
                                           {"tight loops", 800, 5, false, 0}}) {
        SCOPED_TRACE(c.name);
        auto st = state(plaincrossings::scribble(c.count, c.seed, c.seed == 5 ? 0.2 : 0.055), c.closed);
        const auto fast = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(st, st, c.bail);
        const auto plain = plaincrossings::findIntersections(*analysis, st, st, c.bail);
        // Without enough crossings in the reference result, the comparison below could pass by
        // matching two empty lists.
        EXPECT_GT(plain.size(), 4u);
        EXPECT_EQ(fast, plain);
    }
    // Two states, one with points exactly on the other's segments (the touch step), one with a
    // point that is not finite.
    std::vector<Point> grid1, grid2;
    for (int i = 0; i < 100; ++i) {
        // The first state zigzags between y = 0 and y = 10, so its segments have their middles at
        // odd x and y = 5. The second state's points have odd x and a y of 5, 10 or 15 in turn;
        // each third one lies exactly on such a middle, for example (1, 5) on the segment from (0,
        // 0) to (2, 10).
        grid1.emplace_back(i * 2.0, i % 2 ? 10.0 : 0.0);
        grid2.emplace_back(i * 2.0 + 1, 5.0 + (i % 3) * 5);
    }
    // This one point spoils both segments that meet at it, 50 and 51. Index 50 has y = 15 before
    // the change, so none of the exact touches at y = 5 is lost.
    grid2[50] = Point(NAN, 3);
    auto s1 = state(grid1), s2 = state(grid2);
    const auto fast = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(s1, s2, 0);
    EXPECT_GT(fast.size(), 10u);
    EXPECT_EQ(fast, plaincrossings::findIntersections(*analysis, s1, s2, 0));
}

// --- Orientation, directions, closest and farthest ----------------------------------------

TEST_F(GeometryAnalysisShape, OrientationDirectionsAndExtremePoints)
{
    const std::vector<Point> turn{{0, 0}, {10, 0}, {10, 10}};
    std::vector<Point> reversed(turn.rbegin(), turn.rend());
    // Clockwise is meant as seen with y growing downwards. With y up, as in the `square` and
    // `circle` helpers, this same turn from (10, 0) to (10, 10) is called counter-clockwise.
    EXPECT_TRUE(analysis->isClosedStateInClockwiseOrientation(state(turn)));
    EXPECT_FALSE(analysis->isClosedStateInClockwiseOrientation(state(reversed)));
    // A repeated closing point drops out of the sum without changing its sign.
    EXPECT_TRUE(analysis->isClosedStateInClockwiseOrientation(state({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, true)));
    // Two points enclose no area, so there is no orientation, and the answer is false just as for
    // a missing state. False therefore does not prove a counter-clockwise run.
    EXPECT_FALSE(analysis->isClosedStateInClockwiseOrientation(state({{0, 0}, {10, 0}})));
    EXPECT_FALSE(analysis->isClosedStateInClockwiseOrientation(nullptr));

    struct Direction {
        bool atStart;
        std::int64_t length;
        Point expected;
    };
    // The result is the vector from the chosen end to the point reached by walking that length
    // along the stroke, and it is not normalised. From the start, 15 goes 10 right and 5 up,
    // giving (10, 5); 100 exceeds the stroke's 20 and stops at its other end. From the end at (10,
    // 10), walking back 5 gives (0, -5), which points into the stroke.
    for (const Direction& d : std::vector<Direction>{{true, 15, {10, 5}}, {true, 100, {10, 10}}, {false, 5, {0, -5}},
                                                     {true, 10, {10, 0}}, {true, 0, {0, 0}}}) {
        SCOPED_TRACE(d.length);
        const Point v = analysis->approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(d.atStart, d.length,
                                                                                                        state(turn));
        EXPECT_NEAR(v.x, d.expected.x, 1e-12);
        EXPECT_NEAR(v.y, d.expected.y, 1e-12);
    }
    EXPECT_EQ(analysis->approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(true, 5, state({{1, 1}})), Point());

    Point farthest;
    std::int64_t index = -1;
    // Points 1 and 2 both reach x = 5 in the direction (1, 0); the first of them wins. A zero
    // direction or a state without points gives false.
    EXPECT_TRUE(MNGeometryAnalysis::findFarestInStateForDirectionVectorReturnPointReturnPointIndex(
        state({{0, 0}, {5, 0}, {5, 3}}), {1, 0}, &farthest, &index));
    EXPECT_EQ(farthest, Point(5, 0));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(MNGeometryAnalysis::findFarestInStateForDirectionVectorReturnPointReturnPointIndex(state(turn), {0, 0},
                                                                                                   nullptr, nullptr));
    EXPECT_FALSE(MNGeometryAnalysis::findFarestInStateForDirectionVectorReturnPointReturnPointIndex(
        MNGeometryAnalysisState::create(), {1, 0}, nullptr, nullptr));

    EXPECT_EQ(analysis->closestPointIndexInStateToPoint(state({{0, 0}, {4, 0}, {0, 4}}), {3, 1}), 1);
    // Points 1 and 2 are equally far from (2, 2), both at a squared distance of 8, and the lower
    // index is returned.
    EXPECT_EQ(analysis->closestPointIndexInStateToPoint(state({{5, 5}, {4, 0}, {0, 4}}), {2, 2}), 1); // a tie
    EXPECT_EQ(analysis->closestPointIndexInStateToPoint(state({}), {2, 2}), kMNGeometryNotFound);
    EXPECT_EQ(analysis->closestPointIndexInStateToPoint(nullptr, {2, 2}), kMNGeometryNotFound);
}

// --- Matching, confidence, the rectangle --------------------------------------------------

TEST_F(GeometryAnalysisShape, MatchingErrorAndConfidence)
{
    auto line = state({{0, 0}, {100, 0}});
    auto parallel = state({{0, 40}, {50, 40}, {100, 40}});
    // One segment: half of (0 before it + 40), weighted by the whole length.
    EXPECT_DOUBLE_EQ(analysis->errorMatchingState1ToState2(line, parallel), 20);
    // The score is 1 / max(1, bias * error): here 0.1 * 20 = 2 gives 0.5. With a bias of 0.04 the
    // product is 0.8, below 1, so the score is held at 1.
    EXPECT_DOUBLE_EQ(analysis->calculateConfidenceForState1MatchingState2BiasFactor(line, parallel, 0.1), 0.5);
    auto ring = state(circle({0, 0}, 30, 24), true);
    EXPECT_DOUBLE_EQ(analysis->errorMatchingState1ToState2(ring, ring), 0);
    EXPECT_DOUBLE_EQ(analysis->calculateConfidenceForState1MatchingState2BiasFactor(ring, ring, 0.2), 1);
    // Within 1 / bias units the score stays 1.
    EXPECT_DOUBLE_EQ(analysis->calculateConfidenceForState1MatchingState2BiasFactor(line, parallel, 0.04), 1);

    // The error is weighted by length, so a state of no length, whether one point or two equal
    // ones, has no error to report. The missing value must be told apart from a real error before
    // it is used; when neither direction has one, the confidence is 0.
    EXPECT_EQ(analysis->errorMatchingState1ToState2(state({{1, 1}}), line), kMNGeometryMissingValue);
    EXPECT_EQ(analysis->errorMatchingState1ToState2(state({{1, 1}, {1, 1}}), line), kMNGeometryMissingValue);
    EXPECT_EQ(analysis->calculateConfidenceForState1MatchingState2BiasFactor(state({{1, 1}}), state({}), 0.1), 0);
    // One direction missing: the other counts.
    EXPECT_DOUBLE_EQ(analysis->calculateConfidenceForState1MatchingState2BiasFactor(line, state({{1, 1}, {1, 1}}), 0.1),
                     1 / std::max(1.0, 0.1 * analysis->errorMatchingState1ToState2(line, state({{1, 1}, {1, 1}}))));
}

TEST_F(GeometryAnalysisShape, TheRectangleOfFourCornersStartsAndRunsLikeTheStroke)
{
    // The stroke: an axis-parallel rectangle drawn counter-clockwise from (0, 0).
    std::vector<Point> stroke{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 1}};
    auto original = state(stroke);
    auto rectangle = analysis->rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(
        {0, 0}, {100, 0}, {100, 50}, {0, 50}, original);
    ASSERT_TRUE(rectangle);
    EXPECT_TRUE(rectangle->isClosedRun());
    const std::vector<Point> p = rectangle->pointsVector();
    // Sides of 100 split into 21 parts, of 50 into 11: 64 points and the closing one.
    ASSERT_EQ(p.size(), 65u);
    EXPECT_EQ(p.front(), Point(0, 0));
    EXPECT_EQ(p.back(), Point(0, 0));
    // Corners sit at the running sums of the parts: 21, then 21 + 11 = 32, 32 + 21 = 53, and 53 +
    // 11 = 64 for the closing point. The same arithmetic bounds the steps checked below: 100 / 21
    // is about 4.76 and 50 / 11 about 4.55, both under 5.
    EXPECT_EQ(p[21], Point(100, 0));
    EXPECT_EQ(p[32], Point(100, 50));
    EXPECT_EQ(p[53], Point(0, 50));
    for (std::size_t i = 1; i < p.size(); ++i) {
        EXPECT_LE(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y), 5.0);
        // The comparison is exact on purpose: points along a side must keep its fixed coordinate
        // without any rounding.
        const bool onSide = p[i].x == 0 || p[i].x == 100 || p[i].y == 0 || p[i].y == 50;
        EXPECT_TRUE(onSide) << p[i].x << ", " << p[i].y;
    }

    // A stroke that starts at the far corner running the other way round: the rectangle starts
    // there and runs the same way.
    auto otherWay = state({{100, 50}, {100, 0}, {0, 0}, {0, 50}, {99, 50}});
    auto turned = analysis->rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(
        {100, 50}, {100, 0}, {0, 0}, {0, 50}, otherWay);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->pointsVector().front(), Point(100, 50));
    // Comparing the two answers, instead of expecting true or false, ties the result to the
    // stroke's own direction whatever the sense of "clockwise".
    EXPECT_EQ(analysis->isClosedStateInClockwiseOrientation(turned), analysis->isClosedStateInClockwiseOrientation(otherWay));
    EXPECT_EQ(turned->pointsVector().back(), turned->pointsVector().front());

    // First and third side midpoints coincide: no rectangle.
    EXPECT_FALSE(analysis->rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(
        {0, 0}, {10, 10}, {0, 10}, {10, 0}, original));
}

// --- The common tangent of two stamps -----------------------------------------------------

// Whether every point of both outlines lies on one side of the line through a and b (up to
// the polygons' own rounding), the side away from the direction.
bool allBelowTheLine(const std::vector<std::vector<Point>>& outlines, Point a, Point b, Point direction)
{
    const Point line{b.x - a.x, b.y - a.y};
    // Both values are cross products with the same line, so their signs tell which side of it the
    // direction and the point lie on. Swapping a and b flips both signs and leaves the result
    // unchanged. For a = (0, 10), b = (8, 10) and direction (0, 8), `towards` is 64; a point (0,
    // 11) gives side = 8 and fails, while (0, -10) gives -160 and passes.
    const double towards = line.x * direction.y - line.y * direction.x;
    for (const auto& outline : outlines)
        for (const Point& p : outline) {
            const double side = line.x * (p.y - a.y) - line.y * (p.x - a.x);
            if (side * (towards > 0 ? 1 : -1) > 1e-9)
                return false;
        }
    return true;
}

TEST_F(GeometryAnalysisShape, TwoOverlappingStampsGetTheirOuterCommonTangentOnBothSides)
{
    struct Case {
        const char* name;
        Point c1;
        double r1;
        Point c2;
        double r2;
    };
    // In each case the centres are nearer than the sum of the radii and farther apart than their
    // difference, so the discs overlap but neither holds the other. For the second, the distance
    // is about 12.4, between 5 and 15. That is what gives them a common tangent on both sides.
    for (const Case& c : std::vector<Case>{{"equal stamps", {0, 0}, 10, {8, 0}, 10},
                                           {"a smaller one ahead", {0, 0}, 10, {12, 3}, 5},
                                           {"a larger one ahead", {0, 0}, 6, {7, -2}, 9}}) {
        SCOPED_TRACE(c.name);
        // Clockwise (y up), as the brush's stamps are made.
        const auto outline1 = circle(c.c1, c.r1, 48, false);
        const auto outline2 = circle(c.c2, c.r2, 48, false);
        auto s1 = state(outline1, true), s2 = state(outline2, true);
        const Point delta{c.c2.x - c.c1.x, c.c2.y - c.c1.y};
        for (int side : {1, -1}) {
            // This is the line between the centres turned by a quarter: for (8, 0) it is (0, 8)
            // with side 1 and (0, -8) with side -1, so the loop asks for the tangent above and the
            // one below.
            const Point direction{-delta.y * side, delta.x * side};
            Point t1, t2;
            ASSERT_TRUE(analysis->findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
                s1, c.c1, s2, c.c2, direction, &t1, &t2));
            // The tangent points must be points of the outlines themselves, found by exact
            // comparison, and not computed points near them.
            EXPECT_NE(std::find(outline1.begin(), outline1.end(), t1), outline1.end());
            EXPECT_NE(std::find(outline2.begin(), outline2.end(), t2), outline2.end());
            EXPECT_TRUE(allBelowTheLine({outline1, outline2}, t1, t2, direction)) << "side " << side;
        }
    }
    // No tangent is found when the two centres coincide, when the search direction is zero, or
    // when an outline has only two points.
    auto s = state(circle({0, 0}, 10, 24), true);
    EXPECT_FALSE(analysis->findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
        s, {0, 0}, s, {0, 0}, {0, 1}, nullptr, nullptr));
    EXPECT_FALSE(analysis->findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
        s, {0, 0}, s, {1, 0}, {0, 0}, nullptr, nullptr));
    EXPECT_FALSE(analysis->findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
        state({{0, 0}, {1, 0}}, true), {0, 0}, s, {1, 0}, {0, 1}, nullptr, nullptr));
}

} // namespace
