/*
 * Replaces an object's rendered picture by one blurred along a single direction. The class is
 * registered at load with its two numbers as properties, and the editor rows address them by the
 * same keys. A render takes one snapshot of the numbers, describes its limits, margin and flags in
 * a variation, and hands that with an image step to the shared effect pass. The rectangle estimate
 * and the render's margin use the same three-length growth, so the two have to change together.
 */
#include "core/filters/blurs/MNDistortMotionBlurFilter.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNDistortMotionBlurFilter::classInfo()
{
    // The static is built on the first call and shared by later ones. The property names are the
    // keys that the setters and the editor rows use, so a rename has to reach all three.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNDistortMotionBlurFilter>("MNDistortMotionBlurFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("size", &MNDistortMotionBlurFilter::size, &MNDistortMotionBlurFilter::setSize)
            .property("direction", &MNDistortMotionBlurFilter::direction, &MNDistortMotionBlurFilter::setDirection)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDistortMotionBlurFilter)

void MNDistortMotionBlurFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setSize(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            20, 1, 100, 3, 200, object.get())));
}

void MNDistortMotionBlurFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
        const MNBaseObject& object) const
{
    // A size of 20 at effects scaling 2 grows the rectangle by 3 * 20 * 2 = 120. The mask
    // rectangle is left as the caller passed it.
    const float grow = 3.0f * boundedBlurReach(size(), kLargestSize) * object.effectsScaling();
    newFilterRect = grownBy(currentFilterRect, double(grow));
}

platform::ValueArray MNDistortMotionBlurFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("size", 0, kLargestSize, "_Size", true));
    rows.push_back(sliderRow("direction", 0, 360, "_Direction"));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNDistortMotionBlurFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto p = parameters();
    const float length = boundedBlurReach(p->size, kLargestSize) * effectsScalingOf(representation->object().get());
    MNFilterEffectPass::Variation variation;
    // The guard is the length before effects scaling, while the margin and the step use the scaled
    // one.
    variation.guard = boundedBlurReach(p->size, kLargestSize);
    variation.margin = [grow = 3.0f * length](const platform::Rect& rect) { return grownBy(rect, double(grow)); };
    variation.firstSizeLimitFactor = 0.25;
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagWholeImageEffect;
    variation.representsSourcePlanes = true;
    const float direction = finiteOrZero(p->direction);
    // The numbers are captured by value, so an edit during the render cannot reach the step. The
    // factor k turns points into image pixels: a scaled length of 40 at k = 2 blurs over 80
    // pixels.
    const auto step = [length, direction](const std::shared_ptr<MNImageDescriptor>& image, double k, MNCompositor&) {
        motionBlurImage(*image, double(length) * k, direction);
    };
    return runEffectPass(representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, variation,
                         step);
}
