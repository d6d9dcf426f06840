// How well a stroke matches a guessed shape, and the rectangle that four corners of a stroke
// describe.

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

// Scores how closely one run of points follows another, and squares up four rough corners into a
// closed rectangle. The error method is one-sided: a segment of the first state takes the nearest
// point of the second that projects onto it, and successive distances are averaged and weighted by
// segment length. Segments of 4 and 6 with distances 2 and 4 give 1 * 0.4 + 3 * 0.6 = 2.2. The
// confidence method runs it both ways round. The rectangle method works on its own and returns
// null when no rectangle can be formed.
double MNGeometryAnalysis::errorMatchingState1ToState2(const MNGeometryAnalysisStatePointer& state1,
                                                       const MNGeometryAnalysisStatePointer& state2) const
{
    if (!state1 || !state2 || state1->pointCount() < 2 || state2->pointCount() < 2)
        return kMNGeometryMissingValue;
    const std::int64_t m = state1->pointCount();
    const std::int64_t n = state2->pointCount();
    const double total = lengthOfPointsInStateInRange(state1, 0, m);
    if (!(total > 0))
        return kMNGeometryMissingValue;
    const Point* p = state1->points();
    const Point* q = state2->points();
    double sum = 0;
    // The value before the first segment is 0.
    std::optional<double> previous = 0.0;
    for (std::int64_t i = 1; i < m; ++i) {
        std::optional<double> nearest;
        const double segmentLength = distance(p[i - 1], p[i]);
        if (segmentLength > 0) {
            for (std::int64_t j = 0; j < n; ++j) {
                const double t = projectionParameter(q[j], p[i - 1], p[i]);
                if (!(t >= 0 && t <= 1))
                    continue;
                const double d = singlePrecisionDistanceFromLine(q[j], p[i - 1], p[i]);
                if (!nearest || d < *nearest)
                    nearest = d;
            }
        }
        if (nearest && previous)
            sum += (*previous + *nearest) / 2 * (segmentLength / total);
        // Stored even when empty, so a segment without a nearest point also keeps the one after it
        // out of the sum.
        previous = nearest;
    }
    return sum;
}

double MNGeometryAnalysis::calculateConfidenceForState1MatchingState2BiasFactor(
    const MNGeometryAnalysisStatePointer& state1, const MNGeometryAnalysisStatePointer& state2, double biasFactor) const
{
    const double e12 = errorMatchingState1ToState2(state1, state2);
    const double e21 = errorMatchingState1ToState2(state2, state1);
    const bool has12 = e12 != kMNGeometryMissingValue;
    const bool has21 = e21 != kMNGeometryMissingValue;
    if (!has12 && !has21)
        return 0;
    // The smaller error counts, so a good fit in one direction is enough. Errors 8 and 12 with a
    // factor of 0.25 give 1 / (8 * 0.25) = 0.5. The floor of 1.0 below caps the confidence at 1
    // and avoids a division by zero.
    const double e = has12 && has21 ? std::min(e12, e21) : (has12 ? e12 : e21);
    return 1 / std::max(1.0, e * biasFactor);
}

namespace {

// Where the line through p along a meets the line through q along b; nullopt when parallel.
std::optional<Point> lineIntersection(Point p, Point a, Point q, Point b)
{
    const double denominator = cross(a, b);
    if (denominator == 0)
        return std::nullopt;
    // Crossing p + t * a = q + s * b with b removes s and leaves t.
    const double t = cross(subtract(q, p), b) / denominator;
    const Point point = add(p, scale(a, t));
    if (!isFinite(point))
        return std::nullopt;
    return point;
}

} // namespace

MNGeometryAnalysisStatePointer MNGeometryAnalysis::rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(
    Point firstEdge, Point secondEdge, Point thirdEdge, Point fourthEdge,
    const MNGeometryAnalysisStatePointer& originalState) const
{
    // 1. Side midpoints, the axis between the first and third, its perpendicular.
    const Point m12 = scale(add(firstEdge, secondEdge), 0.5);
    const Point m23 = scale(add(secondEdge, thirdEdge), 0.5);
    const Point m34 = scale(add(thirdEdge, fourthEdge), 0.5);
    const Point m41 = scale(add(fourthEdge, firstEdge), 0.5);
    const Point axis = subtract(m12, m34);
    // 3.
    if (axis.x == 0 && axis.y == 0)
        return nullptr;
    const Point normal(-axis.y, axis.x);
    // 2.
    const std::optional<Point> r1 = lineIntersection(m41, axis, m12, normal);
    // The sides through m41 and m23 run along the axis, those through m12 and m34 across it, so
    // the results keep the order of the corners. Corners (0,0), (10,0), (10,6), (0,6) come back
    // unchanged.
    const std::optional<Point> r2 = lineIntersection(m23, axis, m12, normal);
    const std::optional<Point> r3 = lineIntersection(m23, axis, m34, normal);
    const std::optional<Point> r4 = lineIntersection(m41, axis, m34, normal);
    if (!r1 || !r2 || !r3 || !r4)
        return nullptr;
    // 4.
    auto rectangle = MNGeometryAnalysisState::createWithPoints({*r1, *r2, *r3, *r4}, true);
    // Comes before step 5 so that the start can fall along a side and not just on a corner.
    increasePointCountWithMinimumDistanceInState(5, rectangle);
    // 5. Start where the stroke started.
    if (originalState && originalState->points()) {
        const std::int64_t nearest = closestPointIndexInStateToPoint(rectangle, originalState->points()[0]);
        if (nearest != kMNGeometryNotFound)
            rectangle->pointsStructArray()->reorderAllItemsByMakingItemAtIndexFirstItem(nearest);
    }
    // 6. Run in the stroke's direction.
    if (isClosedStateInClockwiseOrientation(originalState) != isClosedStateInClockwiseOrientation(rectangle))
        rectangle->pointsStructArray()->reverseItemsOrder();
    // 7. Closed.
    const std::int64_t count = rectangle->pointCount();
    // Closing comes last because a rotation after it would leave the repeated point in the middle
    // of the run.
    if (count >= 3) {
        const Point first = rectangle->points()[0];
        if (!(rectangle->points()[count - 1] == first))
            appendPoint(*rectangle->pointsStructArray(), first);
    }
    return rectangle;
}
