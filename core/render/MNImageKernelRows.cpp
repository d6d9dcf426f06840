#include "core/render/MNImageKernelRows.h"

#include "core/render/MNImageKernelSupport.h"

#include <algorithm>
#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MN_ROWS_AVX2 1
#endif

using MNImageKernelSupport::byteFrom255;
using MNImageKernelSupport::clamp01;

namespace MNImageKernelRows {

namespace {

// --- One pixel at a time: the kernels' expressions as written at their bodies ------------------

float clampedAlpha(float alpha, const Clamp& k)
{
    return std::min(255.f, std::clamp(alpha, k.minimumAlpha255, k.maximumAlpha255) * k.factor);
}

void clampPixels(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const float alpha = float(in[3]);
        const float resulting = clampedAlpha(alpha, k);
        const float inverse = in[3] ? 1.f / alpha : 0.f;
        for (int c = 0; c < 3; ++c)
            out[c] = byteFrom255(clamp01(std::clamp(float(in[c]) * inverse, k.lo[c], k.hi[c])) * resulting);
        out[3] = byteFrom255(resulting);
    }
}

void recolourPixels(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const float colour[3] = {clamp01(k.lo[0]), clamp01(k.lo[1]), clamp01(k.lo[2])};
    for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const float resulting = clampedAlpha(float(in[3]), k);
        for (int c = 0; c < 3; ++c)
            out[c] = byteFrom255(colour[c] * resulting);
        out[3] = byteFrom255(resulting);
    }
}

void sourceOutPixels(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const float a = std::min(255.f, (255.f - float(in[3])) * k[3]);
        for (int c = 0; c < 3; ++c)
            out[c] = byteFrom255(k[c] * a);
        out[3] = byteFrom255(a);
    }
}

void sourceAtopPixels(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const float alpha = float(in[3]);
        const float limit = alpha + 0.5f;
        for (int c = 0; c < 3; ++c)
            out[c] = std::uint8_t(std::min(limit, (k[c] * alpha + 0.5f) + float(in[c]) * k[3]));
        out[3] = in[3];
    }
}

void multiplyBytes(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = byteFrom255(float(in[i]) * factor);
}

void focusPixels(float focus, const std::uint8_t* s, std::uint8_t* o, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x, s += 4, o += 4) {
        const std::uint8_t top = std::max(std::max(s[0], s[1]), s[2]);
        const float inverse = s[3] ? 1.f / float(s[3]) : 0.f;
        const float value = float(top) * inverse;
        const float weight = (1.f - focus) + focus * value * value;
        for (int c = 0; c < 4; ++c)
            o[c] = byteFrom255(float(s[c]) * weight);
    }
}

float glowAlphaOf(const float* curve, int steps, float alphaSum)
{
    const float position = clamp01(alphaSum * (1.f / 255.f)) * float(steps);
    const int i = int(position);
    const float t = position - float(i);
    return curve[i] + (curve[i + 1] - curve[i]) * t;
}

void glowAlphaPixels(const float* curve, int steps, const float* g, float* glowAlpha, std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x)
        glowAlpha[x] = glowAlphaOf(curve, steps, g[std::size_t(x) * 4 + 3]);
}

void glowOverlayPixels(const float* g, const float* glowAlpha, float bias, const std::uint8_t* s, std::uint8_t* o,
                       std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x, g += 4, s += 4, o += 4) {
        const float inverse = g[3] > 0.f ? 1.f / g[3] : 0.f;
        const float c0 = std::min(1.f, g[0] * inverse) * bias, c1 = std::min(1.f, g[1] * inverse) * bias,
                    c2 = std::min(1.f, g[2] * inverse) * bias;
        const float spill = std::max(0.f, std::max(std::max(c0, c1), c2) - 1.f);
        const float colour[3] = {std::min(1.f, c0 + spill), std::min(1.f, c1 + spill), std::min(1.f, c2 + spill)};
        const float scale = glowAlpha[x] * 255.f;
        for (int c = 0; c < 3; ++c) {
            const float under = float(s[c]) * (1.f / 255.f);
            o[c] = std::uint8_t(std::min((under + colour[c] * (1.f - under)) * scale + 0.5f, 255.f));
        }
        o[3] = std::uint8_t(scale + 0.5f);
    }
}

