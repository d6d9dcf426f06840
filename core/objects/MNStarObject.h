#pragma once

// A star with a number of points, an inner radius and optional flat tips and flat inner
// corners, built in the frame (inset by 1.2 x the stroke width when stroked).

#include "core/objects/MNParametricShapeObject.h"

class MNStarObject : public MNParametricShapeObject<MNStarObject> {
public:
    // Point counts read from a file are kept within 0 ... this, and the outline never draws
    // more points than this.
    static constexpr float kMaximumNumberOfSides = 64.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float innerWidthFactor() const { return m_innerWidthFactor; }
    void setInnerWidthFactor(float factor);
    float numberOfSides() const { return m_numberOfSides; }
    void setNumberOfSides(float sides);
    float innerSideSpacing() const { return m_innerSideSpacing; }
    void setInnerSideSpacing(float spacing);
    float outerSideWidth() const { return m_outerSideWidth; }
    void setOuterSideWidth(float width);

    // None when the (inset) frame has no extent.
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNStarObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNStarObject>& parameters();

    float m_innerWidthFactor = 0.6f;
    float m_numberOfSides = 7.0f;
    float m_innerSideSpacing = 0.0f;
    float m_outerSideWidth = 0.0f;
};
