#pragma once

// WebP (still and animated) through libwebp's animation decoder, which composes frames onto
// the canvas and hands out premultiplied B G R A directly.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class WebpDecoder {
public:
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
    static Result<DecodedAnimation> decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                    const ImageDecodeOptions& options);
};

} // namespace platform
