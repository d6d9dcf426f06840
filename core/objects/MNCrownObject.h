#pragma once

// A crown: a band whose upper edge rises to a row of spikes, each carrying a small circle.
// Built in points, so the circles stay round whatever the frame.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNCrownObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfSpikes read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfSpikes = 100.0f;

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

    float numberOfSpikes() const { return m_numberOfSpikes; }
    void setNumberOfSpikes(float value);
    float radiusOfCircles() const { return m_radiusOfCircles; }
    void setRadiusOfCircles(float value);
    float positionOfCircles() const { return m_positionOfCircles; }
    void setPositionOfCircles(float value);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNCrownObject>& parameters();

    float m_numberOfSpikes = 5.0f;
    float m_radiusOfCircles = 15.0f;
    float m_positionOfCircles = -16.0f;
};
