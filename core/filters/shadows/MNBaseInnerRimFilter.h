#pragma once

// What the inner shadows and glows share: a radius, an opacity and a blend mode (the shadows also
// an offset, set by themselves), their class answers (planes over the content, always an image),
// editor rows, the archive of the numbers and the rim pass. `Filter` is the concrete filter (it
// lists its archived numbers as `kStoredNumbers` and its radius editor's range as
// `kSmallestRadius` ... `kLargestRadius`); `Base` the shadow base it stands on (with or without a
// palette colour).

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/shadows/MNInnerRimPipeline.h"
#include "core/filters/shadows/MNShadowFilterSupport.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/paint/MNColorHandleDelegate.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

struct MNInnerRimFilterParameters {
    float radius = 0;
    float xOffset = 0;
    float yOffset = 0;
    float opacity = 0;
    std::int32_t blendMode = 0;
};

template <class Filter, class Base>
class MNBaseInnerRimFilter : public Base {
public:
    using Parameters = MNInnerRimFilterParameters;

    // Blur radius in points before the object's effects scaling. Undoable and reported under
    // its key, unless the filter says it makes no keyframe (`kRadiusMakesNoKeyframe`).
    float radius() const { return this->parameters()->radius; }
    void setRadius(float radius)
    {
        if constexpr (requires { Filter::kRadiusMakesNoKeyframe; })
            this->setParameter("radius", &Parameters::radius, radius, Base::Report::undoOnly);
        else
            this->setParameter("radius", &Parameters::radius, radius);
    }
    // Multiplies the rim's alpha; above 1 strengthens it.
    float opacity() const { return this->parameters()->opacity; }
    void setOpacity(float opacity) { this->setParameter("opacity", &Parameters::opacity, opacity); }
    // How the rim is laid over the content.
    std::int32_t blendMode() const { return this->parameters()->blendMode; }
    void setBlendMode(std::int32_t blendMode) { this->setParameter("blendMode", &Parameters::blendMode, blendMode); }

    // --- Class answers
    std::int32_t filterType() const override { return 3; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const MNBaseFilter::FilterList&, const MNBaseObject&) const override
    {
        return true;
    }

    // The numbers, the blend mode, then the colour of a filter that has one.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        this->encodeNumbers(coder, Filter::kStoredNumbers);
        coder.encodeInt32(blendMode(), "blendMode");
        if constexpr (kHasColor)
            this->encodeColor(coder);
    }
    // Absent numbers, and numbers that are not numbers, read 0; every number is then held to its
    // editor's range. No stored colour, no handle.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        Parameters read;
        this->decodeNumbers(coder, read, Filter::kStoredNumbers);
        read = heldToEditorRanges(read);
        read.blendMode = coder.decodeInt32("blendMode");
        this->storeParameters([&](Parameters& p) { p = read; });
        if constexpr (kHasColor)
            this->decodeColor(coder);
    }
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(MNBaseFilter::copy());
        if (!made)
            return nullptr;
        this->copyParametersTo(*made);
        if constexpr (kHasColor)
            this->copyColorTo(*made);
        return made;
    }

