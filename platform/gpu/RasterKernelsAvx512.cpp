// The raster kernels for processors with AVX-512: eight 64-bit or sixteen 32-bit lanes. Only
// this file is compiled for AVX-512.

#include "platform/gpu/RasterKernels.h"

#if defined(MONDREL_RASTER_X86_KERNELS)

#include <cstring>
#include <immintrin.h>

// No library templates below this line: an out-of-line copy compiled for the wider
// instruction set could be the one the linker keeps for everyone.
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,avx2,prfchw")
// g++ 12's own AVX-512 headers start some broadcasts from a deliberately undefined vector and
// then warn about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace platform::gpu {

namespace {

// An edge's four sample values, read in halves: the row walk has just stepped them in halves, and
// a whole-vector read of two half-vector writes waits for them to reach the cache.
inline __m256i samplesOf(const int64_t* k)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(k))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(k + 2)), 1);
}

// Edge values of the first vector: lane j is sample j % samples of pixel x0 + j / samples.
template <uint32_t samples>
inline __m512i firstLanes(const int64_t* k, int64_t step, int32_t x0)
{
    const int64_t start = step * int64_t(x0);
    if constexpr (samples == 4) {
        // Two pixels: the four samples at x0, then the same one step on.
        const __m256i first = _mm256_add_epi64(samplesOf(k), _mm256_set1_epi64x(start));
        const __m256i second = _mm256_add_epi64(first, _mm256_set1_epi64x(step));
        return _mm512_inserti64x4(_mm512_castsi256_si512(first), second, 1);
    } else if constexpr (samples == 2) {
        const int64_t a = k[0] + start, b = k[1] + start;
        return _mm512_setr_epi64(a, b, a + step, b + step, a + 2 * step, b + 2 * step, a + 3 * step, b + 3 * step);
    } else {
        const int64_t a = k[0] + start;
        return _mm512_setr_epi64(a, a + step, a + 2 * step, a + 3 * step, a + 4 * step, a + 5 * step, a + 6 * step,
                                 a + 7 * step);
    }
}

// Lane j holds sample j % samples of pixel j / samples: two pixels at 4 samples, four at 2,
// eight at 1.
template <uint32_t samples>
void edgeMasksOf(const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint8_t* masks)
{
    const uint32_t perVector = 8 / samples;
    __m512i value[3], advance[3];
    for (int e = 0; e < 3; ++e) {
        value[e] = firstLanes<samples>(k[e], step[e], x0);
        advance[e] = _mm512_set1_epi64(step[e] * int64_t(perVector));
    }
    const uint32_t pixelMask = (1u << samples) - 1;
    for (int32_t i = 0; i < count; i += int32_t(perVector)) {
        const __m512i any = _mm512_or_si512(_mm512_or_si512(value[0], value[1]), value[2]);
        const uint32_t inside = ~uint32_t(_mm512_movepi64_mask(any)) & 0xFFu;
        for (uint32_t j = 0; j < perVector && i + int32_t(j) < count; ++j)
            masks[i + int32_t(j)] = uint8_t((inside >> (j * samples)) & pixelMask);
        for (int e = 0; e < 3; ++e)
            value[e] = _mm512_add_epi64(value[e], advance[e]);
    }
}

void edgeMasks(const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0, int32_t count, uint8_t* masks)
{
    switch (samples) {
    case 4: return edgeMasksOf<4>(k, step, x0, count, masks);
    case 2: return edgeMasksOf<2>(k, step, x0, count, masks);
    default: return edgeMasksOf<1>(k, step, x0, count, masks);
    }
}

void sourceOver(uint32_t* w, size_t count, uint32_t s, uint32_t inv)
{
    const __m512i vs = _mm512_set1_epi32(int(s)), vinv = _mm512_set1_epi16(short(inv));
    const __m512i low = _mm512_set1_epi16(0x00FF), half = _mm512_set1_epi16(0x0080);
    size_t i = 0;
    auto blend = [&](__m512i d) {
        __m512i rb = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, low), vinv), half);
        rb = _mm512_srli_epi16(_mm512_add_epi16(rb, _mm512_srli_epi16(rb, 8)), 8);
        __m512i ag = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), vinv), half);
        ag = _mm512_srli_epi16(_mm512_add_epi16(ag, _mm512_srli_epi16(ag, 8)), 8);
        return _mm512_add_epi32(vs, _mm512_or_si512(rb, _mm512_slli_epi16(ag, 8)));
    };
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(w + i, blend(_mm512_loadu_si512(w + i)));
    if (i < count) {
        const __mmask16 tail = __mmask16((1u << (count - i)) - 1);
        _mm512_mask_storeu_epi32(w + i, tail, blend(_mm512_maskz_loadu_epi32(tail, w + i)));
    }
}

