#pragma once

// A whirl: curved blades sweeping about the centre like a pinwheel, built in points inside the
// frame (inset by the stroke width when stroked).

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNWhirlObject : public MNParametricShapeObject<MNWhirlObject>
{
public:
    // NumberOfElements read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfElements = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t numberOfElements() const { return m_numberOfElements; }
    void setNumberOfElements(std::int64_t value);
    float spikePosition() const { return m_spikePosition; }
    void setSpikePosition(float value);

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNWhirlObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNWhirlObject>& parameters();

    std::int64_t m_numberOfElements = 5;
    float m_spikePosition = 0.5f;
};
