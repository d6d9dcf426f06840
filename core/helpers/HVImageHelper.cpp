/*
 * Loads, scales, draws, stores and inspects images, moving between single bitmaps and
 * PlatformImage, which has a logical size and a list of bitmap representations. Operations that
 * make new pixels follow one path: begin a bitmap context, draw the source over its whole area,
 * and release the context into an image. Named images are searched for in bundles and then as a
 * loose PNG file. The preferences form is written and read by a pair of functions that must agree
 * on keys and value types. Failures mostly come back as null images or empty data.
 */
#include "core/helpers/HVImageHelper.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFilesHelper.h"
#include "core/helpers/HelperLog.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

namespace {

// A context that can hold a copy of the image's pixels: grey without alpha for grey images,
// the image's RGB space with alpha otherwise.
HVContextHelper::Context contextLike(const platform::Image& image, platform::Size size)
{
    const bool gray = image.colorSpace() == platform::ColorSpace::Gray && image.alphaInfo() == platform::AlphaInfo::None;
    return HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        size, nullptr, gray ? platform::ColorSpace::Gray : image.colorSpace(), false, false, !gray);
}

platform::Image releaseWithoutPlatformContext(HVContextHelper::Context context)
{
    // The middle flag matches the begin calls in this code, which do not make their context the
    // current platform one; there is thus nothing to reset on release.
    return HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
        std::move(context), true, false, true);
}

platform::Image redrawn(const platform::Image& image, platform::Size size, std::optional<platform::ColorSpace> space,
                        bool withAlpha)
{
    auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
        size, nullptr, space, false, false, withAlpha);
    if (!context)
        return {};
    context->setInterpolationQuality(platform::InterpolationQuality::High);
    // The target is the context's own pixel size, not the requested size, so the image fills it to
    // the edges even if the size had a fraction. Proportions are not preserved.
    context->drawImage(platform::Rect(0, 0, context->width(), context->height()), image);
    return releaseWithoutPlatformContext(std::move(context));
}

PlatformImage lookUpNamedImage(std::string_view name)
{
    if (name.empty())
        return {};
    auto fromBundle = [&](const platform::Bundle& bundle) -> PlatformImage {
        auto bytes = bundle.imageDataNamed(name);
        if (!bytes)
            return {};
        return HVImageHelper::platformImageFromPNGData(*bytes);
    };
    const auto core = platform::Bundle::named("core");
    // The core bundle comes first, so its image wins over one of the same name elsewhere. Bytes
    // that do not decode count as a miss and the search goes on.
    if (core) {
        if (auto image = fromBundle(*core))
            return image;
    }
    for (const auto& bundle : HVFilesHelper::bundlesToSearch()) {
        // Core is recognised by its path and skipped, as it has already been searched.
        if (!bundle || (core && bundle->bundlePath() == core->bundlePath()))
            continue;
        if (auto image = fromBundle(*bundle))
            return image;
    }
    const std::string path = HVFilesHelper::urlForResourceNamedWithExtension(name, "png");
    if (!path.empty()) {
        if (auto bytes = platform::FileSystem::readFile(path, std::uint64_t(256) << 20))
            return HVImageHelper::platformImageFromPNGData(*bytes);
    }
    return {};
}

} // namespace

// --- Conversions between forms

platform::Image HVImageHelper::imageRefFromPlattformImage(const PlatformImage& image)
{
    return imageRefFromPlattformImageRespectOrientation(image, false);
}

platform::Image HVImageHelper::imageRefFromPlattformImageRespectOrientation(const PlatformImage& image, bool)
{
    return image.primaryImage();
}

PlatformImage HVImageHelper::platformImageFromCGImage(const platform::Image& image)
{
    return PlatformImage::withImage(image);
}

std::optional<HVImageHelper::Bytes> HVImageHelper::pngDataFromPlatformImage(const PlatformImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Only the primary image is encoded; other representations are lost here, unlike in the
    // preferences form. Empty output is turned into none, so callers have one failure to test for.
    Bytes data = pngDataFromCGImageRefWithDPIInformation(image.primaryImage(), 72);
    if (data.empty())
        return std::nullopt;
    return data;
}

platform::Size HVImageHelper::sizeOfPlattformImage(const PlatformImage& image)
{
    // The logical size, which can differ from the pixel count: a 16 x 16 image may carry a 32 x 32
    // representation.
    return image.size();
}

HVImageHelper::Bytes HVImageHelper::dataForPreferencesFromPlatformImage(const PlatformImage& image)
{
    if (image.isNull())
        return {};
    platform::ValueArray representations;
    // All representations are stored or none: one that cannot be encoded makes the whole result
    // empty, so an image is never saved with some of its resolutions silently absent.
    for (const platform::Image& representation : image.representations()) {
        Bytes png = pngDataFromCGImageRefWithDPIInformation(representation, 72);
        if (png.empty())
            return {};
        representations.emplace_back(std::move(png));
    }
    platform::ValueDictionary dictionary;
    // These keys are read back by platformImageFromDataFromPreferences; renaming one here alone
    // would make stored images unreadable or lose their template flag.
    dictionary.emplace("width", image.size().width);
    dictionary.emplace("height", image.size().height);
    dictionary.emplace("template", image.isTemplate());
    dictionary.emplace("representations", platform::Value(std::move(representations)));
    auto archived = platform::KeyedArchiver::archivedData(platform::Value(std::move(dictionary)));
    return archived ? *archived : Bytes();
}

