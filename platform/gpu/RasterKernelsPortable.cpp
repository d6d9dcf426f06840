// The raster kernels for any processor, in plain C++: the reference the vector sets agree with.

#include "platform/gpu/RasterKernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::gpu {

namespace {

// Works on pixels as packed 32-bit words, one at a time: tests samples against three edges, blends
// colours by source over, averages samples and finds uniform runs. The blending helpers all end in
// sourceOver, so its rounding decides every blended word here. The functions are gathered into one
// static table, and rasterKernels picks between that table and the vector ones by processor
// features and a lane limit, the only state that changes between calls.
template <uint32_t samples>
void edgeMasksOf(const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint8_t* masks)
{
    for (int32_t i = 0; i < count; ++i) {
        const int64_t x = x0 + i;
        uint32_t m = 0;
        for (uint32_t s = 0; s < samples; ++s) {
            // Inside all three edges exactly when none of the three values is negative.
            const int64_t any = (k[0][s] + step[0] * x) | (k[1][s] + step[1] * x) | (k[2][s] + step[2] * x);
            m |= uint32_t(any >= 0) << s;
        }
        masks[i] = uint8_t(m);
    }
}

void edgeMasks(const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0, int32_t count, uint8_t* masks)
{
    // The switch turns the sample count into a compile-time constant for the inner loop; any count
    // but 4 or 2 runs as 1.
    switch (samples) {
    case 4: return edgeMasksOf<4>(k, step, x0, count, masks);
    case 2: return edgeMasksOf<2>(k, step, x0, count, masks);
    default: return edgeMasksOf<1>(k, step, x0, count, masks);
    }
}

uint32_t unorm8(float v)
{
    v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; // NaN reads as 0
    return uint32_t(v * 255.f + 0.5f);
}

void sourceOver(uint32_t* w, size_t count, uint32_t s, uint32_t inv);

void blendPixelWords(uint32_t* w, const uint32_t* words, const uint8_t* masks, size_t pixels, uint32_t samples,
                     bool replace)
{
    for (size_t i = 0; i < pixels; ++i) {
        const uint32_t s = words[i];
        const uint32_t inv = replace ? 0 : 255 - (s >> 24);
        // Null masks mean every sample is written.
        const uint32_t mask = masks ? masks[i] : 0xFFu;
        uint32_t* p = w + i * samples;
        for (uint32_t k = 0; k < samples; ++k)
            if (mask >> k & 1u)
                sourceOver(p + k, 1, s, inv); // with nothing kept, the colour itself
    }
}

bool packColors(const float* rgba, uint32_t* words, size_t count)
{
    bool valid = true;
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        const uint32_t r = unorm8(rgba[0]), g = unorm8(rgba[1]), b = unorm8(rgba[2]), a = unorm8(rgba[3]);
        words[i] = b | g << 8 | r << 16 | a << 24;
        // Compared after rounding. A false result doesn't stop the packing, so a replacing caller
        // can still use the words.
        valid = valid && r <= a && g <= a && b <= a;
    }
    return valid;
}

void sourceOver(uint32_t* w, size_t count, uint32_t s, uint32_t inv)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t d = w[i];
        // Two channels share a word in 16-bit lanes. The largest sum, 255 * 255 + 128 = 65153,
        // plus the 254 added next stays below 65536, so no lane carries into the other.
        uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
        // Division by 255, rounded to nearest: channel 200 with inv 127 gives 25528, then (25528 +
        // 99) >> 8 = 100, for 99.6.
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
        // Not shifted down, since these results already lie in the bytes that alpha and green
        // occupy.
        ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        // A plain add: with inv = 255 - alpha, no byte overflows as long as no colour channel of s
        // exceeds its alpha.
        w[i] = s + (rb | ag);
    }
}

void blendEdgeRun(uint32_t* words, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0, int32_t count,
                  uint32_t s, uint32_t inv)
{
    for (int32_t i = 0; i < count; ++i) {
        const int64_t x = x0 + i;
        for (uint32_t j = 0; j < samples; ++j) {
            const int64_t any = (k[0][j] + step[0] * x) | (k[1][j] + step[1] * x) | (k[2][j] + step[2] * x);
            // The edges are evaluated at the absolute column x, but words points at pixel x0,
            // hence the index i.
            if (any >= 0)
                sourceOver(words + size_t(i) * samples + j, 1, s, inv);
        }
    }
}

void fill(uint32_t* w, size_t count, uint32_t value) { std::fill(w, w + count, value); }

// Source over: a word equal to `under` comes out as `overUnder` anyway, and the plain loop is
// the one the compiler turns into vector code.
void sourceOverKnown(uint32_t* w, size_t count, uint32_t s, uint32_t inv, uint32_t, uint32_t)
{
    sourceOver(w, count, s, inv);
}

