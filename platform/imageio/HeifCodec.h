#pragma once

// HEIF (HEVC through libde265/x265) and AVIF (AV1 through aom) through libheif.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class HeifCodec {
public:
    // The primary image with the file's rotation, mirroring and cropping applied, so the
    // orientation reported is always 1 (never turned twice).
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
    // HEVC-coded HEIF at libheif quality round(100 (0.01 + 0.99 q)); q is clamped to 0..1.
    // An alpha plane is written when any pixel is not opaque; fully transparent pixels carry
    // colour 0.
    static Result<std::vector<std::uint8_t>> encode(const Image& image, float quality);
    // Whether an HEVC decoder / encoder is present at run time.
    static bool supportsDecode();
    static bool supportsEncode();
    // libheif's 1..100 quality for a 0..1 value.
    static int libheifQuality(float quality);
};

} // namespace platform
