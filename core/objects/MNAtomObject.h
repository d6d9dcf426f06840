#pragma once

// An atom: elongated orbits crossing at the centre, sharing out half a turn, built in a
// 100 x 100 box scaled to the frame. Starts stroked.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNAtomObject : public MNParametricShapeObject<MNAtomObject>
{
public:
    // NumberOfElements read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumNumberOfElements = 50;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    std::int64_t numberOfElements() const { return m_numberOfElements; }
    void setNumberOfElements(std::int64_t value);
    float innerRadius() const { return m_innerRadius; }
    void setInnerRadius(float value);
    std::int32_t defaultPathMode() const override { return kPathModeStroke; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNAtomObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNAtomObject>& parameters();

    std::int64_t m_numberOfElements = 10;
    float m_innerRadius = 1.0f;
};
