#pragma once

// A ring of equal round dots whose centres lie on an ellipse inside the frame, built in points.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNDotCircleObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // NumberOfCircles read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfCircles = 50.0f;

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

    float numberOfCircles() const { return m_numberOfCircles; }
    void setNumberOfCircles(float value);
    float radiusOfCircles() const { return m_radiusOfCircles; }
    void setRadiusOfCircles(float value);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNDotCircleObject>& parameters();

    float m_numberOfCircles = 8.0f;
    float m_radiusOfCircles = 21.0f;
};
