// Textured quads: images, custom blending layers, the freeform-gradient result and the
// post-process anti-aliasing pass.

#include "core/render/MNMetalDrawingShaders.h"

#include "core/render/MNMetalDrawingShaderSupport.h"
#include "platform/foundation/ThreadKept.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace MNMetalShaderRecords;
using namespace MNMetalDrawingShaderSupport;
using platform::gpu::FragmentSpan;
using platform::gpu::Function;
using platform::gpu::ShaderBindings;
using platform::gpu::Texture;
using platform::gpu::VertexOutput;

namespace {

// Fetches corner id from the raw vertex bytes; id 3 needs at least 4 * 24 = 96 bytes. A missing or
// short buffer yields the point (0, 0, 0, 1) and leaves the varyings unwritten.
void quadVertex(std::uint32_t id, const ShaderBindings& bindings, VertexOutput& out)
{
    const std::size_t offset = static_cast<std::size_t>(id) * sizeof(QuadVertex);
    if (!bindings.data[kVertexData] || bindings.length[kVertexData] < offset + sizeof(QuadVertex)) {
        out.position[0] = out.position[1] = out.position[2] = 0.f;
        out.position[3] = 1.f;
        return;
    }
    QuadVertex v;
    // Copied out rather than read through a cast pointer, since the binding is plain bytes and
    // promises no alignment for QuadVertex.
    std::memcpy(&v, static_cast<const std::uint8_t*>(bindings.data[kVertexData]) + offset, sizeof v);
    // The record's z and w are not passed on; the transform works from x and y alone.
    transformPosition(bindings, v.x, v.y, out.position);
    out.varyings[0] = v.u;
    out.varyings[1] = v.v;
}

// Samples one texel colour per pixel, stepping u and v by the span's constant increments. Linear
// is fixed at compile time, so the filter choice costs nothing inside the loop.
template <bool Linear>
void imageFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const Texture* image = bindings.texture(kTextureImage);
    const float* alphaPointer = bindings.bytes<float>(kFragmentImageAlpha);
    const std::int32_t* intoMask = bindings.bytes<std::int32_t>(kFragmentCoverageIntoMask);
    // Both varyings are needed for a texture position; without them or the image the span becomes
    // transparent black instead of staying unset.
    if (!image || span.varyingCount < 2) {
        std::fill(rgba, rgba + 4 * span.count, 0.f);
        return;
    }
    const float alpha = alphaPointer ? *alphaPointer : 1.f;
    // Colour images mask by their alpha; one- and two-channel images by channel 0.
    const bool coverage = intoMask && *intoMask != 0;
    // Picks the channel that counts as coverage. A colour texel with alpha 0.5 becomes 0.5 in all
    // four channels, and with an image alpha of 0.5 it leaves as 0.25; a one-channel texel gives
    // its channel 0 instead.
    const bool colorSource = image->pixelFormat() == platform::gpu::PixelFormat::BGRA8Unorm;
    float u = span.varyings[0];
    float v = span.varyings[1];
    for (int i = 0; i < span.count; ++i) {
        float* o = rgba + 4 * i;
        if (Linear)
            sampleLinear(*image, u, v, o);
        else
            sampleNearest(*image, u, v, o);
        if (coverage) {
            const float c = colorSource ? o[3] : o[0];
            o[0] = o[1] = o[2] = o[3] = c;
        }
        // Colours are premultiplied, so fading scales red, green and blue together with alpha.
        o[0] *= alpha;
        o[1] *= alpha;
        o[2] *= alpha;
        o[3] *= alpha;
        u += span.varyingStepX[0];
        v += span.varyingStepX[1];
    }
}

