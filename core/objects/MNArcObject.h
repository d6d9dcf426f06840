#pragma once

// An arc: a disc or a ring with a sector cut out, built in a 100 x 100 box scaled to the
// frame. The cut-out runs counter-clockwise from the start angle to the end angle.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNArcObject : public MNBaseConfigureablePathBasedRectObject
{
public:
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

    float startAngle() const { return m_startAngle; }
    void setStartAngle(float value);
    float endAngle() const { return m_endAngle; }
    void setEndAngle(float value);
    float innerSpacing() const { return m_innerSpacing; }
    void setInnerSpacing(float value);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNArcObject>& parameters();

    float m_startAngle = 0.0f;
    float m_endAngle = 60.0f;
    float m_innerSpacing = 0.0f;
};
