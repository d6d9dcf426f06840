#pragma once

// JPEG through libjpeg-turbo. Its error manager longjmps out of the library, so the library
// calls live in plain functions whose frames hold no C++ objects with destructors.

#include "platform/foundation/Error.h"
#include "platform/imageio/ImageIOTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class JpegCodec {
public:
    // Reports the EXIF orientation (APP1) and the JFIF density. Grey, RGB, CMYK and YCCK files
    // are read; data that ends early is an error rather than a picture padded with grey.
    static Result<DecodedImage> decode(const std::uint8_t* bytes, std::size_t length, const ImageDecodeOptions& options);
    // Baseline JPEG; transparency is flattened onto white (JPEG has no alpha). Quality 0.9 and
    // above keeps full colour resolution (4:4:4), lower qualities subsample the colour (4:2:0).
    static Result<std::vector<std::uint8_t>> encode(const Image& image, const JPEGEncodeOptions& options);
    // libjpeg's quality for a 0..1 value: round(100 q) clamped to 1..100.
    static int libjpegQuality(float quality);
};

} // namespace platform
