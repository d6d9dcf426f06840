#pragma once

// A regular polygon inscribed in the ellipse of the frame, its first corner at a start angle
// (degrees, counter-clockwise from pointing right).

#include "core/objects/MNParametricShapeObject.h"

class MNRegularConvexObject : public MNParametricShapeObject<MNRegularConvexObject> {
public:
    // Side counts read from a file are kept within 0 ... this, and the outline never has more
    // corners than this.
    static constexpr float kMaximumNumberOfSides = 64.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float numberOfSides() const { return m_numberOfSides; }
    void setNumberOfSides(float sides);
    float startRotation() const { return m_startRotation; }
    void setStartRotation(float degrees);

    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNRegularConvexObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNRegularConvexObject>& parameters();

    float m_numberOfSides = 6.0f;
    float m_startRotation = 0.0f;
};
