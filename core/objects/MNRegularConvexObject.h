#pragma once

// A regular polygon inscribed in the ellipse of the frame, its first corner at a start angle
// (degrees, counter-clockwise from pointing right).

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

template <class Shape> class MNShapeParameters;

class MNRegularConvexObject : public MNBaseConfigureablePathBasedRectObject {
public:
    // Side counts read from a file are kept within 0 ... this, and the outline never has more
    // corners than this.
    static constexpr float kMaximumNumberOfSides = 64.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override;
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    float numberOfSides() const { return m_numberOfSides; }
    void setNumberOfSides(float sides);
    float startRotation() const { return m_startRotation; }
    void setStartRotation(float degrees);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor>
    untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                      const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNRegularConvexObject>& parameters();

    float m_numberOfSides = 6.0f;
    float m_startRotation = 0.0f;
};
