#pragma once

// The base of the tools that reshape the stretch of a run lying inside the shape (smooth,
// straight, edge, round edge): where the shape's outline at the pointer crosses the run on both
// sides of the closest run position, which run points lie between, and pulling those points
// towards a target polyline a little at every periodic call. Run indices are cyclic; every walk
// ends after one turn of the run.
//
// The stroke is shared by the subclasses: the press opens one undoable stroke, every periodic
// call refines the runs at the pointer and pulls the stretch there towards the subclass's
// target (targetPolylineForStretch), the release closes the stroke; the pointer preview shows
// the stretch's crossings and the target. Drags change nothing themselves.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include <cstdint>
#include <optional>
#include <vector>

class MNDoodleControllerBaseAlterIntersectionsShapeTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The stretch of a run at a pointer: the two crossings and the run points between.
    struct Stretch {
        platform::Point left, right;
        MNDoodleControllerPathRun::PointList between;
    };

    // --- The stroke
    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(double timeDelta) override;
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

    // The stretch of the selected layer's runs at the pointer: none when no run passes within
    // `size` of it or the shape does not cut a stretch out of the nearest run.
    std::optional<Stretch> stretchOfSelectedLayerAtPoint(platform::Point mousePoint) const;
    // What the stretch is pulled towards; an empty list leaves it.
    virtual std::vector<platform::Point> targetPolylineForStretch(const Stretch&, platform::Point) const { return {}; }
    // The share of the time delta a periodic call moves by.
    virtual double rateForTimeDelta(double timeDelta) const { return timeDelta; }
    // The target as the pointer preview draws it: lines between consecutive points.
    virtual void strokeTargetPreview(MNBaseDrawingContext& context, const std::vector<platform::Point>& target,
                                     const Stretch& stretch, platform::Point mousePoint) const;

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
