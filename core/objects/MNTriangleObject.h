#pragma once

// A triangle standing on the bottom edge with a movable apex and three corner roundings. Its
// outline, stroke included, is stretched to fill the frame exactly, so a rounded or stroked
// triangle still touches all four sides.

#include "core/objects/MNParametricShapeObject.h"

class MNTriangleObject : public MNParametricShapeObject<MNTriangleObject> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    // The triangle writes its keys after the base's.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Also reads the retired "lineWidth".
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // -1 above the left corner, 0 centred, 1 above the right corner.
    double topPointOffset() const { return m_topPointOffset; }
    void setTopPointOffset(double offset);
    double topRounding() const { return m_topRounding; }
    void setTopRounding(double rounding);
    double leftRounding() const { return m_leftRounding; }
    void setLeftRounding(double rounding);
    double rightRounding() const { return m_rightRounding; }
    void setRightRounding(double rounding);

    bool shouldCopyPathModeWhenCopyingSuiteableProperties() const override { return false; }
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNTriangleObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNTriangleObject>& parameters();

    double m_topPointOffset = 0;
    double m_topRounding = 0;
    double m_leftRounding = 0;
    double m_rightRounding = 0;
};