// Source over, except that a vector whose words all equal `under` takes `overUnder` unblended.
[[gnu::always_inline]] inline void sourceOverKnown(uint32_t* w, size_t count, uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder)
{
    const __m512i vs = _mm512_set1_epi32(int(s)), vinv = _mm512_set1_epi16(short(inv));
    const __m512i low = _mm512_set1_epi16(0x00FF), half = _mm512_set1_epi16(0x0080);
    const __m512i vunder = _mm512_set1_epi32(int(under)), vover = _mm512_set1_epi32(int(overUnder));
    auto blend = [&](__m512i d) {
        __m512i rb = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, low), vinv), half);
        rb = _mm512_srli_epi16(_mm512_add_epi16(rb, _mm512_srli_epi16(rb, 8)), 8);
        __m512i ag = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(d, 8), vinv), half);
        ag = _mm512_srli_epi16(_mm512_add_epi16(ag, _mm512_srli_epi16(ag, 8)), 8);
        return _mm512_add_epi32(vs, _mm512_or_si512(rb, _mm512_slli_epi16(ag, 8)));
    };
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i d = _mm512_loadu_si512(w + i);
        _mm512_storeu_si512(w + i, _mm512_cmpneq_epi32_mask(d, vunder) == 0 ? vover : blend(d));
    }
    if (i < count) {
        const __mmask16 tail = __mmask16((1u << (count - i)) - 1);
        const __m512i d = _mm512_maskz_loadu_epi32(tail, w + i);
        _mm512_mask_storeu_epi32(w + i, tail, _mm512_mask_cmpneq_epi32_mask(tail, d, vunder) == 0 ? vover : blend(d));
    }
}

// Eight consecutive samples at a time (lane j is word j from the run's first), blended where the
// edge values say inside.
template <uint32_t samples>
void blendEdgeRunOf(uint32_t* words, const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint32_t s,
                    uint32_t inv, uint32_t under, uint32_t overUnder)
{
    constexpr uint32_t perVector = 8 / samples;
    __m512i value[3], advance[3];
    for (int e = 0; e < 3; ++e) {
        value[e] = firstLanes<samples>(k[e], step[e], x0);
        advance[e] = _mm512_set1_epi64(step[e] * int64_t(perVector));
    }
    const __m256i vs = _mm256_set1_epi32(int(s)), vinv = _mm256_set1_epi16(short(inv));
    const __m256i low = _mm256_set1_epi16(0x00FF), half = _mm256_set1_epi16(0x0080);
    const __m256i vunder = _mm256_set1_epi32(int(under)), vover = _mm256_set1_epi32(int(overUnder));
    const size_t total = size_t(count) * samples;
    for (size_t i = 0; i < total; i += 8) {
        const __m512i any = _mm512_or_si512(_mm512_or_si512(value[0], value[1]), value[2]);
        __mmask8 inside = __mmask8(~_mm512_movepi64_mask(any));
        if (i + 8 > total)
            inside &= __mmask8((1u << (total - i)) - 1);
        if (inv == 0) {
            // Nothing of the destination is kept: the samples inside take the colour, unread.
            _mm256_mask_storeu_epi32(words + i, inside, vs);
            for (int e = 0; e < 3; ++e)
                value[e] = _mm512_add_epi64(value[e], advance[e]);
            continue;
        }
        // A whole vector is read (the caller leaves room past the row) so that the load need
        // not wait for the mask; only the inside samples are written.
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        if ((_mm256_cmpneq_epi32_mask(d, vunder) & inside) == 0) {
            // Every sample inside holds the word whose blend is known.
            _mm256_mask_storeu_epi32(words + i, inside, vover);
            for (int e = 0; e < 3; ++e)
                value[e] = _mm512_add_epi64(value[e], advance[e]);
            continue;
        }
        __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, low), vinv), half);
        rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
        __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), vinv), half);
        ag = _mm256_srli_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), 8);
        _mm256_mask_storeu_epi32(words + i, inside, _mm256_add_epi32(vs, _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8))));
        for (int e = 0; e < 3; ++e)
            value[e] = _mm512_add_epi64(value[e], advance[e]);
    }
}

