// Where a point lies relative to the runs: bounds, the run at a point, the closest point on the
// runs and the closest run point, and whether a segment crosses the runs. Linear scans in array
// order.

#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNGeometryAnalysisState.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

platform::Rect MNDoodleControllerPath::boundingBoxOfRuns() const
{
    std::optional<platform::Rect> all;
    for (const RunPointer& run : m_runs) {
        const platform::Rect box = run->boundingBoxOfPoints();
        // A run without points answers the zero rectangle. Joining it in would stretch the union
        // to the origin: a box at (10, 10) sized 5 by 5 would grow to one from (0, 0) to (15, 15).
        if (box == platform::Rect())
            continue;
        all = all ? platform::rectUnion(*all, box) : box;
    }
    return all.value_or(platform::Rect());
}

// Descends from the top-level runs into the children of each run that covers the point, so the
// deepest match wins. For a point inside a hole the answer is the hole's run, not the contour
// around it; null means that no top-level run covers the point.
MNDoodleControllerPath::RunPointer MNDoodleControllerPath::findBestRunAtPoint(Point point)
{
    RunPointer best;
    const RunList* level = &m_hierarchicalRuns;
    // Down the hierarchy: at most one step per run.
    for (std::size_t depth = 0; depth <= m_runs.size() + m_hierarchicalRuns.size(); ++depth) {
        RunPointer found = findBestRunAtPointInRuns(point, *level);
        if (!found)
            break;
        best = found;
        // Points into the list owned by the run that `best` holds, so `best` has to keep that run
        // alive while the next step searches it.
        level = &best->childRuns();
    }
    return best;
}

// The first covering run in list order wins, and null entries are skipped. Only each run's own
// polygon is tested, so a point in a hole still counts as inside the outer contour; the caller's
// descent sorts that out.
MNDoodleControllerPath::RunPointer MNDoodleControllerPath::findBestRunAtPointInRuns(Point point, const RunList& runs)
{
    for (const RunPointer& run : runs) {
        if (run && run->containsPointEvenOdd(point))
            return run;
    }
    return nullptr;
}

// Projects the point onto every segment and keeps the nearest projection. For a run (0,0), (10,0),
// (10,10) and the point (12,4), the second segment gives (10,4) at distance 2: index 1, traversed
// length 10 + 4 = 14, t 0.4. Only stored neighbours form segments, so the closing edge counts
// because a built run repeats its first point; a run with fewer than two points adds nothing.
bool MNDoodleControllerPath::
    findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
        Point point, Point* returnPoint, RunPointer* returnRun, std::int64_t* returnIndexBeforeReturnPoint,
        double* returnTraversedLengthBeforeFoundPoint, double* returnTAfterFoundIndex) const
{
    bool found = false;
    double bestDistance = 0;
    Point bestPoint;
    RunPointer bestRun;
    std::int64_t bestIndex = kMNGeometryNotFound;
    double bestLength = kMNGeometryMissingValue;
    double bestT = kMNGeometryMissingValue;
    for (const RunPointer& run : m_runs) {
        const auto& points = run->points();
        double walked = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Point a = points[i - 1]->location();
            const Point b = points[i]->location();
            const double segmentSquared = squaredDistance(a, b);
            double t = 0;
            // A segment of no length keeps t at 0, which avoids dividing by zero and uses its
            // start as the candidate.
            if (segmentSquared > 0)
                t = std::clamp(dot(subtract(point, a), subtract(b, a)) / segmentSquared, 0.0, 1.0);
            const Point candidate = interpolate(a, b, t);
            const double d = distance(candidate, point);
            const double segment = std::sqrt(segmentSquared);
            // Strictly nearer, so equal distances keep the earlier segment. `found` lets the first
            // candidate in, as the best distance starts at 0.
            if (!found || d < bestDistance) {
                found = true;
                bestDistance = d;
                bestPoint = candidate;
                bestRun = run;
                bestIndex = static_cast<std::int64_t>(i) - 1;
                bestLength = walked + t * segment;
                bestT = t;
            }
            walked += segment;
        }
    }
    // Each output is optional. When nothing is found they still get defined values: a default
    // point, a null run, and the not-found and missing-value constants.
    if (returnPoint)
        *returnPoint = found ? bestPoint : Point();
    if (returnRun)
        *returnRun = bestRun;
    if (returnIndexBeforeReturnPoint)
        *returnIndexBeforeReturnPoint = bestIndex;
    if (returnTraversedLengthBeforeFoundPoint)
        *returnTraversedLengthBeforeFoundPoint = bestLength;
    if (returnTAfterFoundIndex)
        *returnTAfterFoundIndex = bestT;
    return found;
}

// Squared distances order the points as real distances would, without the root. On a tie the
// earlier point stays, so a closed run answers its first point rather than the repeat at its end.
// Null when no run has points.
MNDoodleControllerPathRunPointPointer MNDoodleControllerPath::findClosestRunPointInRunsToPointAndReturnRun(
    Point point, RunPointer* returnRun) const
{
    MNDoodleControllerPathRunPointPointer best;
    RunPointer bestRun;
    double bestDistance = 0;
    for (const RunPointer& run : m_runs) {
        for (const auto& runPoint : run->points()) {
            const double d = squaredDistance(runPoint->location(), point);
            if (!best || d < bestDistance) {
                best = runPoint;
                bestRun = run;
                bestDistance = d;
            }
        }
    }
    if (returnRun)
        *returnRun = bestRun;
    return best;
}

bool MNDoodleControllerPath::doesPathIntersectWithLineFromPointToPoint(Point from, Point to) const
{
    const double queryLength = distance(from, to);
    if (!(queryLength > 0))
        return false;
    const Point unit = scale(subtract(to, from), 1 / queryLength);
    for (const RunPointer& run : m_runs) {
        const auto& points = run->points();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Point p = points[i - 1]->location();
            const Point q = points[i]->location();
            // Segments that touch an end of the query line exactly are passed over, so a line
            // drawn from a run point does not count as crossing at that point.
            if (p == q || p == from || p == to || q == from || q == to)
                continue;
            const double dp = cross(unit, subtract(p, from));
            const double dq = cross(unit, subtract(q, from));
            // Both ends on one side means no crossing. Zero counts as the positive side, so a
            // segment lying along the line is skipped and dp - dq below cannot be zero.
            if ((dp >= 0 && dq >= 0) || (dp < 0 && dq < 0))
                continue;
            // The signed distances give the crossing's share of the segment: with -2 and 6 it is
            // -2 / -8 = 0.25 of the way from p to q. That point must then fall within the query's
            // length, ends included.
            const Point crossing = interpolate(p, q, dp / (dp - dq));
            const double along = dot(subtract(crossing, from), unit);
            if (along >= 0 && along <= queryLength)
                return true;
        }
    }
    return false;
}
