#pragma once

// Renders filter images into pixels: the evaluation happens here, tile by tile on every core,
// asking each recipe only for what the tile needs.
//
// Bytes are the system layout (premultiplied B, G, R, A; the first row in memory is the TOP
// row of the rectangle). The rectangle is in the image's y-up space; its origin and size are
// rounded to whole pixels (halves away from zero). Float results are clamped to a valid
// premultiplied colour and rounded to nearest.

#include "platform/graphics/Image.h"
#include "platform/imaging/FilterImage.h"

#include <cstddef>
#include <cstdint>

namespace platform::gpu {
class Texture;
}

namespace platform::imaging {

class ImageRenderer {
public:
    // Writes round(rect.height) rows of round(rect.width) pixels. False (bytes untouched) for a
    // null image or bytes, a size below 1 or not a number, rows shorter than 4 x width, or a
    // recipe that would need more memory than a render may take.
    static bool render(const FilterImage& image, std::uint8_t* bytes, std::size_t bytesPerRow, const Rect& rect);
    // The rectangle as a new bitmap (null on failure).
    static Image createImage(const FilterImage& image, const Rect& rect);
    // Into a single-sample BGRA8 texture of at least the rectangle's size, at its top-left.
    // `flipped` false puts the rectangle's bottom row in texture row 0 (the raw y-up order);
    // true puts its top row there (the picture upright, as bitmaps hold it).
    static bool renderToTexture(const FilterImage& image, gpu::Texture& texture, const Rect& rect, bool flipped);
};

} // namespace platform::imaging
