// Decoding and encoding a 4,096 x 4,096 picture as PNG and JPEG (the size of a large export).
// PNG encoding is also measured on a logo-like picture, the commonest thing users export, so a
// faster setting that bloats flat artwork shows up in the MB counter.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr int kSide = 4096;

// Artwork-like content: smooth gradients, soft shapes and a little grain, with a transparent
// margin, so neither codec sees an unrealistically easy or hard picture.
const Image& picture()
{
    static const Image image = [] {
        std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29) - 4;
                const double d = std::hypot(x - 2048.0, y - 1800.0);
                const int a = x < 64 || y < 64 ? 0 : 255;
                const int r = std::clamp(int(x / 16) + grain, 0, 255);
                const int g = std::clamp(int(128 + 120 * std::sin(d / 90.0)) + grain, 0, 255);
                const int b = std::clamp(int(y / 16) + grain, 0, 255);
                std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                p[0] = std::uint8_t(b * a / 255), p[1] = std::uint8_t(g * a / 255), p[2] = std::uint8_t(r * a / 255);
                p[3] = std::uint8_t(a);
            }
        return Image::createBGRAFromBytes(px.data(), kSide, kSide);
    }();
    return image;
}

// Flat-colour shapes, a linear gradient band and anti-aliased circles on a transparent
// background: what a typical logo or badge export looks like.
const Image& logo()
{
    static const Image image = [] {
        struct Circle {
            double cx, cy, radius;
            int r, g, b, a;
        };
        const Circle circles[] = {
            {1200, 1300, 700, 220, 40, 60, 255},  {2900, 1300, 650, 30, 120, 220, 255},
            {2048, 2600, 900, 250, 190, 20, 230}, {2048, 2600, 500, 255, 255, 255, 255},
            {700, 3400, 300, 40, 160, 80, 180},   {3400, 3400, 300, 120, 40, 160, 255},
        };
        std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Straight-alpha colour, composited back to front with "over".
                double r = 0, g = 0, b = 0, a = 0;
                auto over = [&](double sr, double sg, double sb, double sa) {
                    r = sr * sa + r * (1 - sa), g = sg * sa + g * (1 - sa), b = sb * sa + b * (1 - sa);
                    a = sa + a * (1 - sa);
                };
                if (x >= 256 && x < 3840 && y >= 256 && y < 3840)
                    over(245, 245, 240, 1.0); // badge plate
                if (y >= 400 && y < 700 && x >= 400 && x < 3696) {
                    const double t = (x - 400) / 3296.0; // gradient banner
                    over(20 + 200 * t, 80 + 100 * (1 - t), 200 - 150 * t, 1.0);
                }
                if (x >= 3000 && x < 3600 && y >= 2000 && y < 2100)
                    over(10, 10, 10, 1.0);
                for (const Circle& c : circles) {
                    const double coverage = std::clamp(c.radius - std::hypot(x + 0.5 - c.cx, y + 0.5 - c.cy) + 0.5, 0.0, 1.0);
                    if (coverage > 0)
                        over(c.r, c.g, c.b, coverage * c.a / 255.0);
                }
                std::uint8_t* p = &px[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                p[0] = std::uint8_t(std::lround(b)), p[1] = std::uint8_t(std::lround(g)), p[2] = std::uint8_t(std::lround(r));
                p[3] = std::uint8_t(std::lround(a * 255));
            }
        return Image::createBGRAFromBytes(px.data(), kSide, kSide);
    }();
    return image;
}

void encodePNGOf(benchmark::State& state, const Image& image)
{
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = ImageEncoder::pngData(image, {.dpi = 72.0});
        size = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["MB"] = double(size) / 1e6;
}

void encodePNG(benchmark::State& state) { encodePNGOf(state, picture()); }
void encodeLogoPNG(benchmark::State& state) { encodePNGOf(state, logo()); }

void decodePNG(benchmark::State& state)
{
    const auto png = *ImageEncoder::pngData(picture(), {.dpi = 72.0});
    for (auto _ : state) {
        auto decoded = ImageDecoder::decodeData(png);
        benchmark::DoNotOptimize(decoded->image.data());
    }
}

void encodeJPEG(benchmark::State& state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        auto jpeg = ImageEncoder::jpegData(picture(), {.quality = 0.8f, .dpi = 300});
        size = jpeg->size();
        benchmark::DoNotOptimize(jpeg->data());
    }
    state.counters["MB"] = double(size) / 1e6;
}

void decodeJPEG(benchmark::State& state)
{
    const auto jpeg = *ImageEncoder::jpegData(picture(), {.quality = 0.8f, .dpi = 300});
    for (auto _ : state) {
        auto decoded = ImageDecoder::decodeData(jpeg);
        benchmark::DoNotOptimize(decoded->image.data());
    }
}

} // namespace

BENCHMARK(encodePNG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(encodeLogoPNG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(decodePNG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(encodeJPEG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(decodeJPEG)->Unit(benchmark::kMillisecond)->Iterations(5);
