#pragma once

// A shine: a ring of wedge-shaped rays around the centre, built in a 100 x 100 box scaled to
// the frame. Takes no brush.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNShineObject : public MNParametricShapeObject<MNShineObject>
{
public:
    // Rays read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr std::int64_t kMaximumRays = 100;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }

    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(
        const std::shared_ptr<MNObjectsContainer>& container,
        std::optional<std::string> uniqueIdentifier) override;

    std::int64_t rays() const { return m_rays; }
    void setRays(std::int64_t value);
    double rayToEmptyRatio() const { return m_rayToEmptyRatio; }
    void setRayToEmptyRatio(double value);
    double innerSpacing() const { return m_innerSpacing; }
    void setInnerSpacing(double value);
    bool supportsBrush() const override { return false; }

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNShineObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNShineObject>& parameters();

    std::int64_t m_rays = 20;
    double m_rayToEmptyRatio = 0.5;
    double m_innerSpacing = 0;
};
