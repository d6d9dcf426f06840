#include "platform/gpu/Rasterizer.h"

#include "platform/gpu/BandBins.h"
#include "platform/gpu/BandHandOut.h"
#include "platform/gpu/DeviceWorkers.h"
#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/Function.h"
#include "platform/gpu/QuotientWalk.h"
#include "platform/gpu/RasterKernels.h"
#include "platform/gpu/RenderPassRecord.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SampleRunTable.h"
#include "platform/gpu/Texture.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace platform::gpu {

namespace {

constexpr uint8_t kPositions1[] = {128, 128};
constexpr uint8_t kPositions2[] = {192, 192, 64, 64};
constexpr uint8_t kPositions4[] = {96, 32, 224, 96, 32, 160, 160, 224};

// Vertices beyond this many pixels from the origin are clipped away first, so that the
// 24.8 fixed-point edge functions stay well inside 64 bits.
constexpr double kGuardBand = 524288.0;
// Rows of a band at 4 samples; fewer samples take more rows, so that a band is about as many
// bytes whatever the sample count (and a triangle is set up for fewer bands).
constexpr int kBandHeight = 16;

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

uint8_t unorm8(float v)
{
    v = v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; // NaN reads as 0
    return uint8_t(v * 255.f + 0.5f);
}

// dst' = src + dst * inv / 255 on all four bytes, rounded exactly: two bytes per 32-bit lane.
inline uint32_t sourceOver(uint32_t s, uint32_t d, uint32_t inv)
{
    uint32_t rb = (d & 0x00FF00FFu) * inv + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

struct ClipVertex {
    double x = 0, y = 0;
    float v[kMaxVaryings] = {};
};

struct Triangle {
    int64_t A[3], B[3], C[3]; // E(p) = A*x + B*y + C in 1/256 pixels, top-left bias folded into C
    int32_t x0, y0, x1, y1; // pixel bounds (end exclusive), within the scissor
    uint32_t draw;
    uint32_t plane; // first varying plane of this triangle in its draw's table
};

enum class BlendKind { Replace, SourceOver, Generic };

// A colour packed as the BGRA8 word, and whether the integer paths may use it (source-over
// needs every colour byte at most the alpha byte, i.e. a valid premultiplied colour).
struct Packed {
    uint32_t word;
    uint32_t alpha;
    bool valid;
};

Packed pack(const float* rgba, BlendKind kind)
{
    const uint8_t r = unorm8(rgba[0]), g = unorm8(rgba[1]), b = unorm8(rgba[2]), a = unorm8(rgba[3]);
    Packed p;
    p.word = uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16 | uint32_t(a) << 24;
    p.alpha = a;
    p.valid = kind == BlendKind::Replace || (r <= a && g <= a && b <= a);
    return p;
}

struct PreparedDraw {
    const DrawRecord* record = nullptr;
    const Function* fragment = nullptr;
    ShaderBindings fragmentBindings;
    uint32_t varyingCount = 0;
    bool uniform = false;
    float uniformColor[4] = {0, 0, 0, 0};
    BlendKind kind = BlendKind::Generic;
    Packed packed{0, 0, false}; // the uniform colour, for the integer paths (once per draw)
    RenderPipelineColorAttachment attachment;
    std::vector<double> planes; // per triangle and varying: a, b, c of v = a*x + b*y + c
};

struct Target {
    Texture* texture;
    PixelFormat format;
    uint32_t width, height, samples;
    size_t bpp;
    const uint8_t* positions;
    uint32_t fullMask;
    const RasterKernelSet* kernels;
    size_t rowBytes;
    // Where rows are drawn: a band of rows starting at bandY0, rowBytes apart.
    uint8_t* band = nullptr;
    int32_t bandY0 = 0;
    uint8_t* row(int32_t y) const { return band + size_t(y - bandY0) * rowBytes; }
};

// ---------------------------------------------------------------------------------------
// Blending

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

// ---------------------------------------------------------------------------------------
// Triangle set-up

// Where set-up puts its triangles and their varying planes (a triangle's `plane` counts from
// the start of `planes`).
struct SetUpOutput {
    std::vector<Triangle>& triangles;
    std::vector<double>& planes;
};

void setUpTriangle(const ClipVertex* v0, const ClipVertex* v1, const ClipVertex* v2, const PreparedDraw& d,
                   uint32_t drawIndex, const Target& t, SetUpOutput& out)
{
    int64_t X[3], Y[3];
    const ClipVertex* v[3] = {v0, v1, v2};
    for (int i = 0; i < 3; ++i) {
        X[i] = std::llround(v[i]->x * 256.0);
        Y[i] = std::llround(v[i]->y * 256.0);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(v[1], v[2]);
    }
    const ScissorRect& sc = d.record->scissor;
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int64_t bx0 = std::max<int64_t>(floorDiv(minX, 256), sc.x);
    const int64_t bx1 = std::min<int64_t>(floorDiv(maxX, 256) + 1, int64_t(sc.x) + sc.width);
    const int64_t by0 = std::max<int64_t>(floorDiv(minY, 256), sc.y);
    const int64_t by1 = std::min<int64_t>(floorDiv(maxY, 256) + 1, int64_t(sc.y) + sc.height);
    if (bx0 >= bx1 || by0 >= by1)
        return;

    Triangle tri;
    tri.x0 = int32_t(bx0);
    tri.x1 = int32_t(bx1);
    tri.y0 = int32_t(by0);
    tri.y1 = int32_t(by1);
    tri.draw = drawIndex;
    tri.plane = 0;
    static constexpr int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
    for (int e = 0; e < 3; ++e) {
        const int a = from[e], b = to[e];
        const int64_t A = Y[a] - Y[b];
        const int64_t B = X[b] - X[a];
        // Top-left rule: a sample exactly on the edge is inside only for a left edge (the
        // inside lies towards +x) or a top edge (horizontal, inside below it, y down).
        const bool topLeft = A > 0 || (A == 0 && B > 0);
        tri.A[e] = A;
        tri.B[e] = B;
        tri.C[e] = -(A * X[a] + B * Y[a]) - (topLeft ? 0 : 1);
    }

    if (!d.uniform && d.varyingCount > 0) {
        // Varyings as planes over pixel coordinates.
        const double x0 = X[0] / 256.0, y0 = Y[0] / 256.0;
        const double dx1 = X[1] / 256.0 - x0, dy1 = Y[1] / 256.0 - y0;
        const double dx2 = X[2] / 256.0 - x0, dy2 = Y[2] / 256.0 - y0;
        const double det = dx1 * dy2 - dx2 * dy1;
        tri.plane = uint32_t(out.planes.size());
        for (uint32_t k = 0; k < d.varyingCount; ++k) {
            const double f0 = v[0]->v[k], df1 = v[1]->v[k] - f0, df2 = v[2]->v[k] - f0;
            const double pa = (df1 * dy2 - df2 * dy1) / det;
            const double pb = (df2 * dx1 - df1 * dx2) / det;
            out.planes.push_back(pa);
            out.planes.push_back(pb);
            out.planes.push_back(f0 - pa * x0 - pb * y0);
        }
    }
    out.triangles.push_back(tri);
}

double planeDistance(const ClipVertex& v, int plane)
{
    switch (plane) {
    case 0: return v.x + kGuardBand;
    case 1: return kGuardBand - v.x;
    case 2: return v.y + kGuardBand;
    default: return kGuardBand - v.y;
    }
}

// The point where edge p-q meets the plane, computed from the edge's endpoints in a fixed
// order so that the two triangles sharing the edge get the identical point.
ClipVertex intersect(const ClipVertex& p, const ClipVertex& q, int plane, uint32_t varyings)
{
    const ClipVertex* a = &p;
    const ClipVertex* b = &q;
    if (std::tie(b->x, b->y) < std::tie(a->x, a->y))
        std::swap(a, b);
    const double da = planeDistance(*a, plane), db = planeDistance(*b, plane);
    const double t = da / (da - db);
    ClipVertex r;
    r.x = a->x + (b->x - a->x) * t;
    r.y = a->y + (b->y - a->y) * t;
    if (plane < 2)
        r.x = plane == 0 ? -kGuardBand : kGuardBand;
    else
        r.y = plane == 2 ? -kGuardBand : kGuardBand;
    for (uint32_t k = 0; k < varyings; ++k)
        r.v[k] = float(a->v[k] + (b->v[k] - a->v[k]) * t);
    return r;
}

void clipAndSetUp(const ClipVertex* tri, const PreparedDraw& d, uint32_t drawIndex, const Target& t, SetUpOutput& out)
{
    std::vector<ClipVertex> polygon(tri, tri + 3), next;
    for (int plane = 0; plane < 4 && !polygon.empty(); ++plane) {
        next.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const ClipVertex& cur = polygon[i];
            const ClipVertex& nxt = polygon[(i + 1) % polygon.size()];
            const bool inCur = planeDistance(cur, plane) >= 0, inNext = planeDistance(nxt, plane) >= 0;
            if (inCur)
                next.push_back(cur);
            if (inCur != inNext)
                next.push_back(intersect(cur, nxt, plane, d.varyingCount));
        }
        polygon.swap(next);
    }
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
        setUpTriangle(&polygon[0], &polygon[i], &polygon[i + 1], d, drawIndex, t, out);
}

// Each thread keeps some memory from pass to pass: a band is hundreds of kilobytes, and so are
// a frame's triangles and vertex outputs, and memory that new must first be faulted in and
// zeroed by the system, for every pass of a frame. A thread that is already using its own
// (passes and band work never nest, but nothing else forbids it) gets a fresh one.
template <typename T>
class KeptLease {
public:
    KeptLease()
    {
        if (!inUse_) {
            inUse_ = true;
            held_ = true;
        } else {
            fresh_ = std::make_unique<T>();
        }
    }
    ~KeptLease()
    {
        if (held_)
            inUse_ = false;
    }
    KeptLease(const KeptLease&) = delete;
    KeptLease& operator=(const KeptLease&) = delete;
    T& scratch() { return held_ ? kept_ : *fresh_; }

private:
    static thread_local T kept_;
    static thread_local bool inUse_;
    bool held_ = false;
    std::unique_ptr<T> fresh_;
};

template <typename T>
thread_local T KeptLease<T>::kept_;
template <typename T>
thread_local bool KeptLease<T>::inUse_ = false;

// The triangles one stretch of a draw's primitives set up, joined to the others' in order.
struct SetUpStretch {
    std::vector<Triangle> triangles;
    std::vector<double> planes;
};

// What a pass keeps on the thread that runs it.
struct PassMemory {
    std::vector<Triangle> triangles;
    std::vector<VertexOutput> outputs;
    std::vector<PreparedDraw> draws;
    std::vector<SetUpStretch> stretches;
    BandBins bins;
    std::vector<uint32_t> bandsToRun, runStarts;
    BandHandOut handOut;
};

// Runs the vertex stage of one draw and sets up its triangles.
void prepareDraw(const DrawRecord& draw, PreparedDraw& d, uint32_t drawIndex, const Target& t,
                 std::vector<Triangle>& triangles, std::vector<VertexOutput>& outputs, std::vector<SetUpStretch>& stretches)
{
    const auto& pipelineDescriptor = draw.pipeline->descriptor();
    const Function& vertexFunction = *pipelineDescriptor.vertexFunction;
    d.record = &draw;
    d.fragment = pipelineDescriptor.fragmentFunction.get();
    d.attachment = pipelineDescriptor.colorAttachment;
    d.kind = classify(d.attachment);
    d.uniform = d.fragment->hasUniformOutput();
    d.varyingCount = vertexFunction.varyingCount();
    draw.fragmentBindings->resolve(d.fragmentBindings);
    if (d.uniform) {
        FragmentSpan span;
        span.count = 1;
        span.sampleCount = t.samples;
        d.fragment->fragmentBody()(span, d.fragmentBindings, d.uniformColor);
        if (d.kind != BlendKind::Generic)
            d.packed = pack(d.uniformColor, d.kind);
    }

    ShaderBindings vertexBindings;
    draw.vertexBindings->resolve(vertexBindings);
    const uint32_t n = draw.vertexCount;
    // Each output starts afresh just before its vertex runs (not in a pass of its own over
    // all of them first, which cost as much as shading them).
    if (outputs.size() < n)
        outputs.resize(n);
    const auto& body = vertexFunction.vertexBody();
    auto shade = [&](uint32_t begin, uint32_t end) {
        for (uint32_t i = begin; i < end; ++i) {
            outputs[i] = VertexOutput{};
            body(draw.vertexStart + i, vertexBindings, outputs[i]);
        }
    };

    const Viewport& vp = draw.viewport;
    auto toScreen = [&](uint32_t index, ClipVertex& out) {
        const VertexOutput& o = outputs[index];
        const double w = o.position[3];
        // Nothing here draws behind the eye: w <= 0 (or not a number) drops the triangle.
        if (!(w > 0))
            return false;
        const double x = o.position[0] / w, y = o.position[1] / w;
        out.x = vp.originX + (x + 1.0) * 0.5 * vp.width;
        out.y = vp.originY + (1.0 - y) * 0.5 * vp.height;
        if (!std::isfinite(out.x) || !std::isfinite(out.y))
            return false;
        std::memcpy(out.v, o.varyings, sizeof(float) * d.varyingCount);
        return true;
    };
    auto emit = [&](uint32_t i0, uint32_t i1, uint32_t i2, SetUpOutput& out) {
        ClipVertex v[3];
        if (!toScreen(i0, v[0]) || !toScreen(i1, v[1]) || !toScreen(i2, v[2]))
            return;
        bool inside = true;
        for (const auto& p : v)
            inside = inside && std::abs(p.x) <= kGuardBand && std::abs(p.y) <= kGuardBand;
        if (inside)
            setUpTriangle(&v[0], &v[1], &v[2], d, drawIndex, t, out);
        else
            clipAndSetUp(v, d, drawIndex, t, out);
    };
    const bool strip = draw.primitiveType == PrimitiveType::TriangleStrip;
    const uint32_t primitives = strip ? (n >= 2 ? n - 2 : 0) : n / 3;
    // Primitives [begin, end) in order.
    auto setUp = [&](uint32_t begin, uint32_t end, SetUpOutput& out) {
        for (uint32_t i = begin; i < end; ++i) {
            if (!strip)
                emit(3 * i, 3 * i + 1, 3 * i + 2, out);
            else if (i & 1)
                emit(i + 1, i, i + 2, out);
            else
                emit(i, i + 1, i + 2, out);
        }
    };

    constexpr uint32_t kSpreadFrom = 4096; // vertices
    if (n < kSpreadFrom) {
        shade(0, n);
        SetUpOutput out{triangles, d.planes};
        setUp(0, primitives, out);
        return;
    }
    // Spread over the workers in stretches of primitives, each set up apart and joined in
    // order. A list's stretch shades its own vertices first, so the workers are woken once; a
    // strip shares vertices across stretches and is shaded whole first.
    constexpr uint32_t kStretch = 128; // primitives: a few stretches per thread
    if (strip)
        DeviceWorkers::shared().forEach(n, 1024, [&](uint64_t begin, uint64_t end) { shade(uint32_t(begin), uint32_t(end)); });
    const uint32_t stretchCount = (primitives + kStretch - 1) / kStretch;
    if (stretches.size() < stretchCount)
        stretches.resize(stretchCount);
    for (uint32_t s = 0; s < stretchCount; ++s) {
        stretches[s].triangles.clear();
        stretches[s].planes.clear();
    }
    DeviceWorkers::shared().forEach(primitives, kStretch, [&](uint64_t begin, uint64_t end) {
        if (!strip)
            shade(uint32_t(3 * begin), end == primitives ? n : uint32_t(3 * end));
        SetUpStretch& stretch = stretches[begin / kStretch];
        SetUpOutput out{stretch.triangles, stretch.planes};
        setUp(uint32_t(begin), uint32_t(end), out);
    });
    for (uint32_t s = 0; s < stretchCount; ++s) {
        const uint32_t planeOffset = uint32_t(d.planes.size());
        for (Triangle tri : stretches[s].triangles) {
            tri.plane += planeOffset;
            triangles.push_back(tri);
        }
        d.planes.insert(d.planes.end(), stretches[s].planes.begin(), stretches[s].planes.end());
    }
}

// ---------------------------------------------------------------------------------------
// Scan conversion

struct Scratch {
    std::vector<float> rgba;
    std::vector<uint32_t> words; // rgba packed
    std::vector<uint8_t> masks;
    float varyings[kMaxVaryings];
    float steps[kMaxVaryings];
    std::vector<uint8_t> band; // the rows of the band being drawn
    std::vector<uint32_t> resolved; // one resolved row on its way out
    int32_t touchedX0 = 0, touchedX1 = 0; // columns the band's triangles may have touched
    // Per row of the band, columns [first, end) that triangles may have touched: outside them
    // every sample still holds the clear word when `clearWord` is set (a cleared band of 4-byte
    // pixels), so a covered run there is the clear word blended once, filled without reading.
    std::vector<int32_t> rowTouched;
    std::optional<uint32_t> clearWord;
    // A band drawn a row at a time: its triangles' walks, the triangle of each, and the rows that
    // bound which of them draw a row. The walks that go on below the band are at row
    // `walksAtRow` when it ends, and carry on into the next band if this thread draws it.
    std::vector<SpanWalk> walks, nextWalks;
    std::vector<uint32_t> walkTriangles, nextWalkTriangles;
    std::vector<int32_t> walkRows;
    int32_t walksAtRow = -1;
};

using ScratchLease = KeptLease<Scratch>;

// A row's end where a triangle has no edge to limit it (a quotient no row reaches).
constexpr int64_t kNoEdgeLimit = int64_t(1) << 62;

// Where each row of a triangle starts and ends, walked down its rows. A sloped edge's value at
// pixel x of a row is k + A256 * x for each sample's k, so the first pixel a left edge (A > 0)
// lets in is -floor(k / A256) and the last a right edge lets in is floor(k / -A256): exact, and
// stepped from row to row without dividing. The sample with the largest k decides where a pixel
// starts to be touched, the smallest where it is covered; which sample that is stays the same on
// every row. With one sample the two are the same and every pixel touched is covered.
template <uint32_t S>
class RowWalk {
public:
    RowWalk(const Triangle& tri, const uint8_t* pos, int32_t ys) : x0_(tri.x0), x1_(tri.x1)
    {
        for (int e = 0; e < 3; ++e) {
            A256[e] = tri.A[e] * 256;
            B256_[e] = tri.B[e] * 256;
            for (uint32_t s = 0; s < S; ++s)
                K[e][s] = tri.A[e] * pos[2 * s] + tri.B[e] * (int64_t(ys) * 256 + pos[2 * s + 1]) + tri.C[e];
            for (uint32_t s = S; s < 4; ++s)
                K[e][s] = 0;
        }
        // A triangle has one or two left edges and one or two right ones; a missing one never
        // limits the row.
        for (int i = 0; i < 2; ++i)
            left_[i][0] = left_[i][1] = right_[i][0] = right_[i][1] = QuotientWalk::fixed(kNoLimit);
        int lefts = 0, rights = 0;
        for (int e = 0; e < 3; ++e) {
            if (tri.A[e] == 0) {
                flat_[flatCount_++] = e;
                continue;
            }
            uint32_t most = 0, least = 0;
            for (uint32_t s = 1; s < S; ++s) {
                most = K[e][s] > K[e][most] ? s : most;
                least = K[e][s] < K[e][least] ? s : least;
            }
            QuotientWalk* walks = tri.A[e] > 0 ? left_[lefts++] : right_[rights++];
            const int64_t d = A256[e] > 0 ? A256[e] : -A256[e];
            walks[0] = QuotientWalk(K[e][most], B256_[e], d);
            if (S > 1)
                walks[1] = QuotientWalk(K[e][least], walks[0]);
        }
    }

