/*
 * Works out a picture's format from its leading bytes and passes the buffer to the matching codec.
 * A still image goes from sniffing through a type switch to one codec, and is then turned upright
 * if the options ask for it. Animation requests branch off earlier: GIF and WebP go to their own
 * frame decoders, while other types take the still path and are wrapped as one frame. The file
 * variants load the bytes first and then join the same paths. No state is kept between calls, and
 * failures come back as error results.
 */
#include "platform/imageio/ImageDecoder.h"

#include "platform/foundation/FileSystem.h"
#include "platform/imageio/GifDecoder.h"
#include "platform/imageio/HeifCodec.h"
#include "platform/imageio/ImageIOError.h"
#include "platform/imageio/ImageOrientation.h"
#include "platform/imageio/JpegCodec.h"
#include "platform/imageio/PngCodec.h"
#include "platform/imageio/TiffDecoder.h"
#include "platform/imageio/WebpDecoder.h"

#include <cstring>

namespace platform {

namespace {

// Encoded files larger than this are not read into memory at all.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 31;

// The length test comes first, so memcmp never reads past a short buffer. The magic's length is
// passed in because some signatures contain zero bytes, where strlen would stop early.
bool startsWith(const std::uint8_t* bytes, std::size_t length, const char* magic, std::size_t magicLength)
{
    return length >= magicLength && std::memcmp(bytes, magic, magicLength) == 0;
}

// The list must end with nullptr, and the caller must ensure that four bytes are readable at
// brand.
bool isBrand(const std::uint8_t* brand, const char* const* list)
{
    for (; *list != nullptr; ++list)
        if (std::memcmp(brand, *list, 4) == 0)
            return true;
    return false;
}

// The 16-byte minimum covers the box size, "ftyp", the major brand and the minor version, so the
// fixed offsets below are in bounds.
ImageFileType sniffISOBMFF(const std::uint8_t* bytes, std::size_t length)
{
    if (length < 16 || std::memcmp(bytes + 4, "ftyp", 4) != 0)
        return ImageFileType::Unknown;
    static const char* const heif[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", nullptr};
    static const char* const avif[] = {"avif", "avis", nullptr};
    static const char* const generic[] = {"mif1", "msf1", nullptr};
    // The size is big-endian: 00 00 00 18 gives 24, so the loop below reads compatible brands at
    // offsets 16 and 20.
    std::size_t boxSize = std::size_t(bytes[0]) << 24 | std::size_t(bytes[1]) << 16 | std::size_t(bytes[2]) << 8 | bytes[3];
    // A size that is too small (0 and 1 included) or runs past the buffer is replaced by the
    // buffer length, which keeps the brand loop in bounds.
    if (boxSize < 16 || boxSize > length)
        boxSize = length;
    // Major brand first, then the compatible brands after the minor version.
    if (isBrand(bytes + 8, heif))
        return ImageFileType::HEIF;
    if (isBrand(bytes + 8, avif))
        return ImageFileType::AVIF;
    // A generic brand names only the container, so it is remembered while the search goes on:
    // major "mif1" with compatible "avif" gives AVIF, not HEIF.
    bool sawGeneric = isBrand(bytes + 8, generic);
    for (std::size_t at = 16; at + 4 <= boxSize; at += 4) {
        if (isBrand(bytes + at, heif))
            return ImageFileType::HEIF;
        if (isBrand(bytes + at, avif))
            return ImageFileType::AVIF;
        sawGeneric = sawGeneric || isBrand(bytes + at, generic);
    }
    return sawGeneric ? ImageFileType::HEIF : ImageFileType::Unknown;
}

// Unknown leaves the switch and becomes the UnsupportedFormat error.
Result<DecodedImage> decodeByType(ImageFileType type, const std::uint8_t* bytes, std::size_t length,
                                  const ImageDecodeOptions& options)
{
    switch (type) {
    case ImageFileType::PNG: return PngCodec::decode(bytes, length, options);
    case ImageFileType::JPEG: return JpegCodec::decode(bytes, length, options);
    case ImageFileType::GIF: return GifDecoder::decode(bytes, length, options);
    case ImageFileType::HEIF:
    case ImageFileType::AVIF: return HeifCodec::decode(bytes, length, options);
    case ImageFileType::TIFF: return TiffDecoder::decode(bytes, length, options);
    case ImageFileType::WebP: return WebpDecoder::decode(bytes, length, options);
    case ImageFileType::Unknown: break;
    }
    return ImageIOError::make(ImageIOErrorCode::UnsupportedFormat, "not a picture format we read");
}

} // namespace

ImageFileType ImageDecoder::sniffFileType(const std::uint8_t* bytes, std::size_t length)
{
    if (bytes == nullptr)
        return ImageFileType::Unknown;
    if (startsWith(bytes, length, "\x89PNG\r\n\x1a\n", 8))
        return ImageFileType::PNG;
    if (startsWith(bytes, length, "\xff\xd8\xff", 3))
        return ImageFileType::JPEG;
    if (startsWith(bytes, length, "GIF87a", 6) || startsWith(bytes, length, "GIF89a", 6))
        return ImageFileType::GIF;
    // "II" marks little-endian and "MM" big-endian files; '*' (42) is classic TIFF and '+' (43) is
    // BigTIFF.
    if (startsWith(bytes, length, "II*\0", 4) || startsWith(bytes, length, "MM\0*", 4) ||
        startsWith(bytes, length, "II+\0", 4) || startsWith(bytes, length, "MM\0+", 4))
        return ImageFileType::TIFF;
    // Other formats also start with RIFF, so the form type at offset 8 must match too; bytes 4 to
    // 7 hold a size and are skipped.
    if (length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
        return ImageFileType::WebP;
    return sniffISOBMFF(bytes, length);
}

const char* ImageDecoder::fileTypeName(ImageFileType type)
{
    switch (type) {
    case ImageFileType::PNG: return "PNG";
    case ImageFileType::JPEG: return "JPEG";
    case ImageFileType::GIF: return "GIF";
    case ImageFileType::HEIF: return "HEIF";
    case ImageFileType::AVIF: return "AVIF";
    case ImageFileType::TIFF: return "TIFF";
    case ImageFileType::WebP: return "WebP";
    case ImageFileType::Unknown: break;
    }
    return "unknown";
}

Result<DecodedImage> ImageDecoder::decodeData(const std::uint8_t* bytes, std::size_t length,
                                              const ImageDecodeOptions& options)
{
    if (bytes == nullptr || length == 0)
        return ImageIOError::make(ImageIOErrorCode::CorruptData, "no image data");
    auto result = decodeByType(sniffFileType(bytes, length), bytes, length, options);
    // Orientation 1 means already upright. With applyOrientation off, the codec's value is passed
    // on for the caller to handle.
    if (result && options.applyOrientation && result->orientation != 1) {
        Image upright = ImageOrientation::applyOrientation(result->image, result->orientation);
        if (upright.isNull())
            return ImageIOError::make(ImageIOErrorCode::TooLarge, "out of memory turning the image upright");
        result->image = upright;
        // Reset together with the pixels, or a caller that honours the field would turn the image
        // a second time.
        result->orientation = 1;
    }
    return result;
}

Result<DecodedImage> ImageDecoder::decodeFile(const std::string& path, const ImageDecodeOptions& options)
{
    auto bytes = FileSystem::readFile(path, kMaxFileBytes);
    if (!bytes)
        return bytes.error();
    return decodeData(bytes->data(), bytes->size(), options);
}

Result<DecodedAnimation> ImageDecoder::decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                       const ImageDecodeOptions& options)
{
    if (bytes == nullptr || length == 0)
        return ImageIOError::make(ImageIOErrorCode::CorruptData, "no image data");
    const ImageFileType type = sniffFileType(bytes, length);
    if (type == ImageFileType::GIF)
        return GifDecoder::decodeAllFrames(bytes, length, options);
    if (type == ImageFileType::WebP)
        return WebpDecoder::decodeAllFrames(bytes, length, options);
    // Unknown data also lands here, and decodeData supplies the error for it.
    auto single = decodeData(bytes, length, options);
    if (!single)
        return single.error();
    DecodedAnimation animation;
    animation.fileType = single->fileType;
    // A still image has no timing, so its single frame gets a delay of 0.
    animation.frames.push_back({single->image, 0});
    return animation;
}

Result<DecodedAnimation> ImageDecoder::decodeAllFramesFromFile(const std::string& path, const ImageDecodeOptions& options)
{
    auto bytes = FileSystem::readFile(path, kMaxFileBytes);
    if (!bytes)
        return bytes.error();
    return decodeAllFrames(bytes->data(), bytes->size(), options);
}

bool ImageDecoder::supportsHEIFImageDecode()
{
    return HeifCodec::supportsDecode();
}

} // namespace platform
