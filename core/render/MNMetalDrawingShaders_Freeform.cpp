// The two kernels of the freeform-gradient fill.
//
// The contract (what a grid of colours the elements give):
// - Every element becomes primitives in grid space: a point element or a one-point line is a
//   point; a polyline gives a segment per pair of neighbours; a Bezier line gives, per segment,
//   kBezierPieces straight pieces of its cubic (control points: the end point's first and second).
// - A cell (centre x + 0.5, y + 0.5) takes the colour of its nearest primitive, nearness being the
//   distance divided by the weight (interpolated along a segment, at least 0.01). On a tie the
//   first primitive in block order wins.
// - On a segment the colour is interpolated between its ends. Where an end's secondary colour is
//   enabled, cells on the right of the segment's direction (from the previous point towards the
//   next, as seen on the canvas, whose y axis runs up) take that end's secondary colour instead
//   of its primary; cells on the segment itself and on the left take the primaries. The mirrored
//   grid's rows run from the top, so there the right-hand side has a positive cross product.
// - A primitive with a position, control point or weight that is not a finite number contributes
//   nothing; colour components that are not finite count as 0. A cell no primitive reaches is
//   opaque black.
// - Four smoothing passes then spread the colours across the boundaries (blur_voronoi).
//
// Speed: the primitives are read from the blocks once per thread group (not per cell), and a
// group drops every primitive that cannot be the nearest for any of its cells: one whose lower
// bound (the distance from the group's rectangle to the primitive's bounding box over its largest
// weight) exceeds the smallest upper bound (the farthest group corner over the smallest weight) of
// any primitive. The distance to a segment is convex, so no cell is nearer than the corners
// allow; the cells' answers are those of the plain search over all primitives.

#include "core/render/MNMetalDrawingShaders.h"

#include "core/render/MNDrawableFreeformGradient.h"
#include "core/render/MNMetalDrawingShaderSupport.h"

#include "platform/gpu/Buffer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace MNMetalShaderRecords;
using platform::gpu::Function;
using platform::gpu::ShaderBindings;
using platform::gpu::ThreadgroupContext;

namespace {

template <class T>
bool readAt(const std::uint8_t* data, std::size_t length, std::size_t offset, T* out)
{
    if (offset > length || sizeof(T) > length - offset)
        return false;
    std::memcpy(out, data + offset, sizeof(T));
    return true;
}

float finiteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.f;
}

// A point (b equal to a) or a segment from a to b, with colours and weights at both ends.
struct Primitive
{
    float ax, ay, bx, by;
    float wa, wb;
    float left[2][4];  // primary colours at a and b
    float right[2][4]; // colours on the right at a and b (secondary where enabled)
    bool twoSided;
    float minX, minY, maxX, maxY;
    float minWeight, maxWeight;
};

float clampedWeight(float w)
{
    return w > 0.01f ? w : 0.01f;
}

struct EndPoint
{
    float x, y, w;
    float primary[4];
    float secondary[4];
    bool secondaryEnabled;
    bool finite;
};

void addPrimitive(std::vector<Primitive>& out, const EndPoint& a, const EndPoint& b)
{
    if (!a.finite || !b.finite)
        return;
    Primitive p{};
    p.ax = a.x;
    p.ay = a.y;
    p.bx = b.x;
    p.by = b.y;
    p.wa = clampedWeight(a.w);
    p.wb = clampedWeight(b.w);
    for (int k = 0; k < 4; ++k) {
        p.left[0][k] = a.primary[k];
        p.left[1][k] = b.primary[k];
        p.right[0][k] = a.secondaryEnabled ? a.secondary[k] : a.primary[k];
        p.right[1][k] = b.secondaryEnabled ? b.secondary[k] : b.primary[k];
    }
    p.twoSided = a.secondaryEnabled || b.secondaryEnabled;
    p.minX = std::min(a.x, b.x);
    p.maxX = std::max(a.x, b.x);
    p.minY = std::min(a.y, b.y);
    p.maxY = std::max(a.y, b.y);
    p.minWeight = std::min(p.wa, p.wb);
    p.maxWeight = std::max(p.wa, p.wb);
    out.push_back(p);
}

