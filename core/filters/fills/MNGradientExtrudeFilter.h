#pragma once

// An extrusion whose faces take their colour from a gradient by the direction of their edge
// against a light angle: a face whose edge runs in the direction of the angle takes the
// gradient's end colour, one running the opposite way its start colour, the ones between the
// colours in between. A new filter runs from black through red (at 0.75) to white. The
// gradient is edited on the canvas (as a linear gradient).

#include "core/filters/fills/MNBaseExtrudeFilter.h"
#include "core/filters/fills/MNGradientOwnerFilter.h"

class MNGradientExtrudeFilter : public MNGradientOwnerFilter<MNGradientExtrudeFilter, MNBaseExtrudeFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string displayNameKey() const override { return "_GradientExtrude"; }

    // Degrees 0 ... 360; undoable and reported; kept in range when drawn.
    float angle() const { return *m_angle.current(); }
    void setAngle(float angle);

    // --- Filter answers
    // The base defaults, the three-step gradient when there is none, angle 0.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    FaceColoring faceColoringForPass() const override;

    // --- Owner of the gradient editor: a linear gradient across the object's mask rect.
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return false;
    }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The new filter's gradient.
    static std::shared_ptr<MNGradient> defaultGradient();

private:
    MNFilterParameterSnapshot<float> m_angle;
};
