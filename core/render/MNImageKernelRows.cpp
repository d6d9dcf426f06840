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
// A vector holds two pixels (B, G, R, A twice); each 128-bit half is one pixel, so the in-lane
// shuffles spread a channel over its pixel.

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

MN_AVX2 inline __m256 alphaOf(__m256 pixels)
{
    return _mm256_permute_ps(pixels, 0xFF);
}

// 1 / a, 0 where a is not above 0 (a >= 0).
MN_AVX2 inline __m256 inverseOrZero(__m256 a)
{
    return _mm256_and_ps(_mm256_div_ps(_mm256_set1_ps(1.f), a), _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_GT_OQ));
}

MN_AVX2 inline __m256 perPixel(float b, float g, float r, float a)
{
    return _mm256_setr_ps(b, g, r, a, b, g, r, a);
}

// std::min(255, x): 255 where x is not a number.
MN_AVX2 inline __m256 clampedAlphaOf(__m256 alpha, const Clamp& k)
{
    const __m256 held = _mm256_min_ps(_mm256_max_ps(alpha, _mm256_set1_ps(k.minimumAlpha255)),
                                      _mm256_set1_ps(k.maximumAlpha255));
    return _mm256_min_ps(_mm256_mul_ps(held, _mm256_set1_ps(k.factor)), _mm256_set1_ps(255.f));
}

// `pair(pixels, x)` gives the eight values to store for the two pixels from x on.
template <class Pair>
MN_AVX2 inline std::uint32_t eightAtATime(const std::uint8_t* in, std::uint8_t* out, std::uint32_t count, const Pair& pair)
{
    std::uint32_t x = 0;
    for (; x + 8 <= count; x += 8, in += 32, out += 32)
        store32Bytes(out, pair(floatsOf8Bytes(in), x), pair(floatsOf8Bytes(in + 8), x + 2),
                     pair(floatsOf8Bytes(in + 16), x + 4), pair(floatsOf8Bytes(in + 24), x + 6));
    return x;
}

struct ClampPair
{
    const Clamp& k;
    // The alpha lane is held to 1, so it carries the resulting alpha.
    __m256 lo, hi;
    MN_AVX2 __m256 operator()(__m256 p, std::uint32_t) const
    {
        const __m256 alpha = alphaOf(p);
        const __m256 resulting = clampedAlphaOf(alpha, k);
        const __m256 held = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(p, inverseOrZero(alpha)), lo), hi);
        const __m256 unit = _mm256_min_ps(_mm256_max_ps(held, _mm256_setzero_ps()), _mm256_set1_ps(1.f));
        return rounded255(_mm256_mul_ps(unit, resulting));
    }
};

MN_AVX2 std::uint32_t clampWide(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count,
                        ClampPair{k, perPixel(k.lo[0], k.lo[1], k.lo[2], 1), perPixel(k.hi[0], k.hi[1], k.hi[2], 1)});
}

struct RecolourPair
{
    const Clamp& k;
    __m256 colour; // alpha lane 1
    MN_AVX2 __m256 operator()(__m256 p, std::uint32_t) const
    {
        return rounded255(_mm256_mul_ps(colour, clampedAlphaOf(alphaOf(p), k)));
    }
};

MN_AVX2 std::uint32_t recolourWide(const Clamp& k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count, RecolourPair{k, perPixel(clamp01(k.lo[0]), clamp01(k.lo[1]), clamp01(k.lo[2]), 1)});
}

struct SourceOutPair
{
    __m256 colour, scale; // colour's alpha lane 1
    MN_AVX2 __m256 operator()(__m256 p, std::uint32_t) const
    {
        const __m256 full = _mm256_set1_ps(255.f);
        return rounded255(_mm256_mul_ps(colour, _mm256_min_ps(_mm256_mul_ps(_mm256_sub_ps(full, alphaOf(p)), scale), full)));
    }
};

MN_AVX2 std::uint32_t sourceOutWide(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count, SourceOutPair{perPixel(k[0], k[1], k[2], 1), _mm256_set1_ps(k[3])});
}

