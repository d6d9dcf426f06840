// The four one-pass kernels: each writes the output texture (slot 1) pixel by pixel from the
// source texture (slot 0) of the same size, and the registration of every image kernel.

#include "core/render/MNImageKernels.h"

#include "core/render/MNImageKernelSupport.h"

#include "platform/gpu/Library.h"

#include <cmath>
#include <mutex>

using namespace MNImageKernelSupport;
using platform::gpu::ShaderBindings;
using platform::gpu::Texture;
using platform::gpu::ThreadgroupContext;

namespace {

// Runs `pixel(in, out)` over the group's pixels of the source and output textures.
template <class Pixel>
void forEachPixelOfGroup(const ThreadgroupContext& group, const ShaderBindings& bindings, const Pixel& pixel)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureSource);
    Texture* output = bgraTexture(bindings, MNImageKernels::kTextureOutput);
    if (!source || !output || !sameSize(*source, *output))
        return;
    const GroupPixels p = groupPixels(group, source->width(), source->height());
    if (p.empty())
        return;
    const std::uint8_t* in = source->bytes();
    std::uint8_t* out = output->bytes();
    const std::size_t inStride = source->bytesPerRow();
    const std::size_t outStride = output->bytesPerRow();
    for (std::uint32_t y = p.y0; y < p.y1; ++y) {
        const std::uint8_t* s = in + y * inStride + std::size_t(p.x0) * 4;
        std::uint8_t* o = out + y * outStride + std::size_t(p.x0) * 4;
        for (std::uint32_t x = p.x0; x < p.x1; ++x, s += 4, o += 4)
            pixel(s, o);
    }
}

// A multiplying factor: 1 when not bound; not a number, or below 0, counts as 0.
float factorAt(const ShaderBindings& bindings, int index)
{
    const float f = scalar(bindings, index, 1.f);
    return f > 0.f ? f : 0.f;
}

// "clamp_and_multiply". Slots: 10 ... 13 minimum red, green, blue, alpha; 14 ... 17 maximum
// red, green, blue, alpha (each maximum below its minimum counts as the minimum; unbound
// minimums read 0, maximums 1); 18 alpha factor f (unbound 1; below 0 or not a number 0).
// Per pixel with source S (premultiplied, a = S.a):
//   A = clamp01(clamp(a, minA, maxA) x f)
//   C = clamp01(clamp(S.rgb / a, min, max))        (S.rgb / a = 0 where a = 0)
//   out = (C x A, A)
// With every colour minimum equal to its maximum every pixel takes that colour at its own
// alpha times f: the recolour the fills and shadows use with (r, g, b, 0) - (r, g, b, 1).
void clampAndMultiply(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    float lower[4], upper[4];
    for (int i = 0; i < 4; ++i) {
        lower[i] = scalar(bindings, MNImageKernels::kSlotMinimumRed + i, 0.f);
        upper[i] = std::max(lower[i], scalar(bindings, MNImageKernels::kSlotMaximumRed + i, 1.f));
    }
    const float factor = factorAt(bindings, MNImageKernels::kSlotClampAlphaFactor);
    // B, G, R order of the bytes.
    const float lo[3] = {lower[2], lower[1], lower[0]};
    const float hi[3] = {upper[2], upper[1], upper[0]};
    const float alphaLow = lower[3] * 255.f, alphaHigh = upper[3] * 255.f;
    if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]) {
        // One colour for every pixel: no division needed.
        const float colour[3] = {clamp01(lo[0]), clamp01(lo[1]), clamp01(lo[2])};
        forEachPixelOfGroup(group, bindings, [&](const std::uint8_t* s, std::uint8_t* o) {
            const float a = std::min(255.f, std::clamp(float(s[3]), alphaLow, alphaHigh) * factor);
            o[0] = byteFrom255(colour[0] * a);
            o[1] = byteFrom255(colour[1] * a);
            o[2] = byteFrom255(colour[2] * a);
            o[3] = byteFrom255(a);
        });
        return;
    }
    forEachPixelOfGroup(group, bindings, [&](const std::uint8_t* s, std::uint8_t* o) {
        const float a = std::min(255.f, std::clamp(float(s[3]), alphaLow, alphaHigh) * factor);
        const float inverse = s[3] ? 1.f / float(s[3]) : 0.f;
        for (int c = 0; c < 3; ++c)
            o[c] = byteFrom255(clamp01(std::clamp(float(s[c]) * inverse, lo[c], hi[c])) * a);
        o[3] = byteFrom255(a);
    });
}

// The straight colour at slots 10 ... 13 (red, green, blue, alpha; each clamped to 0 ... 1,
// unbound components read 0), as B, G, R and alpha.
struct SlotColor
{
    float bgr[3];
    float alpha;
};

