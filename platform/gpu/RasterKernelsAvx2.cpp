// The raster kernels for processors with AVX2: four 64-bit or eight 32-bit lanes. Only this file
// is compiled for them; the Rasterizer calls it after asking the processor.

#include "platform/gpu/RasterKernels.h"

#if defined(MONDREL_RASTER_X86_KERNELS)

#include <cstring>
#include <immintrin.h>

// No library templates below this line: an out-of-line copy compiled for the wider
// instruction set could be the one the linker keeps for everyone.
#pragma GCC push_options
#pragma GCC target("avx2")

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
inline __m256i firstLanes(const int64_t* k, int64_t step, int32_t x0)
{
    const __m256i start = _mm256_set1_epi64x(step * int64_t(x0));
    if constexpr (samples == 4)
        return _mm256_add_epi64(samplesOf(k), start);
    else if constexpr (samples == 2)
        return _mm256_add_epi64(_mm256_setr_epi64x(k[0], k[1], k[0] + step, k[1] + step), start);
    else
        return _mm256_add_epi64(_mm256_setr_epi64x(k[0], k[0] + step, k[0] + 2 * step, k[0] + 3 * step), start);
}

// Lane j holds sample j % samples of pixel j / samples, so one register decides four samples:
// one pixel at 4 samples, two at 2, four at 1.
template <uint32_t samples>
void edgeMasksOf(const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint8_t* masks)
{
    const uint32_t perVector = 4 / samples;
    __m256i value[3], advance[3];
    for (int e = 0; e < 3; ++e) {
        value[e] = firstLanes<samples>(k[e], step[e], x0);
        advance[e] = _mm256_set1_epi64x(step[e] * int64_t(perVector));
    }
    int32_t i = 0;
    for (; i < count; i += int32_t(perVector)) {
        const __m256i any = _mm256_or_si256(_mm256_or_si256(value[0], value[1]), value[2]);
        const uint32_t inside = ~uint32_t(_mm256_movemask_pd(_mm256_castsi256_pd(any))) & 0xFu;
        if (samples == 4) {
            masks[i] = uint8_t(inside);
        } else if (samples == 2) {
            masks[i] = uint8_t(inside & 3u);
            if (i + 1 < count)
                masks[i + 1] = uint8_t(inside >> 2);
        } else {
            for (int32_t j = 0; j < 4 && i + j < count; ++j)
                masks[i + j] = uint8_t((inside >> j) & 1u);
        }
        for (int e = 0; e < 3; ++e)
            value[e] = _mm256_add_epi64(value[e], advance[e]);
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

inline __m256i sourceOver8(__m256i d, __m256i s, __m256i inv, __m256i low, __m256i half)
{
    __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, low), inv), half);
    rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
    __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inv), half);
    ag = _mm256_srli_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), 8);
    return _mm256_add_epi32(s, _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8)));
}

void sourceOver(uint32_t* w, size_t count, uint32_t s, uint32_t inv)
{
    const __m256i vs = _mm256_set1_epi32(int(s)), vinv = _mm256_set1_epi16(short(inv));
    const __m256i low = _mm256_set1_epi16(0x00FF), half = _mm256_set1_epi16(0x0080);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(w + i);
        _mm256_storeu_si256(p, sourceOver8(_mm256_loadu_si256(p), vs, vinv, low, half));
    }
    if (i < count) {
        // The last few words, through a mask: a span's end is usually one of these.
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count - i)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        auto* p = reinterpret_cast<int*>(w + i);
        _mm256_maskstore_epi32(p, lanes, sourceOver8(_mm256_maskload_epi32(p, lanes), vs, vinv, low, half));
    }
}

// Source over, except that a vector whose words all equal `under` takes `overUnder` unblended.
[[gnu::always_inline]] inline void sourceOverKnown(uint32_t* w, size_t count, uint32_t s, uint32_t inv, uint32_t under, uint32_t overUnder)
{
    const __m256i vs = _mm256_set1_epi32(int(s)), vinv = _mm256_set1_epi16(short(inv));
    const __m256i low = _mm256_set1_epi16(0x00FF), half = _mm256_set1_epi16(0x0080);
    const __m256i vunder = _mm256_set1_epi32(int(under)), vover = _mm256_set1_epi32(int(overUnder));
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(w + i);
        const __m256i d = _mm256_loadu_si256(p);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(d, vunder)) == -1)
            _mm256_storeu_si256(p, vover);
        else
            _mm256_storeu_si256(p, sourceOver8(d, vs, vinv, low, half));
    }
    if (i < count) {
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count - i)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        auto* p = reinterpret_cast<int*>(w + i);
        _mm256_maskstore_epi32(p, lanes, sourceOver8(_mm256_maskload_epi32(p, lanes), vs, vinv, low, half));
    }
}

