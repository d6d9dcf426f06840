#pragma once

// PNG through libpng. libpng reports errors by longjmp, so the library calls live in plain
// functions whose frames hold no C++ objects with destructors; pixels are malloc'd.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PngCodec {
public:
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
    // 8-bit RGBA (RGB when every pixel is opaque), straight alpha, an sRGB chunk, and a pHYs
    // chunk when options.dpi is set. Levels up to 6 (the default is 6) deflate in parallel
    // strips (PngStripWriter); 7-9 go through libpng in one stream. Both choose each row's
    // filter adaptively.
    static Result<std::vector<std::uint8_t>> encode(const Image& image, const PNGEncodeOptions& options);
};

} // namespace platform
