// The end of one doodle stroke on a layer of 200 runs and 20,000 points: the controller rebuilds
// the layer once (thin to 0.05, rebuild runs and holes, attach fill markers). The baseline is the
// region's own normalising of the same runs alone, in the same run; both must give the same
// runs. Single-threaded; the goal is at most 1.3x the baseline and under one 16.7-ms frame.

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <set>

namespace {

using platform::Point;

// 160 rings of 100 points in a grid, every fourth with a hole of 100 points: 200 runs, 20,000
// points.
MNDoodleControllerPathPointer twoHundredRunsOfTwentyThousandPoints()
{
    platform::MutablePath path;
    // Clockwise negates the angle, so a hole runs against the direction of its outer ring. The 100
    // steps stop one short of the full turn (the last is at 356.4 degrees), and close() joins that
    // point to the start without repeating it.
    auto ring = [&](Point c, double r, bool clockwise) {
        for (int i = 0; i < 100; ++i) {
            const double t = 2 * M_PI * i / 100 * (clockwise ? -1 : 1);
            const Point p(c.x + r * std::cos(t), c.y + r * std::sin(t));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.close();
    };
    for (int n = 0; n < 160; ++n) {
        // Centres are 40 apart and the radius is 15, which leaves 10 between neighbours, so no two
        // discs merge and the run count stays predictable. For example, n = 21 lands at (60, 60).
        const Point c(40.0 * (n % 20) + 20, 40.0 * (n / 20) + 20);
        ring(c, 15, false);
        if (n % 4 == 0)
            ring(c, 7, true);
    }
    auto region = MNDoodleControllerPath::create();
    region->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(path.path());
    return region;
}

// The set drops the order of the runs but keeps the point order within a run. Two regions
// therefore match when their runs start at the same point and have exactly equal coordinates;
// there is no tolerance.
std::set<std::vector<std::pair<double, double>>> runKeys(const MNDoodleControllerPath& path)
{
    std::set<std::vector<std::pair<double, double>>> keys;
    for (const auto& run : path.runs()) {
        std::vector<std::pair<double, double>> key;
        for (const Point& p : run->pointLocations())
            key.emplace_back(p.x, p.y);
        keys.insert(key);
    }
    return keys;
}

std::size_t pointCount(const MNDoodleControllerPath& path)
{
    std::size_t points = 0;
    for (const auto& run : path.runs())
        points += run->points().size();
    return points;
}

struct Input {
    MNDoodleControllerPathPointer region = twoHundredRunsOfTwentyThousandPoints();
};

bool checkAgree(benchmark::State& state, const Input& input)
{
    // 160 rings plus 40 holes: a hole is a run of its own in runs(), so pointCount includes its
    // points too.
    if (input.region->runs().size() != 200) {
        state.SkipWithError("the region does not hold 200 runs");
        return false;
    }
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    const auto layer = controller->selectedLayer();
    layer->setStrokesPath(platform::copyAs<MNDoodleControllerPath>(input.region));
    controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath({0, 0}, false);
    controller->layerHasBeenChanged(layer);
    // Read after the change is announced and just before the stroke ends, so the difference covers
    // the ending alone: from 3 it must go to exactly 4.
    const auto before = controller->rebuildCount();
    controller->endApplyingToolToStrokePathAndCleanup();
    auto baseline = platform::copyAs<MNDoodleControllerPath>(input.region);
    baseline->pathPointsHaveBeenChanged();
    const bool agree = controller->rebuildCount() == before + 1 && runKeys(*layer->strokesPath()) == runKeys(*baseline);
    // Taken after the rebuild, so any thinning shows up in the point count, and ahead of the
    // teardown.
    state.counters["runs"] = double(layer->strokesPath()->runs().size());
    state.counters["points"] = double(pointCount(*layer->strokesPath()));
    state.counters["threads"] = 1;
    controller->teardown();
    baseline->teardown();
    if (!agree)
        state.SkipWithError("the stroke's rebuild and the plain normalising disagree, or the layer rebuilt more than once");
    return agree;
}

void BM_StrokeEndRebuildsALayerOf200Runs(benchmark::State& state)
{
    const Input input;
    if (!checkAgree(state, input))
        return;
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    const auto layer = controller->selectedLayer();
    for (auto _ : state) {
        state.PauseTiming();
        // The previous pass left rebuilt runs in the layer, so a fresh copy goes in before the
        // stroke begins. Without it, later iterations would time the rebuild of an already
        // normalised region.
        layer->setStrokesPath(platform::copyAs<MNDoodleControllerPath>(input.region));
        controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath({0, 0}, false);
        controller->layerHasBeenChanged(layer);
        state.ResumeTiming();
        // The copy, the stroke's start and the change mark are prepared with the timer stopped;
        // this call is the measured work.
        controller->endApplyingToolToStrokePathAndCleanup();
        benchmark::DoNotOptimize(layer->strokesPath()->runs().data());
    }
    controller->teardown();
}
BENCHMARK(BM_StrokeEndRebuildsALayerOf200Runs)->Unit(benchmark::kMillisecond);

void BM_StrokeEndBaselineNormalisingTheSameRegion(benchmark::State& state)
{
    const Input input;
    if (!checkAgree(state, input))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto region = platform::copyAs<MNDoodleControllerPath>(input.region);
        state.ResumeTiming();
        region->pathPointsHaveBeenChanged();
        benchmark::DoNotOptimize(region->runs().data());
        // The copy is torn down and released while paused. Without reset() the pointer would let
        // go at the end of the body, after timing has resumed.
        state.PauseTiming();
        region->teardown();
        region.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StrokeEndBaselineNormalisingTheSameRegion)->Unit(benchmark::kMillisecond);

} // namespace
