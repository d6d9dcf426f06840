#pragma once

// GIF through giflib: frames composed onto the logical screen the way viewers show them
// (transparency, disposal methods), with their delays and the NETSCAPE2.0 loop count.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class GifDecoder {
public:
    // The first frame; frameCount counts every frame of the file.
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
    // Every frame as the whole screen after it was drawn.
    static Result<DecodedAnimation> decodeAllFrames(const std::uint8_t* bytes, std::size_t length,
                                                    const ImageDecodeOptions& options);
};

} // namespace platform