#if defined(MN_ROWS_AVX2)

// --- Eight pixels at a time ----------------------------------------------------------------------

#define MN_AVX2 __attribute__((target("avx2")))

MN_AVX2 inline __m256 floatsOf8Bytes(const std::uint8_t* p)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// Four vectors of eight values each (all in 0 ... 255.99, or not a number for 0) truncated to
// 32 bytes in order. Packing works within 128-bit halves; the last shuffle puts the four-byte
// groups back in order. A value that is not a number converts to the lowest integer, which the
// saturating packs make 0.
MN_AVX2 inline void store32Bytes(std::uint8_t* o, __m256 a, __m256 b, __m256 c, __m256 d)
{
    const __m256i ab = _mm256_packs_epi32(_mm256_cvttps_epi32(a), _mm256_cvttps_epi32(b));
    const __m256i cd = _mm256_packs_epi32(_mm256_cvttps_epi32(c), _mm256_cvttps_epi32(d));
    const __m256i bytes = _mm256_packus_epi16(ab, cd);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o),
                        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

// byteFrom255 before truncation: v + 0.5 held to 255; a value that is not a number stays one
// (the second operand of the minimum), to become 0 as the scalar form makes it.
MN_AVX2 inline __m256 rounded255(__m256 v)
{
    return _mm256_min_ps(_mm256_set1_ps(255.f), _mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

// 1 / a, 0 where a is not above 0 (a >= 0).
MN_AVX2 inline __m256 inverseOrZero(__m256 a)
{
    return _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.f), a), _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OQ));
}

// std::min(255, x): 255 where x is not a number.
MN_AVX2 inline __m256 clampedAlphaOf(__m256 alpha, const Clamp& k)
{
    const __m256 held = _mm256_min_ps(_mm256_max_ps(alpha, _mm256_set1_ps(k.minimumAlpha255)),
                                      _mm256_set1_ps(k.maximumAlpha255));
    return _mm256_min_ps(_mm256_mul_ps(held, _mm256_set1_ps(k.factor)), _mm256_set1_ps(255.f));
}

// --- Eight pixels apart: one vector per channel ----------------------------------------------------
// The kernels whose channels share one alpha work on eight pixels' blues, greens, reds and alphas
// in four vectors: the alpha's terms (a division among them) are worked out once for the eight
// pixels, not in all four lanes of two pixels at a time, and no shuffle spreads them. Each
// channel's value goes through the one-pixel form's operations in its order, leaving out only
// holds that cannot change it (said where they are left out), so the bytes are the same.

struct EightPixels
{
    __m256 b, g, r, a;
};

MN_AVX2 inline EightPixels channelsOf8Pixels(const std::uint8_t* p)
{
    const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i low = _mm256_set1_epi32(0xFF);
    // Green and red moved to the low byte of each pixel's word by one shuffle each, the other
    // bytes cleared.
    const __m256i green = _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1, -1, -1, 5, -1,
                                           -1, -1, 9, -1, -1, -1, 13, -1, -1, -1);
    const __m256i red = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1, -1, -1, 6, -1,
                                         -1, -1, 10, -1, -1, -1, 14, -1, -1, -1);
    return {_mm256_cvtepi32_ps(_mm256_and_si256(words, low)), _mm256_cvtepi32_ps(_mm256_shuffle_epi8(words, green)),
            _mm256_cvtepi32_ps(_mm256_shuffle_epi8(words, red)), _mm256_cvtepi32_ps(_mm256_srli_epi32(words, 24))};
}

// The four channels' values (all in 0 ... 255.99, or not a number for 0) truncated to bytes and
// put back pixel by pixel. The packs saturate as store32Bytes's do; they leave each 128-bit half
// holding four pixels channel by channel, which the byte shuffle interleaves.
MN_AVX2 inline __m256i pixelsOf(__m256 b, __m256 g, __m256 r, __m256 a)
{
    const __m256i bg = _mm256_packs_epi32(_mm256_cvttps_epi32(b), _mm256_cvttps_epi32(g));
    const __m256i ra = _mm256_packs_epi32(_mm256_cvttps_epi32(r), _mm256_cvttps_epi32(a));
    const __m256i planar = _mm256_packus_epi16(bg, ra);
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(planar, interleave);
}

