#pragma once

// A snowflake: branches with a twig on each side around a small central polygon, built in a
// 100 x 100 box scaled to the frame.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNSnowFlakeObject : public MNParametricShapeObject<MNSnowFlakeObject>
{
public:
    // NumberOfElements read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfElements = 50;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t numberOfElements() const { return m_numberOfElements; }
    void setNumberOfElements(std::int64_t value);
    float thickness() const { return m_thickness; }
    void setThickness(float value);
    float lengthOfMain() const { return m_lengthOfMain; }
    void setLengthOfMain(float value);

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNSnowFlakeObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNSnowFlakeObject>& parameters();

    std::int64_t m_numberOfElements = 8;
    float m_thickness = 5.0f;
    float m_lengthOfMain = 10.0f;
};