PlatformImage HVImageHelper::platformImageFromDataFromPreferences(const Bytes& data)
{
    if (data.empty())
        return {};
    namespace AC = platform::ArchiveClass;
    // Lists the classes the archive may contain. A new kind of value in the writer needs its class
    // added here too.
    auto root = platform::KeyedUnarchiver::unarchivedObject(data, {AC::Dictionary, AC::Array, AC::Data, AC::Number,
                                                                   AC::String});
    if (!root)
        return {};
    const platform::ValueDictionary* dictionary = root->asDictionary();
    if (!dictionary)
        return {};
    // Held in a local for as long as the list is in use, because list is a pointer obtained from
    // it.
    const platform::Value representations = root->at("representations");
    const platform::ValueArray* list = representations.asArray();
    if (!list || list->empty())
        return {};
    const double width = root->at("width").doubleValue();
    const double height = root->at("height").doubleValue();
    // The negated comparisons also reject NaN, which a plain test for <= 0 would let through;
    // infinity needs its own test.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return {};
    PlatformImage image(platform::Size(width, height));
    image.setTemplate(root->at("template").boolValue());
    // Representations are added in stored order, and one bad entry discards the whole image rather
    // than returning part of it.
    for (const platform::Value& entry : *list) {
        const platform::ValueData* png = entry.asData();
        if (!png)
            return {};
        platform::Image representation = createImageRefFromPNGData(*png);
        if (representation.isNull())
            return {};
        image.addRepresentation(representation);
    }
    return image;
}

PlatformImage HVImageHelper::scalePlatformImageToSizeIncludingRetinaRepresentation(const PlatformImage& image,
                                                                                   platform::Size size,
                                                                                   bool includingRetinaRepresentation)
{
    PlatformImage result(size);
    result.setTemplate(image.isTemplate());
    const platform::Image source = image.primaryImage();
    auto representation = [&](double scale) {
        // The doubled size is a single-precision value in the other platform's call; keep that
        // so the pixel counts match (10.2 x 2 = 20.4000015 -> 21).
        const float w = static_cast<float>(size.width * scale);
        const float h = static_cast<float>(size.height * scale);
        // Pixel counts are rounded up so that a fractional size is still fully covered: a width of
        // 10.2 gives 21 pixels doubled and 11 plain. If no context can be made, only this
        // representation is left out.
        auto context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
            platform::Size(std::ceil(w), std::ceil(h)), nullptr, std::nullopt, false, false, true);
        if (!context)
            return;
        if (!source.isNull()) {
            // Copy replaces the pixels, alpha included, instead of blending them with what the
            // context holds. Without a source the representation is still added, with nothing
            // drawn into it.
            context->setBlendMode(platform::BlendMode::Copy);
            context->setInterpolationQuality(platform::InterpolationQuality::High);
            context->drawImage(platform::Rect(0, 0, context->width(), context->height()), source);
        }
        result.addRepresentation(releaseWithoutPlatformContext(std::move(context)));
    };
    // A size that is zero, negative or NaN gives an image with that size and the template flag but
    // no representations.
    if (!(size.width > 0) || !(size.height > 0))
        return result;
    // The doubled representation goes in before the plain one, and this is the order in which
    // representations() was built up.
    if (includingRetinaRepresentation)
        representation(2.0);
    representation(1.0);
    return result;
}

platform::Image HVImageHelper::resizeCGImageRefToSize(const platform::Image& image, platform::Size size)
{
    // Testing the truncated size refuses sides below one pixel, such as 0.9, and the negated form
    // refuses NaN as well. The upper limit then bounds the memory the context may ask for.
    if (image.isNull() || !(std::trunc(size.width) >= 1) || !(std::trunc(size.height) >= 1))
        return {};
    if (size.width > kMaximumSide || size.height > kMaximumSide)
        return {};
    // A context like the source keeps a grey image without alpha grey, instead of widening it to
    // colour.
    auto context = contextLike(image, size);
    if (!context)
        return {};
    context->setInterpolationQuality(platform::InterpolationQuality::High);
    context->drawImage(platform::Rect(0, 0, context->width(), context->height()), image);
    return releaseWithoutPlatformContext(std::move(context));
}

void HVImageHelper::drawPlattformImageInRectWithCompositeMode(const PlatformImage& image, const platform::Rect& rect,
                                                              int compositeMode)
{
    // A fraction of 1 draws at full opacity.
    drawPlattformImageInRectWithCompositeModeAndFraction(image, rect, compositeMode, 1.0);
}