MN_AVX2 inline void store8Pixels(std::uint8_t* o, __m256 b, __m256 g, __m256 r, __m256 a)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), pixelsOf(b, g, r, a));
}

// `eight(pixels)` stores the eight pixels from `out` on; two eights a round give the processor
// more to overlap.
template <class Eight>
MN_AVX2 inline std::uint32_t eightApart(const std::uint8_t* in, std::uint8_t* out, std::uint32_t count, const Eight& eight)
{
    std::uint32_t x = 0;
    for (; x + 16 <= count; x += 16, in += 64, out += 64) {
        eight(channelsOf8Pixels(in), out);
        eight(channelsOf8Pixels(in + 32), out + 32);
    }
    for (; x + 8 <= count; x += 8, in += 32, out += 32)
        eight(channelsOf8Pixels(in), out);
    return x;
}

// byteFrom255 before truncation of a value known to be at most 255 (a unit times an alpha of at
// most 255): v + 0.5 truncates to at most 255 without the minimum.
MN_AVX2 inline __m256 roundedAtMost255(__m256 v)
{
    return _mm256_add_ps(v, _mm256_set1_ps(0.5f));
}

// A colour's unit value: the straight value held to the bounds, then to 0 ... 1. Bounds inside
// 0 ... 1 (the usual ones) leave the second holding nothing to do: the first never gives a value
// outside them, whatever its operand, so `toUnit` is false and it is skipped.
template <bool toUnit>
MN_AVX2 inline __m256 unitOf(__m256 straight, __m256 lo, __m256 hi)
{
    const __m256 held = _mm256_min_ps(_mm256_max_ps(straight, lo), hi);
    if constexpr (toUnit)
        return _mm256_min_ps(_mm256_max_ps(held, _mm256_setzero_ps()), _mm256_set1_ps(1.f));
    return held;
}

// The alpha bounds and factor hold nothing where the bounds take in 0 ... 255 and the factor is at
// most 1: the maximum and both minimums leave every alpha as it is (a 0 may turn to -0, which
// gives the same bytes), so `free` alphas are just multiplied.
inline bool alphaHeldByNothing(const Clamp& k)
{
    return k.minimumAlpha255 <= 0.f && k.maximumAlpha255 >= 255.f && k.factor <= 1.f;
}

template <bool free>
MN_AVX2 inline __m256 resultingAlphaOf(__m256 alpha, const Clamp& k)
{
    if constexpr (free)
        return _mm256_mul_ps(alpha, _mm256_set1_ps(k.factor));
    return clampedAlphaOf(alpha, k);
}

template <bool toUnit, bool free>
MN_AVX2 std::uint32_t clampEight(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 lo[3] = {_mm256_set1_ps(k.lo[0]), _mm256_set1_ps(k.lo[1]), _mm256_set1_ps(k.lo[2])};
    const __m256 hi[3] = {_mm256_set1_ps(k.hi[0]), _mm256_set1_ps(k.hi[1]), _mm256_set1_ps(k.hi[2])};
    return eightApart(in, out, count, [&](const EightPixels& p, std::uint8_t* o) MN_AVX2 {
        const __m256 resulting = resultingAlphaOf<free>(p.a, k);
        const __m256 inverse = inverseOrZero(p.a);
        const auto channel = [&](__m256 v, int c) MN_AVX2 {
            return roundedAtMost255(_mm256_mul_ps(unitOf<toUnit>(_mm256_mul_ps(v, inverse), lo[c], hi[c]), resulting));
        };
        // The alpha's straight value, alpha x (1 / alpha) or 0 x 0, would be held to exactly 1.
        store8Pixels(o, channel(p.b, 0), channel(p.g, 1), channel(p.r, 2), roundedAtMost255(resulting));
    });
}