bool readColor(const std::uint8_t* data, std::size_t length, std::size_t offset, float* color)
{
    float c[4];
    if (!readAt(data, length, offset, &c))
        return false;
    for (int k = 0; k < 4; ++k)
        color[k] = finiteOrZero(c[k]);
    return true;
}

// The primitives of one block at `offset`; unreadable blocks contribute what was read before.
void primitivesOfBlock(std::vector<Primitive>& out, const std::uint8_t* data, std::size_t length, std::size_t offset)
{
    std::int32_t kind = -1;
    if (!readAt(data, length, offset, &kind))
        return;
    if (kind == MNFreeformGradientDrawingElement::kKindPoint) {
        EndPoint e{};
        float f[3];
        if (!readColor(data, length, offset + 4, e.primary) || !readAt(data, length, offset + 20, &f))
            return;
        e.x = f[0];
        e.y = f[1];
        e.w = f[2];
        e.finite = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.w);
        addPrimitive(out, e, e);
        return;
    }
    std::int32_t count = 0;
    if ((kind != MNFreeformGradientDrawingElement::kKindLines && kind != MNFreeformGradientDrawingElement::kKindBeziers) ||
        !readAt(data, length, offset + 4, &count) || count < 1)
        return;
    const bool bezier = kind == MNFreeformGradientDrawingElement::kKindBeziers;
    const std::size_t entry = bezier ? 64 : 48;
    struct Entry
    {
        EndPoint end;
        float cp1[2], cp2[2];
    };
    auto entryAt = [&](std::int32_t i, Entry* e) {
        const std::size_t at = offset + 8 + entry * static_cast<std::size_t>(i);
        std::uint8_t flag = 0;
        float position[2];
        if (!readColor(data, length, at, e->end.primary) || !readColor(data, length, at + 16, e->end.secondary) ||
            !readAt(data, length, at + 32, &flag) || !readAt(data, length, at + 36, &position) ||
            !readAt(data, length, at + (bezier ? 60 : 44), &e->end.w))
            return false;
        if (bezier && (!readAt(data, length, at + 44, &e->cp1) || !readAt(data, length, at + 52, &e->cp2)))
            return false;
        e->end.secondaryEnabled = flag != 0;
        e->end.x = position[0];
        e->end.y = position[1];
        e->end.finite = std::isfinite(e->end.x) && std::isfinite(e->end.y) && std::isfinite(e->end.w) &&
                        (!bezier || (std::isfinite(e->cp1[0]) && std::isfinite(e->cp1[1]) && std::isfinite(e->cp2[0]) &&
                                     std::isfinite(e->cp2[1])));
        return true;
    };
    Entry previous{};
    if (!entryAt(0, &previous))
        return;
    if (count == 1) {
        EndPoint alone = previous.end;
        alone.secondaryEnabled = false;
        addPrimitive(out, alone, alone);
        return;
    }
    for (std::int32_t i = 1; i < count; ++i) {
        Entry current{};
        if (!entryAt(i, &current))
            return;
        if (!bezier) {
            addPrimitive(out, previous.end, current.end);
        } else if (previous.end.finite && current.end.finite) {
            const EndPoint& from = previous.end;
            const EndPoint& to = current.end;
            const bool twoSided = from.secondaryEnabled || to.secondaryEnabled;
            // A point of the cubic at t, carrying the interpolated primary and right-hand colours.
            auto at = [&](float t) {
                const float s = 1.f - t;
                EndPoint e{};
                e.x = s * s * s * from.x + 3 * s * s * t * current.cp1[0] + 3 * s * t * t * current.cp2[0] + t * t * t * to.x;
                e.y = s * s * s * from.y + 3 * s * s * t * current.cp1[1] + 3 * s * t * t * current.cp2[1] + t * t * t * to.y;
                e.w = from.w + (to.w - from.w) * t;
                for (int c = 0; c < 4; ++c) {
                    e.primary[c] = from.primary[c] + (to.primary[c] - from.primary[c]) * t;
                    const float a = from.secondaryEnabled ? from.secondary[c] : from.primary[c];
                    const float b = to.secondaryEnabled ? to.secondary[c] : to.primary[c];
                    e.secondary[c] = a + (b - a) * t;
                }
                e.secondaryEnabled = twoSided;
                e.finite = std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.w);
                return e;
            };
            constexpr int kPieces = MNFreeformGradientDrawingElement::kBezierPieces;
            EndPoint a = at(0.f);
            for (int k = 1; k <= kPieces; ++k) {
                const EndPoint b = at(static_cast<float>(k) / kPieces);
                addPrimitive(out, a, b);
                a = b;
            }
        }
        previous = current;
    }
}

