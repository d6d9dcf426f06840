// Orientation of a closed state, the direction at a stroke's ends, the closest and the farthest
// point, and the common tangent of two brush stamps.

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

// Adds up the signed turn at each vertex and reads the orientation from the sign of the total. The
// neighbours wrap by index arithmetic, so the points are treated as a ring whatever the closed
// flag says. Fewer than three points, or turns that cancel to zero, answer false.
bool MNGeometryAnalysis::isClosedStateInClockwiseOrientation(const MNGeometryAnalysisStatePointer& state) const
{
    if (!state || state->pointCount() <= 2)
        return false;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    // The squared limit 1e-8 means a distance of 0.0001. So short a ray has no dependable
    // direction, so a vertex with such a neighbour adds no turn. When a square repeats its first
    // point at its end, both copies are skipped and the other three corners still settle the sign.
    auto coincide = [](Point a, Point b) { return a == b || squaredDistance(a, b) < 1e-8; };
    double turning = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const Point previous = p[(i + n - 1) % n];
        const Point next = p[(i + 1) % n];
        if (coincide(p[i], previous) || coincide(p[i], next))
            continue;
        turning -= HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(previous, p[i], next);
    }
    return turning > 0;
}

// Walks inwards from the chosen end and returns the vector from that end to the place reached
// after the wanted length. It is not normalised, and a run shorter than the length gives the
// vector to its other end. For (0,0), (3,0), (3,4) and length 5, the start gives (3,0) plus half
// of (0,4), which is (3,2), and the end gives (0,-4) plus a third of (-3,0), which is (-1,-4).
Point MNGeometryAnalysis::approximateDirectionOfRunAtStartWithLengthToUseForApproximationInState(
    bool atStart, std::int64_t lengthToUseForApproximation, const MNGeometryAnalysisStatePointer& state) const
{
    if (!state || state->pointCount() < 2 || lengthToUseForApproximation <= 0)
        return Point();
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    const double wanted = static_cast<double>(lengthToUseForApproximation);
    Point sum;
    double walked = 0;
    for (std::int64_t step = 1; step < n; ++step) {
        const Point previous = atStart ? p[step - 1] : p[n - step];
        const Point current = atStart ? p[step] : p[n - 1 - step];
        const Point segment = subtract(current, previous);
        const double segmentLength = mngeometry::length(segment);
        // walked never exceeds wanted, so a segment that passes this test is longer than zero and
        // the division below is defined.
        if (walked + segmentLength > wanted) {
            sum = add(sum, scale(segment, (wanted - walked) / segmentLength));
            break;
        }
        sum = add(sum, segment);
        walked += segmentLength;
    }
    return sum;
}

