#pragma once

// A perspective shadow turned upside down below the object, as if the light came from behind
// it: the silhouette squashed, widened at the far edge by the expansion on each side, slanted,
// fading from the base to the fading alpha, blurred. Its plane counts as a shadow, so a
// reflection does not mirror it.
//
// Threads: parameters and the colour handle live on the main thread; a render reads them once
// at its start.

#include "core/filters/shadows/MNBasePerspectiveShadowFilter.h"

#include <array>

class MNInvertedPerspectiveShadowFilter : public MNBasePerspectiveShadowFilter<MNInvertedPerspectiveShadowFilter> {
public:
    static constexpr bool kInverted = true;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The far edge's widening in canvas points on each side.
    float expand() const { return parameters()->expand; }
    void setExpand(float v) { setParameter("expand", &Parameters::expand, v); }

    std::string displayNameKey() const override { return "_InvertedPerspectiveShadow"; }
    // The shared defaults and an expansion of 20 at 200 points (0.1 ... 100).
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle widened by the slant and the expansion and reaching below the
    // object, grown by 2.4 radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // Archived in this order around the blend mode and the fading.
    static constexpr std::array<Number, 5> kBeforeBlendMode{{{"radius", &Parameters::radius},
                                                             {"xOffset", &Parameters::xOffset},
                                                             {"height", &Parameters::height},
                                                             {"expand", &Parameters::expand},
                                                             {"opacity", &Parameters::opacity}}};
    static constexpr std::array<Number, 1> kAfterFading{{{"yOffset", &Parameters::yOffset}}};
};
