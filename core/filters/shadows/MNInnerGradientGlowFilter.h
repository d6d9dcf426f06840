#pragma once

// The inner glow with a rim coloured by a linear gradient: the gradient painted where the
// silhouette is not, blurred, its alpha multiplied by the opacity, laid over the object's content
// inside its outline. Aligned with the object's transform, the gradient turns with the object.
// It always keeps its planes (an opacity of 0 draws a clear rim).

#include "core/filters/shadows/MNBaseInnerGradientFilter.h"

#include <array>

class MNInnerGradientGlowFilter : public MNBaseInnerGradientFilter<MNInnerGradientGlowFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // --- Class answers
    std::string displayNameKey() const override { return "_InnerGradientGlow"; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::int32_t principalCategory() const override { return 3; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // Radius 10 (1 ... 50) at 200 points of the smaller side, opacity 1.5, normal, not aligned;
    // unless it has a gradient, a yellow-to-red one running from the top down.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The radius editor's range, which decoded files and renders keep to.
    static constexpr float kSmallestRadius = 0;
    static constexpr float kLargestRadius = 30;

    // Archived in this order, before the blend mode, the points and the gradient.
    static constexpr std::array<Number, 2> kStoredNumbers{{{"radius", &Parameters::radius},
                                                          {"opacity", &Parameters::opacity}}};
};
