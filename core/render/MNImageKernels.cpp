// The four one-pass kernels: each writes the output texture (slot 1) pixel by pixel from the
// source texture (slot 0) of the same size, and the registration of every image kernel.

#include "core/render/MNImageKernels.h"

#include "core/render/MNImageKernelSupport.h"

#include "platform/foundation/ThreadKept.h"
#include "platform/gpu/Library.h"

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

// A table worked out from a kernel's scalars, kept per thread and remade only when the scalars
// change, so that a dispatch pays for it once per thread rather than once per group.
template <std::size_t Scalars, class Table>
struct CachedTable
{
    std::array<float, Scalars> key{};
    bool made = false;
    Table table{};

    template <class Make>
    const Table& forScalars(const std::array<float, Scalars>& scalars, const Make& make)
    {
        if (!made || std::memcmp(key.data(), scalars.data(), sizeof(float) * Scalars) != 0) {
            make(table);
            key = scalars;
            made = true;
        }
        return table;
    }
};

// Whole pixels (B, G, R, A bytes as one word) by the source pixel's alpha.
using PixelByAlpha = std::array<std::uint32_t, 256>;

std::uint32_t word(std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a)
{
    const std::uint8_t bytes[4] = {b, g, r, a};
    std::uint32_t w;
    std::memcpy(&w, bytes, 4);
    return w;
}

// The row writers take their tables as plain pointers and are never inlined: inlined into the
// kernel, the compiler sees that a table lives in the thread's own storage and looks that
// storage up again for every pixel (a library call each time), which cost more than the pixel.
[[gnu::noinline]] void writePixelsByAlpha(const std::uint32_t* table, const std::uint8_t* in, std::uint8_t* out,
                                          std::uint32_t count)
{
    for (std::uint32_t x = 0; x < count; ++x) {
        const std::uint32_t w = table[in[x * 4 + 3]];
        std::memcpy(out + x * 4, &w, 4);
    }
}

// Output bytes for kernels where each colour byte follows from the source pixel's alpha and that
// channel's own byte, and the alpha byte from the source alpha alone: per source alpha one row
// of 256 blue, 256 green and 256 red bytes and the alpha byte. A row is worked out the first time
// a pixel of its alpha comes by, with the same expression the pixel would use, so the bytes are
// those of evaluating every pixel; a picture shows few distinct alphas, and most pixels then cost
// four loads. Kept per thread and emptied when the scalars change.
template <std::size_t Scalars>
struct ChannelTablesByAlpha
{
    static constexpr std::size_t kAlphaByte = 3 * 256;
    using Row = std::array<std::uint8_t, 4 * 256>;

    std::array<float, Scalars> key{};
    bool keyed = false;
    std::array<bool, 256> rowMade{};
    std::array<Row, 256> rows{};

    // The tables for the scalars, emptied when they differ from the last call's.
    static ChannelTablesByAlpha& forScalars(std::unique_ptr<ChannelTablesByAlpha>& own, const std::array<float, Scalars>& scalars)
    {
        if (!own)
            own = std::make_unique<ChannelTablesByAlpha>();
        ChannelTablesByAlpha& t = *own;
        if (!t.keyed || std::memcmp(t.key.data(), scalars.data(), sizeof(float) * Scalars) != 0) {
            t.key = scalars;
            t.keyed = true;
            t.rowMade.fill(false);
        }
        return t;
    }
};

// `makeRow(alpha, row)` fills the row of a source alpha (see ChannelTablesByAlpha).
template <std::size_t Scalars, class MakeRow>
[[gnu::noinline]] void writePixelsByChannelTables(ChannelTablesByAlpha<Scalars>* tables, const MakeRow& makeRow,
                                                  const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    bool* made = tables->rowMade.data();
    for (std::uint32_t x = 0; x < count; ++x, in += 4, out += 4) {
        const std::uint8_t a = in[3];
        std::uint8_t* row = tables->rows[a].data();
        if (!made[a]) {
            makeRow(a, row);
            made[a] = true;
        }
        out[0] = row[in[0]];
        out[1] = row[256 + in[1]];
        out[2] = row[512 + in[2]];
        out[3] = row[ChannelTablesByAlpha<Scalars>::kAlphaByte];
    }
}