MN_AVX2 std::uint32_t clampWide(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    bool inUnit = true;
    for (int c = 0; c < 3; ++c)
        inUnit = inUnit && k.lo[c] >= 0.f && k.hi[c] <= 1.f;
    if (alphaHeldByNothing(k))
        return inUnit ? clampEight<false, true>(k, in, out, count) : clampEight<true, true>(k, in, out, count);
    return inUnit ? clampEight<false, false>(k, in, out, count) : clampEight<true, false>(k, in, out, count);
}

template <bool free>
MN_AVX2 std::uint32_t recolourEight(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 b = _mm256_set1_ps(clamp01(k.lo[0])), g = _mm256_set1_ps(clamp01(k.lo[1])),
                 r = _mm256_set1_ps(clamp01(k.lo[2]));
    return eightApart(in, out, count, [&](const EightPixels& p, std::uint8_t* o) MN_AVX2 {
        const __m256 resulting = resultingAlphaOf<free>(p.a, k);
        store8Pixels(o, roundedAtMost255(_mm256_mul_ps(b, resulting)), roundedAtMost255(_mm256_mul_ps(g, resulting)),
                     roundedAtMost255(_mm256_mul_ps(r, resulting)), roundedAtMost255(resulting));
    });
}

MN_AVX2 std::uint32_t recolourWide(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return alphaHeldByNothing(k) ? recolourEight<true>(k, in, out, count) : recolourEight<false>(k, in, out, count);
}

MN_AVX2 std::uint32_t sourceOutWide(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 b = _mm256_set1_ps(k[0]), g = _mm256_set1_ps(k[1]), r = _mm256_set1_ps(k[2]), scale = _mm256_set1_ps(k[3]);
    return eightApart(in, out, count, [&](const EightPixels& p, std::uint8_t* o) MN_AVX2 {
        const __m256 full = _mm256_set1_ps(255.f);
        const __m256 a = _mm256_min_ps(_mm256_mul_ps(_mm256_sub_ps(full, p.a), scale), full);
        store8Pixels(o, roundedAtMost255(_mm256_mul_ps(b, a)), roundedAtMost255(_mm256_mul_ps(g, a)), roundedAtMost255(_mm256_mul_ps(r, a)),
                     roundedAtMost255(a));
    });
}

MN_AVX2 std::uint32_t sourceAtopWide(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 shares[3] = {_mm256_set1_ps(k[0]), _mm256_set1_ps(k[1]), _mm256_set1_ps(k[2])};
    const __m256 keep = _mm256_set1_ps(k[3]);
    return eightApart(in, out, count, [&](const EightPixels& p, std::uint8_t* o) MN_AVX2 {
        const __m256 half = _mm256_set1_ps(0.5f), limit = _mm256_add_ps(p.a, half);
        const auto channel = [&](__m256 v, int c) MN_AVX2 {
            return _mm256_min_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(shares[c], p.a), half), _mm256_mul_ps(v, keep)),
                                 limit);
        };
        // The alpha is kept as it was: the pair form's alpha lane is alpha + 0.5 on both sides.
        store8Pixels(o, channel(p.b, 0), channel(p.g, 1), channel(p.r, 2), p.a);
    });
}

// A factor of at most 1 keeps every product at most 255, so its bytes need no hold (`atMost1`).
template <bool atMost1>
MN_AVX2 inline __m256 roundedProduct(__m256 v)
{
    if constexpr (atMost1)
        return roundedAtMost255(v);
    return rounded255(v);
}

template <bool atMost1>
MN_AVX2 std::uint32_t multiplyEight(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 f = _mm256_set1_ps(factor);
    std::uint32_t i = 0;
    for (; i + 32 <= count; i += 32)
        store32Bytes(out + i, roundedProduct<atMost1>(_mm256_mul_ps(floatsOf8Bytes(in + i), f)),
                     roundedProduct<atMost1>(_mm256_mul_ps(floatsOf8Bytes(in + i + 8), f)),
                     roundedProduct<atMost1>(_mm256_mul_ps(floatsOf8Bytes(in + i + 16), f)),
                     roundedProduct<atMost1>(_mm256_mul_ps(floatsOf8Bytes(in + i + 24), f)));
    return i;
}

