/*
 * Converts between images and bytes: it decodes encoded data, files and raw pixel buffers into
 * images, and encodes images as PNG, JPEG, HEIF or PDF. Decoding from memory goes through one
 * local function that can insist on a file type, and raw buffers pass a size check before their
 * layout is chosen. The short variants forward to the fuller ones with fixed arguments. Failure is
 * a null image or empty bytes, with the reason stored where the caller supplied an error pointer.
 * No state is kept between calls.
 */
#include "core/helpers/HVImageHelper.h"

#include "platform/foundation/FileSystem.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"
#include "platform/imageio/ImageIOError.h"

#include <cmath>
#include <cstring>

namespace {

using platform::ImageIOErrorCode;

// Callers may pass null when they do not want the reason. Nothing is written on success, so an
// error object keeps its earlier content and the returned value has to be checked instead.
void report(platform::Error* error, platform::Error value)
{
    if (error)
        *error = std::move(value);
}

// With `only` set, the type is sniffed from the bytes themselves and a mismatch is refused before
// any decoding. Every caller here passes false for the orientation, so it is not applied to the
// pixels.
platform::Image decode(const std::vector<std::uint8_t>& data, std::optional<platform::ImageFileType> only,
                       bool applyOrientation, platform::Error* error)
{
    if (data.empty()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image data"));
        return {};
    }
    if (only) {
        const auto type = platform::ImageDecoder::sniffFileType(data.data(), data.size());
        // A request for HEIF also accepts AVIF data; the other types must match exactly.
        const bool heifFamily = *only == platform::ImageFileType::HEIF &&
                                (type == platform::ImageFileType::HEIF || type == platform::ImageFileType::AVIF);
        if (type != *only && !heifFamily) {
            report(error, platform::ImageIOError::make(
                              ImageIOErrorCode::UnsupportedFormat,
                              std::string("the data is not ") + platform::ImageDecoder::fileTypeName(*only) + " data"));
            return {};
        }
    }
    platform::ImageDecodeOptions options;
    options.applyOrientation = applyOrientation;
    auto decoded = platform::ImageDecoder::decodeData(data, options);
    if (!decoded) {
        report(error, decoded.error());
        return {};
    }
    return decoded->image;
}

// Judges the size after dropping fractions, as the later casts to int do: 10.9 counts as 10, and
// 0.9 counts as 0 and is refused. Passing this check is what keeps those casts in range.
bool sizeInRange(platform::Size size, platform::Error* error)
{
    const double w = std::trunc(size.width), h = std::trunc(size.height);
    // Written as negated comparisons so that not-a-number is refused too. The product is taken in
    // double, where it cannot overflow as an int would, and the pixel limit applies even when each
    // side is within its own limit.
    if (!(w >= 1) || !(h >= 1) || w > HVImageHelper::kMaximumSide || h > HVImageHelper::kMaximumSide ||
        w * h > double(HVImageHelper::kMaximumPixels)) {
        // The upper limits decide the code first, so a size with one side 0 and the other far too
        // large reports TooLarge; a merely empty size reports InvalidArgument.
        report(error, platform::ImageIOError::make(size.width > HVImageHelper::kMaximumSide ||
                                                           size.height > HVImageHelper::kMaximumSide ||
                                                           w * h > double(HVImageHelper::kMaximumPixels)
                                                       ? ImageIOErrorCode::TooLarge
                                                       : ImageIOErrorCode::InvalidArgument,
                                                   "image size out of range"));
        return false;
    }
    return true;
}

} // namespace

// Accepts whatever format the decoder recognises.
platform::Image HVImageHelper::createImageRefFromData(const Bytes& data, platform::Error* error)
{
    return decode(data, std::nullopt, false, error);
}

// Does not insist on PNG: no type is required, so other formats the decoder reads are accepted as
// well. createImageRefFromPNGData is the strict one. On failure the null image is what gets
// wrapped.
PlatformImage HVImageHelper::platformImageFromPNGData(const Bytes& data, platform::Error* error)
{
    return PlatformImage::withImage(decode(data, std::nullopt, false, error));
}

platform::Image HVImageHelper::createImageRefFromFile(const std::string& path, platform::Error* error)
{
    return createImageRefFromFileRespectOrientationForcePreloadImage(path, false, false, error);
}

