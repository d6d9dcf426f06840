#pragma once

// A wave line: smooth crests and troughs whose height is greatest in the middle and dies away
// towards both ends, built in points. Stroked only.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNWaveObject : public MNParametricShapeObject<MNWaveObject>
{
public:
    // NumberOfWaves read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfWaves = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t numberOfWaves() const { return m_numberOfWaves; }
    void setNumberOfWaves(std::int64_t value);
    float heightChange() const { return m_heightChange; }
    void setHeightChange(float value);
    bool supportsFillPathMode() const override { return false; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNWaveObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNWaveObject>& parameters();

    std::int64_t m_numberOfWaves = 10;
    float m_heightChange = 2.5f;
};
