// The two passes of the bottom shadow: a soft band under an object standing on a surface, drawn
// from its silhouette's base. The first pass sums up each source column's base into one record,
// the second draws the band of the result's size from the records.

#include "core/render/MNImageKernels.h"

#include "core/render/MNImageKernelSupport.h"

#include "platform/foundation/ThreadKept.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/Library.h"

#include <cmath>
#include <vector>

using namespace MNImageKernelSupport;
using platform::gpu::ShaderBindings;
using platform::gpu::Texture;
using platform::gpu::ThreadgroupContext;
using Record = MNImageKernels::BottomShadowColumnRecord;

namespace {

// Beyond this many columns on each side a column's weights are not summed one by one.
constexpr double kMostTapsPerColumn = 4096;

// The records bound at buffer 0 when there is room for `columns` of them, else null.
Record* recordsAt(const ShaderBindings& bindings, std::uint32_t columns)
{
    return bindings.buffer<Record>(MNImageKernels::kBufferBottomShadowColumns, columns);
}

// "bottom_shadow_calculate_1d_values_buffer". Texture 0 the source S (W x H pixels, rows top
// first), buffer 0 room for W records, slot 10 the height factor h (clamped to 0 ... 1; unbound
// 0.3), slot 11 the source height in pixels (held to H; unbound or not above 0: H). One thread
// per column x < W. The column's base is its b = max(1, ceil(h x height)) lowest rows; row r of
// the base (r = 0 the bottom row) weighs 1 - r / b, so what touches the ground counts most:
//   coverage = sum(weight x S.a) / sum(weight)
//   red, green, blue = sum(weight x S.rgb) / sum(weight)     (premultiplied, at most coverage)
// all in 0 ... 1.
void columnRecords(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureSource);
    if (!source)
        return;
    const std::uint32_t width = source->width();
    Record* records = recordsAt(bindings, width);
    if (!records)
        return;
    const GroupPixels p = groupPixels(group, width, 1);
    if (p.empty())
        return;
    const float factor = clamp01(scalar(bindings, MNImageKernels::kSlotBottomShadowHeightFactor, 0.3f));
    float height = scalar(bindings, MNImageKernels::kSlotBottomShadowSourceHeight, 0.f);
    if (!(height > 0.f) || height > float(source->height()))
        height = float(source->height());
    const int base = std::max(1, int(std::ceil(factor * height)));
    const std::uint8_t* pixels = source->bytes();
    const std::size_t stride = source->bytesPerRow();
    const int bottomRow = int(source->height()) - 1;
    for (std::uint32_t x = p.x0; x < p.x1; ++x) {
        double sum[4] = {0, 0, 0, 0};
        double weights = 0;
        for (int r = 0; r < base && bottomRow - r >= 0; ++r) {
            const double weight = 1.0 - double(r) / base;
            const std::uint8_t* s = pixels + std::size_t(bottomRow - r) * stride + std::size_t(x) * 4;
            for (int c = 0; c < 4; ++c)
                sum[c] += weight * s[c];
            weights += weight;
        }
        const double scale = weights > 0 ? 1.0 / (255.0 * weights) : 0.0;
        Record& record = records[x];
        record.coverage = float(sum[3] * scale);
        record.red = float(sum[2] * scale);
        record.green = float(sum[1] * scale);
        record.blue = float(sum[0] * scale);
    }
}