SlotColor colorAt(const ShaderBindings& bindings)
{
    SlotColor color;
    color.bgr[0] = clamp01(scalar(bindings, MNImageKernels::kSlotColorRed + 2, 0.f));
    color.bgr[1] = clamp01(scalar(bindings, MNImageKernels::kSlotColorRed + 1, 0.f));
    color.bgr[2] = clamp01(scalar(bindings, MNImageKernels::kSlotColorRed, 0.f));
    color.alpha = clamp01(scalar(bindings, MNImageKernels::kSlotColorRed + 3, 0.f));
    return color;
}

// "sourceout_composite_color". Slots: 10 ... 13 the colour C (straight red, green, blue and its
// alpha Ca), 14 alpha factor f (unbound 1; below 0 or not a number 0). The colour where the
// source is clear and nothing where it is opaque; the source's own colours do not show:
//   A = clamp01(Ca x (1 - S.a) x f)
//   out = (C x A, A)
void sourceOutCompositeColor(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const SlotColor color = colorAt(bindings);
    const float scale = color.alpha * factorAt(bindings, MNImageKernels::kSlotSourceOutAlphaFactor);
    forEachPixelOfGroup(group, bindings, [&](const std::uint8_t* s, std::uint8_t* o) {
        const float a = std::min(255.f, (255.f - float(s[3])) * scale);
        o[0] = byteFrom255(color.bgr[0] * a);
        o[1] = byteFrom255(color.bgr[1] * a);
        o[2] = byteFrom255(color.bgr[2] * a);
        o[3] = byteFrom255(a);
    });
}

// "sourceatop_composite_color". Slots: 10 ... 13 the colour C and its alpha Ca. The colour laid
// over the source where the source has coverage; the source's alpha is kept:
//   out.rgb = C x Ca x S.a + S.rgb x (1 - Ca)
//   out.a   = S.a
// Ca = 0 leaves every byte as it was.
void sourceAtopCompositeColor(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const SlotColor color = colorAt(bindings);
    const float keep = 1.f - color.alpha;
    const float add[3] = {color.bgr[0] * color.alpha, color.bgr[1] * color.alpha, color.bgr[2] * color.alpha};
    forEachPixelOfGroup(group, bindings, [&](const std::uint8_t* s, std::uint8_t* o) {
        const float a = float(s[3]);
        for (int c = 0; c < 3; ++c)
            o[c] = byteFrom255(std::min(a, add[c] * a + float(s[c]) * keep));
        o[3] = s[3];
    });
}

// "multiply_alpha". Slot 10: the factor f (unbound 1; below 0 or not a number 0). All four
// premultiplied channels times f, each clamped to 1, so the colour stays at most the alpha and a
// factor above 1 strengthens a translucent pixel up to opaque.
void multiplyAlpha(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const float factor = factorAt(bindings, MNImageKernels::kSlotMultiplyFactor);
    forEachPixelOfGroup(group, bindings, [&](const std::uint8_t* s, std::uint8_t* o) {
        for (int c = 0; c < 4; ++c)
            o[c] = byteFrom255(float(s[c]) * factor);
    });
}

} // namespace

void MNImageKernels::registerInDefaultLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { registerInLibrary(platform::gpu::Library::defaultLibrary()); });
}

void MNImageKernels::registerInLibrary(platform::gpu::Library& library)
{
    registerOnePassKernels(library);
    registerHDRGlowKernels(library);
    registerBottomShadowKernels(library);
}

void MNImageKernels::registerOnePassKernels(platform::gpu::Library& library)
{
    using platform::gpu::Function;
    library.addFunction(Function::makeKernel(kClampAndMultiply, clampAndMultiply));
    library.addFunction(Function::makeKernel(kSourceOutCompositeColor, sourceOutCompositeColor));
    library.addFunction(Function::makeKernel(kSourceAtopCompositeColor, sourceAtopCompositeColor));
    library.addFunction(Function::makeKernel(kMultiplyAlpha, multiplyAlpha));
}

platform::gpu::GridSize MNImageKernels::threadgroupsCoveringSize(double width, double height)
{
    // floor(side x 0.0625 + 0.9375): the side divided by 16, rounded up, for whole sides.
    const auto groups = [](double side) {
        const double g = std::floor(side * 0.0625 + 0.9375);
        return g > 0 && g < 4294967295.0 ? std::uint32_t(g) : 0u;
    };
    return platform::gpu::GridSize{groups(width), groups(height), 1};
}

platform::gpu::GridSize MNImageKernels::bottomShadowColumnThreadgroupsForWidth(std::uint32_t width)
{
    return platform::gpu::GridSize{width / 32 + 1, 1, 1};
}
