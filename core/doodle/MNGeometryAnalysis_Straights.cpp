// Rebuilding a stroke from straight stretches, corners and smooth curves; the straight-line
// error; fitted rays; corner candidates and which of them survive.

#include "core/doodle/MNGeometryAnalysis.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::Point;
using namespace mngeometry;

namespace {

// One range of the rebuild: a corner, a smooth stretch or a straight stretch, with the input
// index whose point should come first in a rebuilt closed stroke.
struct MNGeometryAnalysisSmoothAndApplyStraightsRangeInformation {
    static constexpr std::int32_t kCorner = 0;
    static constexpr std::int32_t kSmooth = 1;
    static constexpr std::int32_t kStraight = 2;

    std::int32_t type = kSmooth;
    std::int64_t fromIndex = 0;
    std::int64_t toIndex = 0;
    // An input index, set just for the smooth range that joins across the start of a closed
    // stroke.
    std::int64_t indexToMakeFirstPoint = kMNGeometryNotFound;
};
using RangeInformation = MNGeometryAnalysisSmoothAndApplyStraightsRangeInformation;

// Ties on fromIndex go to the smaller toIndex, so a corner at 5 sorts ahead of a straight from 5
// to 9. The rebuild compares neighbours to find gaps and looks at the front and back to join them,
// so it depends on this order.
void sortRanges(std::vector<RangeInformation>& ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(), [](const RangeInformation& a, const RangeInformation& b) {
        if (a.fromIndex != b.fromIndex)
            return a.fromIndex < b.fromIndex;
        return a.toIndex < b.toIndex;
    });
}

std::int64_t modulo(std::int64_t index, std::int64_t n)
{
    // The % operator keeps the sign of the dividend: -1 % 10 is -1 and needs n added to become 9.
    // n must not be 0.
    std::int64_t m = index % n;
    return m < 0 ? m + n : m;
}

// b raised by whole turns of n until it lies beyond a.
std::int64_t endBeyondStart(std::int64_t a, std::int64_t b, std::int64_t n)
{
    if (b > a)
        return b;
    // With a = 8, b = 3 and n = 10 this gives 3 + (5 / 10 + 1) * 10 = 13. Equal indices mean a
    // full turn, so 4 and 4 become 4 and 14.
    return b + ((a - b) / n + 1) * n;
}

Point cubicPointAt(const std::array<Point2Struct, 4>& curve, float t)
{
    const Point2Struct p = BezierII(3, curve.data(), static_cast<double>(t));
    return Point(p.x, p.y);
}

// The rebuilt points and the place the rotation will start from.
struct RebuildOutput {
    std::shared_ptr<StructArray> points;
    // An index into the output, not the input: fitted and straight ranges change the number of
    // points.
    std::int64_t rotationIndex = kMNGeometryNotFound;

    void append(Point point) { appendPoint(*points, point); }
    std::int64_t count() const { return points->count(); }
};

