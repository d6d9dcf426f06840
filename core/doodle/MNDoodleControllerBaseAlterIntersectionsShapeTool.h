#pragma once

// The base of the tools that reshape the stretch of a run lying inside the shape (smooth,
// straight, edge, round edge): where the shape's outline at the pointer crosses the run on both
// sides of the closest run position, which run points lie between, and pulling those points
// towards a target polyline a little at every periodic call. Run indices are cyclic; every walk
// ends after one turn of the run.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include <cstdint>
#include <vector>

class MNDoodleControllerBaseAlterIntersectionsShapeTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Pen pressure never changes the shape of these tools.
    double alterPenSizeModifierForInputSizeModifier(double) const override { return 1; }

    // From the closest run position (segment k, parameter t): the crossings on the left and on
    // the right and the run points between them. False when a side has no crossing or the
    // points between hold 90 % of the run or more.
    bool findIntersectionWithShapeAroundRunPointIndex(std::int64_t k, double t, const MNDoodleControllerPathRun& run,
                                                      platform::Point mousePoint, platform::Point* leftIntersection,
                                                      platform::Point* rightIntersection,
                                                      MNDoodleControllerPathRun::PointList* pointsInBetween) const;
    // The first crossing of the outline walking the run from index a (after parameter t on the
    // first segment), and the index of the last run point before it.
    bool findIntersectionWithShapeStartingFromRunPointIndex(std::int64_t a, double t, bool walkingForward,
                                                            const MNDoodleControllerPathRun& run, platform::Point mousePoint,
                                                            platform::Point* intersection, std::int64_t* lastUsedPointIndex) const;
    // Moves every point min(5 dt, 1) of its way towards the point of the target at the same
    // relative arc length.
    static void moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(
        const MNDoodleControllerPathRun::PointList& points, const std::vector<platform::Point>& target, double timeDelta);
};
