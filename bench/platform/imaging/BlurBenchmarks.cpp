// The device's Gaussian blur against a plain copy of the same image: the blur's goal is to stay
// within 10x of the copy at sigma 20 on a 2,048 x 2,048 BGRA8 image.

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/GaussianBlur.h"
#include "platform/gpu/ImageGaussianBlur.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 2048;

std::vector<std::uint8_t> makeImage()
{
    std::vector<std::uint8_t> pixels(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = &pixels[(size_t(y) * kSide + x) * 4];
            std::uint8_t a = std::uint8_t((x ^ y) & 0xff);
            p[0] = std::uint8_t(a * (x & 7) / 7);
            p[1] = std::uint8_t(a * (y & 3) / 3);
            p[2] = a / 2;
            p[3] = a;
        }
    return pixels;
}

void BM_CopyBGRA8(benchmark::State& state)
{
    std::vector<std::uint8_t> source = makeImage();
    std::vector<std::uint8_t> destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_CopyBGRA8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussianBlurBGRA8(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = makeImage();
    const double sigma = double(state.range(0));
    for (auto _ : state) {
        platform::gpu::GaussianBlur::blurBGRA8(pixels.data(), kSide, kSide, size_t(kSide) * 4, sigma);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}
BENCHMARK(BM_GaussianBlurBGRA8)->Arg(20)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one core: the cost of the method itself, free of how busy the machine is.
void BM_GaussianBlurBGRA8OneCore(benchmark::State& state)
{
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    BM_GaussianBlurBGRA8(state);
}
BENCHMARK(BM_GaussianBlurBGRA8OneCore)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
