// The two kernels of the freeform-gradient fill: the nearest element and its colour per grid
// cell, then four smoothing passes that spread the colours across the element boundaries.

#include "core/render/MNMetalDrawingShaders.h"

#include "core/render/MNMetalDrawingShaderSupport.h"

#include "platform/gpu/Buffer.h"

#include <cfloat>
#include <cstring>

using namespace MNMetalShaderRecords;
using platform::gpu::Function;
using platform::gpu::ShaderBindings;
using platform::gpu::ThreadgroupContext;

namespace {

struct Nearest
{
    float distance = FLT_MAX;
    float color[4] = {0, 0, 0, 0};
};

template <class T>
bool readAt(const std::uint8_t* data, std::size_t length, std::size_t offset, T* out)
{
    if (offset + sizeof(T) > length)
        return false;
    std::memcpy(out, data + offset, sizeof(T));
    return true;
}

void consider(Nearest& n, float distance, float weight, const float* color)
{
    const float effective = distance / (weight > 0.01f ? weight : 0.01f);
    if (effective < n.distance) {
        n.distance = effective;
        std::copy(color, color + 4, n.color);
    }
}

// Distance from p to the segment a-b, with the parameter of the closest point.
float segmentDistance(float px, float py, const float* a, const float* b, float* t)
{
    const float dx = b[0] - a[0];
    const float dy = b[1] - a[1];
    const float l2 = dx * dx + dy * dy;
    float u = l2 > 0.f ? ((px - a[0]) * dx + (py - a[1]) * dy) / l2 : 0.f;
    u = u < 0.f ? 0.f : (u > 1.f ? 1.f : u);
    *t = u;
    const float ex = a[0] + dx * u - px;
    const float ey = a[1] + dy * u - py;
    return std::sqrt(ex * ex + ey * ey);
}

struct LinePoint
{
    float color[4];
    float position[2];
    float weight;
};

void considerSegment(Nearest& n, float px, float py, const LinePoint& a, const LinePoint& b)
{
    float t = 0.f;
    const float d = segmentDistance(px, py, a.position, b.position, &t);
    float color[4];
    for (int k = 0; k < 4; ++k)
        color[k] = a.color[k] + (b.color[k] - a.color[k]) * t;
    consider(n, d, a.weight + (b.weight - a.weight) * t, color);
}

// One geometry block at `offset`; unreadable blocks contribute nothing.
void considerBlock(Nearest& n, float px, float py, const std::uint8_t* data, std::size_t length, std::size_t offset)
{
    std::int32_t kind = -1;
    if (!readAt(data, length, offset, &kind))
        return;
    if (kind == 0) {
        float f[7];
        if (readAt(data, length, offset + 4, &f))
            consider(n, std::hypot(px - f[4], py - f[5]), f[6], f);
        return;
    }
    std::int32_t count = 0;
    if ((kind != 1 && kind != 2) || !readAt(data, length, offset + 4, &count) || count < 1)
        return;
    const std::size_t entry = kind == 1 ? 48 : 64;
    auto pointAt = [&](std::int32_t i, LinePoint* p, float* cp1, float* cp2) {
        const std::size_t at = offset + 8 + entry * static_cast<std::size_t>(i);
        bool ok = readAt(data, length, at, &p->color) && readAt(data, length, at + 36, &p->position) &&
                  readAt(data, length, at + (kind == 1 ? 44 : 60), &p->weight);
        if (kind == 2 && ok)
            ok = readAt(data, length, at + 44, reinterpret_cast<float(*)[2]>(cp1)) &&
                 readAt(data, length, at + 52, reinterpret_cast<float(*)[2]>(cp2));
        return ok;
    };
    LinePoint previous{};
    float cp1[2], cp2[2];
    if (!pointAt(0, &previous, cp1, cp2))
        return;
    if (count == 1)
        consider(n, std::hypot(px - previous.position[0], py - previous.position[1]), previous.weight, previous.color);
    for (std::int32_t i = 1; i < count; ++i) {
        LinePoint current{};
        if (!pointAt(i, &current, cp1, cp2))
            return;
        if (kind == 1) {
            considerSegment(n, px, py, previous, current);
        } else {
            // The cubic from the previous point through this point's control points, in pieces.
            constexpr int kPieces = 12;
            LinePoint a = previous;
            for (int k = 1; k <= kPieces; ++k) {
                const float t = static_cast<float>(k) / kPieces;
                const float s = 1.f - t;
                LinePoint b{};
                for (int c = 0; c < 2; ++c)
                    b.position[c] = s * s * s * previous.position[c] + 3 * s * s * t * cp1[c] +
                                    3 * s * t * t * cp2[c] + t * t * t * current.position[c];
                for (int c = 0; c < 4; ++c)
                    b.color[c] = previous.color[c] + (current.color[c] - previous.color[c]) * t;
                b.weight = previous.weight + (current.weight - previous.weight) * t;
                considerSegment(n, px, py, a, b);
                a = b;
            }
        }
        previous = current;
    }
}

void distanceMapAndVoronoi(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const auto* w = bindings.bytes<std::uint32_t>(kComputeWidth);
    const auto* h = bindings.bytes<std::uint32_t>(kComputeHeight);
    const auto* blockLength = bindings.bytes<std::int32_t>(kComputeDataLength);
    const auto* count = bindings.bytes<std::int32_t>(kComputeGeometryCount);
    if (!w || !h || !blockLength || !count || *count < 1)
        return;
    const std::size_t cells = static_cast<std::size_t>(*w) * *h;
    float* distance = bindings.buffer<float>(kComputeDistance, cells);
    float* voronoi = bindings.buffer<float>(kComputeVoronoi, cells * 4);
    const auto* offsets = bindings.bytes<std::int32_t>(kComputeOffsets, static_cast<std::size_t>(*count));
    const auto* data = static_cast<const std::uint8_t*>(bindings.data[kComputeData]);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(*blockLength), bindings.lengthAt(kComputeData));
    if (!distance || !voronoi || !offsets || !data)
        return;
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= *w || y >= *h)
            return;
        Nearest n;
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        for (std::int32_t g = 0; g < *count; ++g)
            if (offsets[g] >= 0)
                considerBlock(n, px, py, data, length, static_cast<std::size_t>(offsets[g]));
        const std::size_t cell = static_cast<std::size_t>(y) * *w + x;
        distance[cell] = n.distance;
        std::copy(n.color, n.color + 4, voronoi + cell * 4);
    });
}

