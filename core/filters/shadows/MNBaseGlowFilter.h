#pragma once

// What the two glows share: a radius, an opacity and a blend mode (0 normal, 2 screen, 27 add),
// their class answers, defaults, editor rows and archive, and the blurred-plane pass that always
// makes an image centred behind the object. `Base` is the shadow base the glow stands on (with
// or without a palette colour); the glow gives the pass its colouring step.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/model/MNBaseFilter.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <array>
#include <cstdint>

struct MNGlowFilterParameters {
    float radius = 0;
    float opacity = 0;
    std::int32_t blendMode = 0;
};

template <class Base>
class MNBaseGlowFilter : public Base {
public:
    // The editor's largest radius, and the largest a render uses.
    static constexpr float kMaximumRadius = 100;

    using Parameters = MNGlowFilterParameters;

    // Undoable, reported under their keys; users of the style are marked dirty.
    float radius() const { return this->parameters()->radius; }
    void setRadius(float radius) { this->setParameter("radius", &Parameters::radius, radius); }
    float opacity() const { return this->parameters()->opacity; }
    void setOpacity(float opacity) { this->setParameter("opacity", &Parameters::opacity, opacity); }
    std::int32_t blendMode() const { return this->parameters()->blendMode; }
    void setBlendMode(std::int32_t blendMode) { this->setParameter("blendMode", &Parameters::blendMode, blendMode); }

    // --- Class answers
    std::int32_t principalCategory() const override { return 3; }
    std::string categoryNameKey() const override { return "_Glow"; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const MNBaseFilter::FilterList&, const MNBaseObject&) const override
    {
        return true;
    }

    // Radius 10 at 200 points of the smaller side (0.5 ... 100), opacity 1, normal.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override
    {
        MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
        setRadius(float(this->
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                10, 0.5, 100, 0, 200, object.get())));
        setOpacity(1);
        setBlendMode(0);
    }
    // The current filter rectangle grown by three radii.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const override
    {
        const double grow = 3.0 * double(MNShadowFilterSupport::effectsScalingOf(&object)) *
                           double(MNShadowFilterSupport::radiusWithinReach(radius(), kMaximumRadius));
        newFilterRect = platform::rectInset(currentFilterRect, -grow, -grow);
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        this->encodeNumbers(coder, kStoredNumbers);
        coder.encodeInt32(blendMode(), "blendMode");
    }
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        Parameters read;
        this->decodeNumbers(coder, read, kStoredNumbers);
        read.blendMode = coder.decodeInt32("blendMode");
        this->editParameters([&](Parameters& p) { p = read; });
    }

protected:
    // The radius, opacity and blend-mode rows; `opacitySpaced`: a gap above the opacity.
    platform::ValueArray glowEditorRows(bool opacitySpaced) const
    {
        using namespace MNShadowFilterSupport;
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.push_back(sliderRow("radius", 0, kMaximumRadius, "_Radius", {.length = true}));
        rows.push_back(sliderRow("opacity", 0, 10, "_Opacity", {.spacingBefore = opacitySpaced}));
        rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Screen", 2}, {"_BlendMode_Add", 27}}));
        return rows;
    }
    // The pass with the snapshot `p`: the silhouette grown by three radii, blurred, then `colourise`.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> runGlowPass(
        const Parameters& p, const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation,
        double contentsScale, MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        std::function<std::shared_ptr<MNImageDescriptor>(const std::shared_ptr<MNImageDescriptor>&, MNCompositor&)> colourise)
    {
        // A value that is not a number reads 0; an endless one leaves no plane.
        const float radius =
            MNShadowFilterSupport::radiusWithinReach(p.radius == p.radius ? p.radius : 0.f, kMaximumRadius);
        const float reach = radius * MNShadowFilterSupport::effectsScalingOf(representation->object().get());
        MNBlurredPlanePipeline::Hooks hooks;
        hooks.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagGlow;
        hooks.blendMode = p.blendMode;
        hooks.geometryPassSetsBlendMode = false;
        MNBlurredPlanePipeline::setBlurredImageHooks(hooks, reach, std::nullopt, compositor, std::move(colourise));
        return MNBlurredPlanePipeline::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()), representation, contentsScale,
                compositor, dirtyContent, dirtyGeometry, renderingMode, hooks);
    }

private:
    using Number = typename Base::template StoredNumber<float>;
    static constexpr std::array<Number, 2> kStoredNumbers{{{"radius", &Parameters::radius}, {"opacity", &Parameters::opacity}}};
};
