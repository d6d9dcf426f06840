// The filter gallery (every catalogue class on its own star, 87 tiles, at scale 2) drawn by a new
// compositor, with all threads against one thread in the same run. Before timing, both must draw
// the same picture: rendering on workers may change how fast a frame comes, never what it shows.
// Wall time and the whole process's CPU time are reported with the thread count. A second row
// times the final composite alone, over planes already current.

#include "tests/core/filters/FilterGallery.h"

#include "bench/support/PictureAgreement.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr double kScale = 2;

platform::Image rendered(const filtergallery::Gallery& gallery)
{
    auto compositor = MNCompositor::create(gallery.canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(kScale);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

platform::Image renderedOnOneThread(const filtergallery::Gallery& gallery)
{
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    return rendered(gallery);
}

// Checked once per run: the two pictures agree.
bool bothDrawTheSame(benchmark::State& state, const filtergallery::Gallery& gallery)
{
    const platform::Image all = rendered(gallery);
    const platform::Image one = renderedOnOneThread(gallery);
    if (all.isNull() || one.isNull() || all.width() != one.width() || all.height() != one.height()) {
        state.SkipWithError("the gallery was not drawn at the same size on all threads and on one");
        return false;
    }
    const auto w = std::size_t(all.width());
    const auto h = std::size_t(all.height());
    const double difference = bench::meanDifference(all.data(), all.bytesPerRow(), one.data(), one.bytesPerRow(), w, h);
    return bench::picturesAgree(state, bench::summarize(all.data(), w, h, all.bytesPerRow()),
                                bench::summarize(one.data(), w, h, one.bytesPerRow()), difference);
}

void BM_FilterGallery(benchmark::State& state)
{
    const bool oneThread = state.range(0) == 1;
    const auto gallery = filtergallery::makeGallery();
    if (!bothDrawTheSame(state, gallery))
        return;
    std::unique_ptr<tbb::global_control> limit;
    if (oneThread)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered(gallery));
    const int threads = oneThread ? 1 : tbb::info::default_concurrency();
    state.counters["threads"] = threads;
    state.SetLabel("87 filters on stars at scale 2, " + std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
}
BENCHMARK(BM_FilterGallery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The final composite alone: one compositor renders the gallery once, then only draws its
// current planes into a new picture, in bands on all threads or in one pass on one thread. The
// two pictures must be byte for byte alike.
void BM_FilterGalleryCompositeOfCurrentPlanes(benchmark::State& state)
{
    const bool oneThread = state.range(0) == 1;
    const auto gallery = filtergallery::makeGallery();
    auto compositor = MNCompositor::create(gallery.canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    const auto composite = [&] {
        auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(kScale);
        return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
    };
    const platform::Image all = composite();
    platform::Image one;
    {
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = composite();
    }
    bool same = !all.isNull() && !one.isNull() && all.width() == one.width() && all.height() == one.height();
    for (int y = 0; same && y < all.height(); ++y)
        same = std::memcmp(all.data() + std::size_t(y) * all.bytesPerRow(), one.data() + std::size_t(y) * one.bytesPerRow(),
                           std::size_t(all.width()) * 4) == 0;
    if (!same) {
        state.SkipWithError("the composite was not drawn byte for byte alike on all threads and on one");
        compositor->teardown();
        return;
    }
    std::unique_ptr<tbb::global_control> limit;
    if (oneThread)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(compositor->compositeImageFromObjectRepresentationsWithImageScale(kScale));
    compositor->teardown();
    const int threads = oneThread ? 1 : tbb::info::default_concurrency();
    state.counters["threads"] = threads;
    state.SetLabel("the gallery's current planes composited at scale 2, " + std::to_string(threads) +
                   (threads == 1 ? " thread" : " threads"));
}
BENCHMARK(BM_FilterGalleryCompositeOfCurrentPlanes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
