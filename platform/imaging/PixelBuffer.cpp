/*
 * Does the integer rectangle arithmetic and the pixel reads that recipes are evaluated with.
 * Rectangles and buffers share one image space, so a buffer subtracts its own origin when it
 * addresses a pixel. Intersections, coverings and buffers reduce an empty rectangle to all zeros,
 * so row loops over it do nothing.
 */
#include "platform/imaging/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::imaging {

namespace {
// Whole numbers of this size are exact in a double, so the conversions to std::int64_t in
// covering() lose nothing.
constexpr double kLimit = 1099511627776.0; // 2^40
}

PixelRect PixelRect::intersection(const PixelRect& o) const
{
    PixelRect r;
    r.x = std::max(x, o.x);
    r.y = std::max(y, o.y);
    r.width = std::min(maxX(), o.maxX()) - r.x;
    r.height = std::min(maxY(), o.maxY()) - r.y;
    // Disjoint inputs give a negative size: the spans 0 to 4 and 6 to 8 give width -2.
    if (r.isEmpty())
        return PixelRect{};
    return r;
}

PixelRect PixelRect::unionWith(const PixelRect& o) const
{
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    PixelRect r;
    r.x = std::min(x, o.x);
    r.y = std::min(y, o.y);
    r.width = std::max(maxX(), o.maxX()) - r.x;
    r.height = std::max(maxY(), o.maxY()) - r.y;
    return r;
}

PixelRect PixelRect::grownBy(std::int64_t dx, std::int64_t dy) const
{
    if (isEmpty())
        return *this;
    return PixelRect{x - dx, y - dy, width + 2 * dx, height + 2 * dy};
}

PixelRect PixelRect::covering(const Rect& rect)
{
    if (rect.isNull() || std::isnan(rect.origin.x) || std::isnan(rect.origin.y) || std::isnan(rect.size.width) ||
        std::isnan(rect.size.height))
        return PixelRect{};
    auto clampd = [](double v) { return std::clamp(v, -kLimit, kLimit); };
    // The 1e-9 slack absorbs rounding noise: a right edge at 3.0000000001 gives 3, not an extra
    // column.
    double x0 = clampd(std::floor(rectMinX(rect) + 1e-9)), y0 = clampd(std::floor(rectMinY(rect) + 1e-9));
    double x1 = clampd(std::ceil(rectMaxX(rect) - 1e-9)), y1 = clampd(std::ceil(rectMaxY(rect) - 1e-9));
    if (std::isinf(rect.size.width)) {
        x0 = -kLimit;
        x1 = kLimit;
    }
    if (std::isinf(rect.size.height)) {
        y0 = -kLimit;
        y1 = kLimit;
    }
    PixelRect r{std::int64_t(x0), std::int64_t(y0), std::int64_t(x1 - x0), std::int64_t(y1 - y0)};
    return r.isEmpty() ? PixelRect{} : r;
}

PixelBuffer::PixelBuffer(const PixelRect& rect) : rect_(rect.isEmpty() ? PixelRect{} : rect)
{
    // Tested before the allocation; the limit of 2^26 pixels already means 1 GiB of floats.
    if (rect_.area() > kMaximumPixels)
        throw std::length_error("filter image region too large");
    data_.assign(std::size_t(rect_.area()) * 4, 0.0f);
}

Rgba PixelBuffer::at(std::int64_t x, std::int64_t y) const
{
    if (!contains(x, y))
        return Rgba{0, 0, 0, 0};
    const float* p = pixel(x, y);
    return Rgba{p[0], p[1], p[2], p[3]};
}

Rgba PixelBuffer::sample(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return Rgba{0, 0, 0, 0};
    const double fx = x - 0.5, fy = y - 0.5;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    // One pixel of margin on the low side lets edge pixels blend with transparency. Leaving here
    // also keeps huge values away from the integer casts below.
    if (x0 < double(rect_.x) - 1 || y0 < double(rect_.y) - 1 || x0 >= double(rect_.maxX()) || y0 >= double(rect_.maxY()))
        return Rgba{0, 0, 0, 0};
    // At x = 2.75, fx is 2.25, so pixel 2 weighs 0.75 and pixel 3 weighs 0.25.
    const float tx = float(fx - x0), ty = float(fy - y0);
    const std::int64_t ix = std::int64_t(x0), iy = std::int64_t(y0);
    const Rgba a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    Rgba r;
    for (int k = 0; k < 4; ++k)
        r[k] = (a[k] * (1 - tx) + b[k] * tx) * (1 - ty) + (c[k] * (1 - tx) + d[k] * tx) * ty;
    return r;
}

void PixelBuffer::copyFrom(const PixelBuffer& source)
{
    const PixelRect common = rect_.intersection(source.rect());
    for (std::int64_t y = common.y; y < common.maxY(); ++y)
        std::memcpy(pixel(common.x, y), source.pixel(common.x, y), std::size_t(common.width) * 4 * sizeof(float));
}

} // namespace platform::imaging