// Two, four or eight pixels per register: each pixel's word copied to its samples' lanes, its
// own 255 - alpha beside it, the lanes its mask leaves out kept as they were.
template <uint32_t samples>
void blendPixelWordsOf(uint32_t* w, const uint32_t* words, const uint8_t* masks, size_t pixels, bool replace)
{
    constexpr uint32_t perVector = 8 / samples;
    const __m256i low = _mm256_set1_epi16(0x00FF), half = _mm256_set1_epi16(0x0080);
    const __m256i spread = samples == 4   ? _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1)
                           : samples == 2 ? _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)
                                          : _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneBit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i keepNone = _mm256_set1_epi32(replace ? 0 : -1);
    size_t i = 0;
    for (; i + perVector <= pixels; i += perVector) {
        __m256i source;
        if constexpr (samples == 1)
            source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i));
        else if constexpr (samples == 2)
            source = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i)));
        else
            source = _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(words + i)));
        const __m256i s = _mm256_permutevar8x32_epi32(source, spread);
        // 255 - alpha in both 16-bit halves of each lane; 0 (nothing kept) when replacing.
        __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(s, 24));
        inv = _mm256_and_si256(_mm256_or_si256(inv, _mm256_slli_epi32(inv, 16)), keepNone);
        auto* p = reinterpret_cast<__m256i*>(w + i * samples);
        const __m256i before = _mm256_loadu_si256(p);
        const __m256i after = sourceOver8(before, s, inv, low, half);
        if (!masks) {
            _mm256_storeu_si256(p, after);
            continue;
        }
        // The masks' sample bits side by side, one per lane.
        uint32_t bits = 0;
        for (uint32_t j = 0; j < perVector; ++j)
            bits |= uint32_t(masks[i + j]) << (j * samples);
        const __m256i inside = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(bits)), laneBit), laneBit);
        _mm256_storeu_si256(p, _mm256_blendv_epi8(before, after, inside));
    }
    rasterKernelsPortable().blendPixelWords(w + i * samples, words + i, masks ? masks + i : nullptr, pixels - i,
                                            samples, replace);
}

void blendPixelWords(uint32_t* w, const uint32_t* words, const uint8_t* masks, size_t pixels, uint32_t samples,
                     bool replace)
{
    switch (samples) {
    case 4: return blendPixelWordsOf<4>(w, words, masks, pixels, replace);
    case 2: return blendPixelWordsOf<2>(w, words, masks, pixels, replace);
    default: return blendPixelWordsOf<1>(w, words, masks, pixels, replace);
    }
}

inline __m128i sourceOver4(__m128i d, __m128i s, __m128i inv, __m128i low, __m128i half)
{
    __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), inv), half);
    rb = _mm_srli_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), 8);
    __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), inv), half);
    ag = _mm_srli_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), 8);
    return _mm_add_epi32(s, _mm_or_si128(rb, _mm_slli_epi16(ag, 8)));
}

