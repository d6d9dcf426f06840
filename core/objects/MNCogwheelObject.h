#pragma once

// A gear wheel: teeth standing on a root circle, with an optional round hole in the middle,
// built in a 100 x 100 box scaled to the frame.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNCogwheelObject : public MNParametricShapeObject<MNCogwheelObject>
{
public:
    // Tooths read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumTooths = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    std::shared_ptr<platform::Object> copy() const override;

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
    friend class MNParametricShapeObject<MNCogwheelObject>;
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
