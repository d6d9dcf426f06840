#pragma once

// Swells one side of the outline away from the opposite edge by `strength`.

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNSideBarrelPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNSideBarrelPathDistorterFilter();

    std::string displayNameKey() const override { return "_SideBarrelDisplayName"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t side() const { return integerValue(&Values::side); }
    void setSide(std::int32_t side) { setIntegerParameter("side", side); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override
    {
        return "sideBarrelCallbackFunctionForPoint";
    }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
