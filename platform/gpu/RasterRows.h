#pragma once

// Inside of the Rasterizer: a triangle's rows within a band, in the band's own memory: where
// each row starts and ends walked down the edges exactly (RowWalk), the pixels at the ends
// masked sample by sample, and the colour blended.

#include "platform/gpu/RasterTypes.h"

namespace platform::gpu::raster {

// Rows [rowBegin, rowEnd) of the triangle (clipped to its own) in the band `t` names.
void drawTriangleRows(const Triangle& tri, const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd,
                      Scratch& scratch);

} // namespace platform::gpu::raster
