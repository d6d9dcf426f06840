#pragma once

// A shadow painted with a linear gradient: the object's silhouette moved by the offset (a
// positive y offset moves it down), blurred by the radius and coloured by the gradient from
// its start to its end point, both relative to the object's mask rect and moved with the
// shadow. At radius 0 on an object with an outline it is that exact outline filled by a
// private linear gradient fill: sharp at any zoom and vector in exports. A new shadow runs
// from dark blue at the top to blue at the bottom.
//
// Its radius is not animated (edits undo but do not make keyframes).

#include "core/filters/fills/MNGradientShadowTwin.h"

#include <cstdint>

class MNGradientShadowFilter : public MNGradientShadowTwin<MNGradientShadowFilter> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // false: the default gradient from (0.5, 1) to (0.5, 0).
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Class answers
    std::int32_t principalCategory() const override { return 2; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::string displayNameKey() const override { return "_GradientShadow"; }
    std::int32_t defaultFilterPlacement() const override { return 6; }

    // --- Filter answers
    // Radius 3 and offsets 20 at 200 points of the smaller side (scaled within 0.1 ... 20 and
    // 0.5 ... 30), opacity 0.6, the default gradient when there is none.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // --- Owner of the gradient editor: the points lie on the mask rect moved with the shadow.
    std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const override;
    std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const override
    {
        return std::nullopt;
    }

    // The default gradient's two colours (straight RGBA).
    static constexpr Colors kDefaultStart{0, 0, 0.25f, 1};
    static constexpr Colors kDefaultEnd{0, 0.25f, 0.75f, 1};

protected:
    bool hasOffset() const override { return true; }
    bool reportsRadiusChanges() const override { return false; }
    float largestRadius() const override { return 30; }
    float largestOpacity() const override { return 5; }
    std::uint32_t planeTypeFlags() const override { return 0x8000; }
};