    // On to the next row.
    void advance()
    {
        if (S > 1 || flatCount_ > 0)
            for (int e = 0; e < 3; ++e)
                for (uint32_t s = 0; s < S; ++s)
                    K[e][s] += B256_[e];
        for (int i = 0; i < 2; ++i)
            for (uint32_t j = 0; j < (S > 1 ? 2 : 1); ++j) {
                left_[i][j].advance();
                right_[i][j].advance();
            }
    }

    // The row's pixels [l, r) that any sample of reaches, [il, ir) those covered whole (il = ir =
    // r when none are); false when no pixel is reached.
    bool span(int32_t& L, int32_t& IL, int32_t& IR, int32_t& R) const
    {
        bool partialRow = false;
        for (int i = 0; i < flatCount_; ++i) {
            uint32_t inside = 0;
            for (uint32_t s = 0; s < S; ++s)
                inside += K[flat_[i]][s] >= 0;
            if (inside == 0)
                return false;
            partialRow = partialRow || inside < S;
        }
        const int all = S > 1 ? 1 : 0;
        int64_t l = std::max<int64_t>(x0_, -std::min(left_[0][0].quotient(), left_[1][0].quotient()));
        int64_t r = std::min<int64_t>(x1_, std::min(right_[0][0].quotient(), right_[1][0].quotient()) + 1);
        if (l >= r)
            return false;
        int64_t il = std::max(l, -std::min(left_[0][all].quotient(), left_[1][all].quotient()));
        int64_t ir = std::min(r, std::min(right_[0][all].quotient(), right_[1][all].quotient()) + 1);
        if (partialRow || il >= ir)
            il = ir = r;
        // Inside the triangle's columns from here on.
        L = int32_t(l);
        R = int32_t(r);
        IL = int32_t(il);
        IR = int32_t(ir);
        return true;
    }

