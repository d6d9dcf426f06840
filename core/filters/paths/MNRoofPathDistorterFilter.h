#pragma once

// Shapes one side of the outline into a roof, peaked in the middle, or, inverted, a valley, by
// `strength`.

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNRoofPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNRoofPathDistorterFilter();

    std::string displayNameKey() const override { return "_RoofDisplayName"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t side() const { return integerValue(&Values::side); }
    void setSide(std::int32_t side) { setIntegerParameter("side", side); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }
    bool inverted() const { return boolValue(&Values::inverted); }
    void setInverted(bool inverted) { setBoolParameter("inverted", inverted); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values& values) const override;
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
