// The three passes of the HDR glow overlay and its weight table.
//
// The overlay is an image of the source's size that, laid over the source with source-over,
// gives the screen of the source and a blurred, brightened glow of it: the glow lights up what
// lies around the object and brightens the object itself, never darkening anything. The passes:
//   1. focus:      F = S x ((1 - f) + f V^2), V the brightest straight channel of S
//   2. horizontal: B = F blurred along x with the weight table (8-bit work texture)
//   3. vertical:   G = B blurred along y (kept in floats), then the overlay
//                  A = 1 - exp(-k G.a)                          k = strength
//                  t = clamp01(G.rgb / G.a) x bias              (0 where G.a = 0)
//                  c = clamp01(t + max(0, max(t) - 1))          the glow's colour
//                  out = (S.rgb x A + c x A x (1 - S.rgb), A)
// so that out + S (1 - A) = S + g (1 - S) per channel with g = c x A. Strength 0 gives a clear
// overlay. The bias scales the glow colour's intensity: what exceeds full intensity spills into
// the other channels, so a strong bias burns the glow towards white and a weak one darkens it.

#include "core/render/MNImageKernels.h"

#include "core/render/MNImageKernelRows.h"
#include "core/render/MNImageKernelSupport.h"

#include "platform/foundation/ThreadKept.h"
#include "platform/gpu/Library.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace MNImageKernelSupport;
using platform::gpu::ShaderBindings;
using platform::gpu::Texture;
using platform::gpu::ThreadgroupContext;

namespace {

// The table bound at slots 20 and 21: n from slot 21 (a signed 16-bit count), held to
// 0 ... 1024 and to the floats bound at slot 20. Null with n = 0 when there is none.
struct WeightTable
{
    const float* weights = nullptr;
    int count = 0;
};

WeightTable weightTableAt(const ShaderBindings& bindings)
{
    WeightTable table;
    const auto* count = bindings.bytes<std::int16_t>(MNImageKernels::kSlotHDRWeightCount);
    if (!count || *count <= 0)
        return table;
    const int bound = int(bindings.lengthAt(MNImageKernels::kSlotHDRWeights) / sizeof(float));
    table.count = std::min({int(*count), MNImageKernels::kMaximumHDRGlowWeights, bound});
    table.weights = table.count > 0 ? bindings.bytes<float>(MNImageKernels::kSlotHDRWeights, std::size_t(table.count))
                                    : nullptr;
    if (!table.weights)
        table.count = 0;
    return table;
}

// The symmetric sum of the table over values `stride` floats apart: acc[j] = w(0) c[j] +
// sum over i = 1 ... n - 1 of w(i) (c[j - i stride] + c[j + i stride]), for j < count. Eight
// values at a time stay in one vector over all taps; built for wide vectors where the processor
// has them. Every element is summed in the same order, so the result does not depend on the
// width. Four vectors go through the taps side by side: each tap's sum waits for the one before
// it, and a single vector would leave the adder idle for most of that wait. Multiplies and adds
// are never fused (processors with fused multiply-add could), so every processor gives the same
// bytes. The vectors are 8 floats in every clone: 16-float vectors in the AVX2 clone were split
// by the compiler into halves that went through the stack on every tap, which cost ten times
// the arithmetic; the AVX-512 clone gains little from wider ones, as the loads bound the loop.
using Floats8 = float __attribute__((vector_size(32)));
// The same, at any float's address: loads and stores through it are single unaligned vector
// moves. Copying with memcpy had the compiler move each vector as two halves through the stack,
// and reading a vector back from two halves just written stalls the processor on every block.
using UnalignedFloats8 = float __attribute__((vector_size(32), aligned(4)));

// (References, so that no vector crosses a call boundary of a function built without AVX.)
inline const UnalignedFloats8& load8(const float* p)
{
    return *reinterpret_cast<const UnalignedFloats8*>(p);
}

inline UnalignedFloats8& store8(float* p)
{
    return *reinterpret_cast<UnalignedFloats8*>(p);
}

// GCC turns fusing off per function through an attribute; clang ignores that attribute (with a
// warning) and takes a pragma at the top of the body instead.
#if defined(__clang__)
#define MN_SUM_SYMMETRIC_ATTRIBUTES MN_WIDE_CLONES("avx512f", "avx2", "default")
#else
#define MN_SUM_SYMMETRIC_ATTRIBUTES MN_WIDE_CLONES("avx512f", "avx2", "default"), optimize("fp-contract=off")
#endif

__attribute__((MN_SUM_SYMMETRIC_ATTRIBUTES)) void
sumSymmetric(float* acc, const float* centre, std::size_t count, std::size_t stride, const float* weights, int taps)
{
#if defined(__clang__)
#pragma clang fp contract(off)
#endif
    const float w0 = weights[0];
    std::size_t j = 0;
    for (; j + 32 <= count; j += 32) {
        const float* c = centre + j;
        Floats8 s0 = load8(c) * w0, s1 = load8(c + 8) * w0, s2 = load8(c + 16) * w0, s3 = load8(c + 24) * w0;
        for (int i = 1; i < taps; ++i) {
            const std::size_t offset = std::size_t(i) * stride;
            const float w = weights[i];
            const float* before = c - offset;
            const float* after = c + offset;
            s0 += w * (load8(before) + load8(after));
            s1 += w * (load8(before + 8) + load8(after + 8));
            s2 += w * (load8(before + 16) + load8(after + 16));
            s3 += w * (load8(before + 24) + load8(after + 24));
        }
        store8(acc + j) = s0;
        store8(acc + j + 8) = s1;
        store8(acc + j + 16) = s2;
        store8(acc + j + 24) = s3;
    }
    for (; j + 8 <= count; j += 8) {
        Floats8 sum = load8(centre + j) * w0;
        for (int i = 1; i < taps; ++i) {
            const std::size_t offset = std::size_t(i) * stride;
            sum += weights[i] * (load8(centre + j - offset) + load8(centre + j + offset));
        }
        store8(acc + j) = sum;
    }
    for (; j < count; ++j) {
        float sum = w0 * centre[j];
        for (int i = 1; i < taps; ++i) {
            const std::size_t offset = std::size_t(i) * stride;
            sum += weights[i] * (centre[j - offset] + centre[j + offset]);
        }
        acc[j] = sum;
    }
}

__attribute__((MN_WIDE_CLONES("avx2", "default"))) void bytesToFloats(float* to, const std::uint8_t* from, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j)
        to[j] = float(from[j]);
}