    // Exact per-sample edge values at pixel 0 of the row; the pixels at the span ends get their
    // masks from them.
    int64_t K[3][4];
    int64_t A256[3];

private:
    static constexpr int64_t kNoLimit = kNoEdgeLimit;
    int64_t B256_[3];
    // [edge][0]: the walk of the sample that reaches furthest out, [edge][1]: the one that
    // reaches least (with more than one sample).
    QuotientWalk left_[2][2], right_[2][2];
    int flat_[3];
    int flatCount_ = 0;
    int32_t x0_, x1_;
};

// The rows of a triangle of one colour that the integer kernels blend: nothing but the span
// ends between one row's pixels and the next's.
template <uint32_t S>
[[gnu::noinline]] void blendUniformRows(const Triangle& tri, const Target& t, int32_t ys, int32_t ye, uint32_t word,
                                        uint32_t inv, Scratch& scratch)
{
    RowWalk<S> walk(tri, t.positions, ys);
    int32_t touchedX0 = scratch.touchedX0, touchedX1 = scratch.touchedX1;
    const size_t pixelStride = size_t(4) * S;
    int32_t* rowTouched = scratch.rowTouched.data() + 2 * (ys - t.bandY0);
    const bool overClear = inv != 0 && scratch.clearWord;
    const uint32_t overClearWord = overClear ? sourceOver(word, *scratch.clearWord, inv) : 0;
    // Samples still holding the clear colour (or 0 in a loaded band) take its blend, known here.
    const uint32_t under = scratch.clearWord.value_or(0), overUnder = sourceOver(word, under, inv);
    for (int32_t py = ys; py < ye; ++py, rowTouched += 2) {
        if (py > ys)
            walk.advance();
        int32_t L, IL, IR, R;
        if (!walk.span(L, IL, IR, R))
            continue;
        touchedX0 = std::min(touchedX0, L);
        touchedX1 = std::max(touchedX1, R);
        const int32_t first = rowTouched[0], end = rowTouched[1];
        rowTouched[0] = std::min(first, L);
        rowTouched[1] = std::max(end, R);
        uint8_t* row = t.row(py);
        if (overClear && (IL < first || IR > end) && IL < IR) {
            // Covered pixels no triangle has touched yet take the clear word blended once.
            uint32_t* words = reinterpret_cast<uint32_t*>(row);
            const int32_t a = std::min(IR, std::max(IL, first)), b = std::max(a, std::min(IR, end));
            if (a > IL)
                t.kernels->fill(words + size_t(IL) * S, size_t(a - IL) * S, overClearWord);
            if (IR > b)
                t.kernels->fill(words + size_t(b) * S, size_t(IR - b) * S, overClearWord);
            if (b > a)
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, a, a, b, b, word, inv, under, overUnder);
            if constexpr (S > 1) {
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, L, IL, IL, IL, word, inv, under, overUnder);
                t.kernels->blendRowOver(words, walk.K, walk.A256, S, IR, IR, IR, R, word, inv, under, overUnder);
            }
            continue;
        }
        if (S > 1 && py + 1 < ye) {
            // The next row's edge pixels are a row of the band away (not in the first-level
            // cache) and are read for their samples; ask for them while this row is drawn.
            const uint8_t* next = row + t.rowBytes;
            __builtin_prefetch(next + size_t(L) * pixelStride, 1);
            __builtin_prefetch(next + size_t(R - 1) * pixelStride, 1);
        }
        if constexpr (S == 1) {
            // Every pixel a single sample reaches is covered.
            uint32_t* run = reinterpret_cast<uint32_t*>(row) + L;
            if (inv == 0)
                t.kernels->fill(run, size_t(R - L), word);
            else
                t.kernels->sourceOver(run, size_t(R - L), word, inv);
        } else {
            t.kernels->blendRowOver(reinterpret_cast<uint32_t*>(row), walk.K, walk.A256, S, L, IL, IR, R, word, inv, under,
                                    overUnder);
        }
    }
    scratch.touchedX0 = touchedX0;
    scratch.touchedX1 = touchedX1;
}

