#pragma once

// What the filters that turn an object's rendered look into a new picture with one named image
// filter share (posterize, the two pixellations, the halftone, the dot screen, the page curl):
// numbers with undoable setters, archive and copy (MNFloatParameterFilter), the answers of a
// filter that leaves only a picture, and the effect pass with one whole-image plane standing in
// for the planes it was made from.
//
// A filter gives `effectVariation(values, effectsScaling)` (its guard and margin) and
// `imageFilter(values, image, imageScale, effectsScaling, effectRect)`, the named image filter
// with every input but the image set (null: the image stays as composited).
//
// Threads: edits on the main thread; a render reads the snapshot it takes at its start.

#include "core/filters/MNFloatParameterFilter.h"
#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/imaging/Filter.h"

#include <memory>
#include <optional>

template <class Filter, class Values>
class MNBaseImageEffectFilter : public MNFloatParameterFilter<Filter, Values> {
public:
    std::int32_t filterType() const override { return 4; }
    std::int32_t principalCategory() const override { return 4; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const MNBaseFilter::FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }

    // The effect pass: the filter's row of variations, its image filter on the composite.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override
    {
        if (!representation)
            return {};
        const auto values = this->parameters();
        const float e = MNFilterParameterSupport::effectsScalingOf(representation->object().get());
        MNFilterEffectPass::Variation variation = Filter::effectVariation(*values, e);
        variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagWholeImageEffect;
        variation.representsSourcePlanes = true;
        // The effect rectangle in canvas points, as the pass works it out (the page curl's extent).
        platform::Rect effectRect;
        if (dirtyContent) {
            const auto sources =
                representation
                    ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                        0, true, true);
            if (!sources.empty())
                effectRect = MNFilterEffectPass::effectRectForUnionRectWithVariationWithCompositor(
                                 MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(sources), variation, compositor)
                                 .value_or(platform::Rect());
        }
        const auto step = [values, e, effectRect](const std::shared_ptr<MNImageDescriptor>& image, double k, MNCompositor&) {
            if (auto filter = Filter::imageFilter(*values, image, k, e, effectRect))
                image->applyCIFilter(filter);
        };
        return MNFilterEffectPass::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()), representation, contentsScale,
                compositor, dirtyContent, dirtyGeometry, renderingMode, variation, step);
    }

protected:
    // A named image filter of the platform with its defaults.
    static std::shared_ptr<platform::imaging::Filter> namedImageFilter(const char* name)
    {
        return platform::imaging::Filter::filterWithName(name);
    }
    // A parameter times the effects scaling in single precision, then times the image scale,
    // handed on in single precision.
    static double scaledLength(float value, float effectsScaling, double imageScale)
    {
        return double(float(double(value * effectsScaling) * imageScale));
    }
};
