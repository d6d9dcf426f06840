#include "platform/gpu/SegmentationKernels.h"

#include "platform/gpu/Function.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::gpu {

namespace {

// The window of a radius as rows: for every dy from -radius to radius the half width of the
// disc's row (dx from -half to half), made once per radius.
const std::vector<int>& discRows(int radius)
{
    static std::mutex mutex;
    static std::vector<std::vector<int>> discs(65);
    radius = std::clamp(radius, 0, 64);
    std::lock_guard<std::mutex> lock(mutex);
    auto& rows = discs[static_cast<std::size_t>(radius)];
    if (rows.empty())
        for (int dy = -radius; dy <= radius; ++dy) {
            int half = 0;
            while ((half + 1) * (half + 1) + dy * dy <= radius * radius)
                ++half;
            rows.push_back(half);
        }
    return rows;
}

std::uint8_t roundedByte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

void meanShiftWithDisc(const unsigned char* lab, int width, int height, int x, int y, const std::vector<int>& rows,
                       float colorBandwidth, unsigned char* out)
{
    const int radius = static_cast<int>(rows.size() / 2);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const unsigned char* start = lab + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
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
        // Members of the window, summed exactly (whole numbers) in row order.
        std::int64_t sx = 0, sy = 0, sl = 0, sa = 0, sb = 0, salpha = 0, count = 0;
        const int firstRow = std::max(-radius, -cy);
        const int lastRow = std::min(radius, height - 1 - cy);
        for (int dy = firstRow; dy <= lastRow; ++dy) {
            const int half = rows[static_cast<std::size_t>(dy + radius)];
            const int qy = cy + dy;
            const int x0 = std::max(0, cx - half);
            const int x1 = std::min(width - 1, cx + half);
            const unsigned char* q = lab + static_cast<std::size_t>(qy) * stride + static_cast<std::size_t>(x0) * 4;
            // Branch-free over the row's span (no bounds to test inside it), so the compiler
            // runs several pixels at once; whole-number sums keep the order irrelevant.
            std::int32_t rowCount = 0, rowX = 0, rowL = 0, rowA = 0, rowB = 0, rowAlpha = 0;
            for (int qx = x0; qx <= x1; ++qx, q += 4) {
                const float dl = q[0] * 0.3921569f - cl;
                const float da = (q[1] - 128.0f) - ca;
                const float db = (q[2] - 128.0f) - cb;
                const float dalpha = (q[3] - calpha) / 3.0f;
                float distance = dl * dl;
                distance += da * da + db * db + dalpha * dalpha;
                const std::int32_t inside = distance < limit ? 1 : 0;
                rowX += inside * qx;
                rowL += inside * q[0];
                rowA += inside * q[1];
                rowB += inside * q[2];
                rowAlpha += inside * q[3];
                rowCount += inside;
            }
            sx += rowX;
            sy += rowCount * qy;
            sl += rowL;
            sa += rowA;
            sb += rowB;
            salpha += rowAlpha;
            count += rowCount;
        }
        if (count == 0)
            break;
        const float inverse = 1.0f / static_cast<float>(count);
        const float nx = static_cast<float>(sx) * inverse, ny = static_cast<float>(sy) * inverse;
        const float nl = static_cast<float>(sl) * inverse * 0.3921569f;
        const float na = static_cast<float>(sa) * inverse - 128.0f;
        const float nb = static_cast<float>(sb) * inverse - 128.0f;
        const float nalpha = static_cast<float>(salpha) * inverse;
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
    const std::vector<int>& disc = discRows(*spatial);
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
    meanShiftWithDisc(lab, width, height, x, y, discRows(spatialBandwidth), colorBandwidth, out);
}

namespace {

float linearOf(float c)
{
    return c > 0.04045f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
}
float labF(float t)
{
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
}
float labG(float t)
{
    const float cube = t * t * t;
    return cube > 0.008856f ? cube : (t - 16.0f / 116.0f) / 7.787f;
}
float gammaOf(float v)
{
    return v > 0.0031308f ? 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f : 12.92f * v;
}

struct EdgeSize {
    std::uint32_t width = 0, height = 0;
};

bool edgeSize(const ShaderBindings& bindings, EdgeSize& size)
{
    const auto* w = bindings.bytes<std::uint32_t>(kEdgeWidth);
    const auto* h = bindings.bytes<std::uint32_t>(kEdgeHeight);
    if (!w || !h || *w == 0 || *h == 0)
        return false;
    size = {*w, *h};
    return true;
}

void rgbToLabKernel(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    EdgeSize size;
    Texture* input = bindings.texture(0);
    Texture* output = bindings.texture(1);
    if (!edgeSize(bindings, size) || !input || !output || input->width() < size.width || input->height() < size.height
        || output->width() < size.width || output->height() < size.height || input->bytesPerPixel() != 4
        || output->bytesPerPixel() != 4)
        return;
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= size.width || y >= size.height)
            return;
        labFromBGRA(input->row(y) + std::size_t(x) * 4, output->row(y) + std::size_t(x) * 4);
    });
}