// Four consecutive samples at a time (lane j is word j from the run's first), blended, then the
// samples outside put back by the sign of their edge values.
template <uint32_t samples>
void blendEdgeRunOf(uint32_t* words, const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint32_t s,
                    uint32_t inv, uint32_t, uint32_t)
{
    constexpr uint32_t perVector = 4 / samples;
    __m256i value[3], advance[3];
    for (int e = 0; e < 3; ++e) {
        value[e] = firstLanes<samples>(k[e], step[e], x0);
        advance[e] = _mm256_set1_epi64x(step[e] * int64_t(perVector));
    }
    const __m128i vs = _mm_set1_epi32(int(s)), vinv = _mm_set1_epi16(short(inv));
    const __m128i low = _mm_set1_epi16(0x00FF), half = _mm_set1_epi16(0x0080);
    const __m256i zero = _mm256_setzero_si256(), pickLow = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const size_t total = size_t(count) * samples;
    const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
    for (size_t i = 0; i < total; i += 4) {
        const __m256i any = _mm256_or_si256(_mm256_or_si256(value[0], value[1]), value[2]);
        const __m128i outside =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_cmpgt_epi64(zero, any), pickLow));
        // The lanes this run has (the last vector may reach past it), and of those the inside.
        const __m128i present = _mm_cmpgt_epi32(_mm_set1_epi32(int(total - i < 4 ? total - i : 4)), laneIndex);
        const __m128i inside = _mm_andnot_si128(outside, present);
        auto* p = reinterpret_cast<int*>(words + i);
        if (inv == 0) {
            // Nothing of the destination is kept: the samples inside take the colour, unread.
            _mm_maskstore_epi32(p, inside, vs);
            for (int e = 0; e < 3; ++e)
                value[e] = _mm256_add_epi64(value[e], advance[e]);
            continue;
        }
        // A whole vector is read (the caller leaves room past the row) so that the load need
        // not wait for the mask; only the inside samples are written.
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_maskstore_epi32(p, inside, sourceOver4(d, vs, vinv, low, half));
        for (int e = 0; e < 3; ++e)
            value[e] = _mm256_add_epi64(value[e], advance[e]);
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
    const __m256i v = _mm256_set1_epi32(int(value));
    if (count < 8) {
        for (size_t i = 0; i < count; ++i)
            w[i] = value;
        return;
    }
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + i), v);
    // The last few words: one more store that overlaps the previous one.
    if (i < count)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + count - 8), v);
}

#include "platform/gpu/RasterKernelRow.h"

// A span of at least one word: the first and last vectors may overlap, and a span shorter than a
// vector is stored through a mask, so that a usual span is two or three stores and no loop.
inline void fillSpan(uint32_t* w, size_t count, uint32_t value)
{
    const __m256i v = _mm256_set1_epi32(int(value));
    if (count < 8) {
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(int(count)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(w), lanes, v);
        return;
    }
    for (size_t i = 0; i + 8 < count; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + count - 8), v);
}

// The four bounds in one register: each pair's larger one beside it, then the two read out.
inline void spanEnds(const SpanWalk& w, int64_t& first, int64_t& end)
{
    const __m256i u = _mm256_load_si256(reinterpret_cast<const __m256i*>(w.u));
    const __m256i swapped = _mm256_shuffle_epi32(u, _MM_SHUFFLE(1, 0, 3, 2));
    const __m256i larger = _mm256_blendv_epi8(u, swapped, _mm256_cmpgt_epi64(swapped, u));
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
    const __m256i carry = _mm256_xor_si256(_mm256_cmpgt_epi64(d, r), _mm256_set1_epi64x(-1)); // r >= d: all ones
    _mm256_store_si256(reinterpret_cast<__m256i*>(w.r), _mm256_sub_epi64(r, _mm256_and_si256(carry, d)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(w.u), _mm256_add_epi64(u, carry));
}

#include "platform/gpu/RasterKernelSpans.h"

// Sums the samples of each channel with byte-pair and word-pair additions after gathering
// each channel's samples next to each other.
void resolve(const uint32_t* in, uint32_t* out, size_t pixels, uint32_t samples)
{
    const __m256i ones8 = _mm256_set1_epi8(1), ones16 = _mm256_set1_epi16(1);
    size_t x = 0;
    if (samples == 4) {
        const __m256i gather = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5,
                                                9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        const __m256i round = _mm256_set1_epi32(2), order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
        auto sums = [&](const uint32_t* p) {
            const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), gather);
            const __m256i s = _mm256_madd_epi16(_mm256_maddubs_epi16(v, ones8), ones16);
            return _mm256_srli_epi32(_mm256_add_epi32(s, round), 2);
        };
        for (; x + 8 <= pixels; x += 8, in += 32) {
            const __m256i ab = _mm256_packus_epi32(sums(in), sums(in + 8));
            const __m256i cd = _mm256_packus_epi32(sums(in + 16), sums(in + 24));
            const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ab, cd), order);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), bytes);
        }
    } else if (samples == 2) {
        const __m256i gather = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                                7, 8, 12, 9, 13, 10, 14, 11, 15);
        const __m256i round = _mm256_set1_epi16(1);
        auto sums = [&](const uint32_t* p) {
            const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), gather);
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(v, ones8), round), 1);
        };
        for (; x + 8 <= pixels; x += 8, in += 16) {
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(sums(in), sums(in + 8)), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), bytes);
        }
    }
    rasterKernelsPortable().resolve(in, out + x, pixels - x, samples); // the last few pixels
}