void blendEdgeRun(uint32_t* words, const int64_t (*k)[4], const int64_t* step, uint32_t samples, int32_t x0, int32_t count,
                  uint32_t s, uint32_t inv)
{
    switch (samples) {
    case 4: return blendEdgeRunOf<4>(words, k, step, x0, count, s, inv, 0, s);
    case 2: return blendEdgeRunOf<2>(words, k, step, x0, count, s, inv, 0, s);
    default: return blendEdgeRunOf<1>(words, k, step, x0, count, s, inv, 0, s);
    }
}

void fill(uint32_t* w, size_t count, uint32_t value)
{
    const __m512i v = _mm512_set1_epi32(int(value));
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(w + i, v);
    if (i < count)
        _mm512_mask_storeu_epi32(w + i, __mmask16((1u << (count - i)) - 1), v);
}

#include "platform/gpu/RasterKernelRow.h"

// A span of at least one word: the first and last vectors may overlap, and a span of at most a
// vector is stored through a mask, so that a usual span is one or two stores and no loop.
inline void fillSpan(uint32_t* w, size_t count, uint32_t value)
{
    const __m512i v = _mm512_set1_epi32(int(value));
    if (count <= 16) {
        _mm512_mask_storeu_epi32(w, __mmask16(0xFFFFu >> (16 - count)), v);
        return;
    }
    for (size_t i = 0; i + 16 < count; i += 16)
        _mm512_storeu_si512(w + i, v);
    _mm512_storeu_si512(w + count - 16, v);
}

// The four bounds in one register: each pair's larger one beside it, then the two read out.
inline void spanEnds(const SpanWalk& w, int64_t& first, int64_t& end)
{
    const __m256i u = _mm256_load_si256(reinterpret_cast<const __m256i*>(w.u));
    const __m256i larger = _mm256_max_epi64(u, _mm256_shuffle_epi32(u, _MM_SHUFFLE(1, 0, 3, 2)));
    first = _mm_cvtsi128_si64(_mm256_castsi256_si128(larger));
    end = -_mm_cvtsi128_si64(_mm256_extracti128_si256(larger, 1));
}

// The four edges of a walk in one register each: bound and remainder stepped, and one carried
// from the remainder where it reached the divisor.
inline void advanceWalk(SpanWalk& w)
{
    const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(w.d));
    const __m256i u = _mm256_add_epi64(_mm256_load_si256(reinterpret_cast<const __m256i*>(w.u)),
                                       _mm256_load_si256(reinterpret_cast<const __m256i*>(w.du)));
    const __m256i r = _mm256_add_epi64(_mm256_load_si256(reinterpret_cast<const __m256i*>(w.r)),
                                       _mm256_load_si256(reinterpret_cast<const __m256i*>(w.dr)));
    const __mmask8 carry = _mm256_cmpge_epi64_mask(r, d);
    _mm256_store_si256(reinterpret_cast<__m256i*>(w.r), _mm256_mask_sub_epi64(r, carry, r, d));
    _mm256_store_si256(reinterpret_cast<__m256i*>(w.u), _mm256_mask_sub_epi64(u, carry, u, _mm256_set1_epi64x(1)));
}

#include "platform/gpu/RasterKernelSpans.h"

// Sums the samples of each channel with byte-pair and word-pair additions after gathering each
// channel's samples next to each other (as the AVX2 kernel, four 128-bit lanes at a time).
void resolve(const uint32_t* in, uint32_t* out, size_t pixels, uint32_t samples)
{
    const __m512i ones8 = _mm512_set1_epi8(1), ones16 = _mm512_set1_epi16(1);
    size_t x = 0;
    if (samples == 4) {
        const __m512i gather = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
        const __m512i round = _mm512_set1_epi32(2);
        const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        auto sums = [&](const uint32_t* p) {
            const __m512i v = _mm512_shuffle_epi8(_mm512_loadu_si512(p), gather);
            const __m512i s = _mm512_madd_epi16(_mm512_maddubs_epi16(v, ones8), ones16);
            return _mm512_srli_epi32(_mm512_add_epi32(s, round), 2);
        };
        for (; x + 16 <= pixels; x += 16, in += 64) {
            const __m512i ab = _mm512_packus_epi32(sums(in), sums(in + 16));
            const __m512i cd = _mm512_packus_epi32(sums(in + 32), sums(in + 48));
            _mm512_storeu_si512(out + x, _mm512_permutexvar_epi32(order, _mm512_packus_epi16(ab, cd)));
        }
    } else if (samples == 2) {
        const __m512i gather = _mm512_broadcast_i32x4(_mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15));
        const __m512i round = _mm512_set1_epi16(1);
        const __m512i order = _mm512_setr_epi32(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        auto sums = [&](const uint32_t* p) {
            const __m512i v = _mm512_shuffle_epi8(_mm512_loadu_si512(p), gather);
            return _mm512_srli_epi16(_mm512_add_epi16(_mm512_maddubs_epi16(v, ones8), round), 1);
        };
        for (; x + 16 <= pixels; x += 16, in += 32)
            _mm512_storeu_si512(out + x, _mm512_permutexvar_epi32(order, _mm512_packus_epi16(sums(in), sums(in + 16))));
    }
    rasterKernelsAvx2().resolve(in, out + x, pixels - x, samples);
}

