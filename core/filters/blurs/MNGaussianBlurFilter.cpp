/*
 * Blurs an object's rendered image by turning the radius into a reach in points and giving the
 * shared effect pass a margin and a blur step. The area estimate and the render use the same upper
 * bound and the same growth of three radii; change them together, or the announced rectangle no
 * longer matches what is drawn. The estimate reads the live radius, the render its snapshot.
 */
#include "core/filters/blurs/MNGaussianBlurFilter.h"

#include "core/filters/effects/MNFilterEffectPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNBlurFilterSupport;

namespace {
// The editor's largest radius, and the largest a render uses.
constexpr float kMaximumRadius = 30;
} // namespace

const platform::ClassInfo& MNGaussianBlurFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGaussianBlurFilter>("MNGaussianBlurFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGaussianBlurFilter::radius, &MNGaussianBlurFilter::setRadius)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGaussianBlurFilter)

void MNGaussianBlurFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Base 10, minimum 1, maximum 30, dimension mode 0 and reference 200, in the order of the
    // method's name.
    setRadius(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            10, 1, 30, 0, 200, object.get())));
}

void MNGaussianBlurFilter::
    approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect&,
        platform::Rect& newFilterRect, const MNBaseObject& object) const
{
    // Three sigmas hold nearly all of a Gaussian's weight, so little is cut off at the edge. A
    // radius of 10 at an effects scaling of 2 grows the rectangle by 60 points on each side. The
    // new mask rectangle is not written here.
    const float grow = 3.0f * boundedBlurReach(radius(), kMaximumRadius) * object.effectsScaling();
    newFilterRect = grownBy(platform::rectUnion(maskRect, currentFilterRect), double(grow));
}

platform::ValueArray MNGaussianBlurFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("radius", 0, kMaximumRadius, "_Radius", true));
    return rows;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNGaussianBlurFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const float radius = boundedBlurReach(parameterSnapshot()->radius, kMaximumRadius);
    const float e = effectsScalingOf(representation->object().get());
    const float reach = radius * e;
    MNFilterEffectPass::Variation variation;
    // The guard takes the radius before effects scaling, so the scaling has no say in whether
    // there is anything to blur.
    variation.guard = radius;
    // The growth is computed once and held by value, so the margin needs nothing from this call
    // later.
    variation.margin = [grow = 3.0f * reach](const platform::Rect& rect) { return grownBy(rect, double(grow)); };
    variation.firstSizeLimitFactor = 1.0;
    variation.qualityReductionRadius = reach;
    variation.typeFlags = MNCompositorObjectRepresentationBasePlane::kTypeFlagWholeImageEffect;
    variation.representsSourcePlanes = true;
    const auto blur = [reach](const std::shared_ptr<MNImageDescriptor>& image, double k, MNCompositor& compositor) {
        // Reach is in points and k turns it into pixels: a reach of 20 at k = 2 gives a sigma of
        // 40. The blur goes onto the compositor's own command buffer, unlike the background blur,
        // which passes none and waits for its pixels.
        image->useMetalToBlurWithRadiusWithCommandBuffer(double(reach) * k, compositor.commandBufferForRebuildRender());
    };
    return runEffectPass(representation, contentsScale, compositor, dirtyContent, dirtyGeometry, renderingMode, variation,
                         blur);
}