protected:
    using Number = typename Base::template StoredNumber<float>;
    // The offset and opacity editors' largest values (offsets run from minus the largest).
    static constexpr float kLargestOffset = 30;
    static constexpr float kLargestOpacity = 5;

    // The numbers as the editors can set them. Only a damaged or crafted file holds others, and a
    // radius from one blurred for minutes over a picture as large as the size limits allow.
    static Parameters heldToEditorRanges(Parameters p)
    {
        using MNFilterParameterSupport::numberWithinEditorRange;
        p.radius = numberWithinEditorRange(p.radius, Filter::kSmallestRadius, Filter::kLargestRadius);
        p.xOffset = numberWithinEditorRange(p.xOffset, -kLargestOffset, kLargestOffset);
        p.yOffset = numberWithinEditorRange(p.yOffset, -kLargestOffset, kLargestOffset);
        p.opacity = numberWithinEditorRange(p.opacity, 0, kLargestOpacity);
        return p;
    }
    // Whether the filter stands on the base with a palette colour.
    static constexpr bool kHasColor = std::is_base_of_v<MNColorHandleDelegate, Base>;

    void markUsersDirty() const
    {
        if (auto collection = this->filterCollection())
            collection->filterWantsObjectsMarkedAsDirty();
    }
    // b at 200 points of the object's smaller side, within lo ... hi.
    static float scaledDefault(double b, double lo, double hi, const std::shared_ptr<MNBaseObject>& object)
    {
        return float(MNBaseFilter::
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                b, lo, hi, 0, 200, object.get()));
    }
    // The rows of the numbers: radius, the offsets when asked, opacity.
    platform::ValueArray numberRows(bool offsets, bool opacitySpaced) const
    {
        using namespace MNShadowFilterSupport;
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.push_back(sliderRow("radius", Filter::kSmallestRadius, Filter::kLargestRadius, "_Radius", {.length = true}));
        if (offsets) {
            rows.push_back(sliderRow("xOffset", -kLargestOffset, kLargestOffset, "_XOffset", {.length = true}));
            rows.push_back(sliderRow("yOffset", -kLargestOffset, kLargestOffset, "_YOffset", {.length = true}));
        }
        rows.push_back(sliderRow("opacity", 0, kLargestOpacity, "_Opacity", {.spacingBefore = opacitySpaced}));
        return rows;
    }

    // The rim of one colour (straight components): the silhouette blurred, then the colour
    // wherever it is not, at the effective opacity.
    static MNInnerRimPipeline::ImagePointer colouredRim(const MNInnerRimPipeline::ImagePointer& silhouette,
                                                        double blurRadius, double contentsScale, MNCompositor& compositor,
                                                        const std::array<float, 4>& rgba, float effectiveOpacity)
    {
        const auto buffer = compositor.commandBufferForRebuildRender();
        silhouette->useMetalToBlurWithRadiusWithCommandBuffer(blurRadius * contentsScale, buffer);
        silhouette->useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
            rgba[0], rgba[1], rgba[2], 1, effectiveOpacity, buffer, compositor.drawingContextProvider());
        return silhouette;
    }
    // The rim pass with the snapshot `p`: `glow` grows the image by the plain radius and moves no
    // silhouette; a shadow grows it by three scaled radii and composites the silhouette from the
    // image rectangle moved against its offset. `rimStep` gets the blur radius in points.
    MNInnerRimPipeline::PlaneList runRimPass(
        const Parameters& stored, bool glow, std::optional<float> effectiveOpacity,
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        std::function<MNInnerRimPipeline::ImagePointer(const MNInnerRimPipeline::ImagePointer&, double blurRadius,
                                                       double contentsScale, MNCompositor&, const platform::Rect&)>
            rimStep)
    {
        if (!representation)
            return {};
        // What a render spends grows with the radius: it is held to the editor's largest. Other
        // numbers cost nothing whatever their size, and programs may set them beyond the editors.
        const Parameters& p = stored;
        const auto finite = [](float v) { return v == v ? v : 0.f; };
        const float s = MNShadowFilterSupport::effectsScalingOf(representation->object().get());
        const float radius = MNFilterParameterSupport::boundedBlurReach(p.radius, Filter::kLargestRadius);
        const float reach = radius * s;
        MNInnerRimPipeline::Hooks hooks;
        hooks.effectiveOpacity = effectiveOpacity;
        hooks.margin = glow ? double(radius) : 3.0 * double(reach);
        if (!glow)
            hooks.sourceOffset = platform::Point(double(-finite(p.xOffset) * s), double(finite(p.yOffset) * s));
        hooks.qualityReductionRadius = reach;
        hooks.blendMode = p.blendMode;
        hooks.geometryPassSetsBlendMode = !glow;
        hooks.rimStep = [reach, rimStep = std::move(rimStep)](const MNInnerRimPipeline::ImagePointer& silhouette, double c,
                                                              MNCompositor& compositor, const platform::Rect& imageRect) {
            return rimStep(silhouette, double(reach), c, compositor, imageRect);
        };
        return MNInnerRimPipeline::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()),
                representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, hooks);
    }
};
