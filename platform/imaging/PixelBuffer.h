#pragma once

// Working pixels of the filter images: premultiplied float RGBA (4 floats per pixel, values
// 0...1) over an integer rectangle of the y-up image space. Row 0 of the data is the bottom
// row of the rectangle. Pixel (x, y) covers the unit square [x, x+1] x [y, y+1]; its colour is
// the value at the centre (x + 0.5, y + 0.5).

#include "platform/graphics/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::imaging {

using Rgba = std::array<float, 4>;

struct PixelRect {
    std::int64_t x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::int64_t maxX() const { return x + width; }
    std::int64_t maxY() const { return y + height; }
    std::int64_t area() const { return isEmpty() ? 0 : width * height; }
    PixelRect intersection(const PixelRect& other) const;
    PixelRect unionWith(const PixelRect& other) const; // empty rectangles are ignored
    PixelRect grownBy(std::int64_t dx, std::int64_t dy) const;
    // The pixels a rectangle touches (outward to whole pixels). Infinite or huge sides are
    // held to +-2^40; the null rectangle gives an empty one.
    static PixelRect covering(const Rect& rect);
    Rect toRect() const { return Rect(double(x), double(y), double(width), double(height)); }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class PixelBuffer {
public:
    // Largest buffer a recipe may ask for; larger requests throw std::length_error, which the
    // renderer turns into a failed render.
    static constexpr std::int64_t kMaximumPixels = std::int64_t(1) << 26;

    PixelBuffer() = default;
    // Transparent pixels over `rect`.
    explicit PixelBuffer(const PixelRect& rect);

    const PixelRect& rect() const { return rect_; }
    bool contains(std::int64_t x, std::int64_t y) const
    {
        return x >= rect_.x && y >= rect_.y && x < rect_.maxX() && y < rect_.maxY();
    }
    float* pixel(std::int64_t x, std::int64_t y)
    {
        return data_.data() + (std::size_t(y - rect_.y) * std::size_t(rect_.width) + std::size_t(x - rect_.x)) * 4;
    }
    const float* pixel(std::int64_t x, std::int64_t y) const
    {
        return data_.data() + (std::size_t(y - rect_.y) * std::size_t(rect_.width) + std::size_t(x - rect_.x)) * 4;
    }
    // The pixel, or transparent outside the buffer.
    Rgba at(std::int64_t x, std::int64_t y) const;
    // Bilinear sample at a point of image space (pixel centres at half-integers); transparent
    // beyond the buffer.
    Rgba sample(double x, double y) const;
    float* data() { return data_.data(); }
    const float* data() const { return data_.data(); }
    std::size_t strideFloats() const { return std::size_t(rect_.width) * 4; }
    // Copies the overlapping part of `source` in.
    void copyFrom(const PixelBuffer& source);

private:
    PixelRect rect_;
    std::vector<float> data_;
};

} // namespace platform::imaging
