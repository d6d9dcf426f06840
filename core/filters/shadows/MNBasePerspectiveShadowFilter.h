#pragma once

// What the perspective and inverted perspective shadows share: their numbers (every change
// undoable and reported), class answers, common defaults, editor rows, the archive and the
// render pass with the parameters read once. `Filter` names `kInverted` and its archived numbers:
// `kBeforeBlendMode` (written before the blend mode) and `kAfterFading` (after the fading).

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/shadows/MNBaseColoredShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowPass.h"

#include <cstdint>

struct MNPerspectiveShadowFilterParameters {
    float radius = 0;
    float xOffset = 0;
    float yOffset = 0;
    float height = 0;
    float inset = 0;
    float expand = 0;
    float opacity = 0;
    float fading = 1;
    std::int32_t blendMode = 0;
};

template <class Filter>
class MNBasePerspectiveShadowFilter : public MNBaseColoredShadowFilter<Filter, MNPerspectiveShadowFilterParameters> {
public:
    using Parameters = MNPerspectiveShadowFilterParameters;
    static constexpr float kLargestRadius = 30;

    // Blur radius in canvas points.
    float radius() const { return this->parameters()->radius; }
    void setRadius(float v) { this->setParameter("radius", &Parameters::radius, v); }
    // The far edge's slant sideways.
    float xOffset() const { return this->parameters()->xOffset; }
    void setXOffset(float v) { this->setParameter("xOffset", &Parameters::xOffset, v); }
    // Moves the whole shadow down.
    float yOffset() const { return this->parameters()->yOffset; }
    void setYOffset(float v) { this->setParameter("yOffset", &Parameters::yOffset, v); }
    // The silhouette's height as a fraction of the object's.
    float height() const { return this->parameters()->height; }
    void setHeight(float v) { this->setParameter("height", &Parameters::height, v); }
    // May exceed 1: copies over itself.
    float opacity() const { return this->parameters()->opacity; }
    void setOpacity(float v) { this->setParameter("opacity", &Parameters::opacity, v); }
    // The colour's alpha at the far edge.
    float fading() const { return this->parameters()->fading; }
    void setFading(float v) { this->setParameter("fading", &Parameters::fading, v); }
    // 0 normal, 1 multiply.
    std::int32_t blendMode() const { return this->parameters()->blendMode; }
    void setBlendMode(std::int32_t v) { this->setParameter("blendMode", &Parameters::blendMode, v); }

    // --- Class answers
    std::int32_t principalCategory() const override { return 2; }
    std::string categoryNameKey() const override { return "_Shadow"; }
    std::int32_t defaultFilterPlacement() const override { return 6; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const MNBaseFilter::FilterList&, const MNBaseObject&) const override
    {
        return true;
    }

    // What the pass reads: a number that is not one reads 0, a fading that is not one 1; the blur
    // no further than its slider reaches, as a crafted radius asked for gigabytes of picture.
    MNPerspectiveShadowPass::Values passValues() const
    {
        const auto p = this->parameters();
        const auto finite = [](float v) { return v == v ? v : 0.f; };
        MNPerspectiveShadowPass::Values v;
        v.radius = MNFilterParameterSupport::boundedBlurReach(p->radius, kLargestRadius);
        v.xOffset = finite(p->xOffset);
        v.yOffset = finite(p->yOffset);
        v.height = finite(p->height);
        v.inset = finite(p->inset);
        v.expand = finite(p->expand);
        v.opacity = finite(p->opacity);
        v.fading = p->fading == p->fading ? p->fading : 1.f;
        v.blendMode = p->blendMode;
        v.inverted = Filter::kInverted;
        if (const auto color = this->colorComponents())
            v.color = *color;
        return v;
    }

    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override
    {
        // A colour that could not be read has no alpha: nothing to draw.
        if (!this->colorComponents())
            return {};
        return MNPerspectiveShadowPass::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()), representation, contentsScale,
                compositor, dirtyContent, dirtyGeometry, renderingMode, passValues());
    }

    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::static_pointer_cast<Filter>(MNBaseFilter::copy());
        if (!made)
            return nullptr;
        this->copyParametersTo(*made);
        this->copyColorTo(*made);
        return made;
    }

    // The numbers as floats under their keys, with the blend mode and the fading between the
    // filter's two lists and the colour last.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseFilter::encodeWithCoder(coder);
        this->encodeNumbers(coder, Filter::kBeforeBlendMode);
        coder.encodeInt32(blendMode(), "blendMode");
        coder.encodeFloat(fading(), "fading");
        this->encodeNumbers(coder, Filter::kAfterFading);
        this->encodeColor(coder);
    }
    // Absent numbers read 0, an absent fading 1 (no fade), an absent colour black.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseFilter::initWithCoder(coder);
        Parameters read;
        this->decodeNumbers(coder, read, Filter::kBeforeBlendMode);
        this->decodeNumbers(coder, read, Filter::kAfterFading);
        read.blendMode = coder.decodeInt32("blendMode");
        if (coder.containsValueForKey("fading")) {
            const float f = coder.decodeFloat("fading");
            read.fading = f == f ? f : 1.f;
        }
        this->storeParameters([&](Parameters& p) { p = read; });
        this->decodeColor(coder);
        // A shadow stored without its colour is black.
        this->installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
    }

protected:
    float scaledDefault(double base, double minimum, double maximum, const std::shared_ptr<MNBaseObject>& object)
    {
        return float(this->
            initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
                base, minimum, maximum, 0, 200, object.get()));
    }
    // Radius 2 (0.1 ... 30) and slant 40 (0.1 ... 250) at 200 points, height 0.4, opacity 0.6,
    // fading 0.4, black.
    void assignSharedDefaults(const std::shared_ptr<MNBaseObject>& object)
    {
        MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
        setRadius(scaledDefault(2, 0.1, 30, object));
        setXOffset(scaledDefault(40, 0.1, 250, object));
        setHeight(0.4f);
        setOpacity(0.6f);
        setFading(0.4f);
        this->installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
    }
    // The rows both shadows show; `shapeRow` is the far edge's own (inset or expansion).
    platform::ValueArray perspectiveEditorRows(platform::Value shapeRow, bool heightSpaced, float opacityMaximum) const
    {
        using namespace MNShadowFilterSupport;
        auto rows = MNBaseFilter::propertyEditDictionaries();
        rows.push_back(sliderRow("radius", 0, kLargestRadius, "_Radius", {.length = true}));
        rows.push_back(sliderRow("xOffset", -250, 250, "_XOffset", {.length = true, .spacingBefore = true}));
        rows.push_back(sliderRow("yOffset", -200, 200, "_YOffset", {.length = true}));
        rows.push_back(sliderRow("height", 0, 1, "_Height", {.length = true, .spacingBefore = heightSpaced}));
        rows.push_back(std::move(shapeRow));
        rows.push_back(sliderRow("opacity", 0, opacityMaximum, "_Opacity", {.spacingBefore = true}));
        rows.push_back(sliderRow("fading", 0, 1, "_Fading"));
        rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
        rows.push_back(colorRow(std::nullopt));
        return rows;
    }

    using Number = typename MNBaseColoredShadowFilter<Filter, MNPerspectiveShadowFilterParameters>::template StoredNumber<float>;
};