template <uint32_t S>
void drawTriangleRowsOf(const Triangle& tri, const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd,
                        Scratch& scratch)
{
    const int32_t ys = std::max(tri.y0, rowBegin), ye = std::min(tri.y1, rowEnd);
    const uint8_t* pos = t.positions;
    const bool fast = d.uniform && d.kind != BlendKind::Generic;
    const Packed packed = fast ? d.packed : Packed{0, 0, false};
    const bool packedFast = fast && packed.valid;
    // Replacing is source over with nothing of the destination kept.
    const uint32_t edgeInv = d.kind == BlendKind::Replace ? 0 : 255 - packed.alpha;
    // A colour with nothing to add leaves the destination as it is.
    if (packedFast && edgeInv == 255 && packed.word == 0)
        return;
    const size_t pixelStride = t.bpp * S;
    if (packedFast) {
        blendUniformRows<S>(tri, t, ys, ye, packed.word, edgeInv, scratch);
        return;
    }
    RowWalk<S> walk(tri, pos, ys);
    const auto& K = walk.K;
    const auto& A256 = walk.A256;
    auto maskAt = [&](int32_t px) {
        uint32_t m = 0;
        for (uint32_t s = 0; s < S; ++s) {
            const int64_t any = (K[0][s] + A256[0] * px) | (K[1][s] + A256[1] * px) | (K[2][s] + A256[2] * px);
            m |= uint32_t(any >= 0) << s;
        }
        return m;
    };
    auto masksOf = [&](int32_t from, int32_t count, uint8_t* out) {
        if (count < 4) {
            for (int32_t i = 0; i < count; ++i)
                out[i] = uint8_t(maskAt(from + i));
        } else {
            t.kernels->edgeMasks(K, A256, S, from, count, out);
        }
    };

    for (int32_t py = ys; py < ye; ++py) {
        if (py > ys)
            walk.advance();
        int32_t L, IL, IR, R;
        if (!walk.span(L, IL, IR, R))
            continue;
        scratch.touchedX0 = std::min(scratch.touchedX0, L);
        scratch.touchedX1 = std::max(scratch.touchedX1, R);
        int32_t* rowTouched = scratch.rowTouched.data() + 2 * (py - t.bandY0);
        rowTouched[0] = std::min(rowTouched[0], L);
        rowTouched[1] = std::max(rowTouched[1], R);
        uint8_t* row = t.row(py);
        if (py + 1 < ye) {
            // The next row's edge pixels are a row of the band away (not in the first-level
            // cache); ask for them while this row is drawn.
            const uint8_t* next = row + t.rowBytes;
            __builtin_prefetch(next + size_t(L) * pixelStride, 1);
            __builtin_prefetch(next + size_t(R > 0 ? R - 1 : 0) * pixelStride, 1);
        }
        uint8_t* masks = scratch.masks.data();
        if (IL > L)
            masksOf(L, IL - L, masks);
        if (R > IR)
            masksOf(IR, R - IR, masks + (IR - L));

        // General path: one fragment call for the covered run, then blend.
        int32_t first = -1, last = -1;
        for (int32_t px = L; px < IL; ++px)
            if (masks[px - L]) {
                if (first < 0)
                    first = px;
                last = px;
            }
        if (IL < IR) {
            std::memset(masks + (IL - L), int(t.fullMask), size_t(IR - IL));
            if (first < 0)
                first = IL;
            last = IR - 1;
        }
        for (int32_t px = IR; px < R; ++px)
            if (masks[px - L]) {
                if (first < 0)
                    first = px;
                last = px;
            }
        if (first < 0)
            continue;
        const float* colors = d.uniformColor;
        if (!d.uniform) {
            FragmentSpan span;
            span.x = first;
            span.y = py;
            span.count = last - first + 1;
            span.varyingCount = d.varyingCount;
            span.sampleCount = S;
            const double cx = first + 0.5, cy = py + 0.5;
            const double* plane = d.planes.data() + tri.plane;
            for (uint32_t k = 0; k < d.varyingCount; ++k) {
                scratch.varyings[k] = float(plane[3 * k] * cx + plane[3 * k + 1] * cy + plane[3 * k + 2]);
                scratch.steps[k] = float(plane[3 * k]);
            }
            span.varyings = scratch.varyings;
            span.varyingStepX = scratch.steps;
            d.fragment->fragmentBody()(span, d.fragmentBindings, scratch.rgba.data());
            colors = scratch.rgba.data();
        }
        if (!d.uniform && d.kind != BlendKind::Generic) {
            // The span's colours packed in one go; while all are valid premultiplied colours
            // (or are replacing), each pixel is blended from its word as blendPixel would.
            uint32_t* words = scratch.words.data();
            const bool valid = t.kernels->packColors(colors, words, size_t(last - first + 1));
            if (valid || d.kind == BlendKind::Replace) {
                const bool replace = d.kind == BlendKind::Replace;
                uint32_t* span = reinterpret_cast<uint32_t*>(row + size_t(first) * pixelStride);
                if (replace && S == 1 && IL < IR) {
                    // The covered pixels take their words as they are; only the ends are masked.
                    std::memcpy(row + size_t(IL) * pixelStride, words + (IL - first), size_t(IR - IL) * 4);
                    t.kernels->blendPixelWords(span, words, masks + (first - L), size_t(IL - first), S, replace);
                    t.kernels->blendPixelWords(reinterpret_cast<uint32_t*>(row + size_t(IR) * pixelStride),
                                               words + (IR - first), masks + (IR - L), size_t(last + 1 - IR), S, replace);
                } else {
                    t.kernels->blendPixelWords(span, words, masks + (first - L), size_t(last - first + 1), S, replace);
                }
                continue;
            }
        }
        for (int32_t px = first; px <= last; ++px) {
            const uint32_t m = masks[px - L];
            if (m)
                blendPixel(row + px * pixelStride, m, d.uniform ? colors : colors + 4 * (px - first), d, t);
        }
    }
}

