#pragma once

// The shadow an object's edge casts inwards: a soft rim of the shadow colour laid over the
// object's own content, inside its outline, wide on the side the offset points away from and
// thin or absent on the other. The silhouette is blurred, moved by the offset (a positive y
// offset moves it down) and inverted: the rim is the colour where the moved silhouette is not.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start and the colour's components once.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"
#include "core/filters/shadows/MNBaseInnerRimFilter.h"

#include <array>

class MNInnerShadowFilter
    : public MNBaseInnerRimFilter<MNInnerShadowFilter,
                                  MNBaseColoredShadowFilter<MNInnerShadowFilter, MNInnerRimFilterParameters>> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A dark blue.
    static constexpr ColorComponents kDefaultColor{0.f, 0.f, 0.25f, 1.f};

    // Undoable, reported under their keys; users of the style are marked dirty.
    float xOffset() const { return parameters()->xOffset; }
    void setXOffset(float v) { setParameter("xOffset", &Parameters::xOffset, v); }
    float yOffset() const { return parameters()->yOffset; }
    void setYOffset(float v) { setParameter("yOffset", &Parameters::yOffset, v); }

    // --- Class answers
    std::string displayNameKey() const override { return "_InnerShadow"; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::int32_t principalCategory() const override { return 2; }
    std::int32_t defaultFilterPlacement() const override { return 6; }

    // Radius 2 (0.5 ... 30) and offsets 2 (0.25 ... 30) at 200 points of the smaller side,
    // opacity 1, dark blue.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // No planes for an effective opacity (opacity x colour alpha) not above 0; else the rim and
    // the clip plane.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The radius editor's range, which decoded files and renders keep to.
    static constexpr float kSmallestRadius = 0;
    static constexpr float kLargestRadius = 30;

    // Archived in this order, before the blend mode and the colour.
    static constexpr std::array<Number, 4> kStoredNumbers{{{"radius", &Parameters::radius},
                                                          {"xOffset", &Parameters::xOffset},
                                                          {"yOffset", &Parameters::yOffset},
                                                          {"opacity", &Parameters::opacity}}};
};
