#pragma once

// Runs recorded render passes: vertex stage, triangle set-up in 24.8 fixed point, coverage at
// 1, 2 or 4 sample positions per pixel with the top-left rule (a sample on an edge shared by
// two triangles belongs to exactly one of them, so a triangle mesh has neither seams nor
// doubly blended samples), fragment stage per run of pixels, fixed-function blending per
// sample, and the multisample resolve.
//
// Work is split into bands of rows that run in parallel; each band draws its triangles in
// submission order, so overlapping triangles blend in the order they were drawn. A band is
// cleared (or loaded), drawn and resolved in memory of its own that stays in the cache, then
// written to the texture once, without the texture being read; columns no triangle reached
// are written with the clear colour straight away. A multisample BGRA8 texture's runs of pixels
// whose samples are all one colour are held in its table (SampleRunTable) instead of stored, and
// loaded, resolved and copied from there. At one sample per pixel, a pass whose draws are all of
// one packed colour draws each band a row at a time in the texture itself: every triangle
// reaching the band walks down it beside the others (SpanWalk), so each row gets its spans in
// submission order while it is in the first-level cache. The loops over samples (coverage of
// the pixels at a span's ends, blending, the resolve, a row's spans) run on the widest vector
// instructions the processor has (RasterKernels), with the same bytes as the portable ones.

#include <cstdint>

namespace platform::gpu {

class Texture;
struct RenderPassRecord;

class Rasterizer {
public:
    static void executePass(RenderPassRecord& pass);
    // Averages the samples of each pixel (rounded to nearest) into the single-sample target,
    // which must have the same size and format.
    static void resolve(const Texture& multisample, Texture& target);
    static void resolveRows(const Texture& multisample, Texture& target, uint32_t firstRow, uint32_t endRow);

    // Sample positions in 1/256 of a pixel from the pixel's top-left corner: the standard
    // positions for 2 and 4 samples, the centre for 1.
    static const uint8_t* samplePositions(uint32_t sampleCount);
};

} // namespace platform::gpu
