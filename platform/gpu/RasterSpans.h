#pragma once

// Inside of the Rasterizer: bands of one-colour triangles at one sample per pixel, drawn a row
// at a time in the texture itself. Every triangle reaching a band walks down it beside the
// others (SpanWalk), so each row gets its spans in submission order while it is in the
// first-level cache; walks carry on into the next band the same thread draws.

#include "platform/gpu/RasterTypes.h"

#include <span>

namespace platform::gpu::raster {

// Whether the pass's bands are drawn a row at a time (drawBandSpans).
bool drawsSpansByRow(const Target& t, const std::vector<PreparedDraw>& draws, size_t count);
// Rows [y0, y1) of the texture: `list` is the band's triangles in submission order.
void drawBandSpans(std::span<const uint32_t> list, const std::vector<Triangle>& triangles,
                   const std::vector<PreparedDraw>& draws, const Target& t, Texture& texture, int32_t y0, int32_t y1,
                   std::optional<uint32_t> clearWord, Scratch& scratch);

} // namespace platform::gpu::raster