__attribute__((MN_WIDE_CLONES("avx2", "default"))) void floatsToBytes(std::uint8_t* to, const float* from, std::size_t count)
{
    // The sums lie in 0 ... 255 (the weights sum to 1), so rounding needs no lower clamp.
    for (std::size_t j = 0; j < count; ++j)
        to[j] = std::uint8_t(std::min(from[j] + 0.5f, 255.f));
}

// 1 - exp(-k g) for g in 0 ... 1, from a table of kSteps + 1 values interpolated linearly (off by
// less than 1e-6 for the strengths the inspector offers), made once per strength and thread.
class GlowAlphaCurve
{
public:
    static constexpr int kSteps = 4096;

    void prepare(float strength)
    {
        if (m_strength == strength && m_made)
            return;
        for (int i = 0; i <= kSteps; ++i)
            m_values[i] = float(1.0 - std::exp(-double(strength) * double(i) / kSteps));
        m_values[kSteps + 1] = m_values[kSteps];
        m_strength = strength;
        m_made = true;
    }
    // kSteps + 2 values: the last one repeated, for g = 1 (MNImageKernelRows::glowAlphas).
    const float* values() const { return m_values; }

private:
    float m_values[kSteps + 2];
    float m_strength = 0;
    bool m_made = false;
};

// "hdr_glow_blur_calculate_image_to_blur". Texture 0 the source S, texture 1 the first work
// texture; slot 10 the focus f (clamped to 0 ... 1; unbound 0). With V = max(S.r, S.g, S.b) / S.a
// (0 where S.a = 0), every channel of S is multiplied by (1 - f) + f V^2: focus 0 lets the whole
// picture glow, focus 1 only its bright colours.
void imageToBlur(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureSource);
    Texture* output = bgraTexture(bindings, MNImageKernels::kTextureOutput);
    if (!source || !output || !sameSize(*source, *output))
        return;
    const GroupPixels p = groupPixels(group, source->width(), source->height());
    if (p.empty())
        return;
    const float focus = clamp01(scalar(bindings, MNImageKernels::kSlotHDRFocus, 0.f));
    const std::uint8_t* in = source->bytes();
    std::uint8_t* out = output->bytes();
    for (std::uint32_t y = p.y0; y < p.y1; ++y)
        MNImageKernelRows::focus(focus, in + y * source->bytesPerRow() + std::size_t(p.x0) * 4,
                 out + y * output->bytesPerRow() + std::size_t(p.x0) * 4, p.x1 - p.x0);
}

