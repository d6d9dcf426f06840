// Heightmaps and ring masks of a 2,048 x 2,048 anti-aliased star:
// - the heightmap (coverage, the anti-aliased sweeps, the largest value) on one thread against
//   an exact separable Euclidean distance transform of the thresholded mask written plainly
//   here, also on one thread; before timing, the two must agree within a pixel on every fully
//   covered pixel;
// - the ring pass of a centred ring from the two distance maps, all threads against one; the
//   two must give the same bytes. The whole ring mask (both maps included, each on its own
//   thread) is timed too.
// Process CPU time is measured with the wall time, so the CPU column counts every worker.

#include "core/helpers/HVImageHelper.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

namespace {

constexpr int kSide = 2048;

// Seven points, soft edges of about a pixel: every alpha value occurs.
const platform::Image& star()
{
    // The image is built once, on the first call, and later calls return the same object, so
    // benchmarks and checks see identical pixels.
    static const platform::Image image = [] {
        std::vector<std::uint8_t> bytes(std::size_t(kSide) * kSide * 4, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double cx = x + 0.5 - kSide / 2.0, cy = y + 0.5 - kSide / 2.0;
                // The radius swings between 0.17 and 0.43 of the side, about 348 to 881 pixels.
                // With the centre at 1,024 the tips stay more than 140 pixels from the border, so
                // the border rule in exactDistances does not cut the shape.
                const double edge = kSide * (0.3 + 0.13 * std::cos(7 * std::atan2(cy, cx)));
                // The ramp is one pixel wide along the radius: a pixel centre exactly on the edge
                // gets 0.5, which is stored as alpha 127 and so falls just under the threshold of
                // 128.
                const double coverage = std::clamp(edge - std::hypot(cx, cy) + 0.5, 0.0, 1.0);
                bytes[(std::size_t(y) * kSide + x) * 4 + 3] = std::uint8_t(coverage * 255);
            }
        return platform::Image::createBGRAFromBytes(bytes.data(), kSide, kSide);
    }();
    return image;
}

// One line of the squared Euclidean distance transform (lower envelope of parabolas).
void squaredDistanceLine(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -infinity;
    z[1] = infinity;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            const int p = v[k];
            s = ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * float(q - p));
            // A crossing at or left of the top parabola's own start means that parabola is nowhere
            // lowest, so it is dropped and the one below is tried. The k == 0 test keeps the index
            // from going below the first entry.
            if (s > z[k] || k == 0)
                break;
            --k;
        }
        if (s <= z[k]) {
            v[k] = q;
            z[k] = -infinity;
            z[k + 1] = infinity;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = infinity;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // The last boundary is infinite, which stops this loop at the final parabola without a
        // separate test on k.
        while (z[k + 1] < float(q))
            ++k;
        const int p = v[k];
        d[q] = float(q - p) * float(q - p) + f[p];
    }
}

// The distance of every pixel to the nearest pixel outside the thresholded shape (alpha below
// 128, and the outermost rows and columns, as the heightmap counts them).
std::vector<float> exactDistances(const platform::Image& mask)
{
    const int w = mask.width(), h = mask.height();
    // Large but finite: two infinite samples would make the crossing infinity minus infinity,
    // which is NaN.
    constexpr float far = 1e20f;
    std::vector<float> grid(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Since the border counts as outside, each column has a zero at both ends, and after
            // the column pass no value of the far constant is left for the row pass.
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Rows are stepped by bytesPerRow(), which need not equal four times the width; alpha
            // is the fourth byte of a pixel.
            const bool outside = border || mask.data()[std::size_t(y) * mask.bytesPerRow() + std::size_t(x) * 4 + 3] < 128;
            grid[std::size_t(y) * w + x] = outside ? 0.0f : far;
        }
    // One set of buffers serves both passes, so it is sized for the longer side, with the extra
    // entry that z needs.
    const int longest = std::max(w, h);
    std::vector<float> f(longest), d(longest), z(longest + 1);
    std::vector<int> v(longest);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[y] = grid[std::size_t(y) * w + x];
        squaredDistanceLine(f.data(), h, d.data(), v, z);
        for (int y = 0; y < h; ++y)
            grid[std::size_t(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        float* row = grid.data() + std::size_t(y) * w;
        squaredDistanceLine(row, w, d.data(), v, z);
        // The root is taken only here because the passes add squares: 3 columns and 4 rows away
        // gives 9 + 16 = 25, hence 5.
        for (int x = 0; x < w; ++x)
            row[x] = std::sqrt(d[x]);
    }
    return grid;
}

void checkAgreement()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the flag keeps this slow comparison to one run per process.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    const auto heights = HVImageHelper::heightmapFromMaskImageAndLargestValue(star(), nullptr);
    const auto exact = exactDistances(star());
    double worst = 0;
    std::size_t full = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Soft edge pixels are skipped, because the exact transform sees them only as inside
            // or outside while the heightmap uses their coverage.
            if (star().data()[std::size_t(y) * star().bytesPerRow() + std::size_t(x) * 4 + 3] != 255)
                continue;
            ++full;
            const std::size_t i = std::size_t(y) * kSide + x;
            worst = std::max(worst, std::abs(double((*heights)[i]) - double(exact[i])));
        }
    std::cerr << "heightmap against the exact transform on " << full << " full pixels: largest difference " << worst
              << " px\n";
    if (!(worst <= 1.0)) {
        std::cerr << "the heightmap and the exact transform disagree\n";
        std::abort();
    }
}

