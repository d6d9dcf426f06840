// Tiles drawn side by side: 32 tiles of 256 x 256 pixels, each its own bitmap context filled
// with 400 anti-aliased stars through path descriptors, on every thread the process may use
// against one thread. Path fills lock per context, so tiles on different threads never wait for
// each other. Before timing, the tiles drawn on all threads must be byte-equal to the tiles
// drawn on one. Each row states its threads; the CPU column is the whole process's CPU time.

#include "core/helpers/MNPathDescriptor.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTiles = 32;
constexpr int kSide = 256;
constexpr int kStarsPerTile = 400;

std::vector<std::shared_ptr<MNPathDescriptor>> makeStars()
{
    std::vector<std::shared_ptr<MNPathDescriptor>> stars;
    for (int i = 0; i < kStarsPerTile; ++i) {
        const double cx = std::fmod(i * 37.3, kSide), cy = std::fmod(i * 91.7, kSide), r = 6 + (i % 9) * 3;
        platform::MutablePath star;
        for (int k = 0; k < 14; ++k) {
            const double a = k * M_PI / 7, d = k % 2 ? r * 0.45 : r;
            const platform::Point p{cx + d * std::cos(a), cy + d * std::sin(a)};
            if (k == 0)
                star.moveTo(p);
            else
                star.lineTo(p);
        }
        star.close();
        stars.push_back(MNPathDescriptor::create(star.path()));
    }
    return stars;
}

std::vector<std::vector<unsigned char>> drawTiles(const std::vector<std::shared_ptr<MNPathDescriptor>>& stars)
{
    std::vector<std::vector<unsigned char>> tiles(kTiles);
    tbb::parallel_for(0, kTiles, [&](int t) {
        auto context = platform::GraphicsContext::createBitmap({double(kSide), double(kSide)});
        context->translateCTM(-t * 3.0, t * 2.0);
        for (const auto& star : stars)
            star->drawInContext(*context);
        const auto bytes = std::size_t(context->bytesPerRow()) * kSide;
        tiles[std::size_t(t)].assign(context->data(), context->data() + bytes);
    });
    return tiles;
}

void BM_ParallelTilePathFills(benchmark::State& state)
{
    const bool oneThread = state.range(0) == 1;
    const auto stars = makeStars();
    std::vector<std::vector<unsigned char>> all = drawTiles(stars), one;
    {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        one = drawTiles(stars);
    }
    if (all != one) {
        state.SkipWithError("tiles drawn on all threads differ from tiles drawn on one");
        return;
    }
    std::unique_ptr<tbb::global_control> limit;
    if (oneThread)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(drawTiles(stars));
    const int threads = oneThread ? 1 : tbb::info::default_concurrency();
    state.counters["threads"] = threads;
    state.SetLabel("32 tiles of 400 stars, byte-equal on all threads and one, " + std::to_string(threads) +
                   (threads == 1 ? " thread" : " threads"));
}
BENCHMARK(BM_ParallelTilePathFills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
