#pragma once

// Inside of the Rasterizer: clearing a band, storing it to its texture and resolving its
// samples, with stores that bypass the cache where the processor can.

#include "platform/gpu/RasterTypes.h"

namespace platform::gpu::raster {

// The clear colour as the texture stores it (the same rounding as Texture::fillRows).
struct ClearPixel {
    uint8_t bytes[4] = {0, 0, 0, 0};
    std::optional<uint32_t> word; // for 4-byte pixels
};

ClearPixel clearPixelFor(PixelFormat format, const ClearColor& color);
void fillPixels(const RasterKernelSet& k, uint8_t* bytes, size_t count, size_t bpp, const ClearPixel& p);
bool resolveTargetMatches(const Texture& multisample, const Texture& target);
// Columns [x0, x1) of rows [y0, y1) of a 4-byte texture (unless it holds its runs in a table,
// which the caller keeps) and its resolve target set to the clear colour.
void storeClear(const RasterKernelSet& k, Texture& texture, bool runs, Texture* resolveTexture, uint32_t word, int32_t y0,
                int32_t y1, uint32_t x0, uint32_t x1);
// Averages the samples of one row of `width` pixels (rounded to nearest) into `out`.
void resolveRow(const RasterKernelSet& k, const uint8_t* in, uint8_t* out, uint32_t width, uint32_t S, size_t bpp,
                std::vector<uint32_t>& staging);

} // namespace platform::gpu::raster
