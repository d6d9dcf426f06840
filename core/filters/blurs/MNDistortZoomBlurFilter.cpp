/*
 * Replaces an object's rendered picture by one blurred in zoom fashion around a relative centre.
 * Three numbers, registered as properties and edited through slider rows, drive both the rectangle
 * estimate and the render. The render copies them from one snapshot into a margin function and an
 * image step, then leaves planes and compositing to the shared effect pass. Estimate and margin
 * call the same extent function, which keeps the reported area in line with the drawn one.
 */
#include "core/filters/blurs/MNDistortZoomBlurFilter.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNDistortZoomBlurFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDistortZoomBlurFilter>("MNDistortZoomBlurFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("amount", &MNDistortZoomBlurFilter::amount, &MNDistortZoomBlurFilter::setAmount)
            .property("centerX", &MNDistortZoomBlurFilter::centerX, &MNDistortZoomBlurFilter::setCenterX)
            .property("centerY", &MNDistortZoomBlurFilter::centerY, &MNDistortZoomBlurFilter::setCenterY)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDistortZoomBlurFilter)

void MNDistortZoomBlurFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The strength starts at a fixed 10 whatever the object's size, unlike the length of the
    // motion blur. The centre is not set here, so a new filter keeps its initial 0, 0, the middle
    // of the image.
    setAmount(10);
}

void MNDistortZoomBlurFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject&) const
{
    const auto p = parameters();
    // The object is not consulted: the strength enters without effects scaling, just as in the
    // render.
    newFilterRect = MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
        currentFilterRect, boundedBlurReach(p->amount, kLargestAmount), p->centerX, p->centerY);
}

platform::ValueArray MNDistortZoomBlurFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("amount", 0, kLargestAmount, "_Strength"));
    // Both centre rows span the same -1 to 1 that decoding holds the numbers to; a wider slider
    // would offer values that do not survive a reload.
    rows.push_back(sliderRow("centerX", -1, 1, "_CenterX"));
    rows.push_back(sliderRow("centerY", -1, 1, "_CenterY"));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNDistortZoomBlurFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto p = parameters();
    // The strength is held to 30 before it reaches guard, margin and step, so all three work with
    // one value. A centre that is not finite counts as 0, the middle.
    const float amount = boundedBlurReach(p->amount, kLargestAmount), centerX = finiteOrZero(p->centerX), centerY = finiteOrZero(p->centerY);
    MNFilterEffectPass::Variation variation;
    variation.guard = amount;
    variation.margin = [amount, centerX, centerY](const platform::Rect& rect) {
        return MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(rect, amount, centerX, centerY);
    };
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagWholeImageEffect;
    variation.representsSourcePlanes = true;
    // The image scale goes unused because the centre is relative to the image and the strength is
    // passed on as it stands.
    const auto step = [amount, centerX, centerY](const std::shared_ptr<MNImageDescriptor>& image, double, MNCompositor&) {
        image->useCIFilterToZoomBlurImageWithAmountAndCenterXAndCenterY(amount, centerX, centerY);
    };
    return runEffectPass(representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, variation,
                         step);
}
