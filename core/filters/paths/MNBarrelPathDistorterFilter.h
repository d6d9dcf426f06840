#pragma once

// Swells the middle of the outline away from its centre line, vertically (direction 1) or
// horizontally (0), by `strength` (down to -1, which pinches the middle to the line).

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNBarrelPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNBarrelPathDistorterFilter();

    std::string displayNameKey() const override { return "_BarrelDisplayName"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t direction() const { return integerValue(&Values::direction); }
    void setDirection(std::int32_t direction) { setIntegerParameter("direction", direction); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "barrelCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
