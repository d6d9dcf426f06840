#pragma once

// Inside of GaussianBlur: the work of one pass, and the kernels that do it, compiled once per
// vector width (GaussianBlurKernelsPortable/Avx2/Avx512.cpp). GaussianBlur picks the widest
// set the processor runs and spreads the rows and column strips over the cores.

#include <cstddef>

namespace platform::gpu {

struct GaussianBlurJob {
    void* pixels = nullptr;   // std::uint8_t (4 per pixel) or float (4 per pixel)
    bool bytes = true;        // 8-bit pixels, rounded when stored
    int width = 0, height = 0;
    std::size_t stride = 0;   // in bytes or floats, as the pixels
    // Exact taps: weights of offsets 0...radius; recursive: two second-order sections added,
    // causal y[n] = n0 x[n] + n1 x[n-1] - d1 y[n-1] - d2 y[n-2] and anti-causal
    // z[n] = m1 x[n+1] + m2 x[n+2] - d1 z[n+1] - d2 z[n+2].
    bool recursive = false;
    const float* taps = nullptr;
    int radius = 0;
    float n0[2] = {}, n1[2] = {}, m1[2] = {}, m2[2] = {}, d1[2] = {}, d2[2] = {};
    // Cascade (recursive, sigma up to GaussianBlur::cascadeUpToSigma()): per section the
    // symmetric numerator u[n] = g x[n] + a1 (x[n-1] - 2 x[n] + x[n+1]), then the causal all-pole
    // y[n] = u[n] - d1 y[n-1] - d2 y[n-2], then the anti-causal all-pole
    // o[n] = y[n] - d1 o[n+1] - d2 o[n+2]; the sections' o are added. The anti-causal state at
    // the line's end, (o[L], o[L+1]), is edge * (y[L], y[L] - y[L-1]): the causal output past
    // the end is a free decay, so its anti-causal response has a closed form (taken on the step
    // y[L] - y[L-1], small on a smooth tail, where y[L] and y[L-1] would have large weights of
    // opposite signs).
    bool cascade = false;
    float g[2] = {}, a1[2] = {};
    float edge[2][4] = {}; // per section, row-major 2 x 2
    // rowsTransposed only: where the blurred rows go, turned into columns (row x of the
    // target holds column x), and the target's row stride in bytes.
    void* target = nullptr;
    std::size_t targetStride = 0;
    // Band b is rows [16 b - bandShift, 16 (b + 1) - bandShift), clipped to the picture: the
    // shift puts the bands' ends on the target's 64-byte lines (see gaussianBlurBandShift).
    int bandShift = 0;
    // Whether each line is walked padded with zeros to whole chunks of 4, as the row groups
    // walk a row (the first walk, along the rows), or just its own positions, as a strip walks
    // a column (the second, along the turned rows).
    bool padToChunks = false;
};

// The shift of rowsTransposed's bands for a target whose rows start at `row0` and lie `stride`
// bytes apart: where the rows are lined up alike (the stride a multiple of 64 bytes, the start
// a whole pixel), the bands cover whole lines of every row but the first and the last band.
int gaussianBlurBandShift(const void* row0, std::size_t stride);

// The calling thread's scratch of at least count floats, 64-byte aligned, kept between blurs
// (fresh buffers of this size would cost page faults every time). Valid until the thread's next
// call. Compiled with the plain instruction set, outside the kernels' target pragmas.
float* gaussianBlurScratchFloats(std::size_t count);

// Rows are blurred in groups of kGaussianBlurRowGroup, columns in strips of stripPixels; each
// function does the groups or strips [first, last).
constexpr int kGaussianBlurRowGroup = 4;
// rowsTransposed works in bands of this many rows: a band fills two whole 64-byte lines of
// each of the target's rows, so each line is written once.
constexpr int kGaussianBlurBandRows = 32;

struct GaussianBlurKernelSet {
    void (*rows)(const GaussianBlurJob&, int first, int last);
    void (*strips)(const GaussianBlurJob&, int first, int last);
    // 8-bit pixels, cascade only: blurs the bands [first, last) of rows and writes them
    // transposed into job.target. Twice (the second time from the target back) is the whole
    // blur, both ways walked along rows.
    void (*rowsTransposed)(const GaussianBlurJob&, int first, int last);
    int lanes; // floats per vector register
    int stripPixels;
};

// The wider kernels need g++'s target pragmas and the x86-64 intrinsics.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MONDREL_BLUR_X86_KERNELS 1
#endif

const GaussianBlurKernelSet& gaussianBlurKernelsPortable();
#if defined(MONDREL_BLUR_X86_KERNELS)
const GaussianBlurKernelSet& gaussianBlurKernelsAvx2();
const GaussianBlurKernelSet& gaussianBlurKernelsAvx512();
#endif

} // namespace platform::gpu
