// Refining runs where a tool works and thinning them at the layer's rebuild.

#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

std::vector<MNDoodleControllerPathRunPointPointer>
MNDoodleControllerPath::increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(
    double minimumPointDistance, Point aroundPoint, const MNDoodleControllerShapeLineTest* tool,
    const RunList* limitedToRuns)
{
    std::vector<MNDoodleControllerPathRunPointPointer> added;
    // A distance that is not positive would split without end.
    if (!(minimumPointDistance > 0) || !std::isfinite(minimumPointDistance))
        return added;
    const RunList& runs = limitedToRuns ? *limitedToRuns : m_runs;
    for (const RunPointer& run : runs) {
        if (!run)
            continue;
        const MNDoodleControllerPathRun::PointList& old = run->points();
        // Most calls of a tool's stroke find nothing to split: the run is then left as it is
        // rather than copied point by point (the tools call this on every step of a drag).
        std::size_t first = 1;
        for (; first < old.size(); ++first) {
            const Point a = old[first - 1]->location();
            const Point b = old[first]->location();
            if (distance(a, b) > minimumPointDistance
                && (!tool || tool->isLineFromPointToPointInsideShapeAtPoint(a, b, aroundPoint)))
                break;
        }
        if (first >= old.size())
            continue;
        MNDoodleControllerPathRun::PointList refined;
        refined.reserve(old.size());
        refined.insert(refined.end(), old.begin(), old.begin() + std::ptrdiff_t(first - 1));
        for (std::size_t i = first - 1; i < old.size(); ++i) {
            if (i > 0) {
                const Point a = old[i - 1]->location();
                const Point b = old[i]->location();
                const double length = distance(a, b);
                if (length > minimumPointDistance
                    && (!tool || tool->isLineFromPointToPointInsideShapeAtPoint(a, b, aroundPoint))) {
                    // A run never grows past kMaximumPointsPerRunByRefinement: a huge run or a tiny
                    // distance would otherwise exhaust memory.
                    const std::int64_t room = std::int64_t(kMaximumPointsPerRunByRefinement)
                        - std::int64_t(refined.size()) - std::int64_t(old.size() - i);
                    const std::int64_t count =
                        std::min(segmentSplitCount(length, minimumPointDistance), std::max<std::int64_t>(room, 0));
                    for (std::int64_t k = 1; k <= count; ++k) {
                        auto point = MNDoodleControllerPathRunPoint::create(
                            interpolate(a, b, static_cast<double>(k) / static_cast<double>(count + 1)));
                        refined.push_back(point);
                        added.push_back(std::move(point));
                    }
                }
            }
            refined.push_back(old[i]);
        }
        run->setPoints(std::move(refined));
    }
    return added;
}

void MNDoodleControllerPath::decreaseResolutionOfInitialRunsWithAMinimumPointDistance(double minimumPointDistance)
{
    for (const RunPointer& run : m_runs) {
        const MNDoodleControllerPathRun::PointList& old = run->points();
        if (old.empty())
            continue;
        MNDoodleControllerPathRun::PointList kept;
        kept.reserve(old.size());
        kept.push_back(old.front());
        for (std::size_t i = 1; i < old.size(); ++i) {
            if (distance(kept.back()->location(), old[i]->location()) >= minimumPointDistance)
                kept.push_back(old[i]);
        }
        run->setPoints(std::move(kept));
    }
}
