// The raster kernels for processors with AVX-512: eight 64-bit or sixteen 32-bit lanes where the
// width pays (coverage and blending); resolving and storing are bound by memory, so they stay
// with the AVX2 kernels. Only this file is compiled for AVX-512.

#include "platform/gpu/RasterKernels.h"

#if defined(MONDREL_RASTER_X86_KERNELS)

#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512dq,avx2")

namespace platform::gpu {

namespace {

// Lane j holds sample j % samples of pixel j / samples: two pixels at 4 samples, four at 2,
// eight at 1.
template <uint32_t samples>
void edgeMasksOf(const int64_t (*k)[4], const int64_t* step, int32_t x0, int32_t count, uint8_t* masks)
{
    const uint32_t perVector = 8 / samples;
    __m512i value[3], advance[3];
    for (int e = 0; e < 3; ++e) {
        int64_t lane[8];
        for (uint32_t j = 0; j < 8; ++j)
            lane[j] = k[e][j % samples] + step[e] * (int64_t(x0) + int64_t(j / samples));
        value[e] = _mm512_loadu_si512(lane);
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

void fill(uint32_t* w, size_t count, uint32_t value)
{
    const __m512i v = _mm512_set1_epi32(int(value));
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm512_storeu_si512(w + i, v);
    if (i < count)
        _mm512_mask_storeu_epi32(w + i, __mmask16((1u << (count - i)) - 1), v);
}

} // namespace

const RasterKernelSet& rasterKernelsAvx512()
{
    static const RasterKernelSet set = [] {
        RasterKernelSet s = rasterKernelsAvx2();
        s.edgeMasks = edgeMasks;
        s.sourceOver = sourceOver;
        s.fill = fill;
        s.lanes = 8;
        return s;
    }();
    return set;
}

} // namespace platform::gpu

#pragma GCC pop_options

#endif
