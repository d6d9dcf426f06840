#pragma once

// An atom: elongated orbits crossing at the centre, sharing out half a turn, built in a
// 100 x 100 box scaled to the frame. Starts stroked.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNAtomObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfElements read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfElements = 50;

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
    float innerRadius() const { return m_innerRadius; }
    void setInnerRadius(float value);
    std::int32_t defaultPathMode() const override { return kPathModeStroke; }

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNAtomObject>& parameters();

    std::int64_t m_numberOfElements = 10;
    float m_innerRadius = 1.0f;
};