void drawTriangleRows(const Triangle& tri, const PreparedDraw& d, const Target& t, int32_t rowBegin, int32_t rowEnd,
                      Scratch& scratch)
{
    switch (t.samples) {
    case 4: return drawTriangleRowsOf<4>(tri, d, t, rowBegin, rowEnd, scratch);
    case 2: return drawTriangleRowsOf<2>(tri, d, t, rowBegin, rowEnd, scratch);
    default: return drawTriangleRowsOf<1>(tri, d, t, rowBegin, rowEnd, scratch);
    }
}

// ---------------------------------------------------------------------------------------
// Clearing, storing and resolving bands

// The clear colour as the texture stores it (the same rounding as Texture::fillRows).
struct ClearPixel {
    uint8_t bytes[4] = {0, 0, 0, 0};
    std::optional<uint32_t> word; // for 4-byte pixels
};

uint8_t clearUnorm8(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return uint8_t(v * 255.0 + 0.5);
}

ClearPixel clearPixelFor(PixelFormat format, const ClearColor& color)
{
    ClearPixel p;
    switch (format) {
    case PixelFormat::BGRA8Unorm:
        p.bytes[0] = clearUnorm8(color.blue);
        p.bytes[1] = clearUnorm8(color.green);
        p.bytes[2] = clearUnorm8(color.red);
        p.bytes[3] = clearUnorm8(color.alpha);
        uint32_t word;
        std::memcpy(&word, p.bytes, 4);
        p.word = word;
        break;
    case PixelFormat::RG8Unorm:
        p.bytes[1] = clearUnorm8(color.green);
        [[fallthrough]];
    case PixelFormat::R8Unorm:
        p.bytes[0] = clearUnorm8(color.red);
        break;
    default:
        break;
    }
    return p;
}

void fillPixels(const RasterKernelSet& k, uint8_t* bytes, size_t count, size_t bpp, const ClearPixel& p)
{
    if (p.word) {
        k.fill(reinterpret_cast<uint32_t*>(bytes), count, *p.word);
    } else if (bpp == 1) {
        std::memset(bytes, p.bytes[0], count);
    } else {
        for (size_t i = 0; i < count; ++i)
            std::memcpy(bytes + i * bpp, p.bytes, bpp);
    }
}

bool resolveTargetMatches(const Texture& multisample, const Texture& target)
{
    return target.width() == multisample.width() && target.height() == multisample.height() &&
           target.pixelFormat() == multisample.pixelFormat() && target.sampleCount() == 1;
}

// Columns [x0, x1) of rows [y0, y1) of a 4-byte texture (unless it holds its runs in a table,
// which the caller keeps) and its resolve target set to the clear colour (the average of equal
// samples is the sample).
void storeClear(const RasterKernelSet& k, Texture& texture, bool runs, Texture* resolveTexture, uint32_t word, int32_t y0,
                int32_t y1, uint32_t x0, uint32_t x1)
{
    if (x0 >= x1)
        return;
    const uint32_t S = texture.sampleCount();
    for (int32_t y = y0; y < y1; ++y) {
        if (!runs)
            k.storeFill(reinterpret_cast<uint32_t*>(texture.row(uint32_t(y))) + size_t(x0) * S, size_t(x1 - x0) * S, word);
        if (resolveTexture)
            k.storeFill(reinterpret_cast<uint32_t*>(resolveTexture->row(uint32_t(y))) + x0, x1 - x0, word);
    }
}

// Averages the samples of one row of `width` pixels (rounded to nearest) into `out`.
void resolveRow(const RasterKernelSet& k, const uint8_t* in, uint8_t* out, uint32_t width, uint32_t S, size_t bpp,
                std::vector<uint32_t>& staging)
{
    if (S == 1) {
        k.store(out, in, width * bpp);
    } else if (bpp == 4 && (S == 4 || S == 2)) {
        staging.resize(width);
        k.resolve(reinterpret_cast<const uint32_t*>(in), staging.data(), width, S);
        k.store(out, staging.data(), size_t(width) * 4);
    } else {
        for (uint32_t x = 0; x < width; ++x)
            for (size_t c = 0; c < bpp; ++c) {
                uint32_t sum = S / 2;
                for (uint32_t s = 0; s < S; ++s)
                    sum += in[(size_t(x) * S + s) * bpp + c];
                out[size_t(x) * bpp + c] = uint8_t(sum / S);
            }
    }
}

// ---------------------------------------------------------------------------------------
// Bands of one-colour triangles at one sample, a row at a time

