#pragma once

// What a layer does with a region it read from a file or a drag, and what the tools and the
// brush then ask of it: rebuild, queries, refinement and thinning, booleans, the smoothed outline,
// and the geometry analysis of its runs. Shared by the fuzz target and the test that replays its
// seeds; the work is bounded for any input.

#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNGeometryAnalysis.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace doodleexercise {

using platform::Point;

class Disc : public MNDoodleControllerShapeLineTest {
public:
    bool isLineFromPointToPointInsideShapeAtPoint(Point from, Point to, Point center) const override
    {
        return std::hypot(from.x - center.x, from.y - center.y) < 20 || std::hypot(to.x - center.x, to.y - center.y) < 20;
    }
};

inline std::shared_ptr<MNPathDescriptor> square(Point origin, double side)
{
    platform::MutablePath path;
    path.addRect(platform::Rect(origin.x, origin.y, side, side));
    return MNPathDescriptor::create(path.path());
}

// The first points of a run (at most 2,000) as a closed state.
inline MNGeometryAnalysisStatePointer stateOf(const MNDoodleControllerPathRunPointer& run)
{
    std::vector<Point> points = run->pointLocations();
    if (points.size() > 2000)
        points.resize(2000);
    return MNGeometryAnalysisState::createWithPoints(points, true);
}

// True when the bytes were a region.
inline bool exerciseArchivedPath(const platform::ValueData& bytes)
{
    auto read = platform::KeyedUnarchiver::unarchivedObject(bytes, {"MNDoodleControllerPath"});
    if (!read)
        return false;
    auto path = read->objectAs<MNDoodleControllerPath>();
    if (!path)
        return false;
    // Queries before the rebuild must already be safe.
    (void)path->boundingBoxOfRuns();
    (void)path->findClosestRunPointInRunsToPointAndReturnRun(Point(1, 1), nullptr);
    path->pathPointsHaveBeenChanged();

    const platform::Rect box = path->boundingBoxOfRuns();
    const Point center(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    (void)path->findBestRunAtPoint(center);
    Point closest;
    MNDoodleControllerPathRunPointer run;
    std::int64_t index = 0;
    double length = 0, t = 0;
    (void)path->findClosestPointInRunsToPointAndReturnPointAndReturnRunAndReturnIndexBeforeReturnPointAndReturnTraversedLengthBeforeFoundPointAndReturnTAfterFoundIndex(
        center, &closest, &run, &index, &length, &t);
    (void)path->doesPathIntersectWithLineFromPointToPoint(box.origin, center);
    for (const auto& each : path->runs()) {
        (void)each->createCGPointValuesOfContourStartingAtLengthToLengthForward(-5, 20, true);
        (void)each->createCGPointValuesOfContourStartingAtLengthToLengthForward(1e12, -1e12, false);
    }

    // Refinement in steps of a hundredth of the region at least, then thinning and a rebuild.
    const double step = std::max(1.0, std::max(box.size.width, box.size.height) / 100);
    Disc disc;
    (void)path->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(step, center, &disc, nullptr);
    path->decreaseResolutionOfInitialRunsWithAMinimumPointDistance(0.05);
    path->pathPointsHaveBeenChanged();
    path->addPathDescriptor(square(center, 10));
    path->subtractPathDescriptor(square(Point(center.x + 2, center.y + 2), 4));
    (void)path->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSize(2, 4);

    // The brush's questions on the first runs.
    auto analysis = MNGeometryAnalysis::create();
    const std::size_t runs = std::min<std::size_t>(path->runs().size(), 3);
    std::vector<MNGeometryAnalysisStatePointer> states;
    for (std::size_t r = 0; r < runs; ++r)
        states.push_back(stateOf(path->runs()[r]));
    for (const auto& state : states) {
        (void)analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(state, state, 40);
        (void)analysis->isClosedStateInClockwiseOrientation(state);
        (void)analysis->findPossibleEdgeAtPointIndexInState(0, state);
        (void)analysis->calculateErrorToStraightLineFromPointIndexToPointIndexInState(0, state->pointCount() / 2, state);
        auto copy = platform::copyAs<MNGeometryAnalysisState>(state);
        MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(copy, 2);
        analysis->smoothAndApplyStraightsInStateAndSmoothErrorAndSmoothWindowSizeAndMinimumDistanceBetweenPointsAndStraightLineInformationsAndEdgeInformations(
            copy, 2, 4, step, {}, {});
        if (state->pointCount() >= 4) {
            const Point* p = state->points();
            (void)analysis->rectangleFromFirstEdgeSecondEdgeThirdEdgeFourthEdgeInOriginalState(p[0], p[1], p[2], p[3], state);
        }
    }
    if (states.size() >= 2) {
        (void)analysis->calculateConfidenceForState1MatchingState2BiasFactor(states[0], states[1], 0.2);
        Point a, b;
        (void)analysis->findSharedTangentOfState1WithCenterPoint1AndState2WithCenterPoint2WithDirectionToSearchForTangentAndReturnTangentOnState1AndReturnTangentOnState2(
            states[0], states[0]->points()[0], states[1], states[1]->points()[0], Point(0, 1), &a, &b);
    }
    analysis->teardown();
    path->teardown();
    return true;
}

} // namespace doodleexercise
