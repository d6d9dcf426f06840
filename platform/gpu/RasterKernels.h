#pragma once

// Inside of the Rasterizer: the loops that touch every sample, compiled once per vector width
// (RasterKernelsPortable/Avx2/Avx512.cpp). The Rasterizer picks the widest set the processor
// runs. Every set gives the same bytes: coverage is decided on exact integers and blending
// uses the same integer rounding in every lane.

#include <cstddef>
#include <cstdint>

namespace platform::gpu {

constexpr size_t kRasterReadPastRun = 64;
// Pixels of one run of a row in a multisample texture's table of runs (SampleRunTable).
constexpr uint32_t kSampleRunPixels = 16;

// One triangle of one colour at one sample per pixel, walked down the rows of a band: each sloped
// edge's floor quotient q carried from row to row with its remainder (as QuotientWalk does).
// Lanes 0 and 1 are the left edges, where the row's first pixel is -q, and 2 and 3 the right
// ones, where the pixel after its last is q + 1; each lane holds the negated bound (u = -q on the
// left, -q - 1 on the right), so that the row's span is [max(u0, u1), -max(u2, u3)) within the
// columns. A triangle's missing edge holds a bound that never limits and never moves.
// What a row's span needs comes first, in the walk's first cache line.
struct alignas(64) SpanWalk {
    int32_t y0, y1; // the rows drawn, end exclusive; u and r are row y0's until it is drawn
    int32_t x0, x1; // the triangle's columns, end exclusive
    uint32_t word; // the premultiplied colour
    uint32_t inv; // 255 - its alpha: the colour is blended over the row (0: it replaces)
    // A word the row is likely to hold (the clear colour) and the colour blended onto it: where a
    // vector of the row holds only that word, the blend is not computed again.
    uint32_t under, overUnder;
    int64_t u[4]; // the negated bounds
    int64_t r[4], d[4]; // the remainders and divisors
    int64_t du[4], dr[4]; // per row: u's step (-floor(step / d)) and the remainder's
};

// An outline's coverage (PathCoverage): a cell's change of coverage is kCoverageOne for a whole
// pixel of one winding. The mode bits of a sweep: the even-odd rule (else non-zero), no
// anti-aliasing (a pixel all in or all out).
constexpr int32_t kCoverageOne = int32_t(1) << 17;
constexpr uint32_t kCoverageEvenOdd = 1;
constexpr uint32_t kCoverageAliased = 2;
constexpr int32_t kCoverageHalf = kCoverageOne / 2;

// The coverage byte of a running sum of cells: the non-zero rule takes its size up to one whole
// pixel, the even-odd rule folds it into 0...1 over every two windings (the mask works on the
// sum's two's complement, so a sum wrapped round 32 bits still folds right); without
// anti-aliasing a pixel is all in (at least half covered) or all out.
inline uint32_t coverageByte(int32_t sum, uint32_t mode)
{
    uint32_t a;
    if (mode & kCoverageEvenOdd) {
        a = uint32_t(sum) & uint32_t(2 * kCoverageOne - 1);
        a = a > uint32_t(kCoverageOne) ? uint32_t(2 * kCoverageOne) - a : a;
    } else {
        a = sum < 0 ? 0u - uint32_t(sum) : uint32_t(sum);
        a = a > uint32_t(kCoverageOne) ? uint32_t(kCoverageOne) : a;
    }
    if (mode & kCoverageAliased)
        return a >= uint32_t(kCoverageHalf) ? 255u : 0u;
    return (a * 255u + uint32_t(kCoverageHalf)) >> 17;
}

// Every byte of a BGRA8 word times m / 255, rounded to nearest (m at most 255).
inline uint32_t scaleWord(uint32_t w, uint32_t m)
{
    uint32_t rb = (w & 0x00FF00FFu) * m + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((w >> 8) & 0x00FF00FFu) * m + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// One pixel of a premultiplied colour s at coverage c: the colour scaled by c over the
// destination (or, replacing, the destination scaled by what c leaves). c = 255 gives the plain
// blend exactly and c = 0 the destination.
inline uint32_t coverageBlendWord(uint32_t d, uint32_t s, uint32_t c, bool replace)
{
    const uint32_t scaled = scaleWord(s, c);
    const uint32_t keep = replace ? 255u - c : 255u - (scaled >> 24);
    return scaled + scaleWord(d, keep);
}

struct RasterKernelSet {
    // Coverage masks of `count` pixels of one row from pixel x0: bit s of masks[i] is set when
    // sample s of pixel x0 + i is inside all three edges, edge e being k[e][s] + step[e] * x at
    // pixel x (exact, in 64 bits).
    void (*edgeMasks)(const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0, int32_t count,
                      uint8_t* masks);
    // The same coverage, and source over (below) for the samples inside: `words` is the first
    // sample of pixel x0. inv 0 replaces the samples with s. May read (never write) up to
    // kRasterReadPastRun bytes past the run.
    void (*blendEdgeRun)(uint32_t* words, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0,
                         int32_t count, uint32_t s, uint32_t inv);
    // One row of a triangle in one call: pixels [l, il) and [ir, r) as blendEdgeRun, the
    // covered pixels [il, ir) between them blended whole. `row` is the row's first sample.
    void (*blendRow)(uint32_t* row, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t l, int32_t il,
                     int32_t ir, int32_t r, uint32_t s, uint32_t inv);
    // w[i] = s + w[i] * inv / 255 per byte, rounded to nearest (source over with a
    // premultiplied colour whose alpha is 255 - inv).
    void (*sourceOver)(uint32_t* w, size_t count, uint32_t s, uint32_t inv);
    void (*fill)(uint32_t* w, size_t count, uint32_t value);
    // Averages `samples` (2 or 4) BGRA8 samples per pixel, rounded to nearest.
    void (*resolve)(const uint32_t* in, uint32_t* out, size_t pixels, uint32_t samples);
    // Premultiplied float colours (r, g, b, a each) to BGRA8 words: each channel clamped to
    // [0, 1] (NaN reads as 0) and rounded to nearest. True when every colour is a valid
    // premultiplied one (no colour byte above its alpha byte).
    bool (*packColors)(const float* rgba, uint32_t* words, size_t count);
    // Source over (as sourceOver) of one packed colour per pixel onto the samples of `pixels`
    // consecutive pixels that bit s of the pixel's mask names (every sample without masks);
    // with `replace` the colours replace the samples instead.
    void (*blendPixelWords)(uint32_t* w, const uint32_t* words, const uint8_t* masks, size_t pixels, uint32_t samples,
                            bool replace);
    // Copies or fills memory that will not be read again soon, bypassing the cache where the
    // processor can (no read of the destination first). Other threads may see the bytes only
    // after finishStores.
    void (*store)(void* destination, const void* source, size_t bytes);
    void (*storeFill)(uint32_t* destination, size_t count, uint32_t value);
    void (*finishStores)();
    // The runs of kSampleRunPixels pixels (the last may be shorter) of a row of `pixels` pixels,
    // `samples` words each: runs[r] is 1 << 32 | the value when every sample of run r holds that
    // value, 0 otherwise.
    void (*sampleRuns)(const uint32_t* row, uint32_t pixels, uint32_t samples, uint64_t* runs);
    // Row y of a band at one sample per pixel: each walk that draws row y blends its span into
    // `row` (pixel 0 of the row; nothing outside the spans is read or written), in the walks'
    // order, and steps on to the next row. Walks not drawing row y are left alone. The
    // `aheadBytes` from `ahead` (the row drawn next) are asked into the cache meanwhile.
    void (*blendSpanRow)(uint32_t* row, SpanWalk* walks, size_t count, int32_t y, const void* ahead, size_t aheadBytes);
    // blendRow, where samples holding `under` take `overUnder` (the colour blended onto it, which
    // the caller knows) without being blended again; blendRow is this with under 0.
    void (*blendRowOver)(uint32_t* row, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t l, int32_t il,
                         int32_t ir, int32_t r, uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder);
    // `count` cells of a row of an outline's coverage summed from `carry` into coverage bytes
    // under the mode (the running sum at each cell is its pixel's coverage); every cell read is
    // left 0. Returns the sum after the last cell.
    int32_t (*coverageRow)(int32_t* cells, uint8_t* coverage, size_t count, int32_t carry, uint32_t mode);
    // One premultiplied colour weighted by each pixel's coverage byte, over the pixels (or
    // replacing them in proportion to the coverage, with `replace`); coverage 0 leaves a pixel
    // as it is and 255 blends the plain colour.
    void (*blendCoverage)(uint32_t* w, const uint8_t* coverage, size_t count, uint32_t s, bool replace);
    // The same with a colour per pixel.
    void (*blendCoverageWords)(uint32_t* w, const uint32_t* words, const uint8_t* coverage, size_t count, bool replace);
    int lanes; // 64-bit lanes per vector register: 1 portable, 4 AVX2, 8 AVX-512
};

// The wider kernels need g++'s target pragmas and the x86-64 intrinsics.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MONDREL_RASTER_X86_KERNELS 1
#endif

const RasterKernelSet& rasterKernelsPortable();
#if defined(MONDREL_RASTER_X86_KERNELS)
const RasterKernelSet& rasterKernelsAvx2();
const RasterKernelSet& rasterKernelsAvx512();
#endif

// The set the Rasterizer uses: the widest the processor runs, no wider than the limit (in
// 64-bit lanes; 0 for no limit), so that tests can compare each set with the portable one.
const RasterKernelSet& rasterKernels();
void limitRasterKernelLanes(int lanes);

} // namespace platform::gpu