// Whether every draw of the pass blends one packed colour into one sample per BGRA8 pixel: its
// bands are drawn a row at a time (drawBandSpans).
bool drawsSpansByRow(const Target& t, const std::vector<PreparedDraw>& draws, size_t count)
{
    if (t.samples != 1 || t.format != PixelFormat::BGRA8Unorm || t.bpp != 4)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!draws[i].uniform || draws[i].kind == BlendKind::Generic || !draws[i].packed.valid)
            return false;
    return true;
}

// Rows [ys, ye) of a triangle as a walk from row ys (at one sample, the pixel centre); false when
// none of them is drawn. An edge along the rows (A = 0) only limits which rows are: row ys + i is
// inside it while k + i * B256 >= 0, which holds from a first row on or up to a last one.
bool spanWalkFor(const Triangle& tri, int32_t ys, int32_t ye, uint32_t word, uint32_t inv, uint32_t under, SpanWalk& w)
{
    int64_t first = ys, end = ye;
    for (int e = 0; e < 3; ++e) {
        if (tri.A[e] != 0)
            continue;
        const int64_t k = tri.B[e] * (int64_t(ys) * 256 + 128) + tri.C[e], step = tri.B[e] * 256;
        if (step > 0)
            first = std::max(first, ys - floorDiv(k, step));
        else
            end = std::min(end, ys + floorDiv(k, -step) + 1);
    }
    if (first >= end)
        return false;
    for (int j = 0; j < 4; ++j) {
        w.u[j] = -kNoEdgeLimit;
        w.r[j] = w.du[j] = w.dr[j] = 0;
        w.d[j] = 1;
    }
    // A triangle's A values sum to zero, so it has at most two left and two right edges.
    int lefts = 0, rights = 2;
    const int64_t sampleY = first * 256 + 128;
    for (int e = 0; e < 3; ++e) {
        if (tri.A[e] == 0)
            continue;
        const int lane = tri.A[e] > 0 ? lefts++ : rights++;
        const int64_t k = tri.A[e] * 128 + tri.B[e] * sampleY + tri.C[e], a = tri.A[e] * 256;
        int64_t q, dq;
        QuotientWalk(k, tri.B[e] * 256, a > 0 ? a : -a).state(q, w.r[lane], dq, w.dr[lane], w.d[lane]);
        w.u[lane] = lane < 2 ? -q : -q - 1;
        w.du[lane] = -dq;
    }
    w.x0 = tri.x0;
    w.x1 = tri.x1;
    w.y0 = int32_t(first);
    w.y1 = int32_t(end);
    w.word = word;
    w.inv = inv;
    w.under = under;
    w.overUnder = sourceOver(word, under, inv);
    return true;
}

// Rows [y0, y1) of a texture whose pass draws only one-colour triangles at one sample. Every
// triangle reaching the band walks down it beside the others, so each row of the texture is
// cleared and blended with its spans in submission order while it is in the first-level cache:
// drawn in place, without a band of its own to copy out (a row is all the cache has to hold).
void drawBandSpans(std::span<const uint32_t> list, const std::vector<Triangle>& triangles,
                   const std::vector<PreparedDraw>& draws, const Target& t, Texture& texture, int32_t y0, int32_t y1,
                   std::optional<uint32_t> clearWord, Scratch& scratch)
{
    // Walks run to their triangle's last row, not the band's: those the band before left going on
    // are where this band starts (both lists are in submission order), the rest are set up here.
    std::vector<SpanWalk>& carried = scratch.walks;
    std::vector<uint32_t>& carriedTriangles = scratch.walkTriangles;
    if (scratch.walksAtRow != y0) {
        carried.clear();
        carriedTriangles.clear();
    }
    std::vector<SpanWalk>& walks = scratch.nextWalks;
    std::vector<uint32_t>& walkTriangles = scratch.nextWalkTriangles;
    walks.clear();
    walkTriangles.clear();
    size_t c = 0;
    int32_t x0 = int32_t(t.width), x1 = 0;
    for (uint32_t i : list) {
        while (c < carried.size() && carriedTriangles[c] < i)
            ++c;
        if (c < carried.size() && carriedTriangles[c] == i) {
            if (carried[c].y1 > y0) {
                walks.push_back(carried[c]);
                walkTriangles.push_back(i);
                x0 = std::min(x0, carried[c].x0);
                x1 = std::max(x1, carried[c].x1);
            }
            continue;
        }
        const Triangle& tri = triangles[i];
        const PreparedDraw& d = draws[tri.draw];
        // Replacing is source over with nothing of the destination kept.
        const uint32_t inv = d.kind == BlendKind::Replace ? 0 : 255 - d.packed.alpha;
        // A colour with nothing to add leaves the destination as it is.
        if (inv == 255 && d.packed.word == 0)
            continue;
        SpanWalk w;
        // Most pixels a translucent colour lands on in a clearing pass still hold the clear colour.
        if (!spanWalkFor(tri, std::max(tri.y0, y0), tri.y1, d.packed.word, inv, clearWord.value_or(0), w))
            continue;
        walks.push_back(w);
        walkTriangles.push_back(i);
        x0 = std::min(x0, tri.x0);
        x1 = std::max(x1, tri.x1);
    }
    std::swap(carried, walks);
    std::swap(carriedTriangles, walkTriangles);
    scratch.walksAtRow = y1;
    std::vector<SpanWalk>& bandWalks = carried;
    const RasterKernelSet& k = *t.kernels;
    if (x0 >= x1) {
        if (clearWord)
            storeClear(k, texture, false, nullptr, *clearWord, y0, y1, 0, t.width);
        return;
    }
    // Walks [first, end) are all that can draw row y: every walk before `first` has ended and
    // every one from `end` on starts below y. Both move down as y does (the walks are in
    // submission order, mostly also the order of their rows).
    std::vector<int32_t>& endsUpTo = scratch.walkRows;
    endsUpTo.resize(2 * bandWalks.size());
    int32_t* startsFrom = endsUpTo.data() + bandWalks.size();
    for (size_t i = 0, n = bandWalks.size(); i < n; ++i) {
        endsUpTo[i] = std::max(bandWalks[i].y1, i ? endsUpTo[i - 1] : bandWalks[i].y1);
        startsFrom[n - 1 - i] = std::min(bandWalks[n - 1 - i].y0, i ? startsFrom[n - i] : bandWalks[n - 1 - i].y0);
    }
    size_t first = 0, end = 0;
    for (int32_t y = y0; y < y1; ++y) {
        while (first < bandWalks.size() && endsUpTo[first] <= y)
            ++first;
        while (end < bandWalks.size() && startsFrom[end] <= y)
            ++end;
        uint32_t* row = reinterpret_cast<uint32_t*>(texture.row(uint32_t(y)));
        if (clearWord)
            k.fill(row + x0, size_t(x1 - x0), *clearWord);
        // The next row's columns are asked for while this one is drawn, a line at a time between
        // its spans: cleared at once, the row would wait for every line to come in.
        const uint8_t* next = uint32_t(y + 1) < t.height ? texture.row(uint32_t(y + 1)) + size_t(x0) * 4 : nullptr;
        k.blendSpanRow(row, bandWalks.data() + first, end > first ? end - first : 0, y, next, next ? size_t(x1 - x0) * 4 : 0);
    }
    // Columns no triangle reaches hold the clear colour.
    if (clearWord) {
        storeClear(k, texture, false, nullptr, *clearWord, y0, y1, 0, uint32_t(x0));
        storeClear(k, texture, false, nullptr, *clearWord, y0, y1, uint32_t(x1), t.width);
    }
}

} // namespace