// The effective distance to p and the colour it gives.
float distanceTo(const Primitive& p, float x, float y, float* color)
{
    const float dx = p.bx - p.ax;
    const float dy = p.by - p.ay;
    const float l2 = dx * dx + dy * dy;
    float u = l2 > 0.f ? ((x - p.ax) * dx + (y - p.ay) * dy) / l2 : 0.f;
    u = u < 0.f ? 0.f : (u > 1.f ? 1.f : u);
    const float ex = p.ax + dx * u - x;
    const float ey = p.ay + dy * u - y;
    const float d = std::sqrt(ex * ex + ey * ey) / (p.wa + (p.wb - p.wa) * u);
    if (color) {
        // Right of the direction on the canvas: a positive cross product in the mirrored grid.
        const bool right = p.twoSided && dx * (y - p.ay) - dy * (x - p.ax) > 0.f;
        const float (*c)[4] = right ? p.right : p.left;
        for (int k = 0; k < 4; ++k)
            color[k] = c[0][k] + (c[1][k] - c[0][k]) * u;
    }
    return d;
}

float farthestCornerDistance(const Primitive& p, float x0, float y0, float x1, float y1)
{
    float best = 0.f;
    for (const float x : {x0, x1})
        for (const float y : {y0, y1}) {
            const float dx = p.bx - p.ax;
            const float dy = p.by - p.ay;
            const float l2 = dx * dx + dy * dy;
            float u = l2 > 0.f ? ((x - p.ax) * dx + (y - p.ay) * dy) / l2 : 0.f;
            u = u < 0.f ? 0.f : (u > 1.f ? 1.f : u);
            best = std::max(best, std::hypot(p.ax + dx * u - x, p.ay + dy * u - y));
        }
    return best;
}

void distanceMapAndVoronoi(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const auto* w = bindings.bytes<std::uint32_t>(kComputeWidth);
    const auto* h = bindings.bytes<std::uint32_t>(kComputeHeight);
    const auto* blockLength = bindings.bytes<std::int32_t>(kComputeDataLength);
    const auto* count = bindings.bytes<std::int32_t>(kComputeGeometryCount);
    if (!w || !h || !blockLength || !count || *count < 1 || *blockLength < 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(*w) * *h;
    float* distance = bindings.buffer<float>(kComputeDistance, cells);
    float* voronoi = bindings.buffer<float>(kComputeVoronoi, cells * 4);
    const auto* offsets = bindings.bytes<std::int32_t>(kComputeOffsets, static_cast<std::size_t>(*count));
    const auto* data = static_cast<const std::uint8_t*>(bindings.data[kComputeData]);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(*blockLength), bindings.lengthAt(kComputeData));
    if (!distance || !voronoi || !offsets || !data)
        return;

    std::vector<Primitive> all;
    for (std::int32_t g = 0; g < *count; ++g)
        if (offsets[g] >= 0)
            primitivesOfBlock(all, data, length, static_cast<std::size_t>(offsets[g]));

    // The group's cell centres span [x0, x1] × [y0, y1].
    const auto& size = group.threadsPerThreadgroup;
    const float x0 = static_cast<float>(group.threadgroupPositionInGrid.x * size.width) + 0.5f;
    const float y0 = static_cast<float>(group.threadgroupPositionInGrid.y * size.height) + 0.5f;
    const float x1 = std::min(x0 + static_cast<float>(size.width) - 1.f, static_cast<float>(*w) - 0.5f);
    const float y1 = std::min(y0 + static_cast<float>(size.height) - 1.f, static_cast<float>(*h) - 0.5f);
    float upper = FLT_MAX;
    for (const auto& p : all)
        upper = std::min(upper, farthestCornerDistance(p, x0, y0, x1, y1) / p.minWeight);
    std::vector<const Primitive*> near;
    near.reserve(all.size());
    const float slack = upper * 1e-4f + 1e-3f;
    for (const auto& p : all) {
        const float gapX = std::max({0.f, p.minX - x1, x0 - p.maxX});
        const float gapY = std::max({0.f, p.minY - y1, y0 - p.maxY});
        if (std::sqrt(gapX * gapX + gapY * gapY) / p.maxWeight <= upper + slack)
            near.push_back(&p);
    }

    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= *w || y >= *h)
            return;
        const float px = static_cast<float>(x) + 0.5f;
        const float py = static_cast<float>(y) + 0.5f;
        float best = FLT_MAX;
        const Primitive* nearest = nullptr;
        for (const Primitive* p : near) {
            const float d = distanceTo(*p, px, py, nullptr);
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        const std::size_t cell = static_cast<std::size_t>(y) * *w + x;
        float color[4] = {0, 0, 0, 1};
        if (nearest)
            distanceTo(*nearest, px, py, color);
        distance[cell] = best;
        std::copy(color, color + 4, voronoi + cell * 4);
    });
}

