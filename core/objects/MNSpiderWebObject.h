#pragma once

// A spider web: radial threads and rings that sag between the threads, built in a 100 x 100
// box scaled to the frame. Stroked only.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNSpiderWebObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfFrames read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfFrames = 20;
    // NumberOfSpokes read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfSpokes = 10;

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

    std::int64_t numberOfFrames() const { return m_numberOfFrames; }
    void setNumberOfFrames(std::int64_t value);
    std::int64_t numberOfSpokes() const { return m_numberOfSpokes; }
    void setNumberOfSpokes(std::int64_t value);
    bool supportsFillPathMode() const override { return false; }

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNSpiderWebObject>& parameters();

    std::int64_t m_numberOfFrames = 6;
    std::int64_t m_numberOfSpokes = 4;
};
