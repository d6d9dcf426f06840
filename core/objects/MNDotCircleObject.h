#pragma once

// A ring of equal round dots whose centres lie on an ellipse inside the frame, built in points.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNDotCircleObject : public MNParametricShapeObject<MNDotCircleObject>
{
public:
    // NumberOfCircles read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfCircles = 50.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float numberOfCircles() const { return m_numberOfCircles; }
    void setNumberOfCircles(float value);
    float radiusOfCircles() const { return m_radiusOfCircles; }
    void setRadiusOfCircles(float value);

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNDotCircleObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNDotCircleObject>& parameters();

    float m_numberOfCircles = 8.0f;
    float m_radiusOfCircles = 21.0f;
};