void HVImageHelper::drawPlattformImageInRectWithCompositeModeAndFraction(const PlatformImage& image,
                                                                         const platform::Rect& rect,
                                                                         int compositeMode, double fraction)
{
    platform::GraphicsContext* context = HVContextHelper::currentPlatformContext();
    if (!context || image.isNull())
        return;
    context->saveGState();
    // Turns the image upright in a context whose y axis points down, by flipping y and moving the
    // origin to the rectangle's lower edge. For (10, 20, 100, 50) the image's (0, 0) lands on (10,
    // 70) and its (0, 50) on (10, 20). The drawing below therefore uses a rectangle at the origin.
    // The saved state keeps flip, blend mode and alpha from leaking to the caller.
    context->concatCTM(platform::transformTranslate(platform::transformMakeScale(1, -1), rect.origin.x,
                                                    -(rect.origin.y + rect.size.height)));
    // Just two modes are told apart: 0 replaces what lies beneath, any other value blends over it.
    context->setBlendMode(compositeMode != 0 ? platform::BlendMode::Normal : platform::BlendMode::Copy);
    context->setAlpha(fraction);
    context->drawImage(platform::Rect(0, 0, rect.size.width, rect.size.height), image.primaryImage());
    context->restoreGState();
}

// --- Resources

PlatformImage HVImageHelper::platformImageFromPNGNamed(std::string_view name)
{
    return platformImageFromPNGNamedConfiguredAsTemplate(name, false);
}

PlatformImage HVImageHelper::platformImageFromPNGNamedConfiguredAsTemplate(std::string_view name,
                                                                           bool configuredAsTemplate)
{
    // A miss is logged here, so the callers that pass through this function need no message of
    // their own.
    PlatformImage image = lookUpNamedImage(name);
    if (image.isNull()) {
        HelperLog::logFromObject("HVImageHelper", 1, "Image not found: " + std::string(name));
        return {};
    }
    // The flag is only ever switched on; passing false leaves whatever the loaded image has.
    if (configuredAsTemplate)
        image.setTemplate(true);
    return image;
}

platform::Image HVImageHelper::createImageRefFromPNGNamed(std::string_view name)
{
    return imageRefFromPlattformImage(platformImageFromPNGNamed(name));
}

// --- Inspection and colour space

bool HVImageHelper::isCGImageOpaque(const platform::Image& image)
{
    using platform::AlphaInfo;
    if (image.isNull())
        return true;
    // Layouts without alpha are settled first. In the skip layouts the fourth byte is padding, and
    // reading it as alpha could report a solid image as transparent.
    const AlphaInfo info = image.alphaInfo();
    if (info == AlphaInfo::None || info == AlphaInfo::NoneSkipLast || info == AlphaInfo::NoneSkipFirst)
        return true;
    // Any other layout is read through the system layout, whose alpha sits in byte 3 of each
    // pixel, row by row at the image's own row length.
    const platform::Image bgra = image.convertedToBGRA();
    if (bgra.isNull() || !bgra.data())
        return true;
    const std::size_t width = static_cast<std::size_t>(bgra.width());
    for (int y = 0; y < bgra.height(); ++y) {
        // The row length is used instead of width * 4 because rows may be padded: with 16 bytes
        // per row, the alpha of pixel (2, 1) is byte 16 + 8 + 3 = 27. The first value other than
        // 255 ends the search.
        const std::uint8_t* row = bgra.data() + static_cast<std::size_t>(y) * bgra.bytesPerRow();
        for (std::size_t x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 255)
                return false;
    }
    return true;
}

platform::Image HVImageHelper::convertBytesOfImageToColorSpace(const platform::Image& image,
                                                               std::optional<platform::ColorSpace> colorSpace)
{
    // Without a target space the result is a null image, not the unchanged source.
    if (image.isNull() || !colorSpace)
        return {};
    if (image.colorSpace() == *colorSpace)
        return image;
    const bool targetGray = *colorSpace == platform::ColorSpace::Gray;
    const bool sourceGray = image.colorSpace() == platform::ColorSpace::Gray;
    // Between two colour spaces the image converts itself. To or from grey the number of channels
    // changes, so the picture is redrawn into a new context.
    if (!targetGray && !sourceGray)
        return image.withColorSpace(*colorSpace);
    // A grey target has no alpha channel, so transparency does not survive that conversion; a grey
    // source gains one.
    return redrawn(image, image.size(), *colorSpace, !targetGray);
}

platform::Image HVImageHelper::convertBytesOfImagetoRGBColorModelIfNecessary(const platform::Image& image)
{
    // Null and colour images are handed back as they are, so this can be called repeatedly without
    // redrawing; only grey ones are redrawn, into generic RGB.
    if (image.isNull() || image.colorSpace() != platform::ColorSpace::Gray)
        return image;
    return convertBytesOfImageToColorSpace(image, platform::ColorSpace::GenericRGB);
}
