// The device's Gaussian blur against a plain copy of the same image: the blur's goal is to stay
// within 3x of the copy at sigma 20 on a 2,048 x 2,048 BGRA8 image. Both sides run in pairs of
// equal thread counts: one thread (the cost of the method itself) and every thread the process
// may use (the copy split into bands the same way); each row states its thread count and
// reports wall and the whole process's processor time.

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/GaussianBlur.h"
#include "platform/gpu/ImageGaussianBlur.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureDescriptor.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 2048;

// The machine is often shared: with --benchmark_repetitions the fastest run says most about the
// code itself.
double fastest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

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

int threadsNow()
{
    return tbb::this_task_arena::max_concurrency();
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
    state.counters["threads"] = 1;
}
BENCHMARK(BM_CopyBGRA8)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("min", fastest);

// The copy on every thread, in bands of rows as the blur divides its passes.
void BM_CopyBGRA8AllThreads(benchmark::State& state)
{
    std::vector<std::uint8_t> source = makeImage();
    std::vector<std::uint8_t> destination(source.size());
    const size_t row = size_t(kSide) * 4;
    for (auto _ : state) {
        tbb::parallel_for(tbb::blocked_range<int>(0, kSide, 32), [&](const tbb::blocked_range<int>& rows) {
            std::memcpy(destination.data() + size_t(rows.begin()) * row, source.data() + size_t(rows.begin()) * row,
                        size_t(rows.size()) * row);
        });
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    if (destination != source)
        state.SkipWithError("the banded copy differs from its source");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_CopyBGRA8AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("min", fastest);

void BM_GaussianBlurBGRA8(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels = makeImage();
    const double sigma = double(state.range(0));
    for (auto _ : state) {
        platform::gpu::GaussianBlur::blurBGRA8(pixels.data(), kSide, kSide, size_t(kSide) * 4, sigma);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_GaussianBlurBGRA8)
    ->Arg(20)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", fastest);

// The same on one core: the cost of the method itself, free of how busy the machine is.
void BM_GaussianBlurBGRA8OneCore(benchmark::State& state)
{
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    BM_GaussianBlurBGRA8(state);
    state.counters["threads"] = 1;
}
BENCHMARK(BM_GaussianBlurBGRA8OneCore)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", fastest);

// One core, sigma 20, with the vector width capped (16: AVX-512, 8: AVX2, 4: any
// processor); a cap above what the processor has runs its widest kernel.
void BM_GaussianBlurBGRA8OneCoreLanes(benchmark::State& state)
{
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    platform::gpu::GaussianBlur::limitVectorLanes(int(state.range(0)));
    state.SetLabel(std::to_string(platform::gpu::GaussianBlur::vectorLanes()) + " lanes");
    std::vector<std::uint8_t> pixels = makeImage();
    for (auto _ : state) {
        platform::gpu::GaussianBlur::blurBGRA8(pixels.data(), kSide, kSide, size_t(kSide) * 4, 20.0);
        benchmark::ClobberMemory();
    }
    platform::gpu::GaussianBlur::limitVectorLanes(0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
    state.counters["threads"] = 1;
}
BENCHMARK(BM_GaussianBlurBGRA8OneCoreLanes)
    ->Arg(16)
    ->Arg(8)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", fastest);

// The float form the blur filters use (premultiplied RGBA, 16 bytes a pixel), sigma 20.
void BM_GaussianBlurRGBAFloat(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = makeImage();
    std::vector<float> pixels(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        pixels[i] = bytes[i] / 255.0f;
    for (auto _ : state) {
        platform::gpu::GaussianBlur::blurRGBAFloat(pixels.data(), kSide, kSide, size_t(kSide) * 4, 20.0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size() * sizeof(float)));
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_GaussianBlurRGBAFloat)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("min", fastest);

} // namespace