// A smooth range fitted with Bezier curves and resampled about d apart. False when nothing was
// fitted (the caller then copies the points).
bool appendFittedSmoothRange(const MNGeometryAnalysisState& state, const RangeInformation& range, std::int64_t end,
                             double smoothError, std::int64_t smoothWindowSize, double minimumDistance, bool fitClosed,
                             RebuildOutput& output)
{
    const std::int64_t n = state.pointCount();
    const std::int64_t first = range.indexToMakeFirstPoint;
    std::vector<Point> collected;
    double walked = 0;
    std::optional<double> lengthToFirstPoint;
    // k may run past n. In a closed stroke it wraps round to the start; in an open one there is no
    // such point and it is skipped.
    for (std::int64_t k = range.fromIndex; k <= end; ++k) {
        const std::optional<Point> q = state.pointAtIndex(k);
        if (!q)
            continue;
        if (!collected.empty())
            walked += distance(collected.back(), *q);
        // Records how far along the stretch the stroke's old first point lies. A length is kept
        // because fitted points no longer correspond to input indices. The range's own start is
        // excluded, since the point sought is the one met on the way.
        if (first != kMNGeometryNotFound && !lengthToFirstPoint && k > range.fromIndex && modulo(k, n) == first)
            lengthToFirstPoint = walked;
        collected.push_back(*q);
    }
    const std::vector<Point> fit =
        MNGeometryAnalysis::generateSmoothBezierCGPointsFromCGPointValuesWithSmoothErrorAndSmoothWindowSizeAndPathIsClosedAndReturnUsedPointRanges(
            collected, smoothError, smoothWindowSize, fitClosed, nullptr);
    // Four control points make one curve. Nothing has been appended yet, so the caller can still
    // copy the range without duplicating any of it.
    if (fit.size() < 4)
        return false;
    const bool spacingUsable = minimumDistance > 0 && std::isfinite(minimumDistance);
    double running = 0;
    std::optional<Point> lastAppended;
    for (std::size_t g = 0; g + 4 <= fit.size(); g += 4) {
        const std::array<Point2Struct, 4> curve = {Point2Struct{fit[g].x, fit[g].y}, Point2Struct{fit[g + 1].x, fit[g + 1].y},
                                                   Point2Struct{fit[g + 2].x, fit[g + 2].y},
                                                   Point2Struct{fit[g + 3].x, fit[g + 3].y}};
        // The curve's length from 100 samples.
        double curveLength = 0;
        Point previous = cubicPointAt(curve, 0.0f);
        for (int j = 1; j <= 99; ++j) {
            const Point sample = cubicPointAt(curve, static_cast<float>(j) / 99.0f);
            curveLength += distance(previous, sample);
            previous = sample;
        }
        // Skips a curve that has collapsed to one point, and one whose length is NaN.
        if (!(curveLength > 0))
            continue;
        // A curve 40 long at distance 5 gets 8 points, so 7 gaps averaging about 5.7. The minimum
        // of 3 keeps count - 1 above zero for the parameter below.
        const double wanted = spacingUsable ? std::max(curveLength / minimumDistance, 3.0) : 3.0;
        const std::int64_t count = static_cast<std::int64_t>(std::min(std::floor(wanted), kMaximumInsertedPointsPerSegment));
        for (std::int64_t k = 0; k < count; ++k) {
            const Point point = cubicPointAt(curve, static_cast<float>(k) / static_cast<float>(count - 1));
            if (lengthToFirstPoint && output.rotationIndex == kMNGeometryNotFound) {
                if (lastAppended)
                    running += distance(*lastAppended, point);
                // Tested before the append, so count() is the index this point is about to get.
                if (running >= *lengthToFirstPoint)
                    output.rotationIndex = output.count();
            }
            output.append(point);
            lastAppended = point;
        }
    }
    return true;
}

// The chord from the range's first to its last point, spacing at most d, both ends included.
void appendStraightRange(const MNGeometryAnalysisState& state, const RangeInformation& range, double minimumDistance,
                         RebuildOutput& output)
{
    // The two end points alone shape the result; whatever the stroke did between them is replaced
    // by evenly spaced points on the chord.
    const std::optional<Point> a = state.pointAtIndex(range.fromIndex);
    const std::optional<Point> b = state.pointAtIndex(range.toIndex);
    if (!a || !b)
        return;
    const double chord = distance(*a, *b);
    double wanted = minimumDistance > 0 ? std::ceil(chord / minimumDistance) : 2.0;
    // Negated so that NaN also falls back to 2, the two ends of the chord. That keeps count - 1
    // from being zero in the loop.
    if (!(wanted >= 3))
        wanted = 2;
    const std::int64_t count = static_cast<std::int64_t>(std::min(wanted, kMaximumInsertedPointsPerSegment));
    for (std::int64_t k = 0; k < count; ++k)
        output.append(interpolate(*a, *b, static_cast<double>(k) / static_cast<double>(count - 1)));
}

} // namespace

