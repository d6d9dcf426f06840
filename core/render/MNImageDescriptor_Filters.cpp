// Named image filters on the descriptor's filter-image form, and rendering of filter images.

#include "core/render/MNImageDescriptor.h"

#include "core/helpers/HelperLog.h"

#include "platform/gpu/Texture.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::imaging::Filter;
using platform::imaging::FilterImage;
using platform::imaging::FilterVector;

// Alpha factors above this many whole copies saturate every pixel that has any coverage; the
// image is not composited over itself more often.
constexpr double kMaximumAlphaFactor = 32.0;

std::shared_ptr<Filter> filterNamed(const char* name)
{
    return Filter::filterWithName(name);
}

// Scales the image's coverage by the alpha of a constant black mask. No background image is set,
// so nothing shows through where the image fades: with alpha 0.25 a fully opaque pixel comes out a
// quarter opaque.
FilterImage blendedWithAlpha(const FilterImage& image, double alpha)
{
    auto blend = filterNamed("CIBlendWithAlphaMask");
    blend->setValueForKey(image, "inputImage");
    blend->setValueForKey(FilterImage::imageWithColor(platform::Color::rgb(0, 0, 0, alpha)),
                          "inputMaskImage");
    return blend->outputImage();
}

} // namespace

// Takes over the image and renews the content number in the same step, so a new filter image does
// not go in under the old number.
void MNImageDescriptor::replaceCIImage(FilterImage image)
{
    m_ciImage = std::move(image);
    renewContentMagicNumber();
}

// The path shared by the named filters below: they set their own parameters, leave inputImage
// unset, and this method supplies the current image and stores the result. A null filter changes
// nothing. A null output is logged and then stored like any other.
void MNImageDescriptor::applyCIFilter(const std::shared_ptr<Filter>& filter)
{
    if (!filter)
        return;
    // Has to come first, because m_ciImage is handed to the filter below.
    convertToInternalCIImage();
    const auto keys = filter->inputKeys();
    // Filters without an inputImage key are left alone, and an input that the caller has set
    // already is kept.
    if (std::find(keys.begin(), keys.end(), "inputImage") != keys.end() &&
        std::holds_alternative<std::monostate>(filter->valueForKey("inputImage")))
        filter->setValueForKey(m_ciImage, "inputImage");
    FilterImage output = filter->outputImage();
    if (output.isNull())
        HelperLog::logFromObject("MNImageDescriptor", 0, "CiFilter " + filter->name() + " failed");
    replaceCIImage(std::move(output));
}

void MNImageDescriptor::useCIFilterToZoomBlurImageWithAmountAndCenterXAndCenterY(float amount, float centerX,
                                                                                 float centerY)
{
    auto zoom = filterNamed("CIZoomBlur");
    zoom->setValueForKey(static_cast<double>(amount), "inputAmount");
    // Maps a centre in the range -1 to 1 onto the image: with a width of 200, -1 gives 0, 0 gives
    // 100 and 0.5 gives (100 + 200) * 0.5 = 150.
    zoom->setValueForKey(FilterVector{(centerX * m_size.width + m_size.width) * 0.5,
                                      (centerY * m_size.height + m_size.height) * 0.5},
                         "inputCenter");
    applyCIFilter(zoom);
}

platform::Rect MNImageDescriptor::extentRectForZoomBlurForRectWithAmountAndCenterXAndCenterY(
    const platform::Rect& rect, float amount, float centerX, float centerY)
{
    // The extent of the blur of a blank image of the rect's whole-pixel size.
    const float w = std::trunc(static_cast<float>(rect.size.width));
    const float h = std::trunc(static_cast<float>(rect.size.height));
    // Written as negated comparisons so that a NaN size is turned away together with sizes below
    // one pixel.
    if (!(w >= 1) || !(h >= 1))
        return platform::Rect(0, 0, 0, 0);
    // A plain colour image has no bounds; the crop gives it the extent that the blur then
    // enlarges. Transparent pixels will do, since only the extent is read.
    const FilterImage blank = FilterImage::imageWithColor(platform::Color::clear())
                                  .imageByCroppingToRect(platform::Rect(0, 0, w, h));
    auto zoom = filterNamed("CIZoomBlur");
    zoom->setValueForKey(blank, "inputImage");
    zoom->setValueForKey(static_cast<double>(amount), "inputAmount");
    // The middle is floored to a whole pixel: with w = 101, a centerX of 0 gives 50 and a centerX
    // of 1 gives 50.5 + 50 = 100.5.
    zoom->setValueForKey(
        FilterVector{centerX * 0.5f * w + std::floor(w / 2), centerY * 0.5f * h + std::floor(h / 2)},
        "inputCenter");
    const FilterImage output = zoom->outputImage();
    if (output.isNull())
        return platform::Rect(0, 0, 0, 0);
    // The blank image starts at the origin, so the rect's own origin is added back only here.
    return platform::rectOffset(output.extent(), rect.origin.x, rect.origin.y);
}

