// One gravity event late in a stroke: 200 recorded pointer positions over a run of 5,000 points
// (a ring of radius 800, the track running 15 outside its edge). The event smooths the track,
// checks the brush against the runs and pulls every point of the touched run towards the track.
// Ours runs the per-point pull on all workers of the user-interactive lane (up to 8); the
// baseline is the same event on one thread, in the same run; both must give the same points,
// point for point. Goals: all threads at least 0.6 x cores (up to 8) faster than one, and every
// event under 16.7 ms with all threads (the slowest event is reported).

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerGravityTool.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNDoodleParallelPoints.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace {

using platform::Point;

constexpr int kRunPoints = 5000;
constexpr int kRecorded = 200;
constexpr double kRadius = 800;

struct GravityStroke {
    MNDoodleControllerPointer controller;
    std::shared_ptr<MNDoodleControllerGravityTool> tool;
    ~GravityStroke()
    {
        if (tool)
            tool->teardown();
        if (controller)
            controller->teardown();
    }
};

// A controller whose layer holds one ring of 5,000 points, the gravity tool pressed and dragged
// through 200 positions along the ring's edge.
std::unique_ptr<GravityStroke> strokeWithTwoHundredRecordedPoints()
{
    auto stroke = std::make_unique<GravityStroke>();
    stroke->controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    auto path = MNDoodleControllerPath::create();
    platform::MutablePath ring;
    for (int i = 0; i < kRunPoints; ++i) {
        const double t = 2 * M_PI * i / kRunPoints;
        const Point p(kRadius * std::cos(t), kRadius * std::sin(t));
        i == 0 ? ring.moveTo(p) : ring.lineTo(p);
    }
    ring.close();
    path->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(ring.path());
    stroke->controller->selectedLayer()->setStrokesPath(path);
    stroke->tool = std::make_shared<MNDoodleControllerGravityTool>();
    stroke->tool->initWithDoodleController(stroke->controller);
    stroke->tool->setShape(MNDoodleControllerBaseShapeTool::kShapeRound);
    stroke->tool->setSize(50);
    stroke->tool->setStrength(0.5);
    stroke->tool->setOnlyAffectNearestPoints(false);
    const auto information = MNDocumentCanvasViewEventInformation::neutral();
    const auto at = [](int k) {
        const double t = 0.6 * k / kRecorded;
        return Point((kRadius + 15) * std::cos(t), (kRadius + 15) * std::sin(t));
    };
    stroke->tool->toolMouseDownAtPoint(at(0), 0, 1, nullptr, nullptr, information);
    for (int k = 1; k < kRecorded; ++k)
        stroke->tool->toolMouseDraggedFromPointToPoint(at(k - 1), at(k), 0, nullptr, nullptr, information);
    return stroke;
}

// One event's work with the recorded points as they are: smoothing, the touched runs, the pull.
void oneEvent(MNDoodleControllerGravityTool& tool, Point at)
{
    tool.smoothRecordedPoints();
    tool.findAffectedRunsInOriginalPathAndIncreaseResolutionAtPoint(at);
    tool.applyRecordedPointsGravityFromOriginalStrokePathToLayer();
}

std::vector<Point> pointsOf(const MNDoodleController& controller)
{
    std::vector<Point> all;
    for (const auto& run : controller.selectedLayer()->strokesPath()->runs())
        for (const auto& p : run->pointLocations())
            all.push_back(p);
    return all;
}

std::size_t allWorkers()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void runGravityEvents(benchmark::State& state, std::size_t workers)
{
    const auto stroke = strokeWithTwoHundredRecordedPoints();
    const Point last = stroke->tool->recordedPoints()->back().location;
    // The same event on one thread first: the result every worker count must give.
    mndoodleparallel::setMaximumWorkers(1);
    oneEvent(*stroke->tool, last);
    const auto expected = pointsOf(*stroke->controller);
    mndoodleparallel::setMaximumWorkers(workers);
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        oneEvent(*stroke->tool, last);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    mndoodleparallel::setMaximumWorkers(0);
    if (pointsOf(*stroke->controller) != expected)
        state.SkipWithError("the points differ from the one-thread event");
    std::size_t moved = 0;
    const auto& original = stroke->tool->originalPathAtMouseDown()->runs().front()->pointLocations();
    const auto now = pointsOf(*stroke->controller);
    for (std::size_t i = 0; i < now.size() && i < original.size(); ++i)
        moved += now[i] != original[i];
    state.counters["threads"] = double(workers);
    state.counters["runPoints"] = double(now.size());
    state.counters["recordedPoints"] = double(stroke->tool->recordedPoints()->size());
    state.counters["movedPoints"] = double(moved);
    state.counters["slowestEventMs"] = slowest;
}

void BM_GravityEventWith200RecordedPointsOnA5000PointRun(benchmark::State& state)
{
    runGravityEvents(state, allWorkers());
}

void BM_GravityEventBaselineOnOneThread(benchmark::State& state)
{
    runGravityEvents(state, 1);
}

} // namespace

BENCHMARK(BM_GravityEventWith200RecordedPointsOnA5000PointRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_GravityEventBaselineOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