// "bottom_shadow_calculate_bottom_shadow_texture_from_1d_buffer". Texture 0 the source (its
// width W is the number of records), texture 1 the result (Wr x Hr; slots 15 and 16 give the
// band's width and height, held to the texture, the texture's own when unbound), buffer 0 the
// records, slot 10 the x radius sx and 11 the y radius sy (pixels), 12 the opacity o (unbound 1,
// below 0 counts as 0), 20 ... 22 the colour (clamped), 24 the see-through factor t (clamped).
// The source's columns lie centred in the band, which reaches (Wr - W) / 2 beyond each side;
// the band's middle row is the ground line. For result pixel (X, Y):
//   u  = X + 0.5 - (Wr - W) / 2, the position in the source's columns
//   g(j) = exp(-(u - j - 0.5)^2 / (2 sx^2)) over the columns j within 3 sx of u (sx not above 0:
//          only the column under u, with weight 1); records outside 0 ... W - 1 count as empty
//   h  = sum(g(j) coverage(j)) / sum(g(j))
//   base colour = sum(g(j) rgb(j)) / sum(g(j) coverage(j))   (straight; 0 without coverage)
//   v  = exp(-dy^2 / (2 sy^2)), dy = Y + 0.5 - Hr / 2 (sy not above 0: v = 1)
//   A  = clamp01(o x h x v)
//   out = (((1 - t) colour + t base colour) x A, A)
// so the band is darkest under the columns that stand on the ground, fades over three radii to
// the sides and up and down, and with t = 1 takes the object's own colours at its base.
void shadowBand(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const Texture* source = bgraTexture(bindings, MNImageKernels::kTextureSource);
    Texture* result = bgraTexture(bindings, MNImageKernels::kTextureOutput);
    if (!source || !result)
        return;
    const std::uint32_t columns = source->width();
    const Record* records = recordsAt(bindings, columns);
    if (!records)
        return;
    const GroupPixels p = groupPixels(group, result->width(), result->height());
    if (p.empty())
        return;
    const float sx = scalar(bindings, MNImageKernels::kSlotBottomShadowXRadius, 0.f);
    const float sy = scalar(bindings, MNImageKernels::kSlotBottomShadowYRadius, 0.f);
    const float opacity = std::max(0.f, scalar(bindings, MNImageKernels::kSlotBottomShadowOpacity, 1.f));
    const auto side = [&](int slot, std::uint32_t texture) {
        const float given = scalar(bindings, slot, float(texture));
        return given > 0.f && given < float(texture) ? given : float(texture);
    };
    const float bandWidth = side(MNImageKernels::kSlotBottomShadowResultWidth, result->width());
    const float bandHeight = side(MNImageKernels::kSlotBottomShadowResultHeight, result->height());
    const float colour[3] = {clamp01(scalar(bindings, MNImageKernels::kSlotBottomShadowRed, 0.f)),
                             clamp01(scalar(bindings, MNImageKernels::kSlotBottomShadowGreen, 0.f)),
                             clamp01(scalar(bindings, MNImageKernels::kSlotBottomShadowBlue, 0.f))};
    const float seeThrough = clamp01(scalar(bindings, MNImageKernels::kSlotBottomShadowSeeThrough, 0.f));
    const double margin = (double(bandWidth) - double(columns)) / 2.0;

    // Each column of the group once: its height h and its shadow colour (straight R, G, B).
    struct ColumnShade
    {
        float h;
        float rgb[3];
    };
    struct ShadesKept;
    auto& shades = platform::ThreadKept<std::vector<ColumnShade>, ShadesKept>::mine();
    shades.resize(p.x1 - p.x0);
    for (std::uint32_t x = p.x0; x < p.x1; ++x) {
        const double u = double(x) + 0.5 - margin;
        double weights = 0, coverage = 0, rgb[3] = {0, 0, 0};
        const auto take = [&](std::int64_t j, double g) {
            weights += g;
            if (j < 0 || j >= std::int64_t(columns))
                return;
            const Record& r = records[j];
            coverage += g * r.coverage;
            rgb[0] += g * r.red;
            rgb[1] += g * r.green;
            rgb[2] += g * r.blue;
        };
        if (sx > 0.f) {
            const double reach = 3.0 * sx;
            const double twoSigmaSquared = 2.0 * double(sx) * double(sx);
            if (reach < kMostTapsPerColumn) {
                const std::int64_t first = std::int64_t(std::ceil(u - 0.5 - reach));
                const std::int64_t last = std::int64_t(std::floor(u - 0.5 + reach));
                for (std::int64_t j = first; j <= last; ++j) {
                    const double d = u - double(j) - 0.5;
                    take(j, std::exp(-d * d / twoSigmaSquared));
                }
            } else {
                // A radius far wider than the image: only the records are visited and the sum of
                // all weights is the Gaussian's integral (infinite for an infinite radius, which
                // leaves no shadow rather than looping without end).
                for (std::int64_t j = 0; j < std::int64_t(columns); ++j) {
                    const double d = u - double(j) - 0.5;
                    take(j, std::exp(-d * d / twoSigmaSquared));
                }
                weights = double(sx) * std::sqrt(2.0 * M_PI);
            }
        } else {
            take(std::int64_t(std::floor(u)), 1.0);
        }
        ColumnShade& shade = shades[x - p.x0];
        shade.h = weights > 0 ? float(coverage / weights) : 0.f;
        for (int c = 0; c < 3; ++c) {
            const float base = coverage > 0 ? clamp01(float(rgb[c] / coverage)) : 0.f;
            shade.rgb[c] = (1.f - seeThrough) * colour[c] + seeThrough * base;
        }
    }
    std::uint8_t* out = result->bytes();
    const double twoSigmaSquared = 2.0 * double(sy) * double(sy);
    for (std::uint32_t y = p.y0; y < p.y1; ++y) {
        const double dy = double(y) + 0.5 - double(bandHeight) / 2.0;
        const float v = sy > 0.f ? float(std::exp(-dy * dy / twoSigmaSquared)) : 1.f;
        std::uint8_t* o = out + std::size_t(y) * result->bytesPerRow() + std::size_t(p.x0) * 4;
        for (std::uint32_t x = p.x0; x < p.x1; ++x, o += 4) {
            const ColumnShade& shade = shades[x - p.x0];
            const float a = clamp01(opacity * shade.h * v) * 255.f;
            o[0] = byteFrom255(shade.rgb[2] * a);
            o[1] = byteFrom255(shade.rgb[1] * a);
            o[2] = byteFrom255(shade.rgb[0] * a);
            o[3] = byteFrom255(a);
        }
    }
}

} // namespace

void MNImageKernels::registerBottomShadowKernels(platform::gpu::Library& library)
{
    using platform::gpu::Function;
    library.addFunction(Function::makeKernel(kBottomShadowColumns, columnRecords));
    library.addFunction(Function::makeKernel(kBottomShadowBand, shadowBand));
}
