#include "platform/gpu/RasterBlending.h"

#include <algorithm>
#include <cstring>

namespace platform::gpu::raster {

namespace {

float blendFactor(BlendFactor f, int c, const float* s, const float* d)
{
    switch (f) {
    case BlendFactor::Zero: return 0.f;
    case BlendFactor::One: return 1.f;
    case BlendFactor::SourceColor: return s[c];
    case BlendFactor::OneMinusSourceColor: return 1.f - s[c];
    case BlendFactor::SourceAlpha: return s[3];
    case BlendFactor::OneMinusSourceAlpha: return 1.f - s[3];
    case BlendFactor::DestinationColor: return d[c];
    case BlendFactor::OneMinusDestinationColor: return 1.f - d[c];
    case BlendFactor::DestinationAlpha: return d[3];
    case BlendFactor::OneMinusDestinationAlpha: return 1.f - d[3];
    case BlendFactor::SourceAlphaSaturated: return c < 3 ? std::min(s[3], 1.f - d[3]) : 1.f;
    }
    return 0.f;
}

float blendOperation(BlendOperation op, float s, float fs, float d, float fd)
{
    switch (op) {
    case BlendOperation::Add: return s * fs + d * fd;
    case BlendOperation::Subtract: return s * fs - d * fd;
    case BlendOperation::ReverseSubtract: return d * fd - s * fs;
    case BlendOperation::Min: return std::min(s, d);
    case BlendOperation::Max: return std::max(s, d);
    }
    return 0.f;
}

// One sample, any format, any blend state. Channels are read as r, g, b, a; the channels a
// format lacks read as 0 (colour) and 1 (alpha) and are not written.
void blendGeneric(uint8_t* p, PixelFormat format, const RenderPipelineColorAttachment& a, const float* source)
{
    float s[4];
    for (int c = 0; c < 4; ++c) {
        const float v = source[c];
        s[c] = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
    }
    float d[4] = {0, 0, 0, 1};
    switch (format) {
    case PixelFormat::BGRA8Unorm:
        d[0] = p[2] * (1.f / 255.f);
        d[1] = p[1] * (1.f / 255.f);
        d[2] = p[0] * (1.f / 255.f);
        d[3] = p[3] * (1.f / 255.f);
        break;
    case PixelFormat::RG8Unorm:
        d[1] = p[1] * (1.f / 255.f);
        [[fallthrough]];
    case PixelFormat::R8Unorm:
        d[0] = p[0] * (1.f / 255.f);
        break;
    default:
        return;
    }
    float o[4];
    if (!a.blendingEnabled) {
        std::memcpy(o, s, sizeof o);
    } else {
        for (int c = 0; c < 3; ++c)
            o[c] = blendOperation(a.rgbBlendOperation, s[c], blendFactor(a.sourceRGBBlendFactor, c, s, d), d[c],
                                  blendFactor(a.destinationRGBBlendFactor, c, s, d));
        o[3] = blendOperation(a.alphaBlendOperation, s[3], blendFactor(a.sourceAlphaBlendFactor, 3, s, d), d[3],
                              blendFactor(a.destinationAlphaBlendFactor, 3, s, d));
    }
    const uint32_t m = a.writeMask;
    switch (format) {
    case PixelFormat::BGRA8Unorm:
        if (m & ColorWriteMaskBlue)
            p[0] = unorm8(o[2]);
        if (m & ColorWriteMaskGreen)
            p[1] = unorm8(o[1]);
        if (m & ColorWriteMaskRed)
            p[2] = unorm8(o[0]);
        if (m & ColorWriteMaskAlpha)
            p[3] = unorm8(o[3]);
        break;
    case PixelFormat::RG8Unorm:
        if (m & ColorWriteMaskGreen)
            p[1] = unorm8(o[1]);
        [[fallthrough]];
    case PixelFormat::R8Unorm:
        if (m & ColorWriteMaskRed)
            p[0] = unorm8(o[0]);
        break;
    default:
        break;
    }
}

} // namespace

BlendKind classify(const RenderPipelineColorAttachment& a)
{
    if (a.pixelFormat != PixelFormat::BGRA8Unorm || a.writeMask != ColorWriteMaskAll)
        return BlendKind::Generic;
    if (!a.blendingEnabled)
        return BlendKind::Replace;
    if (a.rgbBlendOperation == BlendOperation::Add && a.alphaBlendOperation == BlendOperation::Add &&
        a.sourceRGBBlendFactor == BlendFactor::One && a.sourceAlphaBlendFactor == BlendFactor::One &&
        a.destinationRGBBlendFactor == BlendFactor::OneMinusSourceAlpha &&
        a.destinationAlphaBlendFactor == BlendFactor::OneMinusSourceAlpha)
        return BlendKind::SourceOver;
    return BlendKind::Generic;
}

// Blends a packed colour into `count` consecutive BGRA8 samples.
inline void blendWords(uint32_t* w, size_t count, const Packed& p, BlendKind kind, const RasterKernelSet& k)
{
    if (kind == BlendKind::Replace || p.alpha == 255) {
        if (count <= 4)
            std::fill(w, w + count, p.word);
        else
            k.fill(w, count, p.word);
        return;
    }
    if (p.word == 0)
        return;
    const uint32_t inv = 255 - p.alpha;
    if (count <= 4) {
        for (size_t i = 0; i < count; ++i)
            w[i] = sourceOver(p.word, w[i], inv);
    } else {
        k.sourceOver(w, count, p.word, inv);
    }
}

// Blends into the samples of one pixel named by the mask.
inline void blendMasked(uint32_t* pixel, uint32_t mask, const Packed& p, BlendKind kind, const Target& t)
{
    // Every sample is computed and the mask picks which keep the result: the edge pixels'
    // masks follow no pattern a branch predictor could learn.
    const bool replace = kind == BlendKind::Replace || p.alpha == 255;
    if (!replace && p.word == 0)
        return;
    const uint32_t inv = 255 - p.alpha;
    for (uint32_t s = 0; s < t.samples; ++s) {
        const uint32_t keep = 0u - ((mask >> s) & 1u);
        const uint32_t before = pixel[s];
        const uint32_t after = replace ? p.word : sourceOver(p.word, before, inv);
        pixel[s] = (after & keep) | (before & ~keep);
    }
}

// Blends one colour into the samples of one pixel named by the mask.
void blendPixel(uint8_t* pixel, uint32_t mask, const float* rgba, const PreparedDraw& d, const Target& t)
{
    if (d.kind != BlendKind::Generic) {
        const Packed p = pack(rgba, d.kind);
        if (p.valid) {
            blendMasked(reinterpret_cast<uint32_t*>(pixel), mask, p, d.kind, t);
            return;
        }
    }
    // Samples that held the same value before blend to the same value: blend once.
    uint8_t before[4], after[4];
    bool have = false;
    for (uint32_t s = 0; s < t.samples; ++s) {
        if (!(mask & (1u << s)))
            continue;
        uint8_t* p = pixel + s * t.bpp;
        if (have && std::memcmp(p, before, t.bpp) == 0) {
            std::memcpy(p, after, t.bpp);
            continue;
        }
        std::memcpy(before, p, t.bpp);
        blendGeneric(p, t.format, d.attachment, rgba);
        std::memcpy(after, p, t.bpp);
        have = true;
    }
}

} // namespace platform::gpu::raster
