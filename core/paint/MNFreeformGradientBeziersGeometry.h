#pragma once

// A chain of cubic Bezier segments through coloured points in a freeform gradient. Moving a
// point carries the control points of the two segments that meet at it.

#include "core/paint/MNFreeformGradientLinesGeometry.h"

class MNFreeformGradientBeziersGeometry : public MNFreeformGradientLinesGeometry {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFreeformGradientBeziersGeometry> create(const std::shared_ptr<MNFreeformGradient>& gradient);

    // Moves the next point's first control point and the point's own second control point by
    // the delta.
    void pointHasBeenMovedToWithDelta(const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point,
                                      platform::Point position, platform::Point delta) override;
    std::string title() const override;

protected:
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint> newPoint() override;
    std::int32_t drawingKind() const override { return MNFreeformGradientDrawingElement::kKindBeziers; }
    std::shared_ptr<MNFreeformGradientBaseGeometry> newEmptyGeometry() const override;
};
