#pragma once

// A whirl: curved blades sweeping about the centre like a pinwheel, built in points inside the
// frame (inset by the stroke width when stroked).

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNWhirlObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfElements read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfElements = 100;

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

    std::int64_t numberOfElements() const { return m_numberOfElements; }
    void setNumberOfElements(std::int64_t value);
    float spikePosition() const { return m_spikePosition; }
    void setSpikePosition(float value);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNWhirlObject>& parameters();

    std::int64_t m_numberOfElements = 5;
    float m_spikePosition = 0.5f;
};