// Pass i averages 17 taps along x (even passes) or y (odd passes) over a radius that halves
// every second pass, so hard Voronoi edges become smooth transitions.
void blurVoronoi(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const auto* w = bindings.bytes<std::uint32_t>(kComputeWidth);
    const auto* h = bindings.bytes<std::uint32_t>(kComputeHeight);
    const auto* pass = bindings.bytes<std::int32_t>(kComputePassIndex);
    if (!w || !h || !pass)
        return;
    const std::size_t cells = static_cast<std::size_t>(*w) * *h;
    float* out = bindings.buffer<float>(kComputeBlurOutput, cells * 4);
    const float* in = bindings.bytes<float>(kComputeBlurInput, cells * 4);
    if (!out || !in)
        return;
    const bool alongX = (*pass % 2) == 0;
    const float extent = static_cast<float>(std::max(*w, *h)) / (*pass < 2 ? 8.f : 16.f);
    constexpr int kTaps = 8;
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= *w || y >= *h)
            return;
        float sum[4] = {0, 0, 0, 0};
        for (int k = -kTaps; k <= kTaps; ++k) {
            const float offset = extent * static_cast<float>(k) / kTaps;
            int sx = static_cast<int>(x);
            int sy = static_cast<int>(y);
            if (alongX)
                sx = std::clamp(static_cast<int>(std::lround(static_cast<float>(x) + offset)), 0, static_cast<int>(*w) - 1);
            else
                sy = std::clamp(static_cast<int>(std::lround(static_cast<float>(y) + offset)), 0, static_cast<int>(*h) - 1);
            const float* c = in + (static_cast<std::size_t>(sy) * *w + static_cast<std::size_t>(sx)) * 4;
            for (int i = 0; i < 4; ++i)
                sum[i] += c[i];
        }
        float* o = out + (static_cast<std::size_t>(y) * *w + x) * 4;
        for (int i = 0; i < 4; ++i)
            o[i] = sum[i] / (2 * kTaps + 1);
    });
}

} // namespace

void MNMetalDrawingShaders::registerFreeformGradientFunctions(platform::gpu::Library& library)
{
    library.addFunction(Function::makeKernel("distance_map_and_voronoi", distanceMapAndVoronoi));
    library.addFunction(Function::makeKernel("blur_voronoi", blurVoronoi));
}