// The unnamed flag has no effect. The orientation comes back from the decoder beside the image and
// is applied as a separate last step, only on request.
platform::Image HVImageHelper::createImageRefFromFileRespectOrientationForcePreloadImage(const std::string& path,
                                                                                         bool respectOrientation,
                                                                                         bool,
                                                                                         platform::Error* error)
{
    // Whether preloaded or not, the file is read whole before decoding: the decoders work on
    // memory and the pixels never refer back to the file.
    if (path.empty()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no file"));
        return {};
    }
    platform::ImageDecodeOptions options;
    auto decoded = platform::ImageDecoder::decodeFile(path, options);
    if (!decoded) {
        report(error, decoded.error());
        return {};
    }
    if (respectOrientation)
        return applyEXIFOrientationToCGImageRef(decoded->orientation, decoded->image);
    return decoded->image;
}

// Expects rows without padding at 4 bytes per pixel: 100 x 50 needs 20,000 bytes with 400 per row.
// The buffer's length is not known here, so the caller must guarantee it.
platform::Image HVImageHelper::createImageRefFromBytesWithSizeAndAlphaInfo(const void* bytes, platform::Size size,
                                                                           std::uint32_t alphaInfo,
                                                                           platform::Error* error)
{
    if (!bytes) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no pixel bytes"));
        return {};
    }
    if (!sizeInRange(size, error))
        return {};
    platform::ImageFormat format;
    // Three layouts are accepted: 1 has alpha as the last byte, 2 as the first, and the
    // little-endian constant is the BGRA system layout. Any other value is reported together with
    // its number.
    switch (alphaInfo) {
    case 1:
        format = {8, 32, platform::AlphaInfo::PremultipliedLast, platform::ByteOrder::Default,
                  platform::ColorSpace::GenericRGB};
        break;
    case 2:
        format = {8, 32, platform::AlphaInfo::PremultipliedFirst, platform::ByteOrder::Default,
                  platform::ColorSpace::GenericRGB};
        break;
    case platform::kBitmapInfoPremultipliedFirstLittle:
        format = platform::ImageFormat::bgraPremultiplied();
        break;
    default:
        report(error, platform::ImageIOError::make(ImageIOErrorCode::UnsupportedFormat,
                                                   "pixel layout " + std::to_string(alphaInfo) + " is not supported"));
        return {};
    }
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    platform::Image image = platform::Image::createByCopyingBytes(bytes, width, height, std::size_t(width) * 4, format);
    // The size and layout have passed by now, so a null image is reported as a refused layout. The
    // null image itself is still returned.
    if (image.isNull())
        report(error, platform::ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "pixel layout refused"));
    return image;
}

// This and the RGBA and BGRA variants fix the layout and pass no error argument, so a caller sees
// a failure only as a null image.
platform::Image HVImageHelper::createARGBImageRefFromBytesWithSize(const void* bytes, platform::Size size)
{
    return createImageRefFromBytesWithSizeAndAlphaInfo(bytes, size, 2);
}

platform::Image HVImageHelper::createRGBAImageRefFromBytesWithSize(const void* bytes, platform::Size size)
{
    return createImageRefFromBytesWithSizeAndAlphaInfo(bytes, size, 1);
}

platform::Image HVImageHelper::createBGRAImageRefFromBytesWithSize(const void* bytes, platform::Size size)
{
    return createImageRefFromBytesWithSizeAndAlphaInfo(bytes, size, platform::kBitmapInfoPremultipliedFirstLittle);
}

// Has no error output at all: null bytes and a size out of range both give a null image, which is
// why the size check gets a null pointer.
platform::Image HVImageHelper::createGrayscaleImageRefFromBytesWithSize(const void* bytes, platform::Size size)
{
    if (!bytes || !sizeInRange(size, nullptr))
        return {};
    return platform::Image::createGrayFromBytes(bytes, static_cast<int>(size.width), static_cast<int>(size.height));
}

// Strict about the content: JPEG bytes given here fail with UnsupportedFormat although the decoder
// could read them.
platform::Image HVImageHelper::createImageRefFromPNGData(const Bytes& data, platform::Error* error)
{
    return decode(data, platform::ImageFileType::PNG, false, error);
}

platform::Image HVImageHelper::createImageRefFromJPEGData(const Bytes& data, platform::Error* error)
{
    return decode(data, platform::ImageFileType::JPEG, false, error);
}

