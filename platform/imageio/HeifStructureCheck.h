#pragma once

// A look at a HEIF file's boxes before libheif gets it. libheif believes what the boxes say:
// an item location may claim gigabytes that a 1 KB file does not hold, and a grid may declare
// an output canvas or tiles far larger than the primary image's own size, and libheif
// allocates what is claimed before it finds out. This check reads only the boxes that say
// where item data lies and how large the images are, and refuses a file when
// - a box runs past the end of the one around it,
// - an item's data (its extents, in the file or in the item data box) lies outside the bytes
//   at hand, or the item data it needs is missing,
// - an image the decode of the primary image touches (the primary, the tiles and layers it is
//   made of, its alpha plane) has no size, a side above kMaxImageDimension, or needs more
//   working memory than the budget allows.
// Files this check does not understand (no meta box, old item-info versions) go on to libheif,
// which refuses them itself.

#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

class HeifStructureCheck {
public:
    // Bytes the decode needs for each pixel of an image: the coded planes (up to three 16-bit
    // samples), libheif's interleaved RGBA output and our own BGRA copy.
    static constexpr std::size_t kWorkingBytesPerPixel = 16;
    // Grid tiles libheif decodes at once (the decoder is told so): each may be in memory
    // beside the grid's canvas.
    static constexpr int kTilesDecodedAtOnce = 4;

    static std::optional<Error> check(const std::uint8_t* bytes, std::size_t length, std::size_t memoryBudget);
};

} // namespace platform
