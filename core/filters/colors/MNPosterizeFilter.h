#pragma once

// Reduces everything the object has rendered before it to a few levels per colour channel; the
// object becomes one picture.

#include "core/filters/colors/MNBaseImageEffectFilter.h"

#include <array>
#include <string_view>

struct MNPosterizeFilterValues {
    float levels = 3;
};

class MNPosterizeFilter : public MNBaseImageEffectFilter<MNPosterizeFilter, MNPosterizeFilterValues> {
public:
    using Values = MNPosterizeFilterValues;
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::array<FloatParameter, 1> kFloatParameters{{{"levels", &Values::levels}}};
    // An older document without levels (or with a value that is not a number) gets the levels of
    // a new filter, not none.
    static float missingFloatParameter(std::string_view) { return 3; }

    float levels() const { return parameterValue(&Values::levels); }
    // Undoable, reported under "levels"; users of the style are marked dirty.
    void setLevels(float value) { setParameter("levels", &Values::levels, value); }

    std::string categoryNameKey() const override { return "_Other"; }
    std::string displayNameKey() const override { return "_Posterize"; }
    platform::ValueArray propertyEditDictionaries() const override;

    // No guard, no margin: the union of the planes.
    static MNFilterEffectPass::Variation effectVariation(const Values& values, float effectsScaling);
    // The posterize image filter with the levels, never fewer than 2.
    static std::shared_ptr<platform::imaging::Filter> imageFilter(const Values& values,
                                                                 const std::shared_ptr<MNImageDescriptor>& image,
                                                                 double imageScale, float effectsScaling,
                                                                 const platform::Rect& effectRect);
};
