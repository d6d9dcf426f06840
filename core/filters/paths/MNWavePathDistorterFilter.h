#pragma once

// Ripples the outline: a sine wave of `strength` points moves every point up and down along
// the width (direction 1, horizontal) or left and right along the height (direction 0, vertical);
// `length` sets how many waves fit in (about 1.6 per unit), `phase` shifts them (0 ... 1 a whole
// wave).

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNWavePathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNWavePathDistorterFilter();

    std::string displayNameKey() const override { return "_WavePathDistorterFilter"; }

    // Undoable; pop-up choices are not animated.
    std::int32_t direction() const { return integerValue(&Values::direction); }
    void setDirection(std::int32_t direction) { setIntegerParameter("direction", direction); }
    float strength() const { return floatValue(&Values::strength); }
    void setStrength(float strength) { setFloatParameter("strength", strength); }
    float length() const { return floatValue(&Values::length); }
    void setLength(float length) { setFloatParameter("length", length); }
    float phase() const { return floatValue(&Values::phase); }
    void setPhase(float phase) { setFloatParameter("phase", phase); }

    // Sizes suited to the object's size.
    void
    assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "waveCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