// Of the bottom corners only bottomRight.x is read: the lower edge is pinned to y = 0 and runs
// from the origin to that x. The two top corners are used as given.
void MNImageDescriptor::useCIFilterToPerspectiveDistortWithTopLeftAndBottomLeftAndTopRightAndBottomRight(
    platform::Point topLeft, platform::Point, platform::Point topRight, platform::Point bottomRight)
{
    auto perspective = filterNamed("CIPerspectiveTransform");
    perspective->setValueForKey(FilterVector::fromPoint(topLeft), "inputTopLeft");
    perspective->setValueForKey(FilterVector::fromPoint(topRight), "inputTopRight");
    perspective->setValueForKey(FilterVector{0, 0}, "inputBottomLeft");
    perspective->setValueForKey(FilterVector{bottomRight.x, 0}, "inputBottomRight");
    applyCIFilter(perspective);
}

// Cropping keeps the image's coordinates, so a second filter moves the cut-out to the origin: a
// rect at (30, 20) is shifted by (-30, -20). The crop goes first because the rect is given in the
// coordinates of the unmoved image.
void MNImageDescriptor::useCIFilterToCropToRect(const platform::Rect& rect)
{
    auto crop = filterNamed("CICrop");
    crop->setValueForKey(FilterVector::fromRect(rect), "inputRectangle");
    applyCIFilter(crop);
    auto move = filterNamed("CIAffineTransform");
    move->setValueForKey(platform::transformMakeTranslation(-rect.origin.x, -rect.origin.y),
                         "inputTransform");
    applyCIFilter(move);
}

void MNImageDescriptor::useCIFilterToFillBackgroundWithRGBA(double red, double green, double blue,
                                                            double alpha)
{
    auto background = filterNamed("CIConstantColorGenerator");
    background->setValueForKey(platform::Color::rgb(red, green, blue, alpha), "inputColor");
    // The image's own input stays unset here, so applyCIFilter() puts the current image on top of
    // the colour.
    auto over = filterNamed("CISourceOverCompositing");
    over->setValueForKey(background->outputImage(), "inputBackgroundImage");
    applyCIFilter(over);
}

// Zero clears, values between 0 and 1 fade, and values above 1 thicken the image by laying it over
// itself. An alpha of 1, a negative one or NaN meets no branch and leaves the image as it is.
void MNImageDescriptor::useCIFilterToSetAlphaValue(double alpha)
{
    if (alpha == 0) {
        auto in = filterNamed("CISourceInCompositing");
        in->setValueForKey(FilterImage::imageWithColor(platform::Color::rgb(0, 0, 0, 0)),
                           "inputBackgroundImage");
        applyCIFilter(in);
    } else if (alpha > 0 && alpha < 1) {
        auto blend = filterNamed("CIBlendWithAlphaMask");
        blend->setValueForKey(FilterImage::imageWithColor(platform::Color::rgb(0, 0, 0, alpha)),
                              "inputMaskImage");
        applyCIFilter(blend);
    } else if (alpha > 1) {
        convertToInternalCIImage();
        const FilterImage original = m_ciImage;
        FilterImage current = original;
        // The image itself counts as the first copy, so one is taken off. An alpha of 2.5 leaves
        // 1.5, which is one whole copy and one at half strength: a pixel with coverage 0.4 goes to
        // 0.64 and then to 0.712, not to 1.0.
        double rest = std::min(alpha, kMaximumAlphaFactor) - 1.0;
        while (rest > 0) {
            const double step = std::min(static_cast<float>(rest), 1.0f);
            auto over = filterNamed("CISourceOverCompositing");
            over->setValueForKey(current, "inputImage");
            // The backdrop is the original and not the growing result, so a pass adds at most one
            // layer. A whole step skips the mask blend.
            over->setValueForKey(step == 1.0 ? original : blendedWithAlpha(original, step),
                                 "inputBackgroundImage");
            current = over->outputImage();
            rest -= step;
        }
        if (current.isNull())
            HelperLog::logFromObject("MNImageDescriptor", 0, "CiFilter CISourceOverCompositing failed");
        replaceCIImage(std::move(current));
    }
}

void MNImageDescriptor::initCIImageDrawing() {}

bool MNImageDescriptor::
    renderCIImageToBytesOrToMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImageFromRectWithColorSpaceRef(
        const FilterImage& image, std::uint8_t* bytes, platform::gpu::Texture* texture,
        const CommandBufferPointer&, MNBaseDrawingContext*, const platform::Rect& rect,
        std::optional<platform::ColorSpace>)
{
    // Every colour space computes as sRGB here, so the renderer needs none; the device shares
    // main memory, so a texture is written at once and needs no pass suspended or synchronised.
    if (!(rect.size.width >= 1) || !(rect.size.height >= 1) || (!bytes && !texture) || image.isNull())
        return false;
    // When both targets are given, the bytes win and the texture is not written. Rows are packed
    // at four bytes a pixel with the width rounded: 99.6 gives 100 pixels and 400 bytes, and the
    // caller's memory has to hold rows of that length.
    if (bytes) {
        const std::size_t bytesPerRow = static_cast<std::size_t>(std::lround(rect.size.width)) * 4;
        return platform::imaging::ImageRenderer::render(image, bytes, bytesPerRow, rect);
    }
    return platform::imaging::ImageRenderer::renderToTexture(image, *texture, rect, true);
}