// Cuts the stroke into ranges, writes each one out anew and replaces the state's points in place.
// With 20 points, a straight from 5 to 9 and a corner at 14, the smooth gaps are 0 to 5, 9 to 14
// and 14 to 20. In a closed stroke the last and first merge into 14 to 25, output comes out
// starting at the straight, and the final rotation brings the old point 0 back to the front.
void MNGeometryAnalysis::
    smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
        const MNGeometryAnalysisStatePointer& state, double smoothError, std::int64_t smoothWindowSize,
        double minimumDistanceBetweenPoints,
        const std::vector<MNGeometryAnalysisStraightLineInformation>& straightLineInformations,
        const std::vector<MNGeometryAnalysisEdgeInformation>& edgeInformations) const
{
    if (!state || !state->points())
        return;
    const std::int64_t n = state->pointCount();
    const bool closed = state->isClosedRun();

    // 1. Straight and corner ranges, sorted.
    std::vector<RangeInformation> ranges;
    for (const auto& straight : straightLineInformations)
        ranges.push_back({RangeInformation::kStraight, straight.fromIndex, straight.toIndex, kMNGeometryNotFound});
    for (const auto& edge : edgeInformations)
        ranges.push_back({RangeInformation::kCorner, edge.pointIndex, edge.pointIndex, kMNGeometryNotFound});
    sortRanges(ranges);

    // 2. The smooth gaps between them; gaps share their end indices with their neighbours.
    std::vector<RangeInformation> list = ranges;
    // Without straights or corners the single smooth range covers 0 to n.
    const std::int64_t firstFrom = ranges.empty() ? n : ranges.front().fromIndex;
    if (firstFrom > 0)
        list.push_back({RangeInformation::kSmooth, 0, firstFrom, kMNGeometryNotFound});
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::int64_t next = i + 1 < ranges.size() ? ranges[i + 1].fromIndex : n;
        // Ranges that touch or overlap leave no gap between them.
        if (ranges[i].toIndex < next)
            list.push_back({RangeInformation::kSmooth, ranges[i].toIndex, next, kMNGeometryNotFound});
    }
    sortRanges(list);

    // 3. In a closed stroke the last and the first smooth stretch are one stretch across the
    // start; the stroke should start again where its first stretch started.
    if (list.size() > 1 && closed && list.front().type == RangeInformation::kSmooth
        && list.back().type == RangeInformation::kSmooth) {
        // toIndex usually lies before fromIndex here; endBeyondStart later raises it by a turn.
        // The old start is carried along because it now falls inside the range.
        const RangeInformation joined{RangeInformation::kSmooth, list.back().fromIndex, list.front().toIndex,
                                      list.front().fromIndex};
        list.pop_back();
        list.erase(list.begin());
        // Goes to the back, so the list is no longer sorted by start. One corner at 5 in a closed
        // stroke of 20 leaves two entries, the corner and a smooth range from 5 to 5. That is why
        // fitClosed must be settled before step 4 removes the corner.
        list.push_back(joined);
    }
    // A closed curve is fitted only when nothing at all interrupts the stroke: a corner counts,
    // so that no closed fit smooths across it.
    const bool fitClosed = closed && list.size() == 1;

    // 4. Corners only split smooth stretches.
    std::erase_if(list, [](const RangeInformation& r) { return r.type == RangeInformation::kCorner; });

    // 5. Output.
    RebuildOutput output;
    // Built apart from the state, because every range still reads the input points. The state
    // receives the new array once the loop and the rotation are done.
    output.points = MNGeometryAnalysisState::newPointsStructArray(n);
    for (const RangeInformation& range : list) {
        if (range.type == RangeInformation::kStraight) {
            appendStraightRange(*state, range, minimumDistanceBetweenPoints, output);
            continue;
        }
        const std::int64_t end = endBeyondStart(range.fromIndex, range.toIndex, n);
        // A window of 0 or less turns fitting off, and a failed fit also falls through to the
        // plain copy below.
        if (smoothWindowSize > 0
            && appendFittedSmoothRange(*state, range, end, smoothError, smoothWindowSize, minimumDistanceBetweenPoints,
                                       fitClosed, output))
            continue;
        // Unchanged points; the stroke's former first point is found by its input index.
        for (std::int64_t k = range.fromIndex; k <= end; ++k) {
            // In an open stroke the last gap ends at n, one past the last point, so nothing is
            // found there.
            const std::optional<Point> q = state->pointAtIndex(k);
            if (!q)
                continue;
            if (range.indexToMakeFirstPoint != kMNGeometryNotFound && output.rotationIndex == kMNGeometryNotFound
                && k > range.fromIndex && modulo(k, n) == range.indexToMakeFirstPoint)
                output.rotationIndex = output.count();
            output.append(*q);
        }
    }

    // 6. and 7.
    if (output.rotationIndex != kMNGeometryNotFound)
        output.points->reorderAllItemsByMakingItemAtIndexFirstItem(output.rotationIndex);
    state->setPointsStructArray(std::move(output.points));
}

