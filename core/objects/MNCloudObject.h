#pragma once

// A cloud: a cluster of overlapping round blobs laid out by a seeded number sequence and fitted
// into the frame. The same seed always gives the same cloud, at any size. Filled only.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

class MNCloudObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // CloudBlobs read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumCloudBlobs = 100;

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

    std::int64_t cloudBlobs() const { return m_cloudBlobs; }
    void setCloudBlobs(std::int64_t value);
    double sizeVariation() const { return m_sizeVariation; }
    void setSizeVariation(double value);

    // Stroking is not offered: a cloud is always filled.
    bool supportsStrokedPathMode() const override { return false; }

    // The seed of the blob layout. Stored only: no undo, no change report, no dirty mark.
    std::uint32_t initialRandomNumberSeed() const { return m_initialRandomNumberSeed; }
    void setInitialRandomNumberSeed(std::uint32_t seed) { m_initialRandomNumberSeed = seed; }
    // The inspector button's action: a fresh seed, not undoable; the sender is ignored.
    void newRandomSeed(const platform::Value& sender);
    // The next number of the sequence in 0 ... 1, advancing `state`.
    static float randomNumber(std::uint32_t& state);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    std::int64_t m_cloudBlobs = 10;
    double m_sizeVariation = 0.5;
    std::uint32_t m_initialRandomNumberSeed = 0;
};