// Pass i averages 17 taps along x (even passes) or y (odd passes), kBlurTaps·step cells either
// side in steps of `step` cells (the rounded eighth of the reach, at least 1; the reach is an
// eighth of the grid's longer side for the first two passes and a sixteenth for the last two),
// taps beyond the edge reading the edge cell; hard Voronoi edges become smooth transitions.
// Each thread runs one whole line (the context dispatches one thread per row or per column)
// with a running sum per residue of the step, so a cell costs two reads whatever the reach.
constexpr int kBlurTaps = 8;

void blurLine(const float* in, float* out, int count, std::size_t stride, int step)
{
    constexpr float kScale = 1.f / (2 * kBlurTaps + 1);
    const auto at = [&](int i) { return in + static_cast<std::size_t>(std::clamp(i, 0, count - 1)) * stride; };
    for (int residue = 0; residue < step && residue < count; ++residue) {
        float sum[4] = {0, 0, 0, 0};
        for (int k = -kBlurTaps; k <= kBlurTaps; ++k) {
            const float* c = at(residue + k * step);
            for (int n = 0; n < 4; ++n)
                sum[n] += c[n];
        }
        for (int i = residue; i < count; i += step) {
            float* o = out + static_cast<std::size_t>(i) * stride;
            for (int n = 0; n < 4; ++n)
                o[n] = sum[n] * kScale;
            const float* leaving = at(i - kBlurTaps * step);
            const float* entering = at(i + (kBlurTaps + 1) * step);
            for (int n = 0; n < 4; ++n)
                sum[n] += entering[n] - leaving[n];
        }
    }
}

void blurVoronoi(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const auto* w = bindings.bytes<std::uint32_t>(kComputeWidth);
    const auto* h = bindings.bytes<std::uint32_t>(kComputeHeight);
    const auto* pass = bindings.bytes<std::int32_t>(kComputePassIndex);
    if (!w || !h || !pass || *w == 0 || *h == 0)
        return;
    const std::size_t cells = static_cast<std::size_t>(*w) * *h;
    float* out = bindings.buffer<float>(kComputeBlurOutput, cells * 4);
    const float* in = bindings.bytes<float>(kComputeBlurInput, cells * 4);
    if (!out || !in)
        return;
    const bool alongX = (*pass % 2) == 0;
    const float extent = static_cast<float>(std::max(*w, *h)) / (*pass < 2 ? 8.f : 16.f);
    const int step = std::max(1, static_cast<int>(std::lround(extent / kBlurTaps)));
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (alongX && y < *h)
            blurLine(in + static_cast<std::size_t>(y) * *w * 4, out + static_cast<std::size_t>(y) * *w * 4,
                     static_cast<int>(*w), 4, step);
        else if (!alongX && x < *w)
            blurLine(in + static_cast<std::size_t>(x) * 4, out + static_cast<std::size_t>(x) * 4, static_cast<int>(*h),
                     static_cast<std::size_t>(*w) * 4, step);
    });
}

} // namespace

void MNMetalDrawingShaders::registerFreeformGradientFunctions(platform::gpu::Library& library)
{
    library.addFunction(Function::makeKernel("distance_map_and_voronoi", distanceMapAndVoronoi));
    library.addFunction(Function::makeKernel("blur_voronoi", blurVoronoi));
}
