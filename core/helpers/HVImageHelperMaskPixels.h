#pragma once

// Mask compositing straight on the bytes of the system layout, for masks placed by whole
// pixels. The arithmetic is the one the bitmap contexts use for 8-bit premultiplied pixels
// (every product rounded to nearest as x * a / 255, sums saturated at 255), so this route and
// drawing give the same bytes.

#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hvimagepixels {

// Memory for `size` bytes of new pixels, released with the last owner; null when missing.
// Large buffers are asked to be backed by huge pages: faulting in a fresh image page by page
// otherwise costs more than the pixel work itself.
std::shared_ptr<std::uint8_t> allocatePixelBytes(std::size_t size);

// A copy of B with A composited onto it in `mode` (Normal, DestinationOut, SourceIn or XOR),
// A's bottom-left corner placed by `transform` in the y-up coordinates of B. Rows are done in
// parallel. Null when the transform is not a translation by whole pixels, the mode is another
// one or the memory is missing: the caller then draws instead.
platform::Image compositeMaskOnPixels(const platform::Image& maskA, const platform::Image& maskB,
                                      const platform::AffineTransform& transform, platform::BlendMode mode);

} // namespace hvimagepixels
