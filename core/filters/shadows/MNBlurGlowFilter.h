#pragma once

// A glow in the object's own colours: a blurred copy of the object, centred behind it, its
// coverage times the opacity, so the object seems to bleed light of its own colours. It has no
// colour of its own and also suits the canvas background.
//
// Threads: parameters live on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/filters/shadows/MNBaseGlowFilter.h"
#include "core/filters/shadows/MNBaseShadowFilter.h"

class MNBlurGlowFilter : public MNBaseGlowFilter<MNBaseShadowFilter<MNBlurGlowFilter, MNGlowFilterParameters>> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_BlurGlow"; }
    platform::ValueArray propertyEditDictionaries() const override { return glowEditorRows(false); }

    // Every channel of the blurred object times the opacity.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    std::shared_ptr<platform::Object> copy() const override;
};