// The image's texels copied as they are where the span walks the texture one texel a pixel along
// a row, at texel centres (linear sampling then reads exactly one texel; nearest sampling stays
// inside each): the plane of a shadow or a picture drawn at the canvas's own scale. Anything else
// (a scaled, turned or mirrored image, a one- or two-channel texture, coverage into a mask) is
// left to the float form.
template <bool Linear>
bool imageWords(const FragmentSpan& span, const ShaderBindings& bindings, std::uint32_t* words)
{
    // Each refusal below comes before the first write to words, so a false return leaves the
    // output untouched for the float form.
    const Texture* image = bindings.texture(kTextureImage);
    const std::int32_t* intoMask = bindings.bytes<std::int32_t>(kFragmentCoverageIntoMask);
    if (!image || span.varyingCount < 2 || (intoMask && *intoMask != 0) ||
        image->pixelFormat() != platform::gpu::PixelFormat::BGRA8Unorm || image->sampleCount() != 1)
        return false;
    const float width = static_cast<float>(image->width()), height = static_cast<float>(image->height());
    // Steps are turned from texture units into texels: on a 256-texel-wide image a step of 1/256
    // gives du = 1. The 1e-5 tolerance on du lets the position drift by at most about 0.01 texel
    // over 1000 pixels.
    const float du = span.varyingStepX[0] * width, dv = span.varyingStepX[1] * height;
    if (std::fabs(du - 1.f) > 1e-5f || std::fabs(dv) > 1e-6f * static_cast<float>(span.count > 0 ? span.count : 1))
        return false;
    // Where the first pixel's centre falls, in texels: a centre (linear) or inside one (nearest).
    const float fx = span.varyings[0] * width - (Linear ? 0.5f : 0.f);
    const float fy = span.varyings[1] * height - (Linear ? 0.5f : 0.f);
    constexpr float kNear = 1e-3f;
    float kx, ky;
    // With linear sampling a position of 10.5 texels gives fx = 10, a whole number, so the full
    // weight falls on texel 10. A position of 10.7 gives 10.2, which mixes two texels and is
    // refused.
    if (Linear) {
        kx = std::round(fx);
        ky = std::round(fy);
        if (std::fabs(fx - kx) > kNear || std::fabs(fy - ky) > kNear)
            return false;
    } else {
        // Nearest sampling accepts any place inside a texel except a thin rim: 10.7 reads texel
        // 10, while 10.9995 is refused because rounding could tip it into texel 11.
        kx = std::floor(fx);
        ky = std::floor(fy);
        if (fx - kx < kNear || fx - kx > 1.f - kNear || fy - ky < kNear || fy - ky > 1.f - kNear)
            return false;
    }
    const float* alphaPointer = bindings.bytes<float>(kFragmentImageAlpha);
    const float alpha = alphaPointer ? *alphaPointer : 1.f;
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(alpha >= 0.f))
        return false;
    const int w = static_cast<int>(image->width());
    // A span above or below the image repeats its first or last row, matching the clamping done
    // along x.
    const int row = std::clamp(static_cast<int>(ky), 0, static_cast<int>(image->height()) - 1);
    const auto* texels = reinterpret_cast<const std::uint32_t*>(image->row(static_cast<std::uint32_t>(row)));
    const int first = static_cast<int>(kx);
    // Clamped to the edge, as texel() reads.
    int i = 0;
    // The span is filled in three runs: left of the image, inside it, right of it. With w = 8,
    // first = -2 and 12 pixels, this run writes 2 copies of texel 0.
    for (; i < span.count && first + i < 0; ++i)
        words[i] = texels[0];
    // Pixels up to the image's right end, less those already written: in the same example
    // clamp(10, 0, 12) - 2 = 8 texels are copied, and the last loop repeats texel 7 twice.
    const int inside = std::clamp(w - first, 0, span.count) - i;
    if (inside > 0) {
        std::memcpy(words + i, texels + first + i, static_cast<std::size_t>(inside) * sizeof(std::uint32_t));
        i += inside;
    }
    for (; i < span.count; ++i)
        words[i] = texels[w - 1];
    if (alpha < 1.f) {
        // The float form's rounding: each channel times alpha, to the nearest byte.
        for (int j = 0; j < span.count; ++j) {
            // All four bytes are treated alike, so the channel order within the word does not
            // matter. A byte of 200 at alpha 0.5 becomes 100.5 after the added half and is cut to
            // 100.
            const std::uint32_t t = words[j];
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c) {
                const float v = static_cast<float>((t >> (8 * c)) & 0xFFu) * (1.f / 255.f) * alpha;
                out |= static_cast<std::uint32_t>(std::min(v, 1.f) * 255.f + 0.5f) << (8 * c);
            }
            words[j] = out;
        }
    }
    return true;
}

