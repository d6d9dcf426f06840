#pragma once

// Turns the object's rendered look into hexagonal cells of one colour each; the picture reaches
// one cell beyond the object.

#include "core/filters/colors/MNBasePixellateFilter.h"

class MNHexagonalPixellateFilter : public MNBasePixellateFilter<MNHexagonalPixellateFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static constexpr const char* kImageFilterName = "CIHexagonalPixellate";

    std::string displayNameKey() const override { return "_HexagonalPixallate"; }
    // The row's label is the plain word, as it has always been shown.
    static std::string scaleRowText() { return "Scale"; }
    // The current filter rectangle grown by the scale on every side (without effects scaling).
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    // Guarded by the scale; the union grown by one cell (scale x effects scaling).
    static MNFilterEffectPass::Variation effectVariation(const Values& values, float effectsScaling);
};