// Measures how far a stretch strays from its chord, relative to its own length. Points (0,0),
// (5,2), (10,0) give a mean distance of 1 over a path of about 10.77, so about 0.093. A stretch
// without length, or one whose ends coincide, has no usable chord and gives the missing value.
double MNGeometryAnalysis::calculateErrorToStraightLineFromPointIndexToPointIndexInState(
    std::int64_t fromIndex, std::int64_t toIndex, const MNGeometryAnalysisStatePointer& state) const
{
    if (!state || !state->points())
        return kMNGeometryMissingValue;
    const std::int64_t n = state->pointCount();
    const std::int64_t a = fromIndex;
    const std::int64_t b = endBeyondStart(a, toIndex, n);
    // Guards the unchecked dereferences below. In an open stroke an end before the start is raised
    // past n and so rejected: 8 to 3 with 10 points becomes 8 to 13.
    if (!state->isClosedRun() && (a < 0 || a >= n || b >= n))
        return kMNGeometryMissingValue;

    double stretchLength = 0;
    for (std::int64_t k = a + 1; k <= b; ++k)
        stretchLength += distance(*state->pointAtIndex(k - 1), *state->pointAtIndex(k));
    if (!(stretchLength > 0))
        return kMNGeometryMissingValue;
    const Point chordStart = *state->pointAtIndex(a);
    const Point chordEnd = *state->pointAtIndex(b);
    if (chordStart == chordEnd)
        return kMNGeometryMissingValue;

    double weighted = 0;
    Point previous = chordStart;
    double previousDistance = singlePrecisionDistanceFromLine(chordStart, chordStart, chordEnd);
    for (std::int64_t k = a + 1; k <= b; ++k) {
        const Point q = *state->pointAtIndex(k);
        const double v = singlePrecisionDistanceFromLine(q, chordStart, chordEnd);
        const double segment = distance(previous, q);
        // Repeated points add no length and so carry no weight.
        if (segment > 0)
            weighted += (previousDistance + v) / 2 * (segment / stretchLength);
        previous = q;
        previousDistance = v;
    }
    // The weights already sum to 1, so this second division turns a mean distance into a ratio
    // that does not depend on the stroke's size.
    const double error = weighted / stretchLength;
    return std::isfinite(error) ? error : kMNGeometryMissingValue;
}