// Clamped to [0, 1] (max with 0 first, so NaN reads as 0), scaled, rounded by adding a half
// and truncating: the portable kernel's steps in the same order.
inline __m256i unorm8Lanes(__m256 v)
{
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.f));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(255.f)), _mm256_set1_ps(0.5f)));
}

// Four colours at a time: two registers of two colours, each colour one 128-bit lane.
bool packColors(const float* rgba, uint32_t* words, size_t count)
{
    const __m128i bgra = _mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    __m256i invalid = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256i a = unorm8Lanes(_mm256_loadu_ps(rgba + 4 * i));
        const __m256i b = unorm8Lanes(_mm256_loadu_ps(rgba + 4 * i + 8));
        // A channel above its colour's alpha (the alpha lane copied across its colour).
        invalid = _mm256_or_si256(invalid, _mm256_cmpgt_epi32(a, _mm256_shuffle_epi32(a, 0xFF)));
        invalid = _mm256_or_si256(invalid, _mm256_cmpgt_epi32(b, _mm256_shuffle_epi32(b, 0xFF)));
        // Bytes per 128-bit lane: colours 0, 2, 0, 2 and 1, 3, 1, 3; gathered into 0, 1, 2, 3.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_setzero_si256());
        const __m128i rgbaWords = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(bytes, order));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), _mm_shuffle_epi8(rgbaWords, bgra));
    }
    const bool tail = rasterKernelsPortable().packColors(rgba + 4 * i, words + i, count - i);
    return _mm256_testz_si256(invalid, invalid) && tail;
}

void store(void* destination, const void* source, size_t bytes)
{
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    const size_t align = size_t((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31);
    const size_t head = align < bytes ? align : bytes;
    std::memcpy(d, s, head);
    size_t i = head;
    for (; i + 32 <= bytes; i += 32)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(d + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    std::memcpy(d + i, s + i, bytes - i);
}

void storeFill(uint32_t* destination, size_t count, uint32_t value)
{
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(destination + i) & 31) != 0; ++i)
        destination[i] = value;
    const __m256i v = _mm256_set1_epi32(int(value));
    for (; i + 8 <= count; i += 8)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(destination + i), v);
    for (; i < count; ++i)
        destination[i] = value;
}

void finishStores() { _mm_sfence(); }

void sampleRuns(const uint32_t* row, uint32_t pixels, uint32_t samples, uint64_t* runs)
{
    // A whole run is a multiple of eight words whatever the sample count.
    static_assert(kSampleRunPixels % 8 == 0);
    const size_t perRun = size_t(kSampleRunPixels) * samples;
    const uint32_t whole = pixels / kSampleRunPixels;
    for (uint32_t r = 0; r < whole; ++r) {
        const uint32_t* p = row + r * perRun;
        const __m256i first = _mm256_set1_epi32(int(p[0]));
        __m256i differ = _mm256_setzero_si256();
        for (size_t i = 0; i < perRun; i += 8)
            differ = _mm256_or_si256(differ, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), first));
        runs[r] = _mm256_testz_si256(differ, differ) ? (uint64_t(1) << 32 | p[0]) : 0;
    }
    rasterKernelsPortable().sampleRuns(row + whole * perRun, pixels - whole * kSampleRunPixels, samples, runs + whole);
}

#define MONDREL_COVERAGE_PREFIX_AVX2 1
#include "platform/gpu/RasterKernelCoverage.h"
#undef MONDREL_COVERAGE_PREFIX_AVX2

} // namespace

const RasterKernelSet& rasterKernelsAvx2()
{
    static const RasterKernelSet set{edgeMasks,  blendEdgeRun,    blendRow, sourceOver, fill,         resolve,
                                    packColors, blendPixelWords, store,    storeFill,  finishStores, sampleRuns,
                                    blendSpanRow, blendRowOver, coverageRow, blendCoverage, blendCoverageWords, 4};
    return set;
}

} // namespace platform::gpu

#pragma GCC pop_options

#endif
