/*
 * Holds the three numbers of the filter in a plain struct and reaches them through member
 * pointers, which the getters, the setters and the parameter table share. The setters go through
 * setParameter, and the base class answers a parameter change with a new change magic number.
 */
#pragma once

// Changes saturation, contrast and brightness of everything the object has rendered before it.

#include "core/filters/colors/MNParameterizedColorModifyingFilter.h"

#include <array>

// A new filter is not neutral: 1.5, 0, 1.5 already strengthens colour and contrast. Neutral would
// be 1, 0, 1.
struct MNColorControlFilterValues {
    float saturation = 1.5f;
    float brightness = 0;
    float contrast = 1.5f;
};

class MNColorControlFilter : public MNParameterizedColorModifyingFilter<MNColorControlFilter, MNColorControlFilterValues> {
public:
    using Values = MNColorControlFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Each key equals the name its setter reports and the property name registered in classInfo();
    // keep the three in step.
    static constexpr std::array<FloatParameter, 3> kFloatParameters{
        {{"contrast", &Values::contrast}, {"saturation", &Values::saturation}, {"brightness", &Values::brightness}}};

    float saturation() const { return parameterValue(&Values::saturation); }
    float brightness() const { return parameterValue(&Values::brightness); }
    float contrast() const { return parameterValue(&Values::contrast); }
    // Undoable, reported under their names; users of the style are marked dirty.
    void setSaturation(float value) { setParameter("saturation", &Values::saturation, value); }
    void setBrightness(float value) { setParameter("brightness", &Values::brightness, value); }
    void setContrast(float value) { setParameter("contrast", &Values::contrast, value); }

    std::string displayNameKey() const override { return "_ColorControls"; }
    platform::ValueArray propertyEditDictionaries() const override;

protected:
    std::shared_ptr<MNColorModifier> makeColorModifierStateWithChangeMagicNumber(std::int64_t number) const override;
};