MN_AVX2 std::uint32_t multiplyWide(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return factor <= 1.f ? multiplyEight<true>(factor, in, out, count) : multiplyEight<false>(factor, in, out, count);
}

MN_AVX2 std::uint32_t focusWide(float focus, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 amount = _mm256_set1_ps(focus), rest = _mm256_set1_ps(1.f - focus);
    return eightApart(in, out, count, [&](const EightPixels& p, std::uint8_t* o) MN_AVX2 {
        const __m256 top = _mm256_max_ps(_mm256_max_ps(p.b, p.g), p.r);
        const __m256 value = _mm256_mul_ps(top, inverseOrZero(p.a));
        const __m256 weight = _mm256_add_ps(rest, _mm256_mul_ps(_mm256_mul_ps(amount, value), value));
        // A colour above its alpha makes the weight exceed 1: every channel keeps its hold to 255.
        store8Pixels(o, rounded255(_mm256_mul_ps(p.b, weight)), rounded255(_mm256_mul_ps(p.g, weight)),
                     rounded255(_mm256_mul_ps(p.r, weight)), rounded255(_mm256_mul_ps(p.a, weight)));
    });
}

// The glow's overlay on eight pixels apart. The vertical sums come four floats a pixel; the
// unpacks and shuffles that set them apart leave the pixels in the order 0, 2, 4, 6 | 1, 3, 5, 7,
// so the source pixels and glow alphas are put in that order too and the result put back.
MN_AVX2 std::uint32_t glowOverlayWide(const float* g, const float* glowAlpha, float bias, const std::uint8_t* in,
                                      std::uint8_t* out, std::uint32_t count)
{
    const __m256i spread = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7), gather = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256 one = _mm256_set1_ps(1.f), full = _mm256_set1_ps(255.f), half = _mm256_set1_ps(0.5f),
                 toUnit = _mm256_set1_ps(1.f / 255.f), biasBy = _mm256_set1_ps(bias);
    std::uint32_t x = 0;
    for (; x + 8 <= count; x += 8, in += 32, out += 32, g += 32) {
        const __m256 v0 = _mm256_loadu_ps(g), v1 = _mm256_loadu_ps(g + 8), v2 = _mm256_loadu_ps(g + 16),
                     v3 = _mm256_loadu_ps(g + 24);
        const __m256 t0 = _mm256_unpacklo_ps(v0, v1), t1 = _mm256_unpackhi_ps(v0, v1), t2 = _mm256_unpacklo_ps(v2, v3),
                     t3 = _mm256_unpackhi_ps(v2, v3);
        const __m256 sum[3] = {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44)};
        const __m256 inverse = inverseOrZero(_mm256_shuffle_ps(t1, t3, 0xEE));
        __m256 c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = _mm256_mul_ps(_mm256_min_ps(_mm256_mul_ps(sum[k], inverse), one), biasBy);
        const __m256 top = _mm256_max_ps(_mm256_max_ps(c[0], c[1]), c[2]);
        const __m256 spill = _mm256_max_ps(_mm256_sub_ps(top, one), _mm256_setzero_ps());
        const __m256 scale = _mm256_mul_ps(_mm256_permutevar8x32_ps(_mm256_loadu_ps(glowAlpha + x), spread), full);
        const __m256i words = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), spread);
        const __m256i low = _mm256_set1_epi32(0xFF);
        const __m256 under[3] = {
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(words, low)), toUnit),
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(words, 8), low)), toUnit),
            _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(words, 16), low)), toUnit)};
        __m256 lit[3];
        for (int k = 0; k < 3; ++k) {
            const __m256 colour = _mm256_min_ps(_mm256_add_ps(c[k], spill), one);
            const __m256 mixed = _mm256_add_ps(under[k], _mm256_mul_ps(colour, _mm256_sub_ps(one, under[k])));
            lit[k] = _mm256_min_ps(_mm256_add_ps(_mm256_mul_ps(mixed, scale), half), full);
        }
        const __m256i pixels = pixelsOf(lit[0], lit[1], lit[2], _mm256_min_ps(_mm256_add_ps(scale, half), full));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permutevar8x32_epi32(pixels, gather));
    }
    return x;
}