// --- Blend modes on premultiplied colours (separable ones through unpremultiplied channels).

using Blend3 = std::array<float, 3>;

// The weights add up to 1, so adding d to every channel moves the result by exactly d; setLum
// depends on this.
float lum(const Blend3& c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

// Brings a colour back into 0..1 by pulling its channels towards their luminance, which therefore
// stays the same. For (1.2, 0.5, 0.5) the luminance is 0.71 and the factor 0.29 / 0.49, giving
// about (1, 0.586, 0.586), again with luminance 0.71.
Blend3 clipColor(Blend3 c)
{
    const float l = lum(c);
    const float n = std::min({c[0], c[1], c[2]});
    const float x = std::max({c[0], c[1], c[2]});
    for (float& v : c) {
        // l, n and x were taken before the loop, so the three channels share one scale even as c
        // changes. The 1e-6 margins keep the divisors away from zero for nearly grey colours.
        if (n < 0.f && l - n > 1e-6f)
            v = l + (v - l) * l / (l - n);
        if (x > 1.f && x - l > 1e-6f)
            v = l + (v - l) * (1.f - l) / (x - l);
    }
    return c;
}

// Shifts all channels equally, which keeps their differences, and then lets clipColor repair any
// channel pushed out of range.
Blend3 setLum(const Blend3& c, float l)
{
    const float d = l - lum(c);
    return clipColor({c[0] + d, c[1] + d, c[2] + d});
}

float sat(const Blend3& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

// Stretches the colour so that its lowest channel becomes 0 and its highest s, the middle one
// keeping its relative place. For (0.2, 0.6, 0.4) and s = 0.8 the result is (0, 0.8, 0.4). Indices
// are sorted instead of values so each result returns to its own channel.
Blend3 setSat(Blend3 c, float s)
{
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) { return c[a] < c[b]; });
    const float cmin = c[order[0]];
    const float cmid = c[order[1]];
    const float cmax = c[order[2]];
    Blend3 r{0, 0, 0};
    // A grey has no spread to stretch; it stays at zero, which also avoids dividing 0 by 0.
    if (cmax > cmin) {
        r[order[1]] = (cmid - cmin) * s / (cmax - cmin);
        r[order[2]] = s;
    }
    return r;
}

// Darkens for s below 0.5 and lightens above it; at s = 0.5 b comes back unchanged. The two forms
// of d meet at b = 0.25, where both give 0.5, so there is no jump.
float softLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1.f - 2.f * s) * b * (1.f - b);
    const float d = b <= 0.25f ? ((16.f * b - 12.f) * b + 4.f) * b : std::sqrt(b);
    return b + (2.f * s - 1.f) * (d - b);
}

// Multiplies by 2s in the lower half and screens with 2s - 1 in the upper; both halves return b at
// s = 0.5.
float hardLight(float b, float s)
{
    return s <= 0.5f ? b * 2.f * s : 1.f - (1.f - b) * (1.f - (2.f * s - 1.f));
}

// The order of the tests decides the corner case: b = 0 with s = 1 gives 0, not 1. The second test
// also keeps 1 - s above zero for the division. For b = 0.2 and s = 0.6 the result is 0.5.
float colorDodge(float b, float s)
{
    if (b <= 0.f)
        return 0.f;
    if (s >= 1.f)
        return 1.f;
    return std::min(1.f, b / (1.f - s));
}

float colorBurn(float b, float s)
{
    if (b >= 1.f)
        return 1.f;
    if (s <= 0.f)
        return 0.f;
    return 1.f - std::min(1.f, (1.f - b) / s);
}

