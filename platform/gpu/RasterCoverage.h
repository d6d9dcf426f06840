#pragma once

// Inside of the Rasterizer: outlines filled by their exact area coverage. Set-up cuts each edge to
// the draw's scissor and bins the edges by band; in a band, each edge adds to the cells of the
// rows it crosses the change of coverage it makes between neighbouring pixels (the area of the
// pixel to the edge's right, times its winding, and the rest of its height onto the next pixel),
// in integers, so that an edge run once each way leaves every cell as it was. A row's running
// sum of cells is then each pixel's coverage: only the groups of sixteen cells that an edge
// reached are summed, the rest of the row keeps the coverage it had (the inside of a shape, or
// nothing). The colour is blended once per pixel, weighted by that coverage.

#include "platform/gpu/RasterTypes.h"

namespace platform::gpu::raster {

// Sets up draw `d`'s outline from its `count` vertices in pixels (two an edge); false when it
// reaches no pixel of its scissor. A vertex that is not a finite point drops the whole outline
// (an edge left out would leave it open). Touches nothing but `d`.
bool setUpOutline(const ClipVertex* vertices, size_t count, PreparedDraw& d, int32_t bandHeight);

// Rows [rowBegin, rowEnd) of band `band` of the outline of `d`, in the band's own memory `t`.
void drawOutlineRows(const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd, uint32_t band,
                     int32_t bandHeight, Scratch& scratch);

} // namespace platform::gpu::raster
