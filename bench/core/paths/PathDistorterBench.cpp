// The wave distorter on a star of 100 spikes, 1,000 points across (a path object):
// - the per-plane step with dirty content (the outline copied, flattened at 0.1, stroked to its
//   outline, cut into lines of 1 point, walked through the wave, placed on a predicted rect)
//   against the same preparation followed by an affine transform of the prepared path (goal: at
//   most 2x); at strength 0 the wave's path must equal the prepared one point for point;
// - the per-plane step after a move with clean content (only the predicted rect is distorted)
//   against the step with dirty content (goal: at least 5x faster);
// - 200 stars (100 spikes, 100 points across) with a wave rebuilt by a new compositor on every
//   thread the process may use against one thread.
// Each row states its thread count; the CPU column is the whole process's processor time. Large
// blocks come from the heap (see kHeapForLargeBlocks).

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Outlines of 65,000 points take megabytes: without this every such block would be mapped
// fresh and unmapped again, and page faults (slow and erratic on a loaded virtual machine)
// would time the kernel rather than the path work. Both sides of each comparison run under it.
const bool kHeapForLargeBlocks = [] {
    mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    return true;
}();

using Plane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;

platform::Path star(const platform::Rect& frame)
{
    return HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
        frame, 0.6f, 100, 0, 0);
}

std::shared_ptr<MNWavePathDistorterFilter> addWave(const std::shared_ptr<MNBaseObject>& object)
{
    auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(wave,
                                                                                                  object);
    wave->setStrength(10);
    return wave;
}

struct StarScene
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNPathObject> shape;
    std::shared_ptr<MNWavePathDistorterFilter> wave;
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation;
    std::shared_ptr<Plane> source;
    platform::Rect all;

    StarScene()
    {
        canvas->setSize(platform::Size(1200, 1200));
        shape = MNPathObject::create(canvas);
        shape->convertFromPath(star(platform::Rect(100, 100, 1000, 1000)));
        canvas->addObject(shape);
        wave = addWave(shape);
        compositor = MNCompositor::create(canvas, nullptr, 0);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& r : compositor->objectRepresentations())
            if (r->object() == shape)
                representation = r;
        if (representation)
            for (const auto& plane : representation->planes())
                if (plane->responsibleCreator() == wave && !plane->representingPlanes().empty())
                    source = plane->representingPlanes().front();
        if (!source) {
            std::cerr << "the wave made no plane\n";
            std::abort();
        }
        all = source->rect();
    }
    ~StarScene()
    {
        compositor->teardown();
        canvas->teardown();
    }

    std::shared_ptr<PathPlane> step(bool dirtyContent)
    {
        return std::dynamic_pointer_cast<PathPlane>(
            wave->alternateSeparatePlaneWithObjectRepresentationAndIndexWithRectOfAllPlanesWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                source, representation, 0, all, *compositor, dirtyContent, true, 0));
    }

    // The same preparation as the step, then an affine transform of the prepared path.
    std::shared_ptr<MNPathDescriptor> prepareAndTransform() const
    {
        auto path = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(
            std::dynamic_pointer_cast<PathPlane>(source)->pathDescriptor()));
        MNBasePathModifyingFilter::preparePathDescriptorWithFlatnessAndThreshold(*path, 0.1, 1.0, true);
        const platform::AffineTransform shear(1, 0.01, 0.02, 1, 3, 4);
        path->transformPathWithAffineTransform(shear);
        return path;
    }
};

StarScene& scene()
{
    static StarScene made;
    return made;
}

// At strength 0 the wave gives back the prepared outline point for point.
void checkAgreement()
{
    auto& s = scene();
    s.wave->setStrength(0);
    auto plane = s.step(true);
    auto prepared = platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(
        std::dynamic_pointer_cast<PathPlane>(s.source)->pathDescriptor()));
    MNBasePathModifyingFilter::preparePathDescriptorWithFlatnessAndThreshold(*prepared, 0.1, 1.0, true);
    s.wave->setStrength(10);
    const auto a = plane && plane->pathDescriptor() ? plane->pathDescriptor()->pathRef() : std::nullopt;
    const auto b = prepared->pathRef();
    if (!a || !b || a->elementCount() != b->elementCount()) {
        std::cerr << "the wave at strength 0 and the prepared outline differ in elements\n";
        std::abort();
    }
    // The step places the path on its plane: compare relative to the plane's origin.
    const double dx = plane->rect().origin.x - s.all.origin.x;
    const double dy = plane->rect().origin.y - s.all.origin.y;
    double worst = 0;
    for (std::size_t e = 0; e < a->elementCount(); ++e)
        if (a->element(e).pointCount() == 1) {
            worst = std::max(worst, std::fabs(a->element(e).points[0].x + dx - b->element(e).points[0].x));
            worst = std::max(worst, std::fabs(a->element(e).points[0].y + dy - b->element(e).points[0].y));
        }
    std::cerr << "wave at strength 0 against the prepared outline: " << a->elementCount()
              << " elements, largest gap " << worst << " pt\n";
    if (worst > 1e-6)
        std::abort();
}

void BM_WavePerPlaneStep(benchmark::State& state)
{
    checkAgreement();
    auto& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.step(true));
    state.counters["threads"] = 1;
    state.SetLabel("star of 100 spikes, 1,000 pt, dirty content");
}
BENCHMARK(BM_WavePerPlaneStep)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PrepareAndAffineTransform(benchmark::State& state)
{
    auto& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.prepareAndTransform());
    state.counters["threads"] = 1;
    state.SetLabel("the same preparation, then an affine transform");
}
BENCHMARK(BM_PrepareAndAffineTransform)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_WavePerPlaneStepAfterAMove(benchmark::State& state)
{
    auto& s = scene();
    s.step(true);
    const auto path = s.step(false)->pathDescriptor();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.step(false));
    if (s.step(false)->pathDescriptor() != path) {
        std::cerr << "a clean step walked the outline again\n";
        std::abort();
    }
    state.counters["threads"] = 1;
    state.SetLabel("clean content: the predicted rect only");
}
BENCHMARK(BM_WavePerPlaneStepAfterAMove)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

struct ManyStars
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    ManyStars()
    {
        canvas->setSize(platform::Size(2000, 1100));
        for (int i = 0; i < 200; ++i) {
            auto shape = MNPathObject::create(canvas);
            shape->convertFromPath(star(platform::Rect(10 + (i % 20) * 99, 10 + (i / 20) * 108, 100, 100)));
            canvas->addObject(shape);
            addWave(shape);
        }
    }
    ~ManyStars() { canvas->teardown(); }
};

ManyStars& stars()
{
    static ManyStars made;
    return made;
}

void rebuildStars()
{
    auto compositor = MNCompositor::create(stars().canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    compositor->teardown();
}

void BM_TwoHundredWavedStarsAllThreads(benchmark::State& state)
{
    // The first rebuild of the process also sets up what every later one reuses.
    rebuildStars();
    for (auto _ : state)
        rebuildStars();
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
    state.SetLabel("200 stars with a wave, a new compositor's rebuild");
}
BENCHMARK(BM_TwoHundredWavedStarsAllThreads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_TwoHundredWavedStarsOneThread(benchmark::State& state)
{
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    rebuildStars();
    for (auto _ : state)
        rebuildStars();
    state.counters["threads"] = 1;
    state.SetLabel("the same on one thread");
}
BENCHMARK(BM_TwoHundredWavedStarsOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
