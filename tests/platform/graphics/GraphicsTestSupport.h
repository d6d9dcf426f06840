#pragma once

// Pixel reading helpers shared by the drawing tests.

#include "platform/graphics/GraphicsContext.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphics_test {

// B, G, R, A of the pixel at column x, row y counted from the first row in memory.
inline std::array<int, 4> pixelAt(platform::GraphicsContext& c, int x, int y)
{
    const std::uint8_t* p = c.data() + static_cast<std::size_t>(y) * c.bytesPerRow() + 4 * static_cast<std::size_t>(x);
    return {p[0], p[1], p[2], p[3]};
}

// Premultiplied B, G, R, A bytes of straight r, g, b, a in 0...1.
inline std::array<int, 4> premultipliedBGRA(double r, double g, double b, double a)
{
    auto byte = [](double v) { return static_cast<int>(v * 255.0 + 0.5); };
    return {byte(b * a), byte(g * a), byte(r * a), byte(a)};
}

inline bool near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tolerance)
{
    for (int i = 0; i < 4; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

// Premultiplied pixels of every kind: opaque, partly covered, clear, with colours that differ
// per pixel so that a shifted, resampled or half-drawn copy shows.
inline platform::Image patchworkImage(int width, int height)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * width + x) * 4;
            const int a = (x * 37 + y * 91) % 256;
            p[3] = std::uint8_t(a);
            p[2] = std::uint8_t(a * ((x * 13) % 256) / 255);
            p[1] = std::uint8_t(a * ((y * 29) % 256) / 255);
            p[0] = std::uint8_t(a * ((x * y) % 256) / 255);
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

} // namespace graphics_test
