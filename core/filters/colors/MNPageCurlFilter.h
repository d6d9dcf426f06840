#pragma once

// Shows the object's rendered look as a page curling away: its back shows on the curl, the
// uncovered part is clear. `radius` is the curl's radius as a part of the picture's width,
// `time` how far the curl has gone (0 ... 0.5), `angle` its direction in degrees. Every filter
// starts with radius 0.1, time 0.25 and angle 225.

#include "core/filters/colors/MNBaseImageEffectFilter.h"

#include <array>
#include <string_view>

struct MNPageCurlFilterValues {
    float radius = 0.1f;
    float time = 0.25f;
    float angle = 225;
};

class MNPageCurlFilter : public MNBaseImageEffectFilter<MNPageCurlFilter, MNPageCurlFilterValues> {
public:
    using Values = MNPageCurlFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 3> kFloatParameters{
        {{"angle", &Values::angle}, {"time", &Values::time}, {"radius", &Values::radius}}};
    // An older document without a time keeps the curl of a new filter (none would leave the page
    // flat); other missing numbers read 0.
    static float missingFloatParameter(std::string_view key) { return key == "time" ? 0.25f : 0.f; }

    float radius() const { return parameterValue(&Values::radius); }
    float time() const { return parameterValue(&Values::time); }
    float angle() const { return parameterValue(&Values::angle); }
    // Undoable, reported under their names; users of the style are marked dirty.
    void setRadius(float value) { setParameter("radius", &Values::radius, value); }
    void setTime(float value) { setParameter("time", &Values::time, value); }
    void setAngle(float value) { setParameter("angle", &Values::angle, value); }

    std::string categoryNameKey() const override { return "_Other"; }
    std::string displayNameKey() const override { return "_PageCurl"; }
    platform::ValueArray propertyEditDictionaries() const override;

    // No guard, no margin.
    static MNFilterEffectPass::Variation effectVariation(const Values& values, float effectsScaling);
    // The page-curl transition over the effect rectangle at the image scale, the picture its own
    // back side, with the shading resource when it is there.
    static std::shared_ptr<platform::imaging::Filter> imageFilter(const Values& values,
                                                                 const std::shared_ptr<MNImageDescriptor>& image,
                                                                 double imageScale, float effectsScaling,
                                                                 const platform::Rect& effectRect);
};