// Fits a ray to the stroke on one side of a point. It walks up to the given length, averages the
// points bin by bin, adds the bin directions with falling weights, and then measures how far the
// points lie from the ray. The output pointers may be null and are left untouched when the result
// is false.
bool MNGeometryAnalysis::rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
    std::int64_t index, double length, bool reverseDirection, Point* returnRayStartPoint, Point* returnRayEndPoint,
    double* returnError, const MNGeometryAnalysisStatePointer& state) const
{
    if (!(length > 0) || !std::isfinite(length) || !state)
        return false;
    const std::optional<Point> start = state->pointAtIndex(index);
    if (!start)
        return false;
    const Point origin = *start;
    const std::int64_t n = state->pointCount();

    // Walk, putting the points into ten bins by walked length.
    struct Bin {
        std::int64_t count = 0;
        Point sum;
    };
    std::array<Bin, 10> bins{};
    std::vector<Point> visited;
    double walked = 0;
    Point previous = origin;
    std::int64_t k = index;
    while (walked < length) {
        k += reverseDirection ? -1 : 1;
        const std::optional<Point> q = state->pointAtIndex(k);
        if (!q)
            break;
        walked += distance(previous, *q);
        // With a length of 20, a point at 7 falls into bin 3. The last step may overshoot, and 23
        // gives 11.5, which is clamped to bin 9.
        const float binPosition = 10.0f * static_cast<float>(walked) / static_cast<float>(length);
        const std::int64_t bin = std::isnan(binPosition) ? 9 : static_cast<std::int64_t>(std::clamp(binPosition, 0.0f, 9.0f));
        bins[bin].count += 1;
        bins[bin].sum = add(bins[bin].sum, *q);
        visited.push_back(*q);
        previous = *q;
        // Ends the walk after little more than one turn. A closed stroke shorter than the length,
        // or one whose points all coincide, would otherwise keep circling.
        if (static_cast<std::int64_t>(visited.size()) > n)
            break;
    }

    // Near points count more; a hook at the far end changes the direction little.
    Point direction;
    for (std::size_t b = 0; b < bins.size(); ++b) {
        if (bins[b].count == 0)
            continue;
        // Averaging first keeps a densely sampled bin from outweighing a sparse one. The weight
        // falls from 1.0 for bin 0 to 0.37 for bin 9.
        const Point mean = scale(bins[b].sum, 1.0 / static_cast<double>(bins[b].count));
        direction = add(direction, scale(subtract(mean, origin), 1.0 - 0.07 * static_cast<double>(b)));
    }
    // More than a fifth of the length must have been walked, so a point too close to the end of an
    // open stroke gets no ray. Bin directions that cancel out give none either.
    if (visited.empty() || walked <= 0.2 * length || (direction.x == 0 && direction.y == 0))
        return false;
    // The ray is as long as the path walked, not as the requested length. The function needs its
    // namespace because the parameter length hides it.
    const Point end = add(origin, scale(direction, walked / mngeometry::length(direction)));

    double errorSum = 0;
    double weightSum = 0;
    for (const Point& q : visited) {
        const double t = std::clamp(projectionParameter(q, origin, end), 0.0, 1.0);
        const double offset = singlePrecisionDistanceFromLine(q, origin, end);
        // Points near the origin weigh most. Offsets of 1 at t = 0.25 and 4 at t = 0.75 give 0.75
        // + 1 = 1.75, where a plain mean would be 2.5.
        errorSum += offset * (1 - t);
        weightSum += 1 - t;
    }
    if (returnRayStartPoint)
        *returnRayStartPoint = origin;
    if (returnRayEndPoint)
        *returnRayEndPoint = end;
    // If every point projects to the far end, all weights are 0 and the error is reported as 0.
    if (returnError)
        *returnError = weightSum > 0 ? errorSum / weightSum : 0;
    return true;
}

// Tests one point as a corner by fitting a ray backwards and a ray forwards from it and comparing
// their directions. Both rays must succeed, which rules out the two ends of an open stroke.
std::optional<MNGeometryAnalysisEdgeInformation>
MNGeometryAnalysis::findPossibleEdgeAtPointIndexInState(std::int64_t index, const MNGeometryAnalysisStatePointer& state) const
{
    if (!state)
        return std::nullopt;
    const std::optional<Point> corner = state->pointAtIndex(index);
    if (!corner)
        return std::nullopt;
    MNGeometryAnalysisEdgeInformation edge;
    if (!rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
            index, kEdgeRayLength, true, &edge.leftRayStartPoint, &edge.leftRayEndPoint, &edge.leftError, state)
        || !rayFromIndexForLengthReverseDirectionReturnRayStartPointReturnRayEndPointReturnErrorInState(
            index, kEdgeRayLength, false, &edge.rightRayStartPoint, &edge.rightRayEndPoint, &edge.rightError, state))
        return std::nullopt;
    edge.angle = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(edge.leftRayEndPoint, *corner,
                                                                                  edge.rightRayEndPoint);
    // Negated so that a NaN angle is rejected too. The sign of the turn does not matter.
    if (!(std::fabs(edge.angle) >= kMinimumEdgeAngle))
        return std::nullopt;
    // Stored as passed in, without wrapping; the neighbour search wraps it again before use.
    edge.pointIndex = index;
    edge.point = *corner;
    return edge;
}

double MNGeometryAnalysis::badnessOfEdgeInformation(const MNGeometryAnalysisEdgeInformation& edge)
{
    const double turn = std::fabs(edge.angle);
    // The divisor grows with the turn to the power 1.5, so sharp corners tolerate rougher rays. An
    // error sum of 1 gives 1 / 2.5 = 0.4 at a turn of 100, but 1 / 0.3125 = 3.2 at 25.
    const double badness = (edge.leftError + edge.rightError) / (turn * 0.0025 * std::sqrt(turn));
    // A candidate whose badness cannot be told is the worst kind.
    return std::isnan(badness) ? std::numeric_limits<double>::infinity() : badness;
}