// Used as a template argument of blendLayerFragment, so each registered function has its mode
// fixed. The last four modes mix the channels with one another; the others work on each channel
// alone.
enum class Mode {
    Multiply,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Hue,
    Saturation,
    Color,
    Luminosity
};

template <typename F>
Blend3 perChannel(const Blend3& b, const Blend3& s, F f)
{
    return {f(b[0], s[0]), f(b[1], s[1]), f(b[2], s[2])};
}

// Takes the backdrop b before the source s, both already divided by their alpha. The result is not
// clamped here; blendLayerFragment does that.
Blend3 blendColors(Mode mode, const Blend3& b, const Blend3& s)
{
    switch (mode) {
    case Mode::Multiply: return {b[0] * s[0], b[1] * s[1], b[2] * s[2]};
    // Overlay is hard light with the roles swapped: the backdrop decides between multiplying and
    // screening.
    case Mode::Overlay: return {hardLight(s[0], b[0]), hardLight(s[1], b[1]), hardLight(s[2], b[2])};
    case Mode::Darken: return perChannel(b, s, [](float x, float y) { return std::min(x, y); });
    case Mode::Lighten: return perChannel(b, s, [](float x, float y) { return std::max(x, y); });
    case Mode::ColorDodge: return perChannel(b, s, colorDodge);
    case Mode::ColorBurn: return perChannel(b, s, colorBurn);
    case Mode::Difference: return perChannel(b, s, [](float x, float y) { return std::fabs(x - y); });
    case Mode::Exclusion: return perChannel(b, s, [](float x, float y) { return x + y - 2.f * x * y; });
    case Mode::SoftLight: return {softLight(b[0], s[0]), softLight(b[1], s[1]), softLight(b[2], s[2])};
    case Mode::HardLight: return {hardLight(b[0], s[0]), hardLight(b[1], s[1]), hardLight(b[2], s[2])};
    // Saturation is set before luminance because setSat moves the luminance, and setLum then puts
    // the wanted one back. Swapping the two calls would lose the backdrop's brightness.
    case Mode::Hue: return setLum(setSat(s, sat(b)), lum(b));
    case Mode::Saturation: return setLum(setSat(b, sat(s)), lum(b));
    case Mode::Color: return setLum(s, lum(b));
    case Mode::Luminosity: return setLum(b, lum(s));
    }
    return s;
}

// Composites the layer over the backdrop, reading both at the same u and v, so the two textures
// have to span the same quad. The output already contains the backdrop's share. A missing texture
// counts as transparent.
template <Mode M>
void blendLayerFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const Texture* layer = bindings.texture(kTextureImage);
    const Texture* backdrop = bindings.texture(kTextureBackdrop);
    // Without varyings both coordinates stay 0 for the whole span, and the step at the end of the
    // loop is skipped too.
    float u = span.count > 0 && span.varyingCount >= 2 ? span.varyings[0] : 0.f;
    float v = span.count > 0 && span.varyingCount >= 2 ? span.varyings[1] : 0.f;
    for (int i = 0; i < span.count; ++i) {
        float s[4] = {0, 0, 0, 0};
        float d[4] = {0, 0, 0, 0};
        if (layer)
            sampleNearest(*layer, u, v, s);
        if (backdrop)
            sampleNearest(*backdrop, u, v, d);
        float* o = rgba + 4 * i;
        const float as = s[3];
        const float ab = d[3];
        // A fully transparent layer pixel passes the backdrop through exactly, and the divisions
        // by as below never see zero.
        if (as <= 0.f) {
            std::copy(d, d + 4, o);
        } else {
            Blend3 cs{s[0] / as, s[1] / as, s[2] / as};
            Blend3 cb{0, 0, 0};
            // With an empty backdrop cb may stay black: the blended term is weighted by as * ab,
            // which is then 0.
            if (ab > 0.f)
                cb = {d[0] / ab, d[1] / ab, d[2] / ab};
            const Blend3 mixed = blendColors(M, cb, cs);
            // Three shares: layer outside the backdrop, backdrop outside the layer, and the
            // blended colour where they overlap. Multiply with s = 0.2, as = 0.5, d = 0.4, ab =
            // 0.8 mixes 0.4 * 0.5 = 0.2 and gives 0.04 + 0.2 + 0.08 = 0.32, with alpha 0.9.
            for (int k = 0; k < 3; ++k)
                o[k] = (1.f - ab) * s[k] + (1.f - as) * d[k] + as * ab * clamp01(mixed[k]);
            o[3] = as + ab - as * ab;
        }
        if (span.varyingCount >= 2) {
            u += span.varyingStepX[0];
            v += span.varyingStepX[1];
        }
    }
}

