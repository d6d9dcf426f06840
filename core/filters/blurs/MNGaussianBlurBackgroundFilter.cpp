/*
 * Supplies the two ends that MNBackgroundBlurPass needs to make a blurred pane: a variation with
 * the sizes to work with, and a step that blurs the picture. The radius runs from the setter
 * through the parameter snapshot into that step, which holds plain numbers and so does not follow
 * edits made while the render runs. Sigma is worked out in one static method, which the step calls
 * with the image scale it is given.
 */
#include "core/filters/blurs/MNGaussianBlurBackgroundFilter.h"

#include "core/filters/blurs/MNBackgroundBlurPass.h"
#include "core/filters/blurs/MNBlurFilterSupport.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using namespace MNBlurFilterSupport;

const platform::ClassInfo& MNGaussianBlurBackgroundFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGaussianBlurBackgroundFilter>("MNGaussianBlurBackgroundFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNGaussianBlurBackgroundFilter::radius, &MNGaussianBlurBackgroundFilter::setRadius)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGaussianBlurBackgroundFilter)

bool MNGaussianBlurBackgroundFilter::isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const
{
    // Subclasses of the background object are refused too. The reason string stays as the caller
    // passed it; only the base class's answer can fill it in.
    if (object.objectClass().isSubclassOf(MNBackgroundObject::classInfo()))
        return false;
    return MNBaseFilter::isValidForObjectReasonString(object, reason);
}

void MNGaussianBlurBackgroundFilter::assignDefaultValuesForNewlyCreatedFilterForObject(
    const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // The numbers follow the long name in order: base 6, minimum 2, maximum 30, dimension mode 0,
    // reference 200.
    setRadius(float(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            6, 2, 30, 0, 200, object.get())));
}

platform::ValueArray MNGaussianBlurBackgroundFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    // The 30 limits the slider only; the render below bounds the radius from below, not from
    // above.
    rows.push_back(sliderRow("radius", 0, 30, "_Radius", true));
    return rows;
}

void MNGaussianBlurBackgroundFilter::blurPictureWithRadiusAndEffectsScalingAtImageScale(
    MNImageDescriptor& picture, float radius, float effectsScaling, double imageScale,
    const std::shared_ptr<platform::gpu::CommandBuffer>& commandBuffer)
{
    // The device's Gaussian: the same sigma as the named image filter, at a small part of its
    // cost, so that a pane follows what moves below it.
    picture.useMetalToBlurWithRadiusWithCommandBuffer(double(radius * effectsScaling) * imageScale, commandBuffer);
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNGaussianBlurBackgroundFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // A radius that is not a number blurs nothing; a negative one blurs as little.
    const float radius = std::max(0.f, finiteOrZero(parameters()->radius));
    const float e = effectsScalingOf(representation->object().get());
    MNBackgroundBlurPass::Variation variation;
    variation.padding = radius;
    // Padding stays in points before effects scaling while this radius includes it: radius 10 at
    // an effects scaling of 0.5 gives padding 10 and 5 here.
    variation.qualityReductionRadius = radius * e;
    // The blur runs on a command buffer of its own and is waited for: the cut that follows reads
    // its pixels.
    const auto step = [radius, e](const std::shared_ptr<MNImageDescriptor>& picture, double k, MNCompositor&) {
        blurPictureWithRadiusAndEffectsScalingAtImageScale(*picture, radius, e, k, nullptr);
    };
    // The filter hands itself over as a shared pointer, so it must already be owned by one when a
    // render starts.
    return MNBackgroundBlurPass::
        runForFilterInObjectRepresentationWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
            std::static_pointer_cast<MNBaseFilter>(shared_from_this()), representation, contentsScale, compositor,
            dirtyContent, dirtyGeometry, renderingMode, variation, step);
}
