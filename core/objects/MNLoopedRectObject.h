#pragma once

// A looped polygon (a rectangle by default): straight sides joined by a small loop at every
// corner, built in points about the centre of the frame. Starts stroked.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNLoopedRectObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfSides read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfSides = 100.0f;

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

    float numberOfSides() const { return m_numberOfSides; }
    void setNumberOfSides(float value);
    float radiusOfLoop() const { return m_radiusOfLoop; }
    void setRadiusOfLoop(float value);
    std::int32_t defaultPathMode() const override { return kPathModeStroke; }

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNLoopedRectObject>& parameters();

    float m_numberOfSides = 4.0f;
    float m_radiusOfLoop = 35.0f;
};
