#pragma once

// A glow made from the object's own rendered picture (glows of earlier filters included): the
// bright parts picked by the focus, blurred by separate horizontal and vertical radii, then
// combined with the picture through the colour bias and the strength, in one plane laid in front
// of the object or behind it.
//
// Threads: parameters live on the main thread; a render reads the snapshot it takes at its
// start (the compositor also asks the placement on its thread).

#include "core/filters/shadows/MNBaseShadowFilter.h"

#include <array>
#include <cstdint>
#include <string_view>

// The initial values hold for copies and for documents before their stored keys are read.
struct MNHDRGlowFilterParameters {
    float xRadius = 10;
    float yRadius = 10;
    float bias = 1;
    float focusPercentage = 0.5f;
    float strength = 1.5f;
    float opacity = 1;
    std::int32_t blendMode = 0;
    std::int32_t placement = 0;
};

class MNHDRGlowFilter : public MNBaseShadowFilter<MNHDRGlowFilter, MNHDRGlowFilterParameters> {
public:
    using Parameters = MNHDRGlowFilterParameters;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The plane's placement: in front of the object's content, or behind it.
    static constexpr std::int32_t kPlacementFront = 0;
    static constexpr std::int32_t kPlacementBack = 1;
    // Planes are never larger than a quarter of the largest accelerated context a side when the
    // compositor lowers the quality of such filters.
    static constexpr double kReducedQualitySizeFactor = 0.25;
    static constexpr std::uint32_t kSourcePlaneTypeMask = 0xfff77fff;

    // Undoable, reported under their keys; users of the style are marked dirty.
    float xRadius() const { return parameters()->xRadius; }
    void setXRadius(float v) { setParameter("xRadius", &Parameters::xRadius, v); }
    float yRadius() const { return parameters()->yRadius; }
    void setYRadius(float v) { setParameter("yRadius", &Parameters::yRadius, v); }
    // Both radii at once (two steps); reads the horizontal one.
    float radius() const { return xRadius(); }
    void setRadius(float v)
    {
        setXRadius(v);
        setYRadius(v);
    }
    // Scales the glow colour's intensity: what exceeds full intensity spills into the other
    // channels.
    float bias() const { return parameters()->bias; }
    void setBias(float v) { setParameter("bias", &Parameters::bias, v); }
    // 0 ... 1: how much the glow prefers the picture's bright colours.
    float focusPercentage() const { return parameters()->focusPercentage; }
    void setFocusPercentage(float v) { setParameter("focusPercentage", &Parameters::focusPercentage, v); }
    // 0 or less switches the glow off.
    float strength() const { return parameters()->strength; }
    void setStrength(float v) { setParameter("strength", &Parameters::strength, v); }
    // The plane's opacity, 0 ... 1.
    float opacity() const { return parameters()->opacity; }
    void setOpacity(float v) { setParameter("opacity", &Parameters::opacity, v); }
    // 0 normal, 2 screen, 27 add.
    std::int32_t blendMode() const { return parameters()->blendMode; }
    void setBlendMode(std::int32_t v) { setParameter("blendMode", &Parameters::blendMode, v); }
    std::int32_t placement() const { return parameters()->placement; }
    void setPlacement(std::int32_t v) { setParameter("placement", &Parameters::placement, v); }

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    std::string displayNameKey() const override { return "_HDRGlow"; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::int32_t principalCategory() const override { return 3; }
    bool planesShouldBeOrderedBehindMask() const override { return placement() == kPlacementBack; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    // The current filter rectangle grown by two scaled radii on each side.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    // Focus 0.5, radii 10 at 200 points of the smaller side (3 ... 100), strength 1.5, bias 1,
    // opacity 1, in front, normal.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;

    // No plane for a strength not above 0; else the glow plane (without an image in wireframe
    // mode), its opacity renewed in every pass.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    // The numbers, then the base filter's keys.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Older documents: "focus" (a percentage) and one "radius" for both directions. Absent or
    // unreadable numbers read 0, except the bias and the opacity, which keep 1; every number is
    // then held to its editor's range (so an absent radius reads the smallest, 1).
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    // The contents scale for the image rectangle: within the largest accelerated context, a
    // quarter of it a side when the compositor lowers the quality of such filters.
    static double contentsScaleForImageRectWithContentsScaleReducedQuality(const platform::Rect& imageRect, double scale,
                                                                          bool reducedQuality);

private:
    static constexpr std::array<StoredNumber<float>, 6> kStoredNumbers{{{"bias", &Parameters::bias},
                                                                       {"focusPercentage", &Parameters::focusPercentage},
                                                                       {"xRadius", &Parameters::xRadius},
                                                                       {"yRadius", &Parameters::yRadius},
                                                                       {"strength", &Parameters::strength},
                                                                       {"opacity", &Parameters::opacity}}};
};