void differencesKernel(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    EdgeSize size;
    Texture* lab = bindings.texture(0);
    Texture* picture = bindings.texture(4);
    if (!edgeSize(bindings, size) || !lab || lab->width() < size.width || lab->height() < size.height || lab->bytesPerPixel() != 4)
        return;
    const std::size_t w = size.width, h = size.height;
    float* dx = w > 1 ? bindings.buffer<float>(1, (w - 1) * h) : nullptr;
    float* dy = h > 1 ? bindings.buffer<float>(2, w * (h - 1)) : nullptr;
    float* dv = bindings.buffer<float>(3, w * h);
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= size.width || y >= size.height)
            return;
        const unsigned char* p = lab->row(y) + std::size_t(x) * 4;
        float larger = 0;
        if (x + 1 < size.width) {
            const float d = labPixelDistance(p, p + 4);
            if (dx)
                dx[std::size_t(y) * (w - 1) + x] = d;
            larger = d;
        }
        if (y + 1 < size.height) {
            const float d = labPixelDistance(p, lab->row(y + 1) + std::size_t(x) * 4);
            if (dy)
                dy[std::size_t(y) * w + x] = d;
            larger = std::max(larger, d);
        }
        if (dv)
            dv[std::size_t(y) * w + x] = larger;
        if (picture && picture->bytesPerPixel() == 4 && x < picture->width() && y < picture->height()) {
            unsigned char* out = picture->row(y) + std::size_t(x) * 4;
            out[0] = out[1] = out[2] = roundedByte(larger);
            out[3] = 255;
        }
    });
}

void normalizeKernel(const ThreadgroupContext& group, const ShaderBindings& bindings)
{
    EdgeSize size;
    Texture* output = bindings.texture(1);
    if (!edgeSize(bindings, size) || !output || output->width() < size.width || output->height() < size.height
        || output->bytesPerPixel() != 4)
        return;
    const float* values = bindings.bytes<float>(0, std::size_t(size.width) * size.height);
    const float* range[6];
    const int indices[6] = {kEdgeInputMinimum, kEdgeInputMaximum, kEdgeOutputMinimum, kEdgeOutputMaximum,
                            kEdgeBufferLowest, kEdgeBufferHighest};
    for (int i = 0; i < 6; ++i)
        if (!(range[i] = bindings.bytes<float>(indices[i])))
            return;
    if (!values)
        return;
    const float lowest = *range[4], span = *range[5] - *range[4];
    const float inSpan = *range[1] - *range[0];
    group.forEachThread([&](std::uint32_t x, std::uint32_t y, std::uint32_t) {
        if (x >= size.width || y >= size.height)
            return;
        float v = values[std::size_t(y) * size.width + x];
        v = span > 0 ? (v - lowest) / span : 0.0f;
        v = inSpan != 0 ? (v - *range[0]) / inSpan : 0.0f;
        v = *range[2] + v * (*range[3] - *range[2]);
        unsigned char* out = output->row(y) + std::size_t(x) * 4;
        out[0] = out[1] = out[2] = roundedByte(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        out[3] = 255;
    });
}

} // namespace

// The sRGB transfer of every byte, made once with the same arithmetic as per pixel.
static const float* linearOfBytes()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(256);
        for (int v = 0; v < 256; ++v)
            values[static_cast<std::size_t>(v)] = linearOf(static_cast<float>(v) / 255.0f);
        return values;
    }();
    return table.data();
}

void labFromBGRA(const unsigned char* bgra, unsigned char* lab)
{
    const float* linear = linearOfBytes();
    const float r = linear[bgra[2]];
    const float g = linear[bgra[1]];
    const float b = linear[bgra[0]];
    const float X = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    const float Y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float Z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
    const float fx = labF(X / 0.95047f);
    const float fy = labF(Y);
    const float fz = labF(Z / 1.08883f);
    const unsigned char alpha = bgra[3];
    lab[0] = roundedByte(295.8f * fy - 40.8f);
    lab[1] = roundedByte(500.0f * (fx - fy) + 128.0f);
    lab[2] = roundedByte(200.0f * (fy - fz) + 128.0f);
    lab[3] = alpha;
}

void bgraFromLab(const unsigned char* lab, unsigned char* bgra)
{
    const float fy = lab[0] / 295.8f + 16.0f / 116.0f;
    const float fx = fy + (lab[1] - 128.0f) / 500.0f;
    const float fz = fy - (lab[2] - 128.0f) / 200.0f;
    const float X = 0.95047f * labG(fx);
    const float Z = 1.08883f * labG(fz);
    const float cube = fy * fy * fy;
    const float Y = cube > 0.008856f ? cube : lab[0] / 2303.3946f;
    const float R = 3.2406f * X - 1.5372f * Y - 0.4986f * Z;
    const float G = -0.9689f * X + 1.8758f * Y + 0.0415f * Z;
    const float B = 0.0557f * X - 0.2040f * Y + 1.0570f * Z;
    const unsigned char alpha = lab[3];
    bgra[0] = roundedByte(std::clamp(gammaOf(B), 0.0f, 1.0f) * 255.0f);
    bgra[1] = roundedByte(std::clamp(gammaOf(G), 0.0f, 1.0f) * 255.0f);
    bgra[2] = roundedByte(std::clamp(gammaOf(R), 0.0f, 1.0f) * 255.0f);
    bgra[3] = alpha;
}

float labPixelDistance(const unsigned char* p, const unsigned char* q)
{
    const float dl = (static_cast<float>(p[0]) - static_cast<float>(q[0])) * 0.3921569f;
    const float da = static_cast<float>(p[1]) - static_cast<float>(q[1]);
    const float db = static_cast<float>(p[2]) - static_cast<float>(q[2]);
    const float dalpha = (static_cast<float>(p[3]) - static_cast<float>(q[3])) / 3.0f;
    return std::sqrt(dl * dl + da * da + db * db + dalpha * dalpha);
}

void registerSegmentationKernels(Library& library)
{
    library.addFunction(Function::makeKernel("meanshift", meanShiftKernel));
    library.addFunction(Function::makeKernel("rgbToLabImage", rgbToLabKernel));
    library.addFunction(Function::makeKernel("dVxDVyDVFromImage", differencesKernel));
    library.addFunction(Function::makeKernel("intensityBufferToNormalizedTexture", normalizeKernel));
}

} // namespace platform::gpu