// Cell centres hold the colours; between them the colour is interpolated (the grid may be
// coarser than the pixels), the edge cells reaching the border.
void freeformResultFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    const std::uint32_t* size = bindings.bytes<std::uint32_t>(kFragmentFreeformGridSize, 2);
    const float* alphaPointer = bindings.bytes<float>(kFragmentAlpha);
    const float alpha = alphaPointer ? *alphaPointer : 1.f;
    // The first factor is widened before the multiplication, so the product is not formed in 32
    // bits where size_t is wider. A missing or zero size gives no cells, and the span then turns
    // transparent.
    const std::size_t cells = size ? static_cast<std::size_t>(size[0]) * size[1] : 0;
    const float* colors = cells ? bindings.bytes<float>(kFragmentFreeformResult, cells * 4) : nullptr;
    if (!colors || span.varyingCount < 2) {
        std::fill(rgba, rgba + 4 * span.count, 0.f);
        return;
    }
    const int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
    const float u0 = span.varyings[0], v0 = span.varyings[1];
    const float du = span.varyingStepX[0], dv = span.varyingStepX[1];
    const auto cell = [&](int cx, int cy) { return colors + (static_cast<std::size_t>(cy) * size[0] + static_cast<std::size_t>(cx)) * 4; };
    // Maps t in 0..1 to the two cells around it and the weight of the second. With n = 4, t = 0.5
    // gives c = 1.5, so cells 1 and 2 at weight 0.5; t = 1 is clamped to 3 and uses cell 3 twice.
    // A single cell always yields index 0.
    const auto place = [](float t, int n, int& i0, int& i1, float& f) {
        const float c = std::clamp(t * static_cast<float>(n) - 0.5f, 0.f, static_cast<float>(n - 1));
        i0 = static_cast<int>(c);
        i1 = std::min(i0 + 1, n - 1);
        f = c - static_cast<float>(i0);
    };
    if (dv == 0.f) {
        // A level span (the usual, axis-aligned rect): the two grid rows are blended once.
        int y0, y1;
        float ty;
        place(v0, h, y0, y1, ty);
        struct RowKept;
        auto& row = platform::ThreadKept<std::vector<float>, RowKept>::mine();
        // Resizing may leave values from an earlier span in place; the loop below overwrites all w
        // * 4 floats before any is read. Alpha is multiplied in there, so the pixel loop must not
        // apply it again.
        row.resize(static_cast<std::size_t>(w) * 4);
        const float* a = cell(0, y0);
        const float* b = cell(0, y1);
        for (std::size_t k = 0; k < row.size(); ++k)
            row[k] = (a[k] + (b[k] - a[k]) * ty) * alpha;
        for (int i = 0; i < span.count; ++i) {
            int x0, x1;
            float tx;
            // Computed from i each time instead of by adding du up, so rounding errors do not
            // build along the span.
            place(u0 + du * static_cast<float>(i), w, x0, x1, tx);
            const float* p = row.data() + static_cast<std::size_t>(x0) * 4;
            const float* q = row.data() + static_cast<std::size_t>(x1) * 4;
            float* o = rgba + 4 * i;
            for (int k = 0; k < 4; ++k)
                o[k] = p[k] + (q[k] - p[k]) * tx;
        }
        return;
    }
    // A tilted span changes rows as it goes, so each pixel blends its own four cells, first along
    // x and then along y, with alpha applied last.
    for (int i = 0; i < span.count; ++i) {
        int x0, x1, y0, y1;
        float tx, ty;
        place(u0 + du * static_cast<float>(i), w, x0, x1, tx);
        place(v0 + dv * static_cast<float>(i), h, y0, y1, ty);
        const float *a = cell(x0, y0), *b = cell(x1, y0), *c = cell(x0, y1), *d = cell(x1, y1);
        float* o = rgba + 4 * i;
        for (int k = 0; k < 4; ++k) {
            const float top = a[k] + (b[k] - a[k]) * tx;
            const float bottom = c[k] + (d[k] - c[k]) * tx;
            o[k] = (top + (bottom - top) * ty) * alpha;
        }
    }
}

