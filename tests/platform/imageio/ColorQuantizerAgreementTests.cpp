#include "PerPixelColorQuantizer.h"

#include "platform/imageio/ColorQuantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

struct Straight {
    int r, g, b, a;
};

// Premultiplied B G R A rows of `bytesPerRow` bytes; the bytes past each row are noise the
// quantiser must not read as pixels.
std::vector<std::uint8_t> pixelsOf(int width, int height, std::size_t bytesPerRow,
                                   const std::function<Straight(int, int)>& at)
{
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(bytesPerRow * std::size_t(height));
    for (auto& byte : bytes)
        byte = std::uint8_t(random());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Straight s = at(x, y);
            std::uint8_t* p = bytes.data() + std::size_t(y) * bytesPerRow + 4 * std::size_t(x);
            p[0] = std::uint8_t((s.b * s.a + 127) / 255);
            p[1] = std::uint8_t((s.g * s.a + 127) / 255);
            p[2] = std::uint8_t((s.r * s.a + 127) / 255);
            p[3] = std::uint8_t(s.a);
        }
    return bytes;
}

} // namespace

// The quantiser works run by run and searches its palette from the nearest green outwards; the
// plain pixel-by-pixel quantiser it replaced is the measure: the same palette, the same index at
// every pixel, the same transparent entry, on pictures of every kind it meets (flat shapes with
// soft edges, gradients, noise, translucent and transparent pixels, padded rows) and at small
// palettes, where equal distances to two entries are common.
TEST(ColorQuantizerTest, RunByRunGivesWhatPixelByPixelGave)
{
    std::mt19937 random(1230);
    std::vector<Straight> noise(64 * 48);
    for (auto& s : noise)
        s = {int(random() % 256), int(random() % 256), int(random() % 256), int(random() % 256)};
    std::vector<Straight> coarse(64 * 48);
    for (auto& s : coarse)
        s = {int(random() % 4) * 85, int(random() % 3) * 120, int(random() % 5) * 60, 255};
    struct Case {
        const char* name;
        int width, height;
        std::size_t padding;
        std::function<Straight(int, int)> at;
    };
    const Case cases[] = {
        {"flat discs with soft edges over white", 200, 120, 0,
         [](int x, int y) {
             for (int k = 0; k < 6; ++k) {
                 const int dx = x - 30 * k - 20, dy = y - 20 * k - 10, d = dx * dx + dy * dy;
                 if (d < 900)
                     return Straight {(k * 71) % 256, (k * 113) % 256, (k * 29) % 256, 255};
                 if (d < 1000) {
                     const int t = (d - 900) * 255 / 100;
                     return Straight {((k * 71) % 256 * (255 - t) + 255 * t) / 255,
                                      ((k * 113) % 256 * (255 - t) + 255 * t) / 255,
                                      ((k * 29) % 256 * (255 - t) + 255 * t) / 255, 255};
                 }
             }
             return Straight {255, 255, 255, 255};
         }},
        {"a gradient", 96, 64, 12,
         [](int x, int y) { return Straight {x * 255 / 95, y * 255 / 63, (x + y) * 255 / 158, 255}; }},
        {"noise in colour and alpha", 64, 48, 4, [&](int x, int y) { return noise[std::size_t(y * 64 + x)]; }},
        {"few colours scattered", 64, 48, 0, [&](int x, int y) { return coarse[std::size_t(y * 64 + x)]; }},
        {"translucent runs of one straight colour", 90, 30, 8,
         [](int x, int y) { return Straight {200, 100, 50, 128 + (x / 3 + y) % 128}; }},
        {"transparent holes in a gradient", 80, 50, 0,
         [](int x, int y) {
             return Straight {x * 3, y * 5, 128, (x * y) % 9 == 0 ? 0 : 255};
         }},
        // Exactly seven colours: at seven entries only the transparent one, seen last, leaves
        // no room for them all.
        {"seven colours, then transparent holes", 70, 20, 0,
         [](int x, int y) {
             if (y == 19 && x % 9 == 4)
                 return Straight {0, 0, 0, 0};
             return Straight {(x / 10) * 40, 255 - (x / 10) * 30, 77, 255};
         }},
        {"everything transparent", 20, 10, 0, [](int, int) { return Straight {9, 9, 9, 100}; }},
        {"one pixel", 1, 1, 0, [](int, int) { return Straight {1, 2, 3, 255}; }},
    };
    for (const Case& c : cases) {
        const std::size_t bytesPerRow = 4 * std::size_t(c.width) + c.padding;
        const auto pixels = pixelsOf(c.width, c.height, bytesPerRow, c.at);
        for (const int maxColors : {256, 64, 7, 3, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(maxColors) + " colours");
            const QuantizedImage want = imageiotest::perpixel::quantizePixelByPixel(pixels.data(), c.width, c.height, bytesPerRow, maxColors);
            const QuantizedImage got = ColorQuantizer::quantize(pixels.data(), c.width, c.height, bytesPerRow, maxColors);
            ASSERT_EQ(got.width, want.width);
            ASSERT_EQ(got.height, want.height);
            ASSERT_EQ(got.palette, want.palette);
            ASSERT_EQ(got.transparentIndex, want.transparentIndex);
            ASSERT_EQ(got.indices, want.indices);
        }
    }
    // The same call twice on one thread: the scratch memory kept between calls changes nothing.
    const auto pixels = pixelsOf(64, 48, 256, [&](int x, int y) { return noise[std::size_t(y * 64 + x)]; });
    const QuantizedImage first = ColorQuantizer::quantize(pixels.data(), 64, 48, 256);
    ColorQuantizer::quantize(pixels.data() + 4, 60, 40, 256, 5);
    const QuantizedImage again = ColorQuantizer::quantize(pixels.data(), 64, 48, 256);
    EXPECT_EQ(again.indices, first.indices);
    EXPECT_EQ(again.palette, first.palette);
}
