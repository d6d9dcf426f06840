#pragma once

// A glow painted with a linear gradient: the object's silhouette blurred by the radius around
// the object, coloured by the gradient from its start to its end point (relative to the
// object's mask rect, or laid out along the object's transform when the glow aligns with it),
// its alpha multiplied by the opacity (up to 10, so a glow can be denser than the silhouette
// blurred). Always a picture. A new glow runs from yellow at the top to red at the bottom and
// does not align with the object.

#include "core/filters/fills/MNGradientShadowTwin.h"

#include <cstdint>

class MNGradientGlowFilter : public MNGradientShadowTwin<MNGradientGlowFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: the default gradient from (0.5, 1) to (0.5, 0), not aligned.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Class answers
    std::int32_t principalCategory() const override { return 3; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::string displayNameKey() const override { return "_GradientGlow"; }
    bool supportsAlignToObjectTransform() const override { return true; }

    // --- Filter answers
    // Radius 10 at 200 points of the smaller side (scaled within 0.5 ... 100), opacity 1.5,
    // normal blending, the default gradient when there is none; the gradient and its points are
    // set without recording changes for the timeline.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    static constexpr Colors kDefaultStart{1, 1, 0, 1};
    static constexpr Colors kDefaultEnd{1, 0, 0, 1};

protected:
    bool hasOffset() const override { return false; }
    bool reportsRadiusChanges() const override { return true; }
    float largestRadius() const override { return 100; }
    float largestOpacity() const override { return 10; }
    std::uint32_t planeTypeFlags() const override { return 0x10000; }
};