[[gnu::noinline]] void mapBytes(const std::uint8_t* table, const std::uint8_t* in, std::uint8_t* out, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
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
    // The resulting alpha (0 ... 255) for a source alpha.
    const auto resultingFor = [&](int i) {
        return std::min(255.f, std::clamp(float(i), scalars[3] * 255.f, scalars[7] * 255.f) * scalars[8]);
    };
    if (lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]) {
        // One colour for every pixel: the whole pixel follows from its alpha.
        auto& pixels = platform::ThreadKept<CachedTable<9, PixelByAlpha>>::mine();
        const std::uint32_t* table = pixels.forScalars(scalars, [&](PixelByAlpha& t) {
            for (std::size_t i = 0; i < 256; ++i) {
                const float r = resultingFor(int(i));
                t[i] = word(byteFrom255(clamp01(lo[0]) * r), byteFrom255(clamp01(lo[1]) * r), byteFrom255(clamp01(lo[2]) * r),
                            byteFrom255(r));
            }
        }).data();
        forEachRowOfGroup(group, bindings, [table](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
            writePixelsByAlpha(table, in, out, count);
        });
        return;
    }
    auto& own = platform::ThreadKept<std::unique_ptr<ChannelTablesByAlpha<9>>>::mine();
    auto* tables = &ChannelTablesByAlpha<9>::forScalars(own, scalars);
    const auto makeRow = [&](int alpha, std::uint8_t* row) {
        const float resulting = resultingFor(alpha);
        const float inverse = alpha ? 1.f / float(alpha) : 0.f;
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v)
                row[c * 256 + v] = byteFrom255(clamp01(std::clamp(float(v) * inverse, lo[c], hi[c])) * resulting);
        row[ChannelTablesByAlpha<9>::kAlphaByte] = byteFrom255(resulting);
    };
    forEachRowOfGroup(group, bindings, [&](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        writePixelsByChannelTables(tables, makeRow, in, out, count);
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
    auto& pixels = platform::ThreadKept<CachedTable<5, PixelByAlpha>>::mine();
    const std::uint32_t* table =
        pixels.forScalars({color.bgr[0], color.bgr[1], color.bgr[2], color.alpha, scale}, [&](PixelByAlpha& t) {
            for (std::size_t i = 0; i < 256; ++i) {
                const float a = std::min(255.f, (255.f - float(i)) * scale);
                t[i] = word(byteFrom255(color.bgr[0] * a), byteFrom255(color.bgr[1] * a), byteFrom255(color.bgr[2] * a),
                            byteFrom255(a));
            }
        }).data();
    forEachRowOfGroup(group, bindings, [table](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        writePixelsByAlpha(table, in, out, count);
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
    auto& own = platform::ThreadKept<std::unique_ptr<ChannelTablesByAlpha<4>>>::mine();
    auto* tables =
        &ChannelTablesByAlpha<4>::forScalars(own, {color.bgr[0], color.bgr[1], color.bgr[2], color.alpha});
    const auto makeRow = [&](int alpha, std::uint8_t* row) {
        const float limit = float(alpha) + 0.5f;
        for (int c = 0; c < 3; ++c) {
            // The colour's share at this alpha.
            const float share = color.bgr[c] * color.alpha * float(alpha) + 0.5f;
            for (int v = 0; v < 256; ++v)
                row[c * 256 + v] = std::uint8_t(std::min(limit, share + float(v) * keep));
        }
        row[ChannelTablesByAlpha<4>::kAlphaByte] = std::uint8_t(alpha);
    };
    forEachRowOfGroup(group, bindings, [&](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        writePixelsByChannelTables(tables, makeRow, in, out, count);
    });
}

// "multiply_alpha". Slot 10: the factor f (unbound 1; below 0 or not a number 0). All four
// premultiplied channels times f, each clamped to 1, so the colour stays at most the alpha and a
// factor above 1 strengthens a translucent pixel up to opaque.
void multiplyAlpha(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const float factor = factorAt(bindings, MNImageKernels::kSlotMultiplyFactor);
    auto& bytes = platform::ThreadKept<CachedTable<1, std::array<std::uint8_t, 256>>>::mine();
    const std::uint8_t* table = bytes.forScalars({factor}, [&](std::array<std::uint8_t, 256>& t) {
        for (std::size_t i = 0; i < 256; ++i)
            t[i] = byteFrom255(float(i) * factor);
    }).data();
    forEachRowOfGroup(group, bindings, [table](const std::uint8_t* in, std::uint8_t* out, std::uint32_t count) {
        mapBytes(table, in, out, count * 4);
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