void store(void* destination, const void* source, size_t bytes)
{
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    const size_t align = size_t((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63);
    const size_t head = align < bytes ? align : bytes;
    std::memcpy(d, s, head);
    size_t i = head;
    for (; i + 64 <= bytes; i += 64)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(d + i), _mm512_loadu_si512(s + i));
    std::memcpy(d + i, s + i, bytes - i);
}

// The portable kernel's steps in the same order, four colours per register.
bool packColors(const float* rgba, uint32_t* words, size_t count)
{
    const __m128i bgra = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    __mmask16 invalid = 0;
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m512 v = _mm512_loadu_ps(rgba + 4 * i);
        v = _mm512_min_ps(_mm512_max_ps(v, _mm512_setzero_ps()), _mm512_set1_ps(1.f)); // NaN reads as 0
        const __m512i c =
            _mm512_cvttps_epi32(_mm512_add_ps(_mm512_mul_ps(v, _mm512_set1_ps(255.f)), _mm512_set1_ps(0.5f)));
        invalid |= _mm512_cmpgt_epi32_mask(c, _mm512_shuffle_epi32(c, _MM_PERM_DDDD));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), _mm_shuffle_epi8(_mm512_cvtepi32_epi8(c), bgra));
    }
    const bool tail = rasterKernelsPortable().packColors(rgba + 4 * i, words + i, count - i);
    return invalid == 0 && tail;
}

void storeFill(uint32_t* destination, size_t count, uint32_t value)
{
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(destination + i) & 63) != 0; ++i)
        destination[i] = value;
    const __m512i v = _mm512_set1_epi32(int(value));
    for (; i + 16 <= count; i += 16)
        _mm512_stream_si512(reinterpret_cast<__m512i*>(destination + i), v);
    for (; i < count; ++i)
        destination[i] = value;
}

void sampleRuns(const uint32_t* row, uint32_t pixels, uint32_t samples, uint64_t* runs)
{
    static_assert(kSampleRunPixels % 16 == 0);
    const size_t perRun = size_t(kSampleRunPixels) * samples;
    const uint32_t whole = pixels / kSampleRunPixels;
    for (uint32_t r = 0; r < whole; ++r) {
        const uint32_t* p = row + r * perRun;
        const __m512i first = _mm512_set1_epi32(int(p[0]));
        __m512i differ = _mm512_setzero_si512();
        for (size_t i = 0; i < perRun; i += 16)
            differ = _mm512_or_si512(differ, _mm512_xor_si512(_mm512_loadu_si512(p + i), first));
        runs[r] = _mm512_test_epi32_mask(differ, differ) == 0 ? (uint64_t(1) << 32 | p[0]) : 0;
    }
    rasterKernelsPortable().sampleRuns(row + whole * perRun, pixels - whole * kSampleRunPixels, samples, runs + whole);
}

#define MONDREL_COVERAGE_PREFIX_AVX2 1
#include "platform/gpu/RasterKernelCoverage.h"
#undef MONDREL_COVERAGE_PREFIX_AVX2

} // namespace

const RasterKernelSet& rasterKernelsAvx512()
{
    static const RasterKernelSet set = [] {
        RasterKernelSet s = rasterKernelsAvx2();
        s.edgeMasks = edgeMasks;
        s.blendEdgeRun = blendEdgeRun;
        s.blendRow = blendRow;
        s.sourceOver = sourceOver;
        s.fill = fill;
        s.resolve = resolve;
        s.packColors = packColors;
        s.store = store;
        s.storeFill = storeFill;
        s.sampleRuns = sampleRuns;
        s.blendSpanRow = blendSpanRow;
        s.blendRowOver = blendRowOver;
        s.coverageRow = coverageRow;
        s.blendCoverage = blendCoverage;
        s.blendCoverageWords = blendCoverageWords;
        s.lanes = 8;
        return s;
    }();
    return set;
}

} // namespace platform::gpu

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif
