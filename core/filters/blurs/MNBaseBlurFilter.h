#pragma once

// What the blur filters share: numbers in one immutable snapshot with undoable setters, archiving
// and copying (MNFloatParameterFilter), the class answers every blur gives, and the call into the
// effect pass.
//
// A setter: `void setSize(float v) { setParameter("size", &Values::size, v); }`.

#include "core/filters/MNFloatParameterFilter.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/filters/effects/MNFilterEffectPass.h"

#include <memory>

template <class Filter, class Values>
class MNBaseBlurFilter : public MNFloatParameterFilter<Filter, Values> {
public:
    // --- What every blur answers
    std::int32_t principalCategory() const override { return 4; }
    std::string categoryNameKey() const override { return MNBlurFilterSupport::kCategoryNameKey; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const MNBaseFilter::FilterList&, const MNBaseObject&) const override
    {
        return true;
    }
    bool resultsInPlanesStillSuitableForObjectOutline() const override { return false; }

protected:
    // The effect pass for this filter with its row of variations and its image step.
    std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> runEffectPass(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode,
        const MNFilterEffectPass::Variation& variation, const MNFilterEffectPass::ImageStep& step)
    {
        return MNFilterEffectPass::
            runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                std::static_pointer_cast<MNBaseFilter>(this->shared_from_this()), representation, contentsScale,
                compositor, dirtyContent, dirtyGeometry, renderingMode, variation, step);
    }
};
