#pragma once

// Turns the object's rendered look into square cells of one colour each.

#include "core/filters/colors/MNBasePixellateFilter.h"

class MNPixellateFilter : public MNBasePixellateFilter<MNPixellateFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static constexpr const char* kImageFilterName = "CIPixellate";

    std::string displayNameKey() const override { return "_PixelateFilter"; }
    static std::string scaleRowText() { return MNFilterParameterSupport::localized("_Scale"); }
    // Guarded by the scale; no margin.
    static MNFilterEffectPass::Variation effectVariation(const Values& values, float effectsScaling);
};
