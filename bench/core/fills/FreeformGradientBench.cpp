// The freeform gradient fill on a 1,000 × 1,000 point rectangle at contents scale 2 (a
// 2,000 × 2,000 pixel bitmap), against the device's Gaussian blur (sigma 10) of a 2,000 × 2,000
// BGRA8 image in the same run:
// - the content pass (the gradient repainted) with the default three points, and with three
//   Bezier lines of eight points each with right-hand colours; goals: at most 2x and 10x the
//   blur at the same thread count;
// - the geometry pass (the rectangle moved, nothing repainted); goal: at least 50x faster than
//   the three-point content pass.
// Each runs on one thread and on every thread the process may use ("threads" says which); the
// threaded colour grid must equal the one-thread grid byte for byte (checked before timing).
// Wall time is the real-time column, the whole process's processor time the CPU column.

#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/gpu/GaussianBlur.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPixels = 2000;

double fastest(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

// 1 for one thread, 0 for all.
std::unique_ptr<tbb::global_control> limitThreads(std::int64_t one)
{
    return one ? std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1) : nullptr;
}

int threadsNow()
{
    return tbb::this_task_arena::max_concurrency();
}

void BM_GaussianBlurSigma10(benchmark::State& state)
{
    const auto limit = limitThreads(state.range(0));
    std::vector<std::uint8_t> pixels(std::size_t(kPixels) * kPixels * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i * 2654435761u) >> 24);
    for (auto _ : state) {
        platform::gpu::GaussianBlur::blurBGRA8(pixels.data(), kPixels, kPixels, std::size_t(kPixels) * 4, 10.0);
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = state.range(0) ? 1 : threadsNow();
}
BENCHMARK(BM_GaussianBlurSigma10)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("min", fastest);

void makeBezierLines(MNFreeformGradient& gradient)
{
    while (!gradient.gradientGeometries().empty())
        gradient.removeGradientGeometry(gradient.gradientGeometries().back());
    for (int line = 0; line < 3; ++line) {
        auto curve = gradient.addGradientBeziersGeometry(true);
        for (int i = 0; i < 8; ++i) {
            auto point = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(curve->addNewPoint());
            const double x = 0.05 + 0.13 * i;
            const double y = 0.2 + 0.3 * line + 0.08 * ((i % 2) ? 1 : -1);
            point->setPosition({x, y});
            point->setControlPoint1({x - 0.09, y + 0.1});
            point->setControlPoint2({x - 0.04, y - 0.1});
            const auto& handle = point->colorHandle();
            handle->color()->setRAndGAndBAndAFromColorHandle(0.1 * line, 0.1 * i, 1 - 0.1 * i, 1, handle);
            const auto& secondary = point->secondaryColorHandle();
            secondary->color()->setRAndGAndBAndAFromColorHandle(1, 0.5, 0.1 * line, 1, secondary);
            point->setSecondaryColorEnabled(true);
        }
    }
}

struct Scene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> rect = std::make_shared<MNRectObject>();
    std::shared_ptr<MNFillWithFreeformGradientFilter> fill = MNBaseFilter::createNewFilter<MNFillWithFreeformGradientFilter>();
    std::shared_ptr<MNCompositor> compositor;

    explicit Scene(bool beziers)
    {
        canvas->setSize(platform::Size(1100, 1100));
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setMaskTransform(platform::AffineTransform(1000, 0, 0, 1000, 50, 50));
        canvas->addObject(rect);
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        if (beziers)
            makeBezierLines(*fill->gradient());
        compositor = MNCompositor::create(canvas, nullptr, 1);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    ~Scene()
    {
        compositor->teardown();
        canvas->teardown();
    }
};

// The threaded grid against the one-thread grid, byte for byte.
bool threadedGridEqualsOneThread(const MNFreeformGradient& gradient)
{
    const auto snapshot = gradient.freeformGradientDrawingSnapshot();
    const auto side = MNBaseMetalDrawingContext::kMaximumFreeformGridSide;
    const platform::Rect rect(0, 0, side, side);
    const auto threaded = MNBaseMetalDrawingContext::freeformGradientColorGrid(*snapshot, side, side, rect, {}, true);
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    const auto alone = MNBaseMetalDrawingContext::freeformGradientColorGrid(*snapshot, side, side, rect, {}, true);
    return threaded.size() == alone.size() && std::memcmp(threaded.data(), alone.data(), alone.size() * sizeof(float)) == 0;
}

// Arguments: one thread (1) or all (0); Bezier lines (1) or the three points (0).
void BM_FreeformContentPass(benchmark::State& state)
{
    Scene scene(state.range(1) != 0);
    if (state.range(0) == 0 && !threadedGridEqualsOneThread(*scene.fill->gradient())) {
        state.SkipWithError("the threaded grid differs from the one-thread grid");
        return;
    }
    const auto limit = limitThreads(state.range(0));
    auto geometry = scene.fill->gradient()->gradientGeometries()[0];
    bool flip = false;
    for (auto _ : state) {
        // Any change of the gradient repaints the bitmap.
        geometry->setEnabled(flip);
        geometry->setEnabled(!flip);
        flip = !flip;
        scene.compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    state.counters["threads"] = state.range(0) ? 1 : threadsNow();
}
BENCHMARK(BM_FreeformContentPass)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", fastest);

void BM_FreeformGeometryPass(benchmark::State& state)
{
    Scene scene(false);
    const auto limit = limitThreads(state.range(0));
    double dx = 1;
    for (auto _ : state) {
        scene.rect->moveByDelta(dx, 0);
        dx = -dx;
        scene.compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    state.counters["threads"] = state.range(0) ? 1 : threadsNow();
}
BENCHMARK(BM_FreeformGeometryPass)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->ComputeStatistics("min", fastest);

} // namespace

namespace {

// The kernels alone over the grid the content pass uses: nearest element (argument 2: 0) or
// with the smoothing passes (1); the part of the content pass the grid costs.
void BM_FreeformGridOnly(benchmark::State& state)
{
    Scene scene(state.range(1) != 0);
    const auto limit = limitThreads(state.range(0));
    const auto snapshot = scene.fill->gradient()->freeformGradientDrawingSnapshot();
    const auto side = MNBaseMetalDrawingContext::kMaximumFreeformGridSide;
    const platform::Rect rect(0, 0, side, side);
    for (auto _ : state) {
        auto grid = MNBaseMetalDrawingContext::freeformGradientColorGrid(*snapshot, side, side, rect, {}, state.range(2) != 0);
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["threads"] = state.range(0) ? 1 : threadsNow();
}
BENCHMARK(BM_FreeformGridOnly)
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->ComputeStatistics("min", fastest);

} // namespace