struct SourceAtopPair
{
    // In the alpha lane the share is 0 and the kept part 1: alpha + 0.5 on both sides.
    __m256 shares, keep;
    MN_AVX2 __m256 operator()(__m256 p, std::uint32_t) const
    {
        const __m256 alpha = alphaOf(p), half = _mm256_set1_ps(0.5f);
        const __m256 mixed = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(shares, alpha), half), _mm256_mul_ps(p, keep));
        return _mm256_min_ps(mixed, _mm256_add_ps(alpha, half));
    }
};

MN_AVX2 std::uint32_t sourceAtopWide(const float* k, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count, SourceAtopPair{perPixel(k[0], k[1], k[2], 0), perPixel(k[3], k[3], k[3], 1)});
}

MN_AVX2 std::uint32_t multiplyWide(float factor, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    const __m256 f = _mm256_set1_ps(factor);
    std::uint32_t i = 0;
    for (; i + 32 <= count; i += 32)
        store32Bytes(out + i, rounded255(_mm256_mul_ps(floatsOf8Bytes(in + i), f)),
                     rounded255(_mm256_mul_ps(floatsOf8Bytes(in + i + 8), f)),
                     rounded255(_mm256_mul_ps(floatsOf8Bytes(in + i + 16), f)),
                     rounded255(_mm256_mul_ps(floatsOf8Bytes(in + i + 24), f)));
    return i;
}

struct FocusPair
{
    __m256 focus, rest;
    MN_AVX2 __m256 operator()(__m256 p, std::uint32_t) const
    {
        const __m256 top = _mm256_max_ps(_mm256_max_ps(_mm256_permute_ps(p, 0x00), _mm256_permute_ps(p, 0x55)),
                                         _mm256_permute_ps(p, 0xAA));
        const __m256 value = _mm256_mul_ps(top, inverseOrZero(alphaOf(p)));
        const __m256 weight = _mm256_add_ps(rest, _mm256_mul_ps(_mm256_mul_ps(focus, value), value));
        return rounded255(_mm256_mul_ps(p, weight));
    }
};

MN_AVX2 std::uint32_t focusWide(float focus, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count, FocusPair{_mm256_set1_ps(focus), _mm256_set1_ps(1.f - focus)});
}

struct GlowOverlayPair
{
    const float* g;
    const float* glowAlpha;
    __m256 bias;
    MN_AVX2 __m256 operator()(__m256 s, std::uint32_t x) const
    {
        const __m256 one = _mm256_set1_ps(1.f), full = _mm256_set1_ps(255.f), half = _mm256_set1_ps(0.5f);
        const __m256 p = _mm256_loadu_ps(g + std::size_t(x) * 4);
        const __m256 c = _mm256_mul_ps(_mm256_min_ps(_mm256_mul_ps(p, inverseOrZero(alphaOf(p))), one), bias);
        const __m256 top = _mm256_max_ps(_mm256_max_ps(_mm256_permute_ps(c, 0x00), _mm256_permute_ps(c, 0x55)),
                                         _mm256_permute_ps(c, 0xAA));
        const __m256 spill = _mm256_max_ps(_mm256_sub_ps(top, one), _mm256_setzero_ps());
        const __m256 colour = _mm256_min_ps(_mm256_add_ps(c, spill), one);
        const __m256 scale = _mm256_mul_ps(_mm256_set_m128(_mm_set1_ps(glowAlpha[x + 1]), _mm_set1_ps(glowAlpha[x])), full);
        const __m256 under = _mm256_mul_ps(s, _mm256_set1_ps(1.f / 255.f));
        const __m256 lit =
            _mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(under, _mm256_mul_ps(colour, _mm256_sub_ps(one, under))), scale), half);
        // The alpha lane is the scale itself.
        return _mm256_min_ps(_mm256_blend_ps(lit, _mm256_add_ps(scale, half), 0x88), full);
    }
};

MN_AVX2 std::uint32_t glowOverlayWide(const float* g, const float* glowAlpha, float bias, const std::uint8_t* in,
                                      std::uint8_t* out, std::uint32_t count)
{
    return eightAtATime(in, out, count, GlowOverlayPair{g, glowAlpha, _mm256_set1_ps(bias)});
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
