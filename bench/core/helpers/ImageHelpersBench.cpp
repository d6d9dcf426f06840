/*
 * Times whole-image pixel helpers: premultiplying and unpremultiplying a raw buffer, combining two
 * masks by XOR and by subtraction, and drawing Perlin noise. Inputs for the first four are
 * generated by fixed formulas before the loop, so runs are repeatable and setup is not measured.
 * The two buffer benchmarks write into one reused destination, while the others receive a new
 * image on each pass and also pay for releasing it. Results are not checked here.
 */
#include "core/helpers/HVImageHelper.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint32_t kSide = 4096;

std::vector<std::uint8_t> argbPixels()
{
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4);
    // The cast keeps bits 13 to 20 of the product, a cheap repeatable scramble: the first four
    // bytes are 0, 187, 119 and 51. Colour and alpha bytes are unrelated, so a colour may exceed
    // its alpha.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    return bytes;
}

// Sets every third pixel to 255 in all four channels, with a start that shifts by one per row and
// wraps after 64 rows. In row 0, offset 0 gives columns 0, 3, 6 and offset 17 gives 17, 20, 23.
platform::Image mask(int offset)
{
    std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4, 0);
    for (std::uint32_t y = 0; y < kSide; ++y)
        for (std::uint32_t x = (y + offset) % 64; x < kSide; x += 3)
            for (int c = 0; c < 4; ++c)
                bytes[(std::size_t(y) * kSide + x) * 4 + c] = 255;
    return platform::Image::createBGRAFromBytes(bytes.data(), kSide, kSide);
}

void BM_Premultiply4096(benchmark::State& state)
{
    const auto source = argbPixels();
    std::vector<std::uint8_t> destination(source.size());
    for (auto _ : state) {
        HVImageHelper::premultiplyARGBImageWidthHeightInto(source.data(), kSide, kSide, destination.data());
        benchmark::DoNotOptimize(destination.data());
    }
    // One pass counts as 4,096 x 4,096 x 4 = 67,108,864 bytes of source; the destination is not
    // added.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}
BENCHMARK(BM_Premultiply4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unpremultiply4096(benchmark::State& state)
{
    const auto source = argbPixels();
    std::vector<std::uint8_t> destination(source.size());
    for (auto _ : state) {
        HVImageHelper::unpremultiplyARGBImageWidthHeightInto(source.data(), kSide, kSide, destination.data());
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}
BENCHMARK(BM_Unpremultiply4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskXor4096(benchmark::State& state)
{
    const platform::Image a = mask(0), b = mask(17);
    for (auto _ : state) {
        platform::Image result = HVImageHelper::xorMaskWithMaskWithxorMaskTransform(a, b, platform::AffineTransform());
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_MaskXor4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MaskSubtract4096(benchmark::State& state)
{
    const platform::Image a = mask(0), b = mask(17);
    for (auto _ : state) {
        platform::Image result =
            HVImageHelper::substractMaskFromMaskWithSubstractMaskTransform(a, b, platform::AffineTransform());
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_MaskSubtract4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PerlinImage1024(benchmark::State& state)
{
    for (auto _ : state) {
        // The arguments follow the order in the function's name. The image has a sixteenth of the
        // pixels of the 4,096-sided ones, so its time does not compare directly with theirs.
        platform::Image image =
            HVImageHelper::perlinNoiseImageWithOctavesAndFrequencyAndPlatformColor1AndPlatformColor2AndSizeAndZScaling(
                4, 2, platform::Color::rgb(1, 0.5, 0, 1), platform::Color::rgb(0, 0, 1, 0.5), platform::Size(1024, 1024), 1);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_PerlinImage1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
