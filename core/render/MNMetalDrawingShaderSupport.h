#pragma once

// Pieces the accelerated context's function bodies share: clip coverage, texture reads and the
// registration of a fragment body in its two clip forms.

#include "core/render/MNMetalShaderRecords.h"

#include "platform/gpu/Function.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace MNMetalDrawingShaderSupport {

inline float clamp01(float v)
{
    return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
}

// Channel 0 of the clip mask at framebuffer pixel (x, y); 0 outside the mask's rectangle.
inline float clipCoverageAt(const platform::gpu::Texture& mask, const MNMetalShaderRecords::ClipRect& rect,
                            int x, int y)
{
    const float cx = static_cast<float>(x) + 0.5f;
    const float cy = static_cast<float>(y) + 0.5f;
    if (!(cx >= rect.left && cx < rect.right && cy >= rect.top && cy < rect.bottom))
        return 0.f;
    const int tx = static_cast<int>(cx - rect.left);
    const int ty = static_cast<int>(cy - rect.top);
    if (tx < 0 || ty < 0 || tx >= static_cast<int>(mask.width()) || ty >= static_cast<int>(mask.height()))
        return 0.f;
    const std::uint8_t* p = mask.row(static_cast<std::uint32_t>(ty)) +
                            static_cast<std::size_t>(tx) * mask.bytesPerPixelWithSamples();
    // Colour masks carry coverage in red (byte 2 of B, G, R, A).
    const std::uint8_t value = mask.pixelFormat() == platform::gpu::PixelFormat::BGRA8Unorm ? p[2] : p[0];
    return static_cast<float>(value) * (1.f / 255.f);
}

// Multiplies every pixel of the span by the clip mask bound at the clip indices; with no mask
// bound the span is cleared (nothing is visible through a clip that could not be bound).
inline void applyClip(const platform::gpu::FragmentSpan& span, const platform::gpu::ShaderBindings& bindings,
                      float* rgba)
{
    const platform::gpu::Texture* mask = bindings.texture(MNMetalShaderRecords::kTextureClip);
    const auto* rect = bindings.bytes<MNMetalShaderRecords::ClipRect>(MNMetalShaderRecords::kFragmentClipRect);
    for (int i = 0; i < span.count; ++i) {
        const float c = (mask && rect) ? clipCoverageAt(*mask, *rect, span.x + i, span.y) : 0.f;
        float* o = rgba + 4 * i;
        o[0] *= c;
        o[1] *= c;
        o[2] *= c;
        o[3] *= c;
    }
}

// Red, green, blue, alpha of texel (x, y), clamped to the edge. One- and two-channel textures
// read as (r, 0, 0, 1) and (r, g, 0, 1).
inline void texel(const platform::gpu::Texture& t, int x, int y, float* out)
{
    x = std::clamp(x, 0, static_cast<int>(t.width()) - 1);
    y = std::clamp(y, 0, static_cast<int>(t.height()) - 1);
    const std::uint8_t* p = t.row(static_cast<std::uint32_t>(y)) + static_cast<std::size_t>(x) * t.bytesPerPixelWithSamples();
    constexpr float k = 1.f / 255.f;
    switch (t.pixelFormat()) {
    case platform::gpu::PixelFormat::BGRA8Unorm:
        out[0] = p[2] * k;
        out[1] = p[1] * k;
        out[2] = p[0] * k;
        out[3] = p[3] * k;
        return;
    case platform::gpu::PixelFormat::RG8Unorm:
        out[0] = p[0] * k;
        out[1] = p[1] * k;
        out[2] = 0.f;
        out[3] = 1.f;
        return;
    default:
        out[0] = p[0] * k;
        out[1] = 0.f;
        out[2] = 0.f;
        out[3] = 1.f;
        return;
    }
}

inline void sampleNearest(const platform::gpu::Texture& t, float u, float v, float* out)
{
    texel(t, static_cast<int>(std::floor(u * static_cast<float>(t.width()))),
          static_cast<int>(std::floor(v * static_cast<float>(t.height()))), out);
}

inline void sampleLinear(const platform::gpu::Texture& t, float u, float v, float* out)
{
    const float fx = u * static_cast<float>(t.width()) - 0.5f;
    const float fy = v * static_cast<float>(t.height()) - 0.5f;
    const float x0f = std::floor(fx);
    const float y0f = std::floor(fy);
    const float ax = fx - x0f;
    const float ay = fy - y0f;
    const int x0 = static_cast<int>(x0f);
    const int y0 = static_cast<int>(y0f);
    float a[4], b[4], c[4], d[4];
    texel(t, x0, y0, a);
    texel(t, x0 + 1, y0, b);
    texel(t, x0, y0 + 1, c);
    texel(t, x0 + 1, y0 + 1, d);
    for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * ax;
        const float bottom = c[k] + (d[k] - c[k]) * ax;
        out[k] = top + (bottom - top) * ay;
    }
}

// Registers `body` under base + "_without_stencil_texture" + suffix and, multiplied by the clip,
// under base + "_with_stencil_texture" + suffix.
inline void addFragmentPair(platform::gpu::Library& library, const std::string& base,
                            platform::gpu::FragmentFunctionBody body, bool uniformWithoutClip,
                            const std::string& suffix = std::string())
{
    library.addFunction(platform::gpu::Function::makeFragment(
        base + MNMetalShaderRecords::kWithoutClipSuffix + suffix, body, uniformWithoutClip));
    library.addFunction(platform::gpu::Function::makeFragment(
        base + MNMetalShaderRecords::kWithClipSuffix + suffix,
        [body](const platform::gpu::FragmentSpan& span, const platform::gpu::ShaderBindings& bindings, float* rgba) {
            body(span, bindings, rgba);
            applyClip(span, bindings, rgba);
        }));
}

// Clip position of p = (x, y, 0, 1) under the matrix at the vertex-matrix index.
inline void transformPosition(const platform::gpu::ShaderBindings& bindings, float x, float y, float* out)
{
    const auto* m = bindings.bytes<MNMetalShaderRecords::Matrix4x4>(MNMetalShaderRecords::kVertexMatrix);
    if (!m) {
        out[0] = x;
        out[1] = y;
        out[2] = 0.f;
        out[3] = 1.f;
        return;
    }
    for (int j = 0; j < 4; ++j)
        out[j] = x * m->columns[j][0] + y * m->columns[j][1] + m->columns[j][3];
}

} // namespace MNMetalDrawingShaderSupport