double MNGeometryAnalysis::qualityOfEdgeInformation(const MNGeometryAnalysisEdgeInformation* edge)
{
    if (!edge)
        return 0;
    // Badness 0.4 becomes quality 0.6. Anything from 1 up, infinity included, ends at 0, the same
    // as a null edge.
    return 1 - std::clamp(badnessOfEdgeInformation(*edge), 0.0, 1.0);
}

bool MNGeometryAnalysis::edgeInformationIsBetterThanEdgeInformation(const MNGeometryAnalysisEdgeInformation* a,
                                                                    const MNGeometryAnalysisEdgeInformation* b) const
{
    // Strictly greater, so equal candidates do not displace each other, and null is not better
    // than anything.
    return qualityOfEdgeInformation(a) > qualityOfEdgeInformation(b);
}

// Walks along the stroke from one candidate in one direction, looking for a better one within the
// given distance. It stops at the first better candidate, at the end of an open stroke, or after
// one turn.
bool MNGeometryAnalysis::
    anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
        const MNGeometryAnalysisEdgeInformation& edge, const std::vector<MNGeometryAnalysisEdgeInformation>& /*all*/,
        const MNGeometryAnalysisEdgeInformationMap& pointIndexToEdgeInformationMap, double distanceToCheck,
        bool runningLeft, const MNGeometryAnalysisStatePointer& state) const
{
    if (!(distanceToCheck > 0) || !state)
        return false;
    const std::optional<std::int64_t> own = state->wrappedIndex(edge.pointIndex);
    if (!own)
        return false;
    const std::int64_t n = state->pointCount();
    const Point* p = state->points();
    double walked = 0;
    std::int64_t k = edge.pointIndex;
    std::optional<Point> previous;
    // One turn at most: a closed stroke shorter than the distance ends where it began.
    for (std::int64_t steps = 0; steps <= n; ++steps, k += runningLeft ? -1 : 1) {
        const std::optional<std::int64_t> at = state->wrappedIndex(k);
        if (!at)
            return false;
        // The candidate must not compete with itself, neither at the first step nor after a full
        // turn.
        if (*at != *own) {
            // Map keys are the wrapped point index plus one, so whoever fills the map must use the
            // same offset.
            const auto found = pointIndexToEdgeInformationMap.find(*at + 1);
            if (found != pointIndexToEdgeInformationMap.end()
                && edgeInformationIsBetterThanEdgeInformation(&found->second, &edge))
                return true;
        }
        // The distance is added after the lookup, so the point that crosses the limit is still
        // examined. With points at 0, 3 and 6 and a limit of 5, the one at 6 is looked up before
        // the walk ends.
        if (previous)
            walked += distance(*previous, p[*at]);
        previous = p[*at];
        if (walked >= distanceToCheck)
            return false;
    }
    return false;
}

// Decides whether a candidate stays: its badness must be below 1 and no better candidate may lie
// close by on either side. The map is read but not changed, so the verdict does not depend on the
// order in which candidates are tested.
bool MNGeometryAnalysis::edgeInformationShouldSurviveInEdgeInformationsWithPointToCornerSegmentMapInState(
    const MNGeometryAnalysisEdgeInformation* edge, const std::vector<MNGeometryAnalysisEdgeInformation>& all,
    const MNGeometryAnalysisEdgeInformationMap& pointToCornerSegmentMap, const MNGeometryAnalysisStatePointer& state) const
{
    if (!edge)
        return false;
    const double badness = badnessOfEdgeInformation(*edge);
    if (!(badness < 1))
        return false;
    // A poorer candidate must hold its ground over a longer stretch: the distance is 1 at badness
    // 0, 2.6 at 0.4, and approaches 5 as badness nears 1.
    const double checkDistance = 4 * std::clamp(badness, 0.0, 1.0) + 1;
    return !anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
               *edge, all, pointToCornerSegmentMap, checkDistance, true, state)
        && !anyEdgeInformationsBetterThanEdgeInformationsInEdgeInformationWithPointIndexToEdgeInformationMapWithDistanceToCheckAndRunningLeftInState(
               *edge, all, pointToCornerSegmentMap, checkDistance, false, state);
}
