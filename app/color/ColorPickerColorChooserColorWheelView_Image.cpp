// The wheel's pixels. Each row depends only on its own index, so the rows are built on the
// worker pool; the result is the same byte for byte as a plain loop over every pixel.

#include "app/color/ColorPickerColorChooserColorWheelView.h"

#include "core/paint/MNColorConversions.h"
#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

std::uint8_t byteOf(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 255.0 ? 255 : static_cast<std::uint8_t>(value);
}

// convertHSVtoRGB for a hue in 0 ... 1 and a saturation above 0, step for step the same
// arithmetic (so the same bits), without the wrapping it needs for other hues.
inline void hsvToRGB(double hue, double s, double v, double* r, double* g, double* b)
{
    double h = hue * 360.0;
    if (h >= 360.0)
        h -= 360.0;
    h *= 0.016666666666666666;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = (1.0 - s) * v;
    const double q = (1.0 - f * s) * v;
    const double t = (1.0 - (1.0 - f) * s) * v;
    switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
    }
}

inline void store(std::uint8_t* p, double hue, double s, double v, double alpha)
{
    double r = v, g = v, b = v;
    if (s > 0)
        hsvToRGB(hue, s, v, &r, &g, &b);
    p[0] = byteOf(b * alpha);
    p[1] = byteOf(g * alpha);
    p[2] = byteOf(r * alpha);
    p[3] = byteOf(alpha);
}

// Row `below` (counted from the bottom, under the centre row or on it) and its mirror `above`
// (the same distance over it, or -1 for none): both share each pixel's distance from the centre
// and its arc cosine; the lower row's hue is one minus the upper one's.
void fillRows(std::uint8_t* rowBelow, std::uint8_t* rowAbove, int N, int below, int half, double w, double v)
{
    const double fadeFrom = 1.0 - 2.0 / w;
    const double ny = double(below - half) / half; // 0 or less
    const double ny2 = ny * ny;
    for (int k = 0; k < N; ++k) {
        const double nx = double(k - half) / half;
        const double d = std::sqrt(nx * nx + ny2);
        const double s = std::min(d, 1.0);
        if (s >= 1.0)
            continue; // stays transparent
        const double alpha = s <= fadeFrom ? 255.0 : (255.0 - 255.0 * s) * w / 2.0;
        if (d == 0.0) {
            store(rowBelow + std::size_t(k) * 4, 1.0, s, v, alpha);
            continue;
        }
        const double upper = std::acos(std::clamp(nx / d, -1.0, 1.0)) / (2.0 * std::numbers::pi);
        store(rowBelow + std::size_t(k) * 4, ny < 0 ? 1.0 - upper : upper, s, v, alpha);
        if (rowAbove)
            store(rowAbove + std::size_t(k) * 4, upper, s, v, alpha);
    }
}

} // namespace

platform::Image ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(
    platform::Size size, float v, float contentsScaleFactor)
{
    const double w = size.width;
    if (!(w > 0) || !(size.height > 0) || !(contentsScaleFactor > 0) || !std::isfinite(w))
        return {};
    const double scale = std::min(double(contentsScaleFactor), kMaximumContentsScale);
    const double pixels = w * scale;
    // A wheel larger than any screen is a caller's mistake, not a reason to allocate gigabytes.
    if (!(pixels >= 1) || pixels > 16384)
        return {};
    const int N = static_cast<int>(pixels);
    const int half = N / 2;
    const double value = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 1.0);
    const std::size_t bytesPerRow = std::size_t(N) * 4;
    std::shared_ptr<std::uint8_t> buffer(new std::uint8_t[bytesPerRow * N], std::default_delete<std::uint8_t[]>());
    std::memset(buffer.get(), 0, bytesPerRow * N);
    if (half > 0) {
        std::uint8_t* bytes = buffer.get();
        // The buffer's first row is the top of the image: row i from the bottom is row N - 1 - i.
        const auto row = [&](int i) { return bytes + (std::size_t(N) - 1 - std::size_t(i)) * bytesPerRow; };
        platform::Dispatch::apply(std::size_t(half) + 1, [&](std::size_t index) {
            const int below = int(index);
            const int above = 2 * half - below;
            fillRows(row(below), above != below && above < N ? row(above) : nullptr, N, below, half, w, value);
        });
    }
    return platform::Image::createWithBytes(N, N, bytesPerRow, platform::ImageFormat::bgraPremultiplied(), buffer);
}