std::int64_t MNGeometryAnalysis::closestPointIndexInStateToPoint(const MNGeometryAnalysisStatePointer& state,
                                                                 Point point) const
{
    if (!state || !state->points())
        return kMNGeometryNotFound;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    std::int64_t best = kMNGeometryNotFound;
    double bestDistance = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double d = squaredDistance(p[i], point);
        // The index test comes first so that the first point is taken whatever its distance. The
        // strict comparison then keeps the lowest index among equally close points.
        if (best == kMNGeometryNotFound || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The farthest point is the one with the largest dot product with the direction. Only comparisons
// matter, so the vector need not have unit length, and ties keep the lowest index. Either output
// may be null, and neither is written when the result is false.
bool MNGeometryAnalysis::findFarestInStateForDirectionVectorReturnPointReturnPointIndex(
    const MNGeometryAnalysisStatePointer& state, Point directionVector, Point* returnPoint, std::int64_t* returnPointIndex)
{
    if ((directionVector.x == 0 && directionVector.y == 0) || !state || !state->points())
        return false;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    std::int64_t best = 0;
    double bestProjection = dot(p[0], directionVector);
    for (std::int64_t i = 1; i < n; ++i) {
        const double projection = dot(p[i], directionVector);
        if (projection > bestProjection) {
            best = i;
            bestProjection = projection;
        }
    }
    if (returnPoint)
        *returnPoint = p[best];
    if (returnPointIndex)
        *returnPointIndex = best;
    return true;
}

// Accepts the line from the indexed point to the other point when neither neighbour lies on the
// given side of it. A neighbour exactly on the line has side 0 and passes for a side of 1 or -1.
// In an open state the first and last points lack a neighbour and are refused.
bool MNGeometryAnalysis::
    isTangentValidInStateThroughPointAtIndexInStateAndOtherTangentPointWithValidSideOfTangentValidSideNeedsToBeFlipped(
        const MNGeometryAnalysisStatePointer& state, std::int64_t index, Point otherTangentPoint,
        std::int32_t validSideOfTangent, bool validSideNeedsToBeFlipped) const
{
    if (!state)
        return false;
    const std::optional<Point> point = state->pointAtIndex(index);
    const std::optional<Point> next = state->pointAtIndex(index + 1);
    const std::optional<Point> previous = state->pointAtIndex(index - 1);
    if (!point || !next || !previous)
        return false;
    const Point line = subtract(otherTangentPoint, *point);
    // With the point at (0,0) and the other at (10,0), a neighbour at (1,1) has cross product 10
    // and so side 1.
    auto side = [&](Point x) { return sign(cross(line, subtract(x, *point))); };
    // Seen from the second outline the tangent runs the opposite way, which swaps the signs of its
    // two sides; flipping the value keeps the same physical side.
    const int valid = validSideNeedsToBeFlipped ? -validSideOfTangent : validSideOfTangent;
    if (side(*next) == valid)
        return false;
    return side(*previous) != valid;
}

namespace {

// One outline's walk outwards from its farthest point: offsets name points i0 +- offset; the
// walk ends at the first offset whose point leaves the search side of the centre line.
struct TangentWalk {
    // Borrowed, so the caller's shared pointer must outlive the walk.
    const MNGeometryAnalysisState* state;
    std::int64_t start;
    std::int64_t count;
    int step;
    std::int64_t end = -1; // unknown until found

    std::int64_t indexAt(std::int64_t offset) const
    {
        // A backward walk can go below zero: with count 10, start 2 and step -1, offset 5 gives -3
        // and then 7.
        std::int64_t i = (start + step * offset) % count;
        return i < 0 ? i + count : i;
    }
    Point pointAt(std::int64_t offset) const { return state->points()[indexAt(offset)]; }
    // The number of offsets still usable: all of them until the end is found.
    std::int64_t usable() const { return end >= 0 ? end : count; }
};

} // namespace

// Starts at each outline's farthest point in the search direction and tries pairs of points at
// growing offsets until one line is a valid tangent for both outlines. The outputs are written
// only on success and may be null.
bool MNGeometryAnalysis::
    findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
        const MNGeometryAnalysisStatePointer& state1, Point centerPoint1, const MNGeometryAnalysisStatePointer& state2,
        Point centerPoint2, Point direction, Point* returnTangentOnState1, Point* returnTangentOnState2) const
{
    // 1.
    if (!state1 || !state2 || state1->pointCount() <= 2 || state2->pointCount() <= 2)
        return false;
    // Without a direction there is no side to search, and equal centres would make the divisions
    // by deltaSquared below meaningless.
    if ((direction.x == 0 && direction.y == 0) || centerPoint1 == centerPoint2)
        return false;
    // 2.
    Point far1, far2;
    std::int64_t i1 = 0, i2 = 0;
    if (!findFarestInStateForDirectionVectorReturnPointReturnPointIndex(state1, direction, &far1, &i1)
        || !findFarestInStateForDirectionVectorReturnPointReturnPointIndex(state2, direction, &far2, &i2))
        return false;
    // 3. The centre line and the side the direction points to.
    const Point delta = subtract(centerPoint2, centerPoint1);
    const double deltaCrossDirection = cross(delta, direction);
    const int searchSide = sign(deltaCrossDirection);
    const double deltaSquared = squaredLength(delta);
    // w1 and w2 are positions along the centre line, 0 at the first centre and 1 at the second; h1
    // and h2 are distances from that line.
    const double w1 = dot(subtract(far1, centerPoint1), delta) / deltaSquared;
    const double w2 = dot(subtract(far2, centerPoint1), delta) / deltaSquared;
    const double h1 = singlePrecisionDistanceFromLine(far1, centerPoint1, centerPoint2);
    const double h2 = singlePrecisionDistanceFromLine(far2, centerPoint1, centerPoint2);
    // 4. The tangent's side and the walk direction.
    int tangentSide = searchSide;
    // When the second far point lies behind the first along the centre line, the line between them
    // runs against delta, so the outer side has the opposite sign. For centres (0,0) and (10,0)
    // and direction (0,1) the side is 1, and it becomes -1 if w2 is less than w1.
    if (w2 < w1)
        tangentSide = deltaCrossDirection > 0 ? -1 : 1;
    const bool forward = (tangentSide == 1 && h2 < h1) || (tangentSide != 1 && h2 > h1);
    const int step = forward ? 1 : -1;
    // 5. and 6.
    TangentWalk walk1{state1.get(), i1, state1->pointCount(), step};
    TangentWalk walk2{state2.get(), i2, state2->pointCount(), step};
    auto onSearchSide = [&](Point x) { return sign(cross(delta, subtract(x, centerPoint1))) == searchSide; };
    // Adding 1 keeps the block from being zero for outlines under ten points. A count of 50 gives
    // blocks of 6.
    const std::int64_t block1 = walk1.count / 10 + 1;
    const std::int64_t block2 = walk2.count / 10 + 1;
    std::int64_t blockI = 0;
    std::int64_t blockG = 0;
    bool firstKind = true;
    // Each pass advances one block counter, so both pass the outlines' ends after at most
    // 2 * 11 passes.
    while (blockI * block1 < walk1.usable() || blockG * block2 < walk2.usable()) {
        // The passes alternate between a new block of the first outline against the tried range of
        // the second, and the reverse, so the tested rectangle grows without repeating a pair.
        // With blocks of 6 they cover offsets 0-5 by 0-5, then 0-5 by 6-11, then 6-11 by 0-11.
        const std::int64_t from1 = firstKind ? block1 * blockI : 0;
        const std::int64_t to1 = std::min(block1 * (blockI + 1), walk1.count);
        const std::int64_t from2 = firstKind ? 0 : block2 * blockG;
        const std::int64_t to2 = std::min(block2 * (blockG + 1), walk2.count);
        for (std::int64_t a = from1; a < to1; ++a) {
            // The first point off the search side, or on the centre line when the side is not 0,
            // fixes the end for good. Later passes compare offsets with it instead of testing
            // points again.
            if (walk1.end < 0) {
                if (!onSearchSide(walk1.pointAt(a))) {
                    walk1.end = a;
                    break;
                }
            } else if (a >= walk1.end) {
                break;
            }
            const Point p1 = walk1.pointAt(a);
            for (std::int64_t b = from2; b < to2; ++b) {
                if (walk2.end < 0) {
                    if (!onSearchSide(walk2.pointAt(b))) {
                        walk2.end = b;
                        break;
                    }
                } else if (b >= walk2.end) {
                    break;
                }
                const Point p2 = walk2.pointAt(b);
                if (isTangentValidInStateThroughPointAtIndexInStateAndOtherTangentPointWithValidSideOfTangentValidSideNeedsToBeFlipped(
                        state1, walk1.indexAt(a), p2, tangentSide, false)
                    && isTangentValidInStateThroughPointAtIndexInStateAndOtherTangentPointWithValidSideOfTangentValidSideNeedsToBeFlipped(
                        state2, walk2.indexAt(b), p1, tangentSide, true)) {
                    if (returnTangentOnState1)
                        *returnTangentOnState1 = p1;
                    if (returnTangentOnState2)
                        *returnTangentOnState2 = p2;
                    return true;
                }
            }
        }
        if (firstKind)
            ++blockG;
        else
            ++blockI;
        firstKind = !firstKind;
    }
    return false;
}
