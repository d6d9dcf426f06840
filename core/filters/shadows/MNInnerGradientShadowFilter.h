#pragma once

// The inner shadow with a rim coloured by a linear gradient instead of one colour: the gradient
// painted where the moved silhouette is not, blurred, its alpha multiplied by the opacity, laid
// over the object's content inside its outline. The gradient stays fixed to the object while the
// offset moves the silhouette. Its radius makes no keyframe.

#include "core/filters/shadows/MNBaseInnerGradientFilter.h"

#include <array>

class MNInnerGradientShadowFilter : public MNBaseInnerGradientFilter<MNInnerGradientShadowFilter> {
public:
    static constexpr bool kRadiusMakesNoKeyframe = true;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Undoable, reported under their keys; users of the style are marked dirty.
    float xOffset() const { return parameters()->xOffset; }
    void setXOffset(float v) { setParameter("xOffset", &Parameters::xOffset, v); }
    float yOffset() const { return parameters()->yOffset; }
    void setYOffset(float v) { setParameter("yOffset", &Parameters::yOffset, v); }

    // --- Class answers
    std::string displayNameKey() const override { return "_InnerGradientShadow"; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::int32_t principalCategory() const override { return 2; }

    // Radius 10 (0.5 ... 30) and offsets 4 (0.25 ... 30) at 200 points of the smaller side,
    // opacity 1, a dark-to-mid blue gradient (unless it has one) running from the top down.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // No planes for an opacity not above 0; else the rim and the clip plane.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The radius editor's range, which decoded files and renders keep to.
    static constexpr float kSmallestRadius = 0;
    static constexpr float kLargestRadius = 30;

    // Archived in this order, before the blend mode, the points and the gradient.
    static constexpr std::array<Number, 4> kStoredNumbers{{{"radius", &Parameters::radius},
                                                          {"xOffset", &Parameters::xOffset},
                                                          {"yOffset", &Parameters::yOffset},
                                                          {"opacity", &Parameters::opacity}}};
};
