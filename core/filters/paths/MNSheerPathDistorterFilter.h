#pragma once

// Slants the outline: sides 2 and 3 move points up by `strength` times the width towards that
// side, the others sideways by `strength` times the height.

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNSheerPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNSheerPathDistorterFilter();

    std::string displayNameKey() const override { return "_SheerDisplayName"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t side() const { return integerValue(&Values::side); }
    void setSide(std::int32_t side) { setIntegerParameter("side", side); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "sheerCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
