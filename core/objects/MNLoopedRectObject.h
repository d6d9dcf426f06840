#pragma once

// A looped polygon (a rectangle by default): straight sides joined by a small loop at every
// corner, built in points about the centre of the frame. Starts stroked.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNLoopedRectObject : public MNParametricShapeObject<MNLoopedRectObject>
{
public:
    // NumberOfSides read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfSides = 100.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float numberOfSides() const { return m_numberOfSides; }
    void setNumberOfSides(float value);
    float radiusOfLoop() const { return m_radiusOfLoop; }
    void setRadiusOfLoop(float value);
    std::int32_t defaultPathMode() const override { return kPathModeStroke; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNLoopedRectObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNLoopedRectObject>& parameters();

    float m_numberOfSides = 4.0f;
    float m_radiusOfLoop = 35.0f;
};
