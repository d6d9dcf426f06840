#pragma once

// A glow of even width along an object's inner edge: the blurred silhouette inverted into a rim
// of the glow colour, laid over the object's own content inside its outline. Unlike the inner
// shadow it has no offset and always keeps its planes (a glow of opacity 0 draws a clear rim).
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start and the colour's components once.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"
#include "core/filters/shadows/MNBaseInnerRimFilter.h"

#include <array>

class MNInnerGlowFilter
    : public MNBaseInnerRimFilter<MNInnerGlowFilter, MNBaseColoredShadowFilter<MNInnerGlowFilter, MNInnerRimFilterParameters>> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A pale teal.
    static constexpr ColorComponents kDefaultColor{0.3f, 0.7f, 0.7f, 1.f};

    // --- Class answers
    std::string displayNameKey() const override { return "_InnerGlow"; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::int32_t principalCategory() const override { return 3; }

    // Radius 10 (1 ... 50) at 200 points of the smaller side, opacity 1.5, normal, pale teal.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The rim and the clip plane, also when the rim is clear; the image reaches one plain radius
    // beyond the object.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The radius editor's range, which decoded files and renders keep to.
    static constexpr float kSmallestRadius = 1;
    static constexpr float kLargestRadius = 50;

    // Archived in this order, before the blend mode and the colour.
    static constexpr std::array<Number, 2> kStoredNumbers{{{"radius", &Parameters::radius},
                                                          {"opacity", &Parameters::opacity}}};
};
