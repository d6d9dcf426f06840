/*
 * Extends a polyline point with the two control points of a Bezier segment and carries them
 * through storing, editing, drawing and copying. Position, colours and weight stay with the base
 * class; the overrides for coding, drawing and copying call the base version first and then add
 * the control points. Objects come from create, which builds and then initialises them.
 */
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNFreeformGradientBeziersGeometryPoint::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFreeformGradientBeziersGeometryPoint>("MNFreeformGradientBeziersGeometryPoint",
                                                                       MNFreeformGradientLinesGeometryPoint::classInfo())
            .supportsSecureCoding()
            .property("controlPoint1", &MNFreeformGradientBeziersGeometryPoint::controlPoint1,
                      &MNFreeformGradientBeziersGeometryPoint::setControlPoint1)
            .property("controlPoint2", &MNFreeformGradientBeziersGeometryPoint::controlPoint2,
                      &MNFreeformGradientBeziersGeometryPoint::setControlPoint2)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformGradientBeziersGeometryPoint)

std::shared_ptr<MNFreeformGradientBeziersGeometryPoint> MNFreeformGradientBeziersGeometryPoint::create(
    const std::shared_ptr<MNFreeformGradientLinesGeometry>& line)
{
    // The object must be owned by a shared_ptr before initWithLinesGeometry runs, because that
    // method calls shared_from_this to become the delegate of its colour handles. The control
    // points keep their default values here.
    auto point = std::make_shared<MNFreeformGradientBeziersGeometryPoint>();
    point->initWithLinesGeometry(line);
    return point;
}

void MNFreeformGradientBeziersGeometryPoint::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNFreeformGradientLinesGeometryPoint::encodeWithCoder(coder);
    coder.encodePoint(m_controlPoint1, "controlPoint1");
    coder.encodePoint(m_controlPoint2, "controlPoint2");
}

void MNFreeformGradientBeziersGeometryPoint::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // The base part is read first, then the members are assigned directly rather than through the
    // setters, so loading does not go through changeValue. The keys must match those in
    // encodeWithCoder.
    MNFreeformGradientLinesGeometryPoint::initWithCoder(coder);
    m_controlPoint1 = coder.decodePoint("controlPoint1");
    m_controlPoint2 = coder.decodePoint("controlPoint2");
}

void MNFreeformGradientBeziersGeometryPoint::setControlPoint1(platform::Point point)
{
    // A point that samePoint takes as equal ends here, so setting the same value again never
    // reaches changeValue.
    if (samePoint(point, m_controlPoint1))
        return;
    changeValue(m_controlPoint1, point, "controlPoint1", &MNFreeformGradientBeziersGeometryPoint::setControlPoint1);
}

void MNFreeformGradientBeziersGeometryPoint::setControlPoint2(platform::Point point)
{
    if (samePoint(point, m_controlPoint2))
        return;
    changeValue(m_controlPoint2, point, "controlPoint2", &MNFreeformGradientBeziersGeometryPoint::setControlPoint2);
}

std::string MNFreeformGradientBeziersGeometryPoint::title() const
{
    return localized("_MNFreeformGradientBeziersGeometryPoint_Title");
}

MNFreeformGradientDrawingPoint MNFreeformGradientBeziersGeometryPoint::drawingPoint() const
{
    // The base fills in colours, position and weight in a value of its own, so adding the control
    // points to it leaves this object untouched.
    MNFreeformGradientDrawingPoint point = MNFreeformGradientLinesGeometryPoint::drawingPoint();
    point.controlPoint1 = m_controlPoint1;
    point.controlPoint2 = m_controlPoint2;
    return point;
}

std::shared_ptr<MNFreeformGradientLinesGeometryPoint> MNFreeformGradientBeziersGeometryPoint::newEmptyPoint() const
{
    // The base copy calls this to get an object of the right kind. A subclass with its own fields
    // needs its own override, or its copies would be plain Bezier points.
    return create(nullptr);
}

std::shared_ptr<platform::Object> MNFreeformGradientBeziersGeometryPoint::copy() const
{
    // The static cast holds because the base copy builds its result with newEmptyPoint, which is
    // overridden here. The base knows nothing of control points, so they are added afterwards.
    auto point = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(MNFreeformGradientLinesGeometryPoint::copy());
    point->setControlPoint1(m_controlPoint1);
    point->setControlPoint2(m_controlPoint2);
    return point;
}