// The glow alphas of eight pixels: their alpha sums set apart from the four floats a pixel (in
// the order 0, 2, 4, 6 | 1, 3, 5, 7 and put back), the curve's two values about each looked up
// eight at a time.
MN_AVX2 std::uint32_t glowAlphaWide(const float* curve, int steps, const float* g, float* glowAlpha, std::uint32_t count)
{
    const __m256i gather = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256 toUnit = _mm256_set1_ps(1.f / 255.f), one = _mm256_set1_ps(1.f), scale = _mm256_set1_ps(float(steps));
    std::uint32_t x = 0;
    for (; x + 8 <= count; x += 8, g += 32) {
        const __m256 high01 = _mm256_unpackhi_ps(_mm256_loadu_ps(g), _mm256_loadu_ps(g + 8));
        const __m256 high23 = _mm256_unpackhi_ps(_mm256_loadu_ps(g + 16), _mm256_loadu_ps(g + 24));
        const __m256 sums = _mm256_permutevar8x32_ps(_mm256_shuffle_ps(high01, high23, 0xEE), gather);
        // clamp01: the maximum's second operand makes a value that is not a number 0.
        const __m256 unit = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(sums, toUnit), _mm256_setzero_ps()), one);
        const __m256 position = _mm256_mul_ps(unit, scale);
        const __m256i i = _mm256_cvttps_epi32(position);
        const __m256 t = _mm256_sub_ps(position, _mm256_cvtepi32_ps(i));
        const __m256 low = _mm256_i32gather_ps(curve, i, 4);
        const __m256 high = _mm256_i32gather_ps(curve + 1, i, 4);
        _mm256_storeu_ps(glowAlpha + x, _mm256_add_ps(low, _mm256_mul_ps(_mm256_sub_ps(high, low), t)));
    }
    return x;
}

#endif

std::atomic<bool> wideAllowed{true};

bool wide()
{
#if defined(MN_ROWS_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has && wideAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

} // namespace

void clamp(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = clampWide(k, in, out, count);
#endif
    clampPixels(k, in + done * 4, out + done * 4, count - done);
}

void recolour(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = recolourWide(k, in, out, count);
#endif
    recolourPixels(k, in + done * 4, out + done * 4, count - done);
}

void sourceOut(const float bgrAndScale[4], const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = sourceOutWide(bgrAndScale, in, out, count);
#endif
    sourceOutPixels(bgrAndScale, in + done * 4, out + done * 4, count - done);
}

void sourceAtop(const float sharesAndKeep[4], const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = sourceAtopWide(sharesAndKeep, in, out, count);
#endif
    sourceAtopPixels(sharesAndKeep, in + done * 4, out + done * 4, count - done);
}

void multiply(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = multiplyWide(factor, in, out, count);
#endif
    multiplyBytes(factor, in + done, out + done, count - done);
}

void focus(float focusAmount, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = focusWide(focusAmount, in, out, count);
#endif
    focusPixels(focusAmount, in + done * 4, out + done * 4, count - done);
}

void glowOverlay(const float* g, const float* glowAlpha, float bias, const std::uint8_t* in, std::uint8_t* out,
                 std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = glowOverlayWide(g, glowAlpha, bias, in, out, count);
#endif
    glowOverlayPixels(g + done * 4, glowAlpha + done, bias, in + done * 4, out + done * 4, count - done);
}

void glowAlphas(const float* curve, int steps, const float* g, float* glowAlpha, std::uint32_t count)
{
    std::uint32_t done = 0;
#if defined(MN_ROWS_AVX2)
    if (wide())
        done = glowAlphaWide(curve, steps, g, glowAlpha, count);
#endif
    glowAlphaPixels(curve, steps, g + std::size_t(done) * 4, glowAlpha + done, count - done);
}

void useWideRows(bool allowed)
{
    wideAllowed.store(allowed, std::memory_order_relaxed);
}

bool wideRowsAvailable()
{
#if defined(MN_ROWS_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace MNImageKernelRows
