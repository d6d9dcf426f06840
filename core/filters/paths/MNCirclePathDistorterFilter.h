#pragma once

// Bends the outline into an arc of `angle` degrees around a centre `width` points below the
// frame (above it when inverted, opening downwards).

#include "core/filters/paths/MNParametricPathDistorterFilter.h"

class MNCirclePathDistorterFilter : public MNParametricPathDistorterFilter
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new filter's values (sizes as for an object of the reference size).
    MNCirclePathDistorterFilter();

    std::string displayNameKey() const override { return "_CircleDisplayName"; }

    // Undoable; pop-up choices are not animated.
    float angle() const { return floatValue(&Values::angle); }
    void setAngle(float angle) { setFloatParameter("angle", angle); }
    float width() const { return floatValue(&Values::width); }
    void setWidth(float width) { setFloatParameter("width", width); }
    bool inverted() const { return boolValue(&Values::inverted); }
    void setInverted(bool inverted) { setBoolParameter("inverted", inverted); }

    // Sizes suited to the object's size.
    void
    assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    std::span<const Parameter> parameters() const override;
    std::string_view callbackName(const Values&) const override { return "circleCallbackFunctionForPoint"; }
    platform::ValueDictionary distortionInfoWithValuesAndEffectsScaling(const Values& values,
                                                                        float effectsScaling) const override;
};
