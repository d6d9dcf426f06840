/*
 * Gives the ordinary shadow a see-through factor that decides how much of the blurred image's own
 * colour survives the shadow colour. The factor is set on new filters, edited, archived and copied
 * after the base class has done its part. It takes effect in the step after the blur, which
 * recolours the image and then applies the opacity.
 */
#include "core/filters/shadows/MNSeeThroughShadowFilter.h"

#include "core/filters/shadows/MNShadowFilterSupport.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using namespace MNShadowFilterSupport;

const platform::ClassInfo& MNSeeThroughShadowFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNSeeThroughShadowFilter>("MNSeeThroughShadowFilter", MNShadowFilter::classInfo())
            .supportsSecureCoding()
            .property("seeThroughFactor", &MNSeeThroughShadowFilter::seeThroughFactor,
                      &MNSeeThroughShadowFilter::setSeeThroughFactor)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNSeeThroughShadowFilter)

void MNSeeThroughShadowFilter::setSeeThroughFactor(double factor)
{
    setParameter("seeThroughFactor", &Parameters::seeThroughFactor, factor);
}

void MNSeeThroughShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    // The base goes first, so that its own defaults cannot replace the 0.5 set here.
    MNShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setSeeThroughFactor(0.5);
}

platform::ValueArray MNSeeThroughShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNShadowFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("seeThroughFactor", 0, 1, "_SeeThrough", {.order = 650}));
    return rows;
}

// Changes the image in place and returns the same descriptor, so a caller must not treat input and
// result as two images. The factor comes from the parameters passed in, not from the filter's
// current ones, which may have been edited since.
std::shared_ptr<MNImageDescriptor> MNSeeThroughShadowFilter::alternateImageDescriptorAfterBlurWithOpacityWithCompositor(
    const std::shared_ptr<MNImageDescriptor>& image, float opacity, MNCompositor& compositor, const Parameters& parameters,
    const ColorComponents& color) const
{
    if (!image)
        return nullptr;
    double factor = parameters.seeThroughFactor;
    // A factor that is not finite counts as 0, which gives the shadow colour at its full strength.
    if (!std::isfinite(factor))
        factor = 0;
    // The colour's alpha counts twice: once as the tint's strength, once in the opacity.
    const float tint = float((1.0 - factor) * double(color[3]));
    // Source-atop paints within the image's existing alpha, so the blurred shape stays as it is.
    // With factor 0.5 and a colour alpha of 0.8 the tint is 0.4; with factor 1 it is 0 and the
    // image keeps its own colours.
    image->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
        color[0], color[1], color[2], tint, compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
    image->useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(
        opacity, compositor.commandBufferForRebuildRender(), compositor.drawingContextProvider());
    return image;
}

void MNSeeThroughShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNShadowFilter::encodeWithCoder(coder);
    // Held as a double but archived as a float, so 0.3 comes back as about 0.30000001. The reader
    // must ask for a float as well.
    coder.encodeFloat(float(seeThroughFactor()), "seeThroughFactor");
}

void MNSeeThroughShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNShadowFilter::initWithCoder(coder);
    const double factor = double(decodedFloat(coder, "seeThroughFactor"));
    storeParameters([&](Parameters& p) { p.seeThroughFactor = factor; });
}

std::shared_ptr<platform::Object> MNSeeThroughShadowFilter::copy() const
{
    auto made = std::static_pointer_cast<MNSeeThroughShadowFilter>(MNShadowFilter::copy());
    // The copy gets its factor through the setter, since the 0.5 default is given only to newly
    // created filters.
    if (made)
        made->setSeeThroughFactor(seeThroughFactor());
    return made;
}
