#pragma once

// A point of a freeform gradient's Bezier line. Its two control points shape the segment that
// ends here: the first lies near the previous point, the second near this one. The first point's
// control points are kept but shape nothing.

#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"

class MNFreeformGradientBeziersGeometryPoint : public MNFreeformGradientLinesGeometryPoint {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFreeformGradientBeziersGeometryPoint> create(
        const std::shared_ptr<MNFreeformGradientLinesGeometry>& line);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    platform::Point controlPoint1() const { return m_controlPoint1; }
    void setControlPoint1(platform::Point point);
    platform::Point controlPoint2() const { return m_controlPoint2; }
    void setControlPoint2(platform::Point point);

    std::string title() const override;
    MNFreeformGradientDrawingPoint drawingPoint() const override;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    std::shared_ptr<MNFreeformGradientLinesGeometryPoint> newEmptyPoint() const override;

private:
    platform::Point m_controlPoint1;
    platform::Point m_controlPoint2;
};
