/*
 * Registers the curl's class, builds its slider rows and sets up the page-curl image filter.
 * Lengths are converted to the picture's scale and the angle to radians before they are handed
 * over. The shading picture comes from a process-wide cache, while the object's own picture is
 * passed in by the caller and serves as the back side.
 */
#include "core/filters/colors/MNPageCurlFilter.h"

#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using MNFilterParameterSupport::finiteOrZero;

const platform::ClassInfo& MNPageCurlFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPageCurlFilter>("MNPageCurlFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("radius", &MNPageCurlFilter::radius, &MNPageCurlFilter::setRadius)
            .property("time", &MNPageCurlFilter::time, &MNPageCurlFilter::setTime)
            .property("angle", &MNPageCurlFilter::angle, &MNPageCurlFilter::setAngle)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPageCurlFilter)

namespace {

// The shading laid over the curl, read once for the process (immutable); null when the resource
// is missing.
platform::imaging::FilterImage shadingImage()
{
    // The lambda runs on the first call alone, and a null result is kept too: a resource that
    // could not be read then is not tried again.
    static const platform::imaging::FilterImage shading = [] {
        const platform::Image png = HVImageHelper::createImageRefFromPNGNamed("PageCurlShadingImage");
        if (png.isNull())
            return platform::imaging::FilterImage();
        auto descriptor = MNImageDescriptor::initWithCGImageRef(png);
        return descriptor ? descriptor->createCIImage() : platform::imaging::FilterImage();
    }();
    return shading;
}

} // namespace

platform::ValueArray MNPageCurlFilter::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::sliderRow;
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("angle", 0, 360, "_Angle"));
    rows.push_back(sliderRow("radius", 0.05f, 1, "_Radius"));
    rows.push_back(sliderRow("time", 0, 0.5f, "_Strength"));
    return rows;
}

MNFilterEffectPass::Variation MNPageCurlFilter::effectVariation(const Values&, float)
{
    return {};
}

std::shared_ptr<platform::imaging::Filter> MNPageCurlFilter::imageFilter(const Values& values,
                                                                        const std::shared_ptr<MNImageDescriptor>& image,
                                                                        double imageScale, float, const platform::Rect& effectRect)
{
    auto filter = namedImageFilter("CIPageCurlTransition");
    // Without the named filter the null pointer goes back to the caller, before the calls below
    // would dereference it.
    if (!filter)
        return filter;
    const double k = imageScale;
    // The extent starts at 0, 0 and takes just the size from effectRect, multiplied by the image
    // scale.
    filter->setValueForKey(platform::imaging::FilterVector{0, 0, effectRect.size.width * k, effectRect.size.height * k},
                           "inputExtent");
    // Degrees to radians the way the curl has always been turned.
    const float angle = float(double(finiteOrZero(values.angle) * 0.0027777778f) * 6.283185307179586);
    // A part of the width becomes a length in the scaled picture: width 200, radius 0.1 and scale
    // 2 give 40.
    const float radius = float(double(float(effectRect.size.width) * finiteOrZero(values.radius)) * k);
    filter->setValueForKey(double(angle), "inputAngle");
    filter->setValueForKey(double(radius), "inputRadius");
    filter->setValueForKey(double(finiteOrZero(values.time)), "inputTime");
    // The empty target is what leaves the uncovered part of the page clear.
    filter->setValueForKey(platform::imaging::FilterImage::emptyImage(), "inputTargetImage");
    if (const auto shading = shadingImage(); !shading.isNull())
        filter->setValueForKey(shading, "inputShadingImage");
    if (image) {
        // The conversion comes first, since ciImage() is read right after it. Without an image the
        // back side input is left unset.
        image->convertToInternalCIImage();
        filter->setValueForKey(image->ciImage(), "inputBacksideImage");
    }
    return filter;
}