const uint8_t* Rasterizer::samplePositions(uint32_t sampleCount)
{
    switch (sampleCount) {
    case 2: return kPositions2;
    case 4: return kPositions4;
    default: return kPositions1;
    }
}

void Rasterizer::executePass(RenderPassRecord& pass)
{
    const auto& attachment = pass.descriptor.colorAttachment;
    Texture& texture = *attachment.texture;
    bool clear = attachment.loadAction == LoadAction::Clear;
    const bool resolving = texture.sampleCount() > 1 && (attachment.storeAction == StoreAction::MultisampleResolve ||
                                                         attachment.storeAction == StoreAction::StoreAndMultisampleResolve);

    Target t;
    t.texture = &texture;
    t.format = texture.pixelFormat();
    t.width = texture.width();
    t.height = texture.height();
    t.samples = texture.sampleCount();
    t.bpp = texture.bytesPerPixel();
    t.positions = samplePositions(t.samples);
    t.fullMask = (1u << t.samples) - 1;
    t.kernels = &rasterKernels();
    t.rowBytes = texture.bytesPerRow();

    KeptLease<PassMemory> passMemory;
    std::vector<Triangle>& triangles = passMemory.scratch().triangles;
    triangles.clear();
    // Each draw starts afresh but keeps the memory of its table of varying planes.
    std::vector<PreparedDraw>& draws = passMemory.scratch().draws;
    if (draws.size() < pass.draws.size())
        draws.resize(pass.draws.size());
    for (size_t i = 0; i < pass.draws.size(); ++i) {
        std::vector<double> planes = std::move(draws[i].planes);
        planes.clear();
        draws[i] = PreparedDraw{};
        draws[i].planes = std::move(planes);
    }
    for (size_t i = 0; i < pass.draws.size(); ++i)
        prepareDraw(pass.draws[i], draws[i], uint32_t(i), t, triangles, passMemory.scratch().outputs,
                    passMemory.scratch().stretches);
    const bool byRows = drawsSpansByRow(t, draws, pass.draws.size());

    // Each band of rows lists the triangles that reach it, in submission order.
    const int32_t bandHeight = kBandHeight * 4 / int32_t(t.samples);
    const uint32_t bandCount = (t.height + uint32_t(bandHeight) - 1) / uint32_t(bandHeight);
    BandBins& bins = passMemory.scratch().bins;
    bins.bin(uint32_t(triangles.size()), bandHeight, bandCount, t.width, [&](uint32_t i) {
        const Triangle& tri = triangles[i];
        return std::array<int32_t, 4>{tri.x0, tri.y0, tri.x1, tri.y1};
    });
    if (!clear && !resolving && triangles.empty())
        return;
    Texture* resolveTexture = resolving ? attachment.resolveTexture.get() : nullptr;
    if (resolveTexture && !resolveTargetMatches(texture, *resolveTexture)) {
        logDiagnostic("resolve target unlike its multisample texture");
        resolveTexture = nullptr;
    }
    // Memory a texture reused still owes zeros: loading it would load transparent black, so the
    // pass clears to that instead. A clearing pass writes every pixel of the texture and of its
    // resolve target (the columns no triangle reached are stored as the clear colour), and so
    // does any resolving pass of its resolve target: neither needs the zeros first.
    ClearColor clearColor = attachment.clearColor;
    if (!clear && texture.owesZeros()) {
        clear = true;
        clearColor = {0, 0, 0, 0};
    }
    if (clear)
        texture.willWriteEveryPixel();
    // A resolve limited to a region leaves the target's other pixels as they were.
    const auto& region = attachment.resolveRegion;
    const uint32_t rx0 = region ? std::min(region->x, t.width) : 0;
    const uint32_t rx1 = region ? std::min(region->x + region->width, t.width) : t.width;
    const uint32_t ry0 = region ? std::min(region->y, t.height) : 0;
    const uint32_t ry1 = region ? std::min(region->y + region->height, t.height) : t.height;
    if (resolveTexture && !region)
        resolveTexture->willWriteEveryPixel();
    const ClearPixel clearPixel = clearPixelFor(t.format, clearColor);
    const size_t pixelBytes = t.bpp * t.samples;
    // Runs of equal samples are held in the texture's table instead of stored (the table is
    // made here, before the bands run).
    SampleRunTable* runs = texture.canHoldSampleRuns() ? &texture.sampleRuns() : nullptr;
    auto storedWords = [&](int32_t y) { return reinterpret_cast<uint32_t*>(texture.storedRow(uint32_t(y))); };
    // Pixels [a, b) of row y resolved from the table and `samples` (the row's first sample).
    auto resolveWithRuns = [&](int32_t y, const uint32_t* samples, uint32_t a, uint32_t b, std::vector<uint32_t>& staging) {
        staging.resize(t.width);
        runs->resolveRowTo(*t.kernels, uint32_t(y), samples, t.samples, a, b,
                           reinterpret_cast<uint32_t*>(resolveTexture->row(uint32_t(y))) + a, staging.data());
    };

    // A band is drawn in memory of its own that stays in the cache, then stored to the texture
    // and resolved from there, so the texture's rows are written once and never read back.
    // A pass that neither clears nor resolves leaves the bands no triangle reaches alone: only
    // the others are handed out (a partial frame's pass reaches a few bands of a tall target,
    // and waking every worker for the rest cost more than drawing).
    const bool onlyReached = !clear && !resolveTexture;
    std::vector<uint32_t>& bandsToRun = passMemory.scratch().bandsToRun;
    bandsToRun.clear();
    for (uint32_t b = 0; b < bandCount; ++b)
        if (!onlyReached || bins.reached(b))
            bandsToRun.push_back(b);
    std::vector<uint32_t>& runStarts = passMemory.scratch().runStarts;
    bins.split(bandsToRun, DeviceWorkers::shared().participants(), runStarts);
    BandHandOut& handOut = passMemory.scratch().handOut;
    handOut.reset(runStarts);
    DeviceWorkers::shared().forEach(handOut.rangeCount(), 1, [&](uint64_t firstRange, uint64_t endRange) {
        ScratchLease lease;
        Scratch& scratch = lease.scratch();
        scratch.walksAtRow = -1; // nothing carries over from another pass
        if (!triangles.empty() && scratch.masks.size() < t.width) {
            scratch.rgba.resize(size_t(t.width) * 4);
            scratch.words.resize(t.width);
            scratch.masks.resize(t.width);
        }
        Target band = t;
        // The bands of this thread's ranges in order, then any left in others'.
        uint64_t home = firstRange;
        uint32_t k = 0;
        auto nextBand = [&] {
            for (; home != endRange; ++home)
                if (handOut.takeFront(uint32_t(home), k))
                    return true;
            return handOut.steal(k);
        };
        while (nextBand()) {
            const uint32_t b = bandsToRun[k];
            const int32_t y0 = int32_t(b) * bandHeight, y1 = std::min<int32_t>(y0 + bandHeight, int32_t(t.height));
            const bool drawn = bins.reached(b);
            if (!drawn && !clear) {
                if (runs && resolveTexture) {
                    const uint32_t a = region ? rx0 : 0, b = region ? rx1 : t.width;
                    const uint32_t r0 = region ? std::max(uint32_t(y0), ry0) : uint32_t(y0);
                    const uint32_t r1 = region ? std::min(uint32_t(y1), ry1) : uint32_t(y1);
                    for (uint32_t y = r0; a < b && y < r1; ++y)
                        resolveWithRuns(int32_t(y), storedWords(int32_t(y)), a, b, scratch.resolved);
                    t.kernels->finishStores();
                } else if (resolveTexture && !region) {
                    resolveRows(texture, *resolveTexture, uint32_t(y0), uint32_t(y1));
                } else if (resolveTexture && rx0 < rx1) {
                    for (uint32_t y = std::max(uint32_t(y0), ry0); y < std::min(uint32_t(y1), ry1); ++y)
                        resolveRow(*t.kernels, texture.row(y) + size_t(rx0) * pixelBytes,
                                   resolveTexture->row(y) + size_t(rx0) * t.bpp, rx1 - rx0, t.samples, t.bpp,
                                   scratch.resolved);
                    t.kernels->finishStores();
                }
                continue;
            }
            if (!drawn && clearPixel.word) {
                if (runs)
                    for (int32_t y = y0; y < y1; ++y)
                        runs->holdRow(uint32_t(y), *clearPixel.word);
                storeClear(*t.kernels, texture, runs, resolveTexture, *clearPixel.word, y0, y1, 0, t.width);
                continue;
            }
            if (byRows) {
                drawBandSpans(bins.trianglesOf(b), triangles, draws, t, texture, y0, y1,
                              clear ? clearPixel.word : std::nullopt, scratch);
                continue;
            }
            const size_t bytes = size_t(y1 - y0) * t.rowBytes;
            scratch.band.resize(bytes + kRasterReadPastRun);
            band.band = scratch.band.data();
            band.bandY0 = y0;
            if (clear)
                fillPixels(*t.kernels, band.band, bytes / t.bpp, t.bpp, clearPixel);
            else if (runs)
                for (int32_t y = y0; y < y1; ++y)
                    runs->loadRow(*t.kernels, uint32_t(y), storedWords(y), reinterpret_cast<uint32_t*>(band.row(y)), t.samples);
            else
                std::memcpy(band.band, texture.row(uint32_t(y0)), bytes);
            scratch.touchedX0 = int32_t(t.width);
            scratch.touchedX1 = 0;
            if (clear && clearPixel.word) {
                scratch.clearWord = *clearPixel.word;
                scratch.rowTouched.assign(size_t(2 * bandHeight), 0);
                for (int32_t y = 0; y < bandHeight; ++y)
                    scratch.rowTouched[size_t(2 * y)] = int32_t(t.width);
            } else {
                scratch.clearWord.reset();
                scratch.rowTouched.assign(size_t(2 * bandHeight), 0);
            }
            if (drawn)
                for (uint32_t i : bins.trianglesOf(b))
                    drawTriangleRows(triangles[i], draws[triangles[i].draw], band, y0, y1, scratch);
            // Columns no triangle reached still hold the clear colour: stored without reading.
            int32_t x0 = 0, x1 = int32_t(t.width);
            if (clear && clearPixel.word) {
                x0 = std::min(scratch.touchedX0, scratch.touchedX1);
                x1 = scratch.touchedX1;
                storeClear(*t.kernels, texture, runs, resolveTexture, *clearPixel.word, y0, y1, 0, uint32_t(x0));
                storeClear(*t.kernels, texture, runs, resolveTexture, *clearPixel.word, y0, y1, uint32_t(x1), t.width);
            }
            if (runs) {
                // Whole rows: the columns no triangle reached hold the clear colour in the band.
                for (int32_t y = y0; y < y1; ++y)
                    runs->storeRow(*t.kernels, uint32_t(y), reinterpret_cast<const uint32_t*>(band.row(y)), storedWords(y),
                                   t.samples);
            }
            if (x0 >= x1)
                continue;
            if (runs) {
                if (!resolveTexture)
                    continue;
                uint32_t a = uint32_t(x0), b = uint32_t(x1);
                uint32_t r0 = uint32_t(y0), r1 = uint32_t(y1);
                if (region) {
                    a = std::max(a, rx0);
                    b = std::min(b, rx1);
                    r0 = std::max(r0, ry0);
                    r1 = std::min(r1, ry1);
                }
                for (uint32_t y = r0; a < b && y < r1; ++y)
                    resolveWithRuns(int32_t(y), reinterpret_cast<const uint32_t*>(band.row(int32_t(y))), a, b,
                                    scratch.resolved);
                continue;
            }
            for (int32_t y = y0; y < y1; ++y) {
                const uint8_t* source = band.row(y) + size_t(x0) * pixelBytes;
                t.kernels->store(texture.row(uint32_t(y)) + size_t(x0) * pixelBytes, source, size_t(x1 - x0) * pixelBytes);
                if (resolveTexture && region) {
                    const uint32_t a = std::max(uint32_t(x0), rx0), b = std::min(uint32_t(x1), rx1);
                    if (uint32_t(y) >= ry0 && uint32_t(y) < ry1 && a < b)
                        resolveRow(*t.kernels, band.row(y) + size_t(a) * pixelBytes,
                                   resolveTexture->row(uint32_t(y)) + size_t(a) * t.bpp, b - a, t.samples, t.bpp,
                                   scratch.resolved);
                } else if (resolveTexture)
                    resolveRow(*t.kernels, source, resolveTexture->row(uint32_t(y)) + size_t(x0) * t.bpp, uint32_t(x1 - x0),
                               t.samples, t.bpp, scratch.resolved);
            }
        }
        t.kernels->finishStores();
    });
    if (runs)
        texture.holdSampleRuns();
}

