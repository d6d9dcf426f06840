// Finishing a doodle of 5 layers and 50 runs (each layer 8 discs, two of them rings with a hole) into
// path objects, without a canvas to add them to. Ours runs the whole finishing (densify, smooth
// per run, groups for rings with subtracting holes, a group per layer, fill filters). The
// baseline makes the same path objects directly: densifies a copy of each region, smooths each
// run with the same error and window and makes the filled path object, with no grouping. Both
// must give the same number of path objects with the same number of path elements. Goal: at most
// 1.2x. One thread: finishing runs on the main thread (objects join the document there).

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/objects/MNDoodleControllerLayerObjects.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using platform::Point;

MNDoodleControllerPathPointer tenRunsOfLayer(int layer)
{
    platform::MutablePath path;
    auto ring = [&](Point c, double r, bool clockwise) {
        for (int i = 0; i < 120; ++i) {
            const double t = 2 * M_PI * i / 120 * (clockwise ? -1 : 1);
            // The extra factor changes x by up to 5 percent, so the outline is not an exact
            // circle. A disc reaches at most 52.5 to either side, and with centres 120 apart the
            // neighbours stay clear of one another.
            const Point p(c.x + r * std::cos(t) * (1 + 0.05 * std::sin(5 * t)), c.y + r * std::sin(t));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.close();
    };
    for (int n = 0; n < 8; ++n) {
        const Point c(120.0 * n + 60, 150.0 * layer + 60);
        ring(c, 50, false);
        // True for n = 0 and n = 4, so a layer has 8 outlines and 2 holes. That makes 10 runs, and
        // 50 over the five layers, the number checkAgree insists on.
        if (n % 4 == 0)
            ring(c, 20, true);
    }
    auto region = MNDoodleControllerPath::create();
    region->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(path.path());
    return region;
}

// The regions are built once per benchmark and stay unchanged, because both sides work on copies.
// That keeps the iterations comparable.
struct Input {
    std::vector<MNDoodleControllerPathPointer> regions;
    Input()
    {
        for (int l = 0; l < 5; ++l)
            regions.push_back(tenRunsOfLayer(l));
    }
};

MNDoodleControllerPointer controllerWith(const Input& input)
{
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    MNDoodleControllerLayerList layers;
    for (const auto& region : input.regions) {
        auto layer = MNDoodleControllerLayer::initWithDoodleController(controller);
        layer->setStrokesPath(platform::copyAs<MNDoodleControllerPath>(region));
        // The same colour as the fill in baselineObjects; change the two together so that both
        // sides keep making the same objects.
        layer->setPlatformStrokePathColor(platform::Color::rgb(0.2, 0.4, 0.6, 1));
        layers.push_back(layer);
    }
    controller->setLayers(layers);
    // Done here, while the caller's timer is stopped, so that a pending rebuild of the new layers
    // does not count as finishing.
    controller->rebuildAllLayersSynchronouslyIfNecessary();
    return controller;
}

MNBaseObjectList baselineObjects(const Input& input)
{
    MNBaseObjectList out;
    for (const auto& source : input.regions) {
        auto region = platform::copyAs<MNDoodleControllerPath>(source);
        region->pathPointsHaveBeenChanged();
        region->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1.0, Point(0, 0), nullptr, nullptr);
        // Densifying has just added points, so a path cached earlier would no longer match the
        // runs.
        region->invalidatePathCache();
        for (const auto& run : region->runs()) {
            const auto b = run->boundingBoxOfPoints();
            // The error follows the smaller side of the run's box: about 0.033 for a disc 100 high
            // and about 0.013 for a hole 40 high. The final false leaves children out, since the
            // loop reaches a hole as a run of its own.
            auto smoothed = run->createSmoothBezierPathDescriptorWithSmoothErrorAndSmoothWindowSizeIncludingChildren(
                std::min(b.size.width, b.size.height) * 0.0003333333333333334, 1, false);
            // A run that yields no smoothed path is left out of the list, which then falls short
            // of 50 and fails the comparison.
            auto path = smoothed ? smoothed->createPathRefWithStrockedElementsAsPath() : std::nullopt;
            if (!path)
                continue;
            auto object = MNPathObject::create(nullptr);
            object->convertFromPath(*path);
            object->setPathMode(MNPathObject::kPathModeFill);
            if (!run->isHole()) {
                auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
                object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
                // Set after the filter is added, because adding it assigns default values that
                // could replace a colour chosen earlier.
                fill->setColor(platform::Color::rgb(0.2, 0.4, 0.6, 1));
            }
            out.push_back(object);
        }
        region->teardown();
    }
    return out;
}

