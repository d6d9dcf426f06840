#pragma once

// An outer glow: a blurred copy of the object's silhouette in the glow colour, centred behind
// the object. Unlike the drop shadow it always makes its plane (a glow of opacity 0 keeps a
// clear one) and has no offset.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, and the colour's components once.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"
#include "core/filters/shadows/MNBaseGlowFilter.h"

class MNGlowFilter : public MNBaseGlowFilter<MNBaseColoredShadowFilter<MNGlowFilter, MNGlowFilterParameters>> {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The default glow colour: orange.
    static constexpr ColorComponents kDefaultColor{1.f, 0.4f, 0.f, 1.f};

    std::string displayNameKey() const override { return "_GlowFilter"; }
    // The glow's defaults and the orange colour.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // Every pixel of the blurred silhouette takes the glow colour at its coverage times opacity
    // x colour alpha.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
};
