#pragma once

// A soft shadow band under the object, as if it stood on a surface: a horizontal strip centred
// on the lower edge of the object's planes (y grows upwards), as wide as the object plus three
// horizontal blur radii on each side and six vertical blur radii tall (never under four device
// pixels). The band is drawn from the object's silhouette by the device's two bottom-shadow
// passes. A positive y offset moves it down, towards smaller y.
//
// Blur-radius changes undo and re-render but are not reported to the change manager (they make
// no keyframe); the offsets, height and opacity are.
//
// Threads: parameters and the colour handle live on the main thread; a render reads the
// snapshot it takes at its start, which carries a copy of the colour's components.

#include "core/filters/shadows/MNBaseColoredShadowFilter.h"

#include <cstdint>
#include <array>
#include <memory>

struct MNBottomShadowFilterParameters {
    double xBlurRadius = 0;
    double yBlurRadius = 0;
    double xOffset = 0;
    double yOffset = 0;
    double heightFactor = 0;
    double opacity = 0;
    std::int32_t blendMode = 0;
    // Only the see-through bottom shadow sets it.
    double seeThroughFactor = 0;
};

class MNBottomShadowFilter : public MNBaseColoredShadowFilter<MNBottomShadowFilter, MNBottomShadowFilterParameters> {
public:
    using Parameters = MNBottomShadowFilterParameters;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    double xBlurRadius() const { return parameters()->xBlurRadius; }
    void setXBlurRadius(double radius);
    double yBlurRadius() const { return parameters()->yBlurRadius; }
    void setYBlurRadius(double radius);
    double xOffset() const { return parameters()->xOffset; }
    void setXOffset(double xOffset);
    double yOffset() const { return parameters()->yOffset; }
    void setYOffset(double yOffset);
    // How much of the silhouette's bottom counts as the base the band is drawn from.
    double heightFactor() const { return parameters()->heightFactor; }
    void setHeightFactor(double factor);
    // Multiplies the colour's alpha.
    double opacity() const { return parameters()->opacity; }
    void setOpacity(double opacity);
    // 0 normal, 1 multiply.
    std::int32_t blendMode() const { return parameters()->blendMode; }
    void setBlendMode(std::int32_t blendMode);
    // How much of the object's own base colours shows in the band: 0 here.
    virtual double seeThroughFactorToPassToFilter() const { return 0; }

    // --- Class answers
    std::int32_t principalCategory() const override { return 2; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::string displayNameKey() const override { return "_BottomShadow"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    // Blur radii 5 and 3 at 200 points of the smaller side (0.1 ... 50), no offsets, height 0.3,
    // opacity 0.7, black.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle moved by the offsets and grown by three blur radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // No plane for an effective opacity (opacity x colour alpha) not above 0 or without a
    // colour; else the band's bitmap plane, a new band only when the content changed.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;
    // The band's plane rectangle for the union U of the object's planes at contents scale c.
    platform::Rect bandRectForUnionRectWithContentsScaleAndEffectsScaling(const platform::Rect& unionRect,
                                                                          double contentsScale, float effectsScaling) const;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    // Stored as 32-bit floats.
    static constexpr std::array<StoredNumber<double>, 4> kStoredPlacement{{{"xOffset", &Parameters::xOffset},
                                                                          {"yOffset", &Parameters::yOffset},
                                                                          {"heightFactor", &Parameters::heightFactor},
                                                                          {"opacity", &Parameters::opacity}}};
    static constexpr std::array<StoredNumber<double>, 2> kStoredRadii{{{"xBlurRadius", &Parameters::xBlurRadius},
                                                                      {"yBlurRadius", &Parameters::yBlurRadius}}};
};
