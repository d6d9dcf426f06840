// Decoding and encoding a 4,096 x 4,096 picture as PNG and JPEG (the size of a large export).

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

void encodePNG(benchmark::State& state)
{
    std::size_t size = 0;
    for (auto _ : state) {
        auto png = ImageEncoder::pngData(picture(), {.dpi = 72.0});
        size = png->size();
        benchmark::DoNotOptimize(png->data());
    }
    state.counters["MB"] = double(size) / 1e6;
}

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
BENCHMARK(decodePNG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(encodeJPEG)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(decodeJPEG)->Unit(benchmark::kMillisecond)->Iterations(5);