// Takes AVIF as well as HEIF, by the family rule in decode.
platform::Image HVImageHelper::createImageRefFromHEIFData(const Bytes& data, platform::Error* error)
{
    return decode(data, platform::ImageFileType::HEIF, false, error);
}

bool HVImageHelper::supportsHEIFImageDecode()
{
    return platform::ImageDecoder::supportsHEIFImageDecode();
}

// Separate from the decoding query, since a system may read HEIF without having an encoder.
// heifDataFromCGImageRefAndCompressionQuality asks this before it encodes.
bool HVImageHelper::supportsHEIFImageEncode()
{
    return platform::ImageEncoder::supportsHEIFImageEncode();
}

// --- Encoding

HVImageHelper::Bytes HVImageHelper::pngDataFromCGImageRef(const platform::Image& image)
{
    // 72 dpi is the default density, and no error pointer is passed, so failure shows only as
    // empty bytes.
    return pngDataFromCGImageRefWithDPIInformation(image, 72);
}

HVImageHelper::Bytes HVImageHelper::pngDataFromCGImageRefWithDPIInformation(const platform::Image& image,
                                                                            std::int64_t dpi, platform::Error* error)
{
    if (image.isNull()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image"));
        return {};
    }
    platform::PNGEncodeOptions options;
    options.dpi = static_cast<double>(dpi);
    auto data = platform::ImageEncoder::pngData(image, options);
    if (!data) {
        report(error, data.error());
        return {};
    }
    // Moves the encoded bytes out of the result, which saves copying a possibly large buffer.
    return std::move(*data);
}

HVImageHelper::Bytes HVImageHelper::jpegDataFromCGImageRef(const platform::Image& image)
{
    return jpegDataFromCGImageRefWithDPIInformation(image, 72);
}

HVImageHelper::Bytes HVImageHelper::jpegDataFromCGImageRefWithDPIInformation(const platform::Image& image,
                                                                             std::int64_t dpi)
{
    // The JPEG variants without a quality end up here and use 1.0, the top of the scale.
    return jpegDataFromCGImageRefWithDPIInformationAndCompressionQuality(image, dpi, 1.0f);
}

// Quality and density go to the encoder as given; no clamping happens at this level.
HVImageHelper::Bytes HVImageHelper::jpegDataFromCGImageRefWithDPIInformationAndCompressionQuality(
    const platform::Image& image, std::int64_t dpi, float quality, platform::Error* error)
{
    if (image.isNull()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image"));
        return {};
    }
    platform::JPEGEncodeOptions options;
    options.quality = quality;
    options.dpi = static_cast<double>(dpi);
    auto data = platform::ImageEncoder::jpegData(image, options);
    if (!data) {
        report(error, data.error());
        return {};
    }
    return std::move(*data);
}

HVImageHelper::Bytes HVImageHelper::heifDataFromCGImageRefAndCompressionQuality(const platform::Image& image,
                                                                                float quality, platform::Error* error)
{
    if (image.isNull()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::InvalidArgument, "no image"));
        return {};
    }
    // Tested before the conversion to BGRA, so a system without an encoder does not pay for the
    // pixel work and gets a specific reason.
    if (!supportsHEIFImageEncode()) {
        report(error, platform::ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "no HEVC encoder is installed"));
        return {};
    }
    // The encoder un-premultiplies the system layout itself (truncating, clamped to 255, clear
    // pixels to zero) and maps the quality to 0.01 + 0.99 x quality.
    auto data = platform::ImageEncoder::heifData(image.convertedToBGRA(), quality);
    if (!data) {
        report(error, data.error());
        return {};
    }
    return std::move(*data);
}

// Writes a single page with one unit per pixel, so a 300 x 200 image gives a 300 x 200 page. There
// is no error output: a null image or a context that cannot be made gives empty bytes.
HVImageHelper::Bytes HVImageHelper::pdfDataFromCGImageRef(const platform::Image& image)
{
    if (image.isNull())
        return {};
    const platform::Rect box(0, 0, image.width(), image.height());
    platform::VectorOutputOptions options;
    // Fixed, so the same image always gives the same bytes.
    options.creationDate = "2001-01-01T00:00:00Z";
    auto context = platform::GraphicsContext::createPDF(box, options);
    if (!context)
        return {};
    context->drawImage(box, image);
    // The order matters: a PDF ends with its cross-reference table and trailer, so the output is
    // read only after the page is ended and the context closed.
    context->endPage();
    context->close();
    return context->outputData();
}
