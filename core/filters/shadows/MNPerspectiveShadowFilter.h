#pragma once

// A shadow laid on the floor behind the object: its silhouette squashed to a fraction of its
// height, the base on the object's bottom edge, the far edge narrowed (or widened, for a negative
// inset) and slanted sideways, fading from the colour at the base to the fading alpha at the far
// edge, blurred. Its plane counts as a glow, so that a reflection further down the style mirrors
// it with the object.
//
// Threads: parameters and the colour handle live on the main thread; a render reads them once
// at its start.

#include "core/filters/shadows/MNBasePerspectiveShadowFilter.h"

#include <array>

class MNPerspectiveShadowFilter : public MNBasePerspectiveShadowFilter<MNPerspectiveShadowFilter> {
public:
    static constexpr bool kInverted = false;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The far edge's narrowing as a fraction of the width; negative widens.
    float inset() const { return parameters()->inset; }
    void setInset(float v) { setParameter("inset", &Parameters::inset, v); }

    std::string displayNameKey() const override { return "_PerspectiveShadow"; }
    // The shared defaults, no vertical offset and no inset.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle widened by the slant and a negative inset, moved down by the
    // offset and grown by 2.4 radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // Archived in this order around the blend mode and the fading.
    static constexpr std::array<Number, 6> kBeforeBlendMode{{{"radius", &Parameters::radius},
                                                             {"xOffset", &Parameters::xOffset},
                                                             {"yOffset", &Parameters::yOffset},
                                                             {"height", &Parameters::height},
                                                             {"inset", &Parameters::inset},
                                                             {"opacity", &Parameters::opacity}}};
    static constexpr std::array<Number, 0> kAfterFading{};
};
