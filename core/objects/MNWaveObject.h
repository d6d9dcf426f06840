#pragma once

// A wave line: smooth crests and troughs whose height is greatest in the middle and dies away
// towards both ends, built in points. Stroked only.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNWaveObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfWaves read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfWaves = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Every key is read (an absent one gives 0 or NO); counts are clamped, numbers that are not
    // finite read as 0.
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    std::int64_t numberOfWaves() const { return m_numberOfWaves; }
    void setNumberOfWaves(std::int64_t value);
    float heightChange() const { return m_heightChange; }
    void setHeightChange(float value);
    bool supportsFillPathMode() const override { return false; }

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNWaveObject>& parameters();

    std::int64_t m_numberOfWaves = 10;
    float m_heightChange = 2.5f;
};
