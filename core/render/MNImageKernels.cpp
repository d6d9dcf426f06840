// The four one-pass kernels: each writes the output texture (slot 1) pixel by pixel from the
// source texture (slot 0) of the same size, and the registration of every image kernel.

#include "core/render/MNImageKernels.h"

#include "core/render/MNImageKernelRows.h"
#include "core/render/MNImageKernelSupport.h"

#include "platform/gpu/Library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

using namespace MNImageKernelSupport;
using platform::gpu::ShaderBindings;
using platform::gpu::Texture;
using platform::gpu::ThreadgroupContext;

namespace {

// The rows of the group's pixels in the source and output textures; `row(in, out, count)` gets
// each row's first pixel in both and its pixel count.
template <class Row>
void forEachRowOfGroup(const ThreadgroupContext& group, const ShaderBindings& bindings, const Row& row)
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
    for (std::uint32_t y = p.y0; y < p.y1; ++y)
        row(in + y * inStride + std::size_t(p.x0) * 4, out + y * outStride + std::size_t(p.x0) * 4, p.x1 - p.x0);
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
    std::array<float, 9> scalars;
    for (int i = 0; i < 4; ++i) {
        scalars[std::size_t(i)] = scalar(bindings, MNImageKernels::kSlotMinimumRed + i, 0.f);
        scalars[std::size_t(4 + i)] =
            std::max(scalars[std::size_t(i)], scalar(bindings, MNImageKernels::kSlotMaximumRed + i, 1.f));
    }
    scalars[8] = factorAt(bindings, MNImageKernels::kSlotClampAlphaFactor);
    // B, G, R order of the bytes.
    const float lo[3] = {scalars[2], scalars[1], scalars[0]};
    const float hi[3] = {scalars[6], scalars[5], scalars[4]};
    // Each pixel's bytes are worked out from its own values (MNImageKernelRows), eight at a time
    // where the processor can: tables of bytes by alpha cost a dependent load per byte.
    const MNImageKernelRows::Clamp k{
        {lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, scalars[3] * 255.f, scalars[7] * 255.f, scalars[8]};
    if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2])
        forEachRowOfGroup(group, bindings, [&k](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
            MNImageKernelRows::recolour(k, in, out, count);
        });
    else
        forEachRowOfGroup(group, bindings, [&k](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
            MNImageKernelRows::clamp(k, in, out, count);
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
    const float bgrAndScale[4] = {color.bgr[0], color.bgr[1], color.bgr[2], scale};
    const float* k = bgrAndScale;
    forEachRowOfGroup(group, bindings, [k](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        MNImageKernelRows::sourceOut(k, in, out, count);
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
    // The colour's share at an alpha is (C x Ca) x alpha, in that order of products.
    const float sharesAndKeep[4] = {color.bgr[0] * color.alpha, color.bgr[1] * color.alpha, color.bgr[2] * color.alpha,
                                    1.f - color.alpha};
    const float* k = sharesAndKeep;
    forEachRowOfGroup(group, bindings, [k](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        MNImageKernelRows::sourceAtop(k, in, out, count);
    });
}

// "multiply_alpha". Slot 10: the factor f (unbound 1; below 0 or not a number 0). All four
// premultiplied channels times f, each clamped to 1, so the colour stays at most the alpha and a
// factor above 1 strengthens a translucent pixel up to opaque.
void multiplyAlpha(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const float factor = factorAt(bindings, MNImageKernels::kSlotMultiplyFactor);
    forEachRowOfGroup(group, bindings, [factor](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        MNImageKernelRows::multiply(factor, in, out, count * 4);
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

platform::gpu::GridSize MNImageKernels::onePassThreadsPerThreadgroup(std::uint32_t width)
{
    const std::uint32_t side = std::max(width, 1u);
    if (side <= kMaximumThreadsPerThreadgroup)
        return platform::gpu::GridSize{side, kMaximumThreadsPerThreadgroup / side, 1};
    const std::uint32_t runs = (side + kMaximumThreadsPerThreadgroup - 1) / kMaximumThreadsPerThreadgroup;
    return platform::gpu::GridSize{(side + runs - 1) / runs, 1, 1};
}

platform::gpu::GridSize MNImageKernels::onePassThreadgroups(std::uint32_t width, std::uint32_t height)
{
    const platform::gpu::GridSize group = onePassThreadsPerThreadgroup(width);
    return platform::gpu::GridSize{(width + group.width - 1) / group.width, (height + group.height - 1) / group.height, 1};
}

platform::gpu::GridSize MNImageKernels::hdrGlowVerticalThreadgroups(std::uint32_t width, std::uint32_t height)
{
    const platform::gpu::GridSize group = kHDRGlowVerticalThreadsPerThreadgroup;
    return platform::gpu::GridSize{(width + group.width - 1) / group.width, (height + group.height - 1) / group.height, 1};
}

platform::gpu::GridSize MNImageKernels::bottomShadowColumnThreadgroupsForWidth(std::uint32_t width)
{
    return platform::gpu::GridSize{width / 32 + 1, 1, 1};
}
