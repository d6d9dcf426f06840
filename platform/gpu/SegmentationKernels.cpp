#include "platform/gpu/SegmentationKernels.h"

#include "platform/gpu/Function.h"
#include "platform/gpu/Library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::gpu {

namespace {

struct Offset {
    int dx, dy;
};

// The integer offsets of a disc of the radius, row by row: the window every step of every
// pixel walks, made once per radius.
const std::vector<Offset>& discOffsets(int radius)
{
    static std::mutex mutex;
    static std::vector<std::vector<Offset>> discs(65);
    radius = std::clamp(radius, 0, 64);
    std::lock_guard<std::mutex> lock(mutex);
    auto& disc = discs[static_cast<std::size_t>(radius)];
    if (disc.empty())
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (dx * dx + dy * dy <= radius * radius)
                    disc.push_back({dx, dy});
    return disc;
}

std::uint8_t roundedByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

void meanShiftWithDisc(const unsigned char* lab, int width, int height, int x, int y, const std::vector<Offset>& disc,
                       float colorBandwidth, unsigned char* out)
{
    const unsigned char* start = lab + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    float px = static_cast<float>(x);
    float py = static_cast<float>(y);
    float cl = start[0] * 0.3921569f;
    float ca = start[1] - 128.0f;
    float cb = start[2] - 128.0f;
    float calpha = start[3];
    const float limit = colorBandwidth * colorBandwidth;
    for (int step = 0; step < kMeanShiftMaximumIterations; ++step) {
        const int cx = static_cast<int>(std::lround(px));
        const int cy = static_cast<int>(std::lround(py));
        float sx = 0, sy = 0, sl = 0, sa = 0, sb = 0, salpha = 0;
        int count = 0;
        for (const Offset& o : disc) {
            const int qx = cx + o.dx;
            const int qy = cy + o.dy;
            if (qx < 0 || qy < 0 || qx >= width || qy >= height)
                continue;
            const unsigned char* q =
                lab + (static_cast<std::size_t>(qy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(qx)) * 4;
            // Lightness first: most pixels of another region fail on it alone.
            const float dl = q[0] * 0.3921569f - cl;
            float distance = dl * dl;
            if (distance >= limit)
                continue;
            const float da = (q[1] - 128.0f) - ca;
            const float db = (q[2] - 128.0f) - cb;
            const float dalpha = (q[3] - calpha) / 3.0f;
            distance += da * da + db * db + dalpha * dalpha;
            if (distance >= limit)
                continue;
            sx += static_cast<float>(qx);
            sy += static_cast<float>(qy);
            sl += q[0] * 0.3921569f;
            sa += q[1] - 128.0f;
            sb += q[2] - 128.0f;
            salpha += q[3];
            ++count;
        }
        if (count == 0)
            break;
        const float inverse = 1.0f / static_cast<float>(count);
        const float nx = sx * inverse, ny = sy * inverse, nl = sl * inverse, na = sa * inverse, nb = sb * inverse;
        const float nalpha = salpha * inverse;
        const float shift = (nx - px) * (nx - px) + (ny - py) * (ny - py) + (nl - cl) * (nl - cl) + (na - ca) * (na - ca)
                            + (nb - cb) * (nb - cb) + (nalpha - calpha) * (nalpha - calpha) / 9.0f;
        px = nx;
        py = ny;
        cl = nl;
        ca = na;
        cb = nb;
        calpha = nalpha;
        if (shift < kMeanShiftConvergence)
            break;
    }
    out[0] = roundedByte(cl * 2.55f);
    out[1] = roundedByte(ca + 128.0f);
    out[2] = roundedByte(cb + 128.0f);
    out[3] = start[3];
}

void meanShiftKernel(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    const auto* width = bindings.bytes<std::int32_t>(kMeanShiftWidth);
    const auto* height = bindings.bytes<std::int32_t>(kMeanShiftHeight);
    const auto* spatial = bindings.bytes<std::int32_t>(kMeanShiftSpatialBandwidth);
    const auto* color = bindings.bytes<float>(kMeanShiftColorBandwidth);
    const auto* tileX = bindings.bytes<std::int32_t>(kMeanShiftTileX);
    const auto* tileY = bindings.bytes<std::int32_t>(kMeanShiftTileY);
    if (!width || !height || !spatial || !color || !tileX || !tileY || *width <= 0 || *height <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height) * 4;
    const auto* input = bindings.bytes<unsigned char>(kMeanShiftInput, bytes);
    auto* output = bindings.buffer<unsigned char>(kMeanShiftOutput, bytes);
    if (!input || !output)
        return;
    const std::vector<Offset>& disc = discOffsets(*spatial);
    group.forEachThread([&](std::uint32_t gx, std::uint32_t gy, std::uint32_t) {
        const int x = *tileX + static_cast<int>(gx);
        const int y = *tileY + static_cast<int>(gy);
        if (x < 0 || y < 0 || x >= *width || y >= *height)
            return;
        meanShiftWithDisc(input, *width, *height, x, y, disc, *color,
                          output + (static_cast<std::size_t>(y) * static_cast<std::size_t>(*width) + static_cast<std::size_t>(x)) * 4);
    });
}

} // namespace

void meanShiftPixel(const unsigned char* lab, int width, int height, int x, int y, int spatialBandwidth,
                    float colorBandwidth, unsigned char* out)
{
    meanShiftWithDisc(lab, width, height, x, y, discOffsets(spatialBandwidth), colorBandwidth, out);
}

void registerSegmentationKernels(Library& library)
{
    library.addFunction(Function::makeKernel("meanshift", meanShiftKernel));
}

} // namespace platform::gpu
