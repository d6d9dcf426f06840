#pragma once

// An arc: a disc or a ring with a sector cut out, built in a 100 x 100 box scaled to the
// frame. The cut-out runs counter-clockwise from the start angle to the end angle.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNArcObject : public MNParametricShapeObject<MNArcObject>
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float startAngle() const { return m_startAngle; }
    void setStartAngle(float value);
    float endAngle() const { return m_endAngle; }
    void setEndAngle(float value);
    float innerSpacing() const { return m_innerSpacing; }
    void setInnerSpacing(float value);

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNArcObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNArcObject>& parameters();

    float m_startAngle = 0.0f;
    float m_endAngle = 60.0f;
    float m_innerSpacing = 0.0f;
};
