#pragma once

// EXIF orientation values (1..8): reading them from an EXIF block and turning pixels upright.

#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class ImageOrientation {
public:
    // The orientation tag (0x0112) of the first IFD of an EXIF block, which starts at the TIFF
    // header ("II*\0" or "MM\0*"); an optional "Exif\0\0" prefix is skipped. 1 when the block is
    // malformed or has no valid tag.
    static int orientationFromExif(const std::uint8_t* bytes, std::size_t length);

    // The pixels turned upright for the orientation (5..8 swap width and height). Values
    // outside 2..8 give the image itself. Works on the system layout (other layouts are
    // converted first).
    static Image applyOrientation(const Image& image, int orientation);
};

} // namespace platform
