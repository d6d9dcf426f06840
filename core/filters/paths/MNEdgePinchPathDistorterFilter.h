#pragma once

// Pulls one corner of the outline towards the opposite horizontal edge by `strength` (1 brings
// it all the way).

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNEdgePinchPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNEdgePinchPathDistorterFilter();

    std::string displayNameKey() const override { return "_EdgePinchDisplayName"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t edge() const { return integerValue(&Values::edge); }
    void setEdge(std::int32_t edge) { setIntegerParameter("edge", edge); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override
    {
        return "trapezoidEdgePinchCallbackFunctionForPoint";
    }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
