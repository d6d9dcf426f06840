// The path descriptor's caches: what a renderer pays on a hit, on the first request, and what
// a content change costs before the next frame.

#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNLineDashDescriptor.h"

#include <benchmark/benchmark.h>

#include <cmath>

using platform::MutablePath;
using platform::Path;

namespace {

Path ellipses(int count)
{
    MutablePath p;
    for (int i = 0; i < count; ++i)
        p.addEllipseInRect({{i * 7.0, std::fmod(i * 13.0, 300.0)}, {40, 25}});
    return p.path();
}

std::shared_ptr<MNPathDescriptor> dashedStroke(int count)
{
    auto d = MNPathDescriptor::create(ellipses(count));
    d->setPathMode(MNPathDescriptor::kPathModeStroke);
    d->setStrokeLineWidth(3);
    d->setStrokeLineDashDescriptor(MNLineDashDescriptor::create({6, 3}, 0));
    return d;
}

// A frame that finds everything cached: two lock round trips.
void BM_CachedTrianglesAndBuffer(benchmark::State& state)
{
    auto d = dashedStroke(50);
    d->metalBufferWithTrianglesWithFlatness(0.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(d->metalBufferWithTrianglesWithFlatness(0.5));
        benchmark::DoNotOptimize(d->trianglesDataWithTypeFloatWithFlatness(0.5));
    }
}
BENCHMARK(BM_CachedTrianglesAndBuffer);

// Eight threads asking one cached descriptor at once.
void BM_CachedTrianglesContended(benchmark::State& state)
{
    static std::shared_ptr<MNPathDescriptor> shared;
    if (state.thread_index() == 0) {
        shared = dashedStroke(50);
        shared->trianglesDataWithTypeFloatWithFlatness(0.5);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(shared->trianglesDataWithTypeFloatWithFlatness(0.5));
}
BENCHMARK(BM_CachedTrianglesContended)->Threads(8);

// A content change followed by the first frame: outline (dash and stroke), triangles, buffer.
void BM_ChangeThenFirstFrame(benchmark::State& state)
{
    auto d = dashedStroke(static_cast<int>(state.range(0)));
    float width = 3;
    for (auto _ : state) {
        width = width == 3 ? 4 : 3;
        d->setStrokeLineWidth(width);
        benchmark::DoNotOptimize(d->metalBufferWithTrianglesWithFlatness(0.5));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChangeThenFirstFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Copies share the outline: copying and asking the copy for its outline does no geometry.
void BM_CopyWithOutline(benchmark::State& state)
{
    auto d = dashedStroke(100);
    d->createPathRefWithStrockedElementsAsPath();
    for (auto _ : state) {
        auto copy = platform::copyAs<MNPathDescriptor>(d);
        benchmark::DoNotOptimize(copy->createPathRefWithStrockedElementsAsPath());
    }
}
BENCHMARK(BM_CopyWithOutline);

} // namespace
