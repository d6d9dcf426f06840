#pragma once

// Turns the hue of everything the object has rendered before it by an angle in degrees.

#include "core/filters/colors/MNParameterizedColorModifyingFilter.h"

#include <array>

struct MNHueAdjustFilterValues {
    float angle = 90;
};

class MNHueAdjustFilter : public MNParameterizedColorModifyingFilter<MNHueAdjustFilter, MNHueAdjustFilterValues> {
public:
    using Values = MNHueAdjustFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"angle", &Values::angle}}};

    float angle() const { return parameterValue(&Values::angle); }
    // Undoable, reported under "angle"; users of the style are marked dirty.
    void setAngle(float value) { setParameter("angle", &Values::angle, value); }

    std::string displayNameKey() const override { return "_HueAdjust"; }
    platform::ValueArray propertyEditDictionaries() const override;

protected:
    std::shared_ptr<MNColorModifier> makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const override;
};