// "hdr_glow_blur_calculate_final_blur_image_x". Texture 2 the first work texture F, texture 3
// the second; slots 20 and 21 the weight table w(0) ... w(n - 1). Every channel:
// out(x, y) = sum over i = -(n - 1) ... n - 1 of w(|i|) F(x + i, y), with F = 0 outside the
// image. Without a table (n = 0) the pass copies.
void blurX(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureHDRRead);
    Texture* output = bgraTexture(bindings, MNImageKernels::kTextureHDRWrite);
    if (!source || !output || !sameSize(*source, *output))
        return;
    const GroupPixels p = groupPixels(group, source->width(), source->height());
    if (p.empty())
        return;
    const WeightTable table = weightTableAt(bindings);
    const std::uint8_t* in = source->bytes();
    std::uint8_t* out = output->bytes();
    const std::size_t columns = p.x1 - p.x0;
    if (table.count == 0) {
        for (std::uint32_t y = p.y0; y < p.y1; ++y)
            std::memcpy(out + y * output->bytesPerRow() + std::size_t(p.x0) * 4,
                        in + y * source->bytesPerRow() + std::size_t(p.x0) * 4, columns * 4);
        return;
    }
    const std::int64_t reach = table.count - 1;
    const std::int64_t width = source->width();
    // The row's pixels from x0 - reach to x1 + reach as floats, zero outside the image.
    struct LineKept;
    auto& line = platform::ThreadKept<std::vector<float>, LineKept>::mine();
    struct SumKept;
    auto& sum = platform::ThreadKept<std::vector<float>, SumKept>::mine();
    line.resize((columns + 2 * std::size_t(reach)) * 4);
    sum.resize(columns * 4);
    const std::int64_t from = std::max<std::int64_t>(0, std::int64_t(p.x0) - reach);
    const std::int64_t to = std::min<std::int64_t>(width, std::int64_t(p.x1) + reach);
    const std::size_t lineOffset = std::size_t(from - (std::int64_t(p.x0) - reach)) * 4;
    // Only the ends beyond the image are zeros: every row's pixels overwrite the rest.
    std::fill(line.begin(), line.begin() + std::ptrdiff_t(lineOffset), 0.f);
    std::fill(line.begin() + std::ptrdiff_t(lineOffset + std::size_t(to - from) * 4), line.end(), 0.f);
    const std::size_t values = columns * 4;
    for (std::uint32_t y = p.y0; y < p.y1; ++y) {
        bytesToFloats(line.data() + lineOffset, in + y * source->bytesPerRow() + std::size_t(from) * 4,
                      std::size_t(to - from) * 4);
        sumSymmetric(sum.data(), line.data() + std::size_t(reach) * 4, values, 4, table.weights, table.count);
        floatsToBytes(out + y * output->bytesPerRow() + std::size_t(p.x0) * 4, sum.data(), values);
    }
}

