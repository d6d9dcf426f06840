#pragma once

// The drop shadow of a style: one plane behind the object's own planes showing its silhouette,
// blurred, recoloured with the shadow colour and moved by an offset (a positive y offset moves
// it down, towards smaller y). At radius 0, on an object with an outline, the plane is that
// exact outline filled with the colour: no image at all.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, which carries a copy of the colour's components.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"

#include <cstdint>
#include <memory>
#include <array>
#include <optional>

class MNImageDescriptor;

struct MNShadowFilterParameters {
    float radius = 0;
    float xOffset = 0;
    float yOffset = 0;
    float opacity = 0;
    std::int32_t blendMode = 0;
    // Only the see-through shadow sets it.
    double seeThroughFactor = 0;
};

class MNShadowFilter : public MNBaseColoredShadowFilter<MNShadowFilter, MNShadowFilterParameters> {
public:
    using Parameters = MNShadowFilterParameters;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Undoable, reported under their keys; users of the style are marked dirty.
    float radius() const { return parameters()->radius; }
    void setRadius(float radius);
    float xOffset() const { return parameters()->xOffset; }
    void setXOffset(float xOffset);
    float yOffset() const { return parameters()->yOffset; }
    void setYOffset(float yOffset);
    // Multiplies the colour's alpha.
    float opacity() const { return parameters()->opacity; }
    void setOpacity(float opacity);
    // 0 normal, 1 multiply; a mode the drawing contexts do not know draws as normal.
    std::int32_t blendMode() const { return parameters()->blendMode; }
    void setBlendMode(std::int32_t blendMode);

    // --- Class answers
    std::int32_t principalCategory() const override { return 2; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::string displayNameKey() const override { return "_ShadowFilter"; }
    std::int32_t defaultFilterPlacement() const override { return 6; }
    // Whether radius 0 on an object with an outline gives a path plane.
    virtual bool supportsPathPlaneWhenRadiusIsZero() const { return true; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override;
    // Radius 1.5 and offsets 10 at 100 points of the smaller side (scaled, within 0.1 ... 20 and
    // 0.5 ... 30), opacity 0.6, black.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three radii and moved by the offset.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The blurred-plane pass: no plane for an effective opacity (opacity x colour alpha) not
    // above 0; a path plane at radius 0 where the outline allows; else a bitmap plane of the
    // silhouette grown by three radii, blurred and coloured.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

protected:
    // The colourise step after the blur, with the pass's snapshot: every pixel takes the shadow
    // colour at its coverage times the effective opacity. Returns the image to keep.
    virtual std::shared_ptr<MNImageDescriptor> alternateImageDescriptorAfterBlurWithOpacityWithCompositor(
        const std::shared_ptr<MNImageDescriptor>& image, float opacity, MNCompositor& compositor,
        const Parameters& parameters, const ColorComponents& color) const;

private:
    static constexpr std::array<StoredNumber<float>, 4> kStoredNumbers{{{"radius", &Parameters::radius},
                                                                        {"xOffset", &Parameters::xOffset},
                                                                        {"yOffset", &Parameters::yOffset},
                                                                        {"opacity", &Parameters::opacity}}};
};