// Edge-directed smoothing of the finished frame: where the luminance contrast around a pixel is
// high, the pixel is blended with its neighbours across the edge. Flat areas (the pixel equal to
// its four neighbours) are copied without any arithmetic.
void fxaaFragment(const FragmentSpan& span, const ShaderBindings& bindings, float* rgba)
{
    // Pixels are found through span.x and span.y, not the varyings, so the frame has to line up
    // pixel for pixel with the target.
    const Texture* frame = bindings.texture(0);
    if (!frame || frame->pixelFormat() != platform::gpu::PixelFormat::BGRA8Unorm || frame->sampleCount() != 1) {
        std::fill(rgba, rgba + 4 * span.count, 0.f);
        return;
    }
    const int w = static_cast<int>(frame->width());
    const int h = static_cast<int>(frame->height());
    const int y = std::clamp(span.y, 0, h - 1);
    // Clamped rows make the border its own neighbour: at y = 0 the row above is row 0 again.
    auto rowWords = [&](int r) {
        return reinterpret_cast<const std::uint32_t*>(frame->row(static_cast<std::uint32_t>(std::clamp(r, 0, h - 1))));
    };
    const std::uint32_t* up = rowWords(y - 1);
    const std::uint32_t* mid = rowWords(y);
    const std::uint32_t* down = rowWords(y + 1);
    constexpr float k = 1.f / 255.f;
    // The word holds blue in its lowest byte and alpha in its highest; the output order is red,
    // green, blue, alpha.
    auto unpack = [&](std::uint32_t word, float* out) {
        out[0] = static_cast<float>((word >> 16) & 0xFF) * k;
        out[1] = static_cast<float>((word >> 8) & 0xFF) * k;
        out[2] = static_cast<float>(word & 0xFF) * k;
        out[3] = static_cast<float>(word >> 24) * k;
    };
    auto luma = [](const float* c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; };
    for (int i = 0; i < span.count; ++i) {
        const int x = std::clamp(span.x + i, 0, w - 1);
        const std::uint32_t cm = mid[x], cn = up[x], cs = down[x];
        const std::uint32_t cw = mid[std::max(x - 1, 0)], ce = mid[std::min(x + 1, w - 1)];
        float* o = rgba + 4 * i;
        if (cm == cn && cm == cs && cm == cw && cm == ce) {
            unpack(cm, o);
            continue;
        }
        float m[4], n[4], s[4], wv[4], e[4];
        unpack(cm, m);
        unpack(cn, n);
        unpack(cs, s);
        unpack(cw, wv);
        unpack(ce, e);
        const float lm = luma(m), ln = luma(n), ls = luma(s), lw = luma(wv), le = luma(e);
        const float lo = std::min({lm, ln, ls, lw, le});
        const float hi = std::max({lm, ln, ls, lw, le});
        // The threshold follows the brightest neighbour but has a floor: hi = 0.8 needs a contrast
        // of 0.1, while hi = 0.2 would need 0.025 and is held at 0.0312, so faint differences in
        // dark areas stay sharp.
        if (hi - lo < std::max(0.0312f, hi * 0.125f)) {
            std::copy(m, m + 4, o);
            continue;
        }
        // Compares how sharply luminance bends vertically and horizontally. With 0 above and 1 at
        // the pixel and its other neighbours, the values are 1 and 0: the edge is horizontal, and
        // blending uses the pixels above and below.
        const bool horizontalEdge = std::fabs(ln + ls - 2.f * lm) >= std::fabs(lw + le - 2.f * lm);
        const float* a = horizontalEdge ? n : wv;
        const float* b = horizontalEdge ? s : e;
        // The weights sum to 1, so overall brightness is kept; in that example the pixel becomes
        // 0.5 + 0.25 * (0 + 1) = 0.75.
        for (int c = 0; c < 4; ++c)
            o[c] = 0.5f * m[c] + 0.25f * (a[c] + b[c]);
    }
}

} // namespace