template <uint32_t samples>
void blendEdgeRunOf(uint32_t* words, const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint32_t s,
                    uint32_t inv, uint32_t, uint32_t)
{
    blendEdgeRun(words, k, step, samples, x0, count, s, inv);
}

#include "platform/gpu/RasterKernelRow.h"

inline void fillSpan(uint32_t* w, size_t count, uint32_t value) { std::fill(w, w + count, value); }

// The row's span before the walk's columns cut it: [first, end).
inline void spanEnds(const SpanWalk& w, int64_t& first, int64_t& end)
{
    first = std::max(w.u[0], w.u[1]);
    // Lanes 2 and 3 hold negated ends, so the larger one is the nearer end: -10 and -7 give 7.
    end = -std::max(w.u[2], w.u[3]);
}

inline void advanceWalk(SpanWalk& w)
{
    for (int j = 0; j < 4; ++j) {
        w.u[j] += w.du[j];
        w.r[j] += w.dr[j];
        // One carry per row is enough while r and dr are both below d. With d = 10, r = 7 and dr =
        // 5, the sum 12 leaves r = 2 and u, a negated quotient, drops by one more.
        const bool carry = w.r[j] >= w.d[j];
        w.r[j] -= carry ? w.d[j] : 0;
        w.u[j] -= int64_t(carry);
    }
}

#include "platform/gpu/RasterKernelSpans.h"

void resolve(const uint32_t* in, uint32_t* out, size_t pixels, uint32_t samples)
{
    const uint32_t shift = samples == 4 ? 2 : 1;
    // Half the divisor in each lane, to round to nearest: 10, 10, 11, 11 sum to 42, and (42 + 2)
    // >> 2 = 11.
    const uint32_t round = samples == 4 ? 0x00020002u : 0x00010001u;
    for (size_t x = 0; x < pixels; ++x, in += samples) {
        uint32_t rb = round, ag = round;
        for (uint32_t s = 0; s < samples; ++s) {
            rb += in[s] & 0x00FF00FFu;
            ag += (in[s] >> 8) & 0x00FF00FFu;
        }
        // The masks also drop the bits the shift moves from the upper lane into the lower.
        out[x] = ((rb >> shift) & 0x00FF00FFu) | (((ag >> shift) & 0x00FF00FFu) << 8);
    }
}

void store(void* destination, const void* source, size_t bytes) { std::memcpy(destination, source, bytes); }

void storeFill(uint32_t* destination, size_t count, uint32_t value) { std::fill(destination, destination + count, value); }

void finishStores() {}

void sampleRuns(const uint32_t* row, uint32_t pixels, uint32_t samples, uint64_t* runs)
{
    for (uint32_t x = 0, r = 0; x < pixels; x += kSampleRunPixels, ++r) {
        const uint32_t* p = row + size_t(x) * samples;
        // The last run may be shorter, so nothing past the row is read.
        const size_t count = size_t(std::min(kSampleRunPixels, pixels - x)) * samples;
        uint32_t differ = 0;
        for (size_t i = 0; i < count; ++i)
            differ |= p[i] ^ p[0];
        // Bit 32 marks a uniform run, which keeps a run of zero words apart from a mixed one,
        // stored as 0.
        runs[r] = differ == 0 ? (uint64_t(1) << 32 | p[0]) : 0;
    }
}

// Zero means no limit.
std::atomic<int> laneLimit{0};

#include "platform/gpu/RasterKernelCoverage.h"

} // namespace

const RasterKernelSet& rasterKernelsPortable()
{
    // Filled by position, so the order must match the struct; fill and storeFill have the same
    // signature, and swapping them would still compile.
    static const RasterKernelSet set{edgeMasks,  blendEdgeRun,    blendRow, sourceOver, fill,         resolve,
                                    packColors, blendPixelWords, store,    storeFill,  finishStores, sampleRuns,
                                    blendSpanRow, blendRowOver, coverageRow, blendCoverage, blendCoverageWords, 1};
    return set;
}

const RasterKernelSet& rasterKernels()
{
#if defined(MONDREL_RASTER_X86_KERNELS)
    static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // Read on every call, unlike the processor features, so a new limit applies from the next call
    // but not to a set already fetched.
    const int limit = laneLimit.load(std::memory_order_relaxed);
    // A limit of 4 to 7 skips this set but still allows AVX2; 1 to 3 leaves the portable one.
    if (avx512 && (limit == 0 || limit >= 8))
        return rasterKernelsAvx512();
    if (avx2 && (limit == 0 || limit >= 4))
        return rasterKernelsAvx2();
#endif
    return rasterKernelsPortable();
}

void limitRasterKernelLanes(int lanes)
{
    // Negative values become 0, which lifts the limit.
    laneLimit.store(std::max(0, lanes), std::memory_order_relaxed);
}

} // namespace platform::gpu