// "hdr_glow_blur_calculate_final_blur_image_y". Texture 0 the source S, texture 2 the second
// work texture B, texture 3 the first work texture (written); slot 10 the bias (unbound, not
// above 0 or not a number: 1), 11 the strength k (unbound or below 0: 0), 12 the y radius (not
// above 0: no vertical blur), 20 and 21 the weight table. G is B blurred along y as the x pass
// blurs along x (in floats, not rounded; G.a in 0 ... 1 after dividing by 255); the result is
// the overlay of the file's opening comment, rounded to bytes.
void blurYAndCombine(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureSource);
    const Texture* blurred = bgraTexture(bindings, MNImageKernels::kTextureHDRRead);
    Texture* output = bgraTexture(bindings, MNImageKernels::kTextureHDRWrite);
    if (!source || !blurred || !output || !sameSize(*source, *blurred) || !sameSize(*source, *output))
        return;
    const GroupPixels p = groupPixels(group, source->width(), source->height());
    if (p.empty())
        return;
    float bias = scalar(bindings, MNImageKernels::kSlotHDRBias, 1.f);
    if (!(bias > 0.f))
        bias = 1.f;
    const float strength = std::max(0.f, scalar(bindings, MNImageKernels::kSlotHDRStrength, 0.f));
    const bool blurAlongY = scalar(bindings, MNImageKernels::kSlotHDRYRadius, 1.f) > 0.f;
    WeightTable table = blurAlongY ? weightTableAt(bindings) : WeightTable{};
    static const float kOne = 1.f;
    if (table.count == 0) {
        table.weights = &kOne;
        table.count = 1;
    }
    const std::int64_t reach = table.count - 1;
    const std::int64_t height = source->height();
    const std::size_t columns = p.x1 - p.x0;
    const std::size_t values = columns * 4;
    // The group's columns of B from y0 - reach to y1 + reach as floats, zero outside the image.
    struct StripKept;
    auto& strip = platform::ThreadKept<std::vector<float>, StripKept>::mine();
    struct SumKept;
    auto& sum = platform::ThreadKept<std::vector<float>, SumKept>::mine();
    const std::size_t stripRows = (p.y1 - p.y0) + 2 * std::size_t(reach);
    strip.resize(stripRows * values);
    sum.resize(values);
    const std::uint8_t* b = blurred->bytes();
    for (std::size_t r = 0; r < stripRows; ++r) {
        const std::int64_t y = std::int64_t(p.y0) - reach + std::int64_t(r);
        float* row = strip.data() + r * values;
        if (y < 0 || y >= height)
            std::fill(row, row + values, 0.f);
        else
            bytesToFloats(row, b + std::size_t(y) * blurred->bytesPerRow() + std::size_t(p.x0) * 4, values);
    }
    struct CurveKept;
    auto& curve = platform::ThreadKept<std::unique_ptr<GlowAlphaCurve>, CurveKept>::mine();
    if (!curve)
        curve = std::make_unique<GlowAlphaCurve>();
    curve->prepare(strength);
    // Reached through the thread's storage once, not for every pixel.
    const GlowAlphaCurve& alphaCurve = *curve;
    float* const acc = sum.data();
    const float* const stripValues = strip.data();
    const std::uint8_t* in = source->bytes();
    std::uint8_t* out = output->bytes();
    for (std::uint32_t y = p.y0; y < p.y1; ++y) {
        const float* centre = stripValues + (std::size_t(y - p.y0) + std::size_t(reach)) * values;
        sumSymmetric(acc, centre, values, values, table.weights, table.count);
        float glowAlpha[16];
        for (std::size_t x0 = 0; x0 < columns; x0 += 16) {
            const std::size_t n = std::min<std::size_t>(16, columns - x0);
            MNImageKernelRows::glowAlphas(alphaCurve.values(), GlowAlphaCurve::kSteps, acc + x0 * 4, glowAlpha,
                                          std::uint32_t(n));
            MNImageKernelRows::glowOverlay(acc + x0 * 4, glowAlpha, bias, in + y * source->bytesPerRow() + (std::size_t(p.x0) + x0) * 4,
                       out + y * output->bytesPerRow() + (std::size_t(p.x0) + x0) * 4, std::uint32_t(n));
        }
    }
}

} // namespace

std::vector<float> MNImageKernels::hdrGlowWeightsForRadius(float radius)
{
    if (!(radius > 0.f))
        return {};
    const double r = radius;
    const double taps = std::min(2.0 * std::ceil(r), double(kMaximumHDRGlowWeights));
    const int n = int(std::int16_t(taps));
    if (n < 1)
        return {};
    std::vector<double> weights(static_cast<std::size_t>(n));
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        weights[std::size_t(i)] = std::exp(-double(i) * double(i) / (2.0 * r * r));
        sum += weights[std::size_t(i)];
    }
    const double divisor = 2.0 * sum - weights[0];
    std::vector<float> table(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        table[std::size_t(i)] = float(weights[std::size_t(i)] / divisor);
    return table;
}

void MNImageKernels::registerHDRGlowKernels(platform::gpu::Library& library)
{
    using platform::gpu::Function;
    library.addFunction(Function::makeKernel(kHDRGlowImageToBlur, imageToBlur));
    library.addFunction(Function::makeKernel(kHDRGlowBlurX, blurX));
    library.addFunction(Function::makeKernel(kHDRGlowBlurYAndCombine, blurYAndCombine));
}
