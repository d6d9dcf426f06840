#pragma once

// The merged picture of a layered Photoshop document (version 1, 8 bits per channel, RGB or
// greyscale, raw or PackBits rows): what the file looks like flattened. The layers themselves
// are skipped. A fourth channel of an RGB file (second of a grey one) is read as straight
// transparency.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class PsdDecoder {
public:
    // Whether the bytes start like a version 1 document.
    static bool looksLikePsd(const std::uint8_t* bytes, std::size_t length);
    // The merged picture in the system layout; CorruptData for anything truncated or
    // inconsistent, UnsupportedFormat for depths, modes and versions we do not read.
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options = {});
};

} // namespace platform
