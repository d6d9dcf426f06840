#pragma once

// The four tools that pull the stretch of a run under the shape towards a target line while the
// mouse is held: smooth (a smoothed copy of the stretch), straight (the chord between the
// crossings), edge (a sharp corner at the pointer) and round edge (that corner rounded with a
// circular arc). The stroke itself is their base's; each adds its target and, for smooth, a rate
// scaled by the strength. Each registers itself under its identifier.

#include "core/doodle/MNDoodleControllerBaseAlterIntersectionsShapeTool.h"

class MNDoodleControllerSmoothTool : public MNDoodleControllerBaseAlterIntersectionsShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Smooth"; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;

    // 0 ... 1: how wide the smoothing window is as a share of the size. Not stored: every new
    // tool starts at 1. A value that is not a number is refused, others are limited to 0 ... 1.
    double smoothness() const { return m_smoothness; }
    void setSmoothness(double smoothness);
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    // The stretch from the left crossing through the run points to the right crossing,
    // resampled to steps of at most 1 and smoothed by a tent window of half the size times
    // the smoothness; the crossings stay.
    std::vector<platform::Point> smoothedPointValuesForRunPointsBetweenIntersectionsWithLeftIntersectionPointAndRightIntersection(
        const MNDoodleControllerPathRun::PointList& points, platform::Point left, platform::Point right) const;

    std::vector<platform::Point> targetPolylineForStretch(const Stretch& stretch, platform::Point mousePoint) const override;
    double rateForTimeDelta(double timeDelta) const override { return timeDelta * strength(); }

private:
    double m_smoothness = 1;
};

class MNDoodleControllerStraightTool : public MNDoodleControllerBaseAlterIntersectionsShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Straight"; }
    std::vector<platform::Point> targetPolylineForStretch(const Stretch& stretch, platform::Point mousePoint) const override;
};

class MNDoodleControllerEdgeTool : public MNDoodleControllerBaseAlterIntersectionsShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Edge"; }
    std::vector<platform::Point> targetPolylineForStretch(const Stretch& stretch, platform::Point mousePoint) const override;
};

class MNDoodleControllerRoundEdgeTool : public MNDoodleControllerBaseAlterIntersectionsShapeTool {
public:
    static constexpr double kMinimumEdgeRadius = 1;
    static constexpr double kMaximumEdgeRadius = 50;
    static constexpr double kDefaultEdgeRadius = 8;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "RoundEdge"; }
    // Reads the last radius ("edgeRadius"), limited to 1 ... 50.
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;

    double edgeRadius() const { return m_edgeRadius; }
    // Stored under "edgeRadius"; limited to 1 ... 50, a value that is not a number is refused.
    void setEdgeRadius(double edgeRadius);
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    // The corner at M between the legs to L and R, rounded: L, the arc's start, 20 points on
    // the arc, its end, R. Empty when L, M and R lie on one line or a leg has no length. A left
    // leg too short for the radius gets a smaller one, so the arc starts no farther out than L.
    std::vector<platform::Point> roundEdgePointsForLeftIntersectionRightIntersectionAndMousePoint(platform::Point left,
                                                                                                 platform::Point right,
                                                                                                 platform::Point mouse) const;

    std::vector<platform::Point> targetPolylineForStretch(const Stretch& stretch, platform::Point mousePoint) const override;
    void strokeTargetPreview(MNBaseDrawingContext& context, const std::vector<platform::Point>& target,
                             const Stretch& stretch, platform::Point mousePoint) const override;

private:
    double m_edgeRadius = kDefaultEdgeRadius;
};
