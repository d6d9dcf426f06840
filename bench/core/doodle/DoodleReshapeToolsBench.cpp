// The reshaping tools while the mouse is held, in one run:
// - smear drag events over a run of 20,000 points (a flower of radius 30 +- 12 with 200 petals
//   under a brush of size 50, so every point is tested and moved), on all workers against one
//   worker; both must give the
//   same points. The goal: all workers at least 0.6 x cores (up to 8) faster, and every event
//   under one 16.7-ms frame.
// - one smooth-tool tick on a run of 20,000 points (a circle of radius 3,000 with a wobble),
//   single-threaded, against the same steps called one after another (refine, closest point,
//   crossings, target, move); both must give the same points, under 16.7 ms.
// Each case reports threads; wall and CPU are Google Benchmark's columns.

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNDoodleControllerPushTool.h"
#include "core/doodle/MNDoodleControllerSmoothTool.h"

#include "platform/graphics/Path.h"

// From tests/: the recording canvas the controller reports to.
#include "core/doodle/DoodleControllerTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using platform::Point;

MNDoodleControllerPathPointer regionOfPolygon(const std::vector<Point>& points)
{
    platform::MutablePath path;
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.close();
    auto region = MNDoodleControllerPath::create();
    region->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(path.path());
    return region;
}

// A circle whose radius swings by `wobble`, `waves` times around.
std::vector<Point> wobblyCircle(Point centre, double radius, int count, double wobble, int waves = 37)
{
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2 * M_PI * i / count;
        const double r = radius + wobble * std::sin(waves * t);
        points.emplace_back(centre.x + r * std::cos(t), centre.y + r * std::sin(t));
    }
    return points;
}

std::vector<Point> locations(const MNDoodleControllerPath& path)
{
    std::vector<Point> points;
    for (const auto& run : path.runs())
        for (const auto& point : run->points())
            points.push_back(point->location());
    return points;
}

std::size_t allWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

// --- Smear --------------------------------------------------------------------------------------

struct SmearSetup {
    MNDoodleControllerPointer controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    std::shared_ptr<MNDoodleControllerSmearTool> smear;
    explicit SmearSetup(std::size_t workers)
    {
        smear = std::dynamic_pointer_cast<MNDoodleControllerSmearTool>(controller->toolWithIdentifier("Smear"));
        smear->setSize(50);
        smear->setStrength(0.2);
        smear->setWorkerCount(workers);
        reset();
    }
    ~SmearSetup() { controller->teardown(); }
    void reset()
    {
        controller->selectedLayer()->setStrokesPath(regionOfPolygon(wobblyCircle({0, 0}, 30, 21000, 12, 200)));
        smear->setLastDragPoint({0, 0});
    }
    // Drag events of about 0.67 points each (one sweep step).
    void drag(int events)
    {
        for (int i = 0; i < events; ++i)
            smear->smearToPoint({0.6 * (i + 1), 0.3 * (i + 1)});
    }
};

bool smearAgrees(benchmark::State& state)
{
    SmearSetup one(1), all(allWorkers());
    one.drag(10);
    all.drag(10);
    const auto a = locations(*one.controller->selectedLayer()->strokesPath());
    const auto b = locations(*all.controller->selectedLayer()->strokesPath());
    state.counters["points"] = double(a.size());
    if (a.size() < 20000 || a != b) {
        std::fprintf(stderr, "smear: %zu and %zu points, equal %d\n", a.size(), b.size(), int(a == b));
        state.SkipWithError("one worker and all workers disagree, or the run is not 20,000 points");
        return false;
    }
    return true;
}

void smearEvents(benchmark::State& state, std::size_t workers)
{
    if (!smearAgrees(state))
        return;
    SmearSetup setup(workers);
    int i = 0;
    for (auto _ : state) {
        if (i % 10 == 0) {
            state.PauseTiming();
            setup.reset();
            i = 0;
            state.ResumeTiming();
        }
        setup.smear->smearToPoint({0.6 * (i + 1), 0.3 * (i + 1)});
        ++i;
    }
    state.counters["threads"] = double(workers);
}

void BM_SmearDragEventOnARunOf20000PointsAllWorkers(benchmark::State& state) { smearEvents(state, allWorkers()); }
BENCHMARK(BM_SmearDragEventOnARunOf20000PointsAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmearDragEventOnARunOf20000PointsOneWorker(benchmark::State& state) { smearEvents(state, 1); }
BENCHMARK(BM_SmearDragEventOnARunOf20000PointsOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Smooth tick ----------------------------------------------------------------------------------

struct SmoothSetup {
    std::shared_ptr<doodletest::RecordingCanvas> canvas = std::make_shared<doodletest::RecordingCanvas>();
    MNDoodleControllerPointer controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);
    std::shared_ptr<MNDoodleControllerSmoothTool> smooth;
    MNDoodleControllerPathPointer original = regionOfPolygon(wobblyCircle({0, 0}, 3000, 20000, 3));
    const Point pointer{3000, 0};
    SmoothSetup()
    {
        smooth = std::dynamic_pointer_cast<MNDoodleControllerSmoothTool>(controller->toolWithIdentifier("Smooth"));
        smooth->setSize(30);
        smooth->setStrength(1);
        reset();
    }
    ~SmoothSetup() { controller->teardown(); }
    void reset()
    {
        controller->selectedLayer()->setStrokesPath(platform::copyAs<MNDoodleControllerPath>(original));
        controller->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(nullptr, pointer, 0, nullptr,
                                                                                              *canvas, nullptr);
    }
    const MNDoodleControllerPathPointer& path() const { return controller->selectedLayer()->strokesPath(); }
    // The same steps as the tick, one after another.
    void plainTick(double delta)
    {
        path()->increaseResolutionWithAMinimumPointDistanceAroundPointForToolLimitedToRuns(1, pointer, smooth.get(), nullptr);
        const auto stretch = smooth->stretchOfSelectedLayerAtPoint(pointer);
        if (!stretch)
            return;
        const auto target = smooth->targetPolylineForStretch(*stretch, pointer);
        MNDoodleControllerSmoothTool::moveRunPointsCloserToLinesFormedFromCGPointValuesWithTimeDelta(
            stretch->between, target, smooth->rateForTimeDelta(delta));
        path()->invalidatePathCache();
    }
};

bool smoothAgrees(benchmark::State& state)
{
    SmoothSetup ours, plain;
    ours.smooth->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
    plain.plainTick(0.01);
    const auto a = locations(*ours.path()), b = locations(*plain.path());
    const auto before = locations(*ours.original);
    state.counters["points"] = double(before.size());
    state.counters["threads"] = 1;
    if (before.size() < 20000 || a != b || a == before) {
        state.SkipWithError("the tick and the plain steps disagree, the tick moved nothing, or the run is short");
        return false;
    }
    return true;
}

void BM_SmoothTickOnARunOf20000Points(benchmark::State& state)
{
    if (!smoothAgrees(state))
        return;
    SmoothSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
        setup.smooth->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0.01);
    }
}
BENCHMARK(BM_SmoothTickOnARunOf20000Points)->Unit(benchmark::kMillisecond);

void BM_SmoothTickBaselineThePlainStepsOnTheSameRun(benchmark::State& state)
{
    if (!smoothAgrees(state))
        return;
    SmoothSetup setup;
    for (auto _ : state) {
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
        setup.plainTick(0.01);
    }
}
BENCHMARK(BM_SmoothTickBaselineThePlainStepsOnTheSameRun)->Unit(benchmark::kMillisecond);

} // namespace
