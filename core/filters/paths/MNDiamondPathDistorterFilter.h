#pragma once

// Pulls the left and right ends of the outline towards its horizontal centre line: over the
// fraction `horizontalStrength` of the width at each end, by `verticalStrength`.

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNDiamondPathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNDiamondPathDistorterFilter();

    std::string displayNameKey() const override { return "_DiamondDisplayName"; }

    // Undoable; pop-up choices are not animated.
    float verticalStrength() const { return floatValue(&Values::verticalStrength); }
    void setVerticalStrength(float verticalStrength)
    {
        setFloatParameter("verticalStrength", verticalStrength);
    }
    float horizontalStrength() const { return floatValue(&Values::horizontalStrength); }
    void setHorizontalStrength(float horizontalStrength)
    {
        setFloatParameter("horizontalStrength", horizontalStrength);
    }

    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "diamondCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
