/*
 * Specialises the polyline for Bezier segments: it supplies Bezier points, shifts control points
 * when a point moves, and makes copies of its own class.
 */
#include "core/paint/MNFreeformGradientBeziersGeometry.h"

#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNFreeformGradientBeziersGeometry::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientBeziersGeometry>("MNFreeformGradientBeziersGeometry",
                                                                  MNFreeformGradientLinesGeometry::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientBeziersGeometry)

std::shared_ptr<MNFreeformGradientBeziersGeometry> MNFreeformGradientBeziersGeometry::create(
    const std::shared_ptr<MNFreeformGradient>& gradient)
{
    auto geometry = std::make_shared<MNFreeformGradientBeziersGeometry>();
    // Runs after make_shared because newPoint() uses shared_from_this(), which needs an owning
    // shared pointer.
    geometry->initWithGradient(gradient);
    return geometry;
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientBeziersGeometry::newPoint()
{
    return MNFreeformGradientBeziersGeometryPoint::create(
        std::static_pointer_cast<MNFreeformGradientLinesGeometry>(shared_from_this()));
}

// A point stores both control points of the segment ending at it, so the handles around a moved
// point lie in two objects: its own second one and the next point's first. With delta (0.1, 0), a
// handle at (0.5, 0.2) goes to (0.6, 0.2). The delta is added to the current values, so call this
// once per move.
void MNFreeformGradientBeziersGeometry::pointHasBeenMovedToWithDelta(
    const std::shared_ptr<MNFreeformGradientLinesGeometryPoint>& point, platform::Point, platform::Point delta)
{
    const auto shift = [&delta](platform::Point p) { return platform::Point(p.x + delta.x, p.y + delta.y); };
    // The cast skips a missing next point, as well as one that is not a Bezier point.
    if (auto next = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(nextPointOfPoint(point)))
        next->setControlPoint1(shift(next->controlPoint1()));
    if (auto own = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(point))
        own->setControlPoint2(shift(own->controlPoint2()));
}

std::string MNFreeformGradientBeziersGeometry::title() const
{
    return localized("_MNFreeformGradientBeziersGeometry_Title");
}

std::shared_ptr<MNFreeformGradientBaseGeometry> MNFreeformGradientBeziersGeometry::newEmptyGeometry() const
{
    // Without this override a copy would start from the parent's idea of an empty geometry and
    // lose the Bezier class.
    return create(nullptr);
}
