#pragma once

// A gear wheel: teeth standing on a root circle, with an optional round hole in the middle,
// built in a 100 x 100 box scaled to the frame.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"

#include <cstdint>

template <class Shape> class MNShapeParameters;

class MNCogwheelObject : public MNBaseConfigureablePathBasedRectObject
{
public:
    // Tooths read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumTooths = 100;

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

    std::int64_t tooths() const { return m_tooths; }
    void setTooths(std::int64_t value);
    double toothLengthRatio() const { return m_toothLengthRatio; }
    void setToothLengthRatio(double value);
    double toothInset() const { return m_toothInset; }
    void setToothInset(double value);
    double chordalThickness() const { return m_chordalThickness; }
    void setChordalThickness(double value);
    double innerRatio() const { return m_innerRatio; }
    void setInnerRatio(double value);

    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
        const std::shared_ptr<MNBaseObject>& other) override;
    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    // Every parameter, in archive order.
    static const MNShapeParameters<MNCogwheelObject>& parameters();
    // A copy and a newly added cogwheel take the parameters in this order, not the archive's.
    void takeParametersFrom(const MNCogwheelObject& other);

    std::int64_t m_tooths = 8;
    double m_toothLengthRatio = 0.5;
    double m_toothInset = 0.4;
    double m_chordalThickness = 0.8;
    double m_innerRatio = 0.6;
};
