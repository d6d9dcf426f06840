#pragma once

// A crown: a band whose upper edge rises to a row of spikes, each carrying a small circle.
// Built in points, so the circles stay round whatever the frame.

#include "core/objects/MNParametricShapeObject.h"

#include <cstdint>

class MNCrownObject : public MNParametricShapeObject<MNCrownObject>
{
public:
    // NumberOfSpikes read from a file are kept within 0 ... this, and the outline never draws more.
    static constexpr float kMaximumNumberOfSpikes = 100.0f;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static bool supportsSecureCoding() { return true; }


    float numberOfSpikes() const { return m_numberOfSpikes; }
    void setNumberOfSpikes(float value);
    float radiusOfCircles() const { return m_radiusOfCircles; }
    void setRadiusOfCircles(float value);
    float positionOfCircles() const { return m_positionOfCircles; }
    void setPositionOfCircles(float value);

    std::shared_ptr<MNPathDescriptor> untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
        platform::Size maskSize, const OptionalTransform& transform) const override;
    platform::ValueArray customPropertyEditDictionaries() const override;
    std::string displayName() const override;

private:
    friend class MNParametricShapeObject<MNCrownObject>;
    // Every parameter, in archive order.
    static const MNShapeParameters<MNCrownObject>& parameters();

    float m_numberOfSpikes = 5.0f;
    float m_radiusOfCircles = 15.0f;
    float m_positionOfCircles = -16.0f;
};