void BM_HeightmapOfStarOneThread(benchmark::State& state)
{
    checkAgreement();
    // The limit holds while this object lives, so it covers the loop and ends with the function.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state) {
        float largest = 0;
        auto map = HVImageHelper::heightmapFromMaskImageAndLargestValue(star(), &largest);
        benchmark::DoNotOptimize(map->data());
    }
    state.SetLabel("2,048 x 2,048 soft star, anti-aliased sweeps, one thread");
}
BENCHMARK(BM_HeightmapOfStarOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_InvertedHeightmapOfStarOneThread(benchmark::State& state)
{
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state) {
        float largest = 0;
        auto map = HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(star(), &largest);
        benchmark::DoNotOptimize(map->data());
    }
    state.SetLabel("the distances outside the star, one thread");
}
BENCHMARK(BM_InvertedHeightmapOfStarOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ExactEuclideanTransformOfStarOneThread(benchmark::State& state)
{
    checkAgreement();
    // No thread limit is needed here, as exactDistances is a plain serial loop.
    for (auto _ : state) {
        auto map = exactDistances(star());
        benchmark::DoNotOptimize(map.data());
    }
    state.SetLabel("2,048 x 2,048 thresholded star, separable exact transform, one thread");
}
BENCHMARK(BM_ExactEuclideanTransformOfStarOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

struct RingInputs {
    HVImageHelper::Heightmap outside;
    HVImageHelper::Heightmap inside;
};

const RingInputs& ringInputs()
{
    // The initialisers follow the member order, outside first. The first call comes from
    // checkRingBytes, so both maps exist before a ring pass is timed.
    static const RingInputs inputs{*HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(star(), nullptr),
                                   *HVImageHelper::heightmapFromMaskImageAndLargestValue(star(), nullptr)};
    return inputs;
}

// Takes ready distance maps, so only the ring pass itself is measured. wholeRing uses the same
// radius, gap and type, which makes the two timings comparable.
platform::Image ringPass()
{
    return HVImageHelper::borderMaskFromDistanceMapsWithMaskWithRadiusAndInnerDistanceRadiusAndType(
        ringInputs().outside, ringInputs().inside, star(), 24.5f, 6.25f, 0);
}

void checkRingBytes()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    platform::Image one;
    {
        // The inner block ends this limit before the second pass. If it were still alive, both
        // images would come from one thread and the comparison would show nothing.
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        one = ringPass();
    }
    const platform::Image many = ringPass();
    // Sizes are compared first so that memcmp never reads past the shorter image.
    if (one.dataSize() != many.dataSize() || std::memcmp(one.data(), many.data(), one.dataSize()) != 0) {
        std::cerr << "the ring pass differs between one thread and many\n";
        std::abort();
    }
    std::cerr << "ring pass: the same bytes on one thread and on all\n";
}

void BM_RingPassAllThreads(benchmark::State& state)
{
    checkRingBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(ringPass().data());
    state.SetLabel("centred ring of 24.5 px, gap 6.25 px, strips of 50 columns, all threads");
}
BENCHMARK(BM_RingPassAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RingPassOneThread(benchmark::State& state)
{
    // This has to come before the limit below: TBB applies the smallest active limit, so the
    // check's second pass would otherwise run on one thread too.
    checkRingBytes();
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ringPass().data());
    state.SetLabel("the same, one thread");
}
BENCHMARK(BM_RingPassOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void wholeRing(benchmark::State& state)
{
    // The temporary image lives until the end of the statement, so data() is valid when it is
    // used, and destroying the image is part of the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            HVImageHelper::borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(star(), 24.5f, 6.25f, 0).data());
}

void BM_WholeRingMaskAllThreads(benchmark::State& state)
{
    wholeRing(state);
    state.SetLabel("both distance maps (side by side) and the ring pass, all threads");
}
BENCHMARK(BM_WholeRingMaskAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_WholeRingMaskOneThread(benchmark::State& state)
{
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    wholeRing(state);
    state.SetLabel("the same, one thread");
}
BENCHMARK(BM_WholeRingMaskOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