// Walks the tree depth first and records one element count per path object. Groups add nothing
// themselves, so the grouped result and the baseline's flat list can be compared; a group of one
// ring and its hole gives two entries.
void collectPaths(const std::shared_ptr<MNBaseObject>& object, std::vector<std::size_t>& elements)
{
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
        for (const auto& sub : group->subObjects())
            collectPaths(sub, elements);
    else if (auto path = std::dynamic_pointer_cast<MNPathObject>(object))
        elements.push_back(path->pathElements().size());
}

bool checkAgree(benchmark::State& state, const Input& input)
{
    auto controller = controllerWith(input);
    std::vector<std::size_t> ours, theirs;
    for (const auto& object :
         controller->createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(false, false))
        collectPaths(object, ours);
    for (const auto& object : baselineObjects(input))
        collectPaths(object, theirs);
    controller->teardown();
    // Grouping may bring the paths out in another order than the baseline's run order, so the
    // counts are compared sorted. The counters below rely on this as well: back() is the largest
    // count.
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    state.counters["paths"] = double(ours.size());
    state.counters["baselinePaths"] = double(theirs.size());
    state.counters["oursElements"] = ours.empty() ? 0 : double(ours.back());
    state.counters["baselineElements"] = theirs.empty() ? 0 : double(theirs.back());
    state.counters["threads"] = 1;
    // The fixed 50 matters as much as the equality, since two empty or equally incomplete lists
    // would otherwise pass.
    const bool agree = ours.size() == 50 && ours == theirs;
    // Setting this environment variable to any value prints the sizes of both lists when they
    // disagree.
    if (!agree && std::getenv("DOODLE_BENCH_SHOW"))
        std::fprintf(stderr, "ours %zu paths (largest %zu elements), baseline %zu (largest %zu)\n", ours.size(),
                     ours.empty() ? 0 : ours.back(), theirs.size(), theirs.empty() ? 0 : theirs.back());
    if (!agree)
        state.SkipWithError("the finishing and the direct path objects disagree");
    return agree;
}

void BM_FinishingFiveLayersOfFiftyRunsIntoPathObjects(benchmark::State& state)
{
    const Input input;
    if (!checkAgree(state, input))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // A new controller per iteration, so that finishing starts from the same unfinished
        // layers; building it is not timed.
        auto controller = controllerWith(input);
        state.ResumeTiming();
        auto objects =
            controller->createMondrelObjectsFromLayersAndTransferStylesFromObjectsUsedToCreateAndDeleteObjectsUsedToCreateDoodle(false, false);
        benchmark::DoNotOptimize(objects.data());
        // Only the controller's teardown is kept out of the time. The object list is released at
        // the end of the body with the timer running, as the baseline's list is too.
        state.PauseTiming();
        controller->teardown();
        state.ResumeTiming();
    }
}
// Wall time decides how many iterations run, and the CPU time covers the whole process, so work on
// any other thread would show.
BENCHMARK(BM_FinishingFiveLayersOfFiftyRunsIntoPathObjects)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FinishingBaselineMakingTheSamePathObjectsDirectly(benchmark::State& state)
{
    const Input input;
    if (!checkAgree(state, input))
        return;
    for (auto _ : state) {
        // No pause is needed for setup, as baselineObjects copies the regions and leaves the input
        // ready for the next pass.
        auto objects = baselineObjects(input);
        benchmark::DoNotOptimize(objects.data());
    }
}
BENCHMARK(BM_FinishingBaselineMakingTheSamePathObjectsDirectly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
