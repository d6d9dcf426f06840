#pragma once

// A glow in the object's own colours: a blurred copy of the object, centred behind it, its
// coverage times the opacity, so the object seems to bleed light of its own colours. It has no
// colour of its own and also suits the canvas background.
//
// Threads: parameters live on the main thread; a render reads the snapshot it takes at its
// start.

#include "core/model/MNBaseFilter.h"
#include "core/filters/MNFilterParameterSnapshot.h"

#include <cstdint>

class MNBlurGlowFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Undoable, reported under their keys; users of the style are marked dirty.
    float radius() const { return m_parameters.current()->radius; }
    void setRadius(float radius);
    float opacity() const { return m_parameters.current()->opacity; }
    void setOpacity(float opacity);
    // 0 normal, 2 screen, 27 add.
    std::int32_t blendMode() const { return m_parameters.current()->blendMode; }
    void setBlendMode(std::int32_t blendMode);

    // --- Class answers
    std::int32_t filterType() const override { return 0; }
    std::int32_t principalCategory() const override { return 3; }
    std::string categoryNameKey() const override { return "_Glow"; }
    std::string displayNameKey() const override { return "_BlurGlow"; }

    // --- Instance answers
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    // Radius 10 at 200 points of the smaller side (0.5 ... 100), opacity 1, normal.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    // The current filter rectangle grown by three radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // The blurred-plane pass, always as an image: the object grown by three radii, blurred, every
    // channel times the opacity.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

private:
    struct Parameters {
        float radius = 0;
        float opacity = 0;
        std::int32_t blendMode = 0;
    };
    void setFloatParameter(std::string_view key, float Parameters::*field, float value,
                           void (MNBlurGlowFilter::*setter)(float));

    MNFilterParameterSnapshot<Parameters> m_parameters;
};