void Rasterizer::resolve(const Texture& multisample, Texture& target)
{
    if (resolveTargetMatches(multisample, target))
        target.willWriteEveryPixel();
    DeviceWorkers::shared().forEach(multisample.height(), 8, [&](uint64_t begin, uint64_t end) {
        resolveRows(multisample, target, uint32_t(begin), uint32_t(end));
    });
}

void Rasterizer::resolveRows(const Texture& multisample, Texture& target, uint32_t firstRow, uint32_t endRow)
{
    if (!resolveTargetMatches(multisample, target)) {
        logDiagnostic("resolve target unlike its multisample texture");
        return;
    }
    std::vector<uint32_t> staging;
    endRow = std::min(endRow, multisample.height());
    const RasterKernelSet& kernels = rasterKernels();
    if (const SampleRunTable* runs = multisample.heldSampleRuns()) {
        staging.resize(multisample.width());
        for (uint32_t y = firstRow; y < endRow; ++y) {
            runs->resolveRowTo(kernels, y, reinterpret_cast<const uint32_t*>(multisample.storedRow(y)),
                               multisample.sampleCount(), 0, multisample.width(), reinterpret_cast<uint32_t*>(target.row(y)),
                               staging.data());
        }
        kernels.finishStores();
        return;
    }
    for (uint32_t y = firstRow; y < endRow; ++y)
        resolveRow(kernels, multisample.row(y), target.row(y), multisample.width(), multisample.sampleCount(),
                   multisample.bytesPerPixel(), staging);
    kernels.finishStores();
}

} // namespace platform::gpu
