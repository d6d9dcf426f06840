#pragma once

// Arches the outline: the middle rises by `strength` times the frame's height, the sides stay
// (a negative strength sags).

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNBridgePathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNBridgePathDistorterFilter();

    std::string displayNameKey() const override { return "_BrideDisplayName"; }

    // Undoable; pop-up choices are not animated.
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "bridgeCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
