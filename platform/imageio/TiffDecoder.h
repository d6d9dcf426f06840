#pragma once

// TIFF through libtiff's RGBA interface (every photometric and compression it knows); the
// first directory only. libtiff's messages go to a per-file handler, not to stderr.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class TiffDecoder {
public:
    // The pixels in stored order with the orientation tag reported, as for JPEG.
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
};

} // namespace platform
