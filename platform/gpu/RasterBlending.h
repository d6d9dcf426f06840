#pragma once

// Inside of the Rasterizer: fixed-function blending of one pixel's samples, the integer paths
// for source over and replacing, and any other blend state in floating point.

#include "platform/gpu/RasterTypes.h"

namespace platform::gpu::raster {

// Which integer path (if any) a colour attachment's blend state takes.
BlendKind classify(const RenderPipelineColorAttachment& a);

// Blends one colour into the samples of one pixel named by the mask.
void blendPixel(uint8_t* pixel, uint32_t mask, const float* rgba, const PreparedDraw& d, const Target& t);

} // namespace platform::gpu::raster