void MNMetalDrawingShaders::registerImageFunctions(platform::gpu::Library& library)
{
    // Four names share one vertex body, since each draw is a textured quad; the 2 matches the two
    // varyings quadVertex writes.
    for (const char* name : {"vertex_for_draw_image", "vertex_for_blend_layer",
                             "vertex_for_draw_freeform_gradient_buffer", "fxaaVertex"})
        library.addFunction(Function::makeVertex(name, 2, quadVertex));
    addFragmentPair(library, "fragment_for_draw_image", imageFragment<true>, false);
    addFragmentPair(library, "fragment_for_draw_image", imageFragment<false>, false, "_nearestneighbor");
    // Without a clip, texel-aligned spans are copied as words.
    library.addFunction(Function::makeFragment(std::string("fragment_for_draw_image") + kWithoutClipSuffix,
                                               imageFragment<true>, platform::gpu::FragmentWordsBody(imageWords<true>)));
    // The clip suffix comes before the filter suffix in the finished name. The float body is given
    // along with the word body because imageWords may refuse a span.
    library.addFunction(Function::makeFragment(std::string("fragment_for_draw_image") + kWithoutClipSuffix +
                                                   "_nearestneighbor",
                                               imageFragment<false>, platform::gpu::FragmentWordsBody(imageWords<false>)));
    addFragmentPair(library, "fragment_for_draw_freeform_gradient_buffer", freeformResultFragment, false);
    library.addFunction(Function::makeFragment("fxaaFragment", fxaaFragment));
}

// One instantiation per blend mode. A new mode needs an enumerator, a case in blendColors and a
// line here.
void MNMetalDrawingShaders::registerBlendLayerFunctions(platform::gpu::Library& library)
{
    addFragmentPair(library, "multiply_fragment_for_blend_layer", blendLayerFragment<Mode::Multiply>, false);
    addFragmentPair(library, "overlay_fragment_for_blend_layer", blendLayerFragment<Mode::Overlay>, false);
    addFragmentPair(library, "darken_fragment_for_blend_layer", blendLayerFragment<Mode::Darken>, false);
    addFragmentPair(library, "lighten_fragment_for_blend_layer", blendLayerFragment<Mode::Lighten>, false);
    addFragmentPair(library, "colordodge_fragment_for_blend_layer", blendLayerFragment<Mode::ColorDodge>, false);
    addFragmentPair(library, "colorburn_fragment_for_blend_layer", blendLayerFragment<Mode::ColorBurn>, false);
    addFragmentPair(library, "softlight_fragment_for_blend_layer", blendLayerFragment<Mode::SoftLight>, false);
    addFragmentPair(library, "hardlight_fragment_for_blend_layer", blendLayerFragment<Mode::HardLight>, false);
    addFragmentPair(library, "difference_fragment_for_blend_layer", blendLayerFragment<Mode::Difference>, false);
    addFragmentPair(library, "exclusion_fragment_for_blend_layer", blendLayerFragment<Mode::Exclusion>, false);
    addFragmentPair(library, "hue_fragment_for_blend_layer", blendLayerFragment<Mode::Hue>, false);
    addFragmentPair(library, "saturation_fragment_for_blend_layer", blendLayerFragment<Mode::Saturation>, false);
    addFragmentPair(library, "color_fragment_for_blend_layer", blendLayerFragment<Mode::Color>, false);
    addFragmentPair(library, "luminosity_fragment_for_blend_layer", blendLayerFragment<Mode::Luminosity>, false);
}
