/*
 * Turns an Image into PNG, JPEG or HEIF bytes, or into a file holding them, by forwarding to one
 * codec per format. The file writers call the matching in-memory method first and pass its result
 * to writeEncoded, so a file gets the same bytes a caller would get in memory.
 */
#include "platform/imageio/ImageEncoder.h"

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/imageio/HeifCodec.h"
#include "platform/imageio/JpegCodec.h"
#include "platform/imageio/PngCodec.h"

namespace platform {

namespace {

// Takes the encoder's whole Result, so the three file writers share one error path.
Result<void> writeEncoded(const std::string& path, const Result<std::vector<std::uint8_t>>& encoded)
{
    // An encoding error returns before the writer is called, so a failed encode leaves the target
    // path untouched.
    if (!encoded)
        return encoded.error();
    return AtomicFileWriter::writeFile(path, *encoded);
}

} // namespace

Result<std::vector<std::uint8_t>> ImageEncoder::pngData(const Image& image, const PNGEncodeOptions& options)
{
    return PngCodec::encode(image, options);
}

Result<std::vector<std::uint8_t>> ImageEncoder::jpegData(const Image& image, const JPEGEncodeOptions& options)
{
    return JpegCodec::encode(image, options);
}

Result<std::vector<std::uint8_t>> ImageEncoder::heifData(const Image& image, float quality)
{
    return HeifCodec::encode(image, quality);
}

Result<void> ImageEncoder::writePNGFile(const std::string& path, const Image& image, const PNGEncodeOptions& options)
{
    return writeEncoded(path, pngData(image, options));
}

Result<void> ImageEncoder::writeJPEGFile(const std::string& path, const Image& image, const JPEGEncodeOptions& options)
{
    return writeEncoded(path, jpegData(image, options));
}

Result<void> ImageEncoder::writeHEIFFile(const std::string& path, const Image& image, float quality)
{
    return writeEncoded(path, heifData(image, quality));
}

bool ImageEncoder::supportsHEIFImageEncode()
{
    return HeifCodec::supportsEncode();
}

} // namespace platform
