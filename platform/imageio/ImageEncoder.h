#pragma once

// Writing pictures: PNG (optional DPI), JPEG (quality, DPI) and HEIF (quality), to memory or
// to a file. Files are written atomically (temporary file in the same folder, then renamed),
// with the user's normal permissions. Animated GIF is AnimatedGifWriter.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ImageEncoder {
public:
    static Result<std::vector<std::uint8_t>> pngData(const Image& image, const PNGEncodeOptions& options = {});
    static Result<std::vector<std::uint8_t>> jpegData(const Image& image, const JPEGEncodeOptions& options = {});
    // quality 0..1 (0 still writes libheif quality 1). Fails with UnsupportedFormat when no
    // HEVC encoder is present.
    static Result<std::vector<std::uint8_t>> heifData(const Image& image, float quality);

    static Result<void> writePNGFile(const std::string& path, const Image& image, const PNGEncodeOptions& options = {});
    static Result<void> writeJPEGFile(const std::string& path, const Image& image, const JPEGEncodeOptions& options = {});
    static Result<void> writeHEIFFile(const std::string& path, const Image& image, float quality);

    // Whether HEIF can be written here (an HEVC encoder is present at run time).
    static bool supportsHEIFImageEncode();
};

} // namespace platform
