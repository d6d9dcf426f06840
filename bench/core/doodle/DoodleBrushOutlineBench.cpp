// The brush outline of a 2,000-sample round-tip stroke with varying pressure.
//
// Merged outline: ours builds the fine outline (tips, tangent chains, stamps) and unites its
// pieces (each made positive on its own, then one union); the baseline builds the same pieces
// and unites them all in one plain union of the path kernel. Both results must cover the same
// area (symmetric difference under 1e-6 of it). Goal: at most 1.5x. One thread (one stroke) and
// all threads (one stroke per hardware thread at once, on both sides).
//
// Drawing step: one more drag sample on a 2,000-sample stroke and the live outline for the next
// redisplay (coarse pieces, the main outline cut into pieces of 48 points, with their triangles
// prepared in parallel, as drawing asks); the
// baseline prepares the same triangles one after another on the calling thread. Both must give
// the same triangles. Goal: every step under 16.7 ms; the slowest step is reported.

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/doodle/MNDoodleControllerInProgressBrush.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using Brush = MNDoodleControllerInProgressBrush;
using platform::Point;

class BenchBrushTool : public MNDoodleControllerBaseBrushTool {
public:
    std::string identifier() const override { return "BenchBrush"; }
};

constexpr int kSamples = 2000;

std::shared_ptr<BenchBrushTool> makeTool()
{
    auto tool = std::make_shared<BenchBrushTool>();
    tool->initWithDoodleController(nullptr);
    tool->setShape(MNDoodleControllerBaseShapeTool::kShapeRound);
    tool->setSize(12);
    tool->setStartRadiusFactor(1);
    tool->setMiddleRadiusFactor(1);
    tool->setEndRadiusFactor(1);
    tool->setPenPressureFactor(1);
    tool->setUsePenPressureIfAvailable(true);
    return tool;
}

// A wave across about 2,000 units, the pressure rising and falling along it.
MNDoodleControllerInProgressBrushPointPointer sampleAt(int i)
{
    const double t = i / double(kSamples);
    const Point at(2000 * t, 150 * std::sin(t * 6 * M_PI) + 40 * std::sin(t * 37 * M_PI));
    return Brush::brushPointFromInput(at, 0.35 + 0.3 * std::sin(t * 23 * M_PI) + 0.3 * std::sin(t * 5 * M_PI),
                                      M_PI / 2, {});
}

struct Stroke {
    std::shared_ptr<BenchBrushTool> tool = makeTool();
    MNDoodleControllerInProgressBrushPointer brush = Brush::initWithBrushTool(tool);
    explicit Stroke(bool finished, int samples = kSamples)
    {
        brush->setPenPressureAndOrientationSmoothing(0.5);
        brush->beginLiveUpdates();
        for (int i = 0; i < samples; ++i)
            brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sampleAt(i), false);
        if (finished)
            brush->endLiveUpdates();
    }
    ~Stroke()
    {
        brush->teardown();
        tool->teardown();
    }
};

Brush::PathDescriptorPointer oursMerged(Brush& brush)
{
    brush.invalidateCachedPaths();
    Brush::PathDescriptorList pieces;
    const auto main = brush.createPathDescriptorAndReturnAuxilliaryPathDescriptors(&pieces, false, false);
    return Brush::finalPathDescriptorToApplyToStrokePathFromPathDescriptorAndAuxilliaryPathDescriptors(main, pieces);
}

Brush::PathDescriptorPointer baselineMerged(Brush& brush)
{
    brush.invalidateCachedPaths();
    Brush::PathDescriptorList pieces;
    const auto main = brush.createPathDescriptorAndReturnAuxilliaryPathDescriptors(&pieces, false, false);
    platform::MutablePath all;
    for (const auto& piece : pieces)
        all.addPath(*piece->pathRef());
    all.addPath(*main->pathRef());
    return MNPathDescriptor::create(HVPathsHelper::pathRefByAddingPathToPath(all.path(), platform::Path()));
}

double area(const platform::Path& path)
{
    ClipperLib::Paths paths;
    HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, path);
    double sum = 0;
    for (const auto& p : paths)
        sum += ClipperLib::Area(p);
    return std::fabs(sum) * HVPathsHelper::kClipperUnscale * HVPathsHelper::kClipperUnscale;
}

bool mergedOutlinesAgree(benchmark::State& state)
{
    Stroke stroke(true);
    const auto ours = oursMerged(*stroke.brush);
    const auto baseline = baselineMerged(*stroke.brush);
    const double whole = area(*baseline->pathRef());
    const double apart = area(HVPathsHelper::pathRefByXORPathWithPath(*ours->pathRef(), *baseline->pathRef()));
    state.counters["area"] = whole;
    state.counters["symmetricDifference"] = apart;
    if (!(whole > 0) || !(apart < 1e-6 * whole)) {
        state.SkipWithError("the merged outline and the plain union cover different areas");
        return false;
    }
    return true;
}

template <class Unite> void runMergedOutline(benchmark::State& state, Unite unite)
{
    if (!mergedOutlinesAgree(state))
        return;
    const auto threads = std::size_t(state.range(0) == 0 ? std::max(1u, std::thread::hardware_concurrency()) : 1);
    std::vector<std::unique_ptr<Stroke>> strokes;
    for (std::size_t i = 0; i < threads; ++i)
        strokes.push_back(std::make_unique<Stroke>(true));
    for (auto _ : state) {
        if (threads == 1)
            benchmark::DoNotOptimize(unite(*strokes[0]->brush).get());
        else
            platform::Dispatch::apply(threads, [&](std::size_t i) { benchmark::DoNotOptimize(unite(*strokes[i]->brush).get()); });
    }
    state.counters["threads"] = double(threads);
    state.counters["strokes"] = double(threads);
}

void BM_MergedOutlineOfA2000SampleStroke(benchmark::State& state)
{
    runMergedOutline(state, oursMerged);
}
BENCHMARK(BM_MergedOutlineOfA2000SampleStroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MergedOutlineBaselineOnePlainUnion(benchmark::State& state)
{
    runMergedOutline(state, baselineMerged);
}
BENCHMARK(BM_MergedOutlineBaselineOnePlainUnion)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Drawing steps ---------------------------------------------------------------------------------

std::size_t triangleFloats(const Brush::PathDescriptorList& main, const Brush::PathDescriptorList& pieces)
{
    std::size_t floats = 0;
    for (const auto* list : {&main, &pieces})
        for (const auto& d : *list)
            if (const auto data = d->trianglesDataWithTypeFloatWithFlatness(0.1))
                floats += data->size();
    return floats;
}

std::size_t liveStep(Brush& brush, int index, bool parallel)
{
    brush.addInitialBrushPointAndCollapseVeryNearLastPoint(sampleAt(index), true);
    Brush::PathDescriptorList pieces;
    const auto main = brush.createPathDescriptorAndReturnAuxilliaryPathDescriptors(&pieces, true, parallel);
    // Without the parallel preparation the same triangles are made here, one after another.
    return main ? triangleFloats(brush.liveMainOutlinePieces(), pieces) : 0;
}

void runLiveSteps(benchmark::State& state, bool parallel)
{
    {
        Stroke a(false), b(false);
        if (liveStep(*a.brush, kSamples, true) != liveStep(*b.brush, kSamples, false)) {
            state.SkipWithError("the parallel and the plain preparation give different triangles");
            return;
        }
    }
    auto stroke = std::make_unique<Stroke>(false);
    int next = kSamples;
    double slowest = 0;
    for (auto _ : state) {
        if (next >= kSamples + 40) {
            state.PauseTiming();
            stroke = std::make_unique<Stroke>(false);
            next = kSamples;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(liveStep(*stroke->brush, next++, parallel));
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowestStepMs"] = slowest;
    state.counters["threads"] = parallel ? double(std::max(1u, std::thread::hardware_concurrency())) : 1;
}

void BM_DrawingStepOnA2000SampleStroke(benchmark::State& state)
{
    runLiveSteps(state, true);
}
BENCHMARK(BM_DrawingStepOnA2000SampleStroke)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DrawingStepBaselineTrianglesOnOneThread(benchmark::State& state)
{
    runLiveSteps(state, false);
}
BENCHMARK(BM_DrawingStepBaselineTrianglesOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

// --- The analysis after mouse-up ---------------------------------------------------------------------
//
// A 2,000-sample wobbly rectangle and a 2,000-sample oval: the whole analysis and adjusted points
// after mouse-up, checked to be taken for a rectangle and an ellipse. Goal: under one 16.7-ms
// frame. One thread.

namespace {

std::vector<Point> wobbly(bool oval)
{
    std::vector<Point> points;
    for (int i = 0; i < kSamples; ++i) {
        const double t = 2 * M_PI * i / kSamples;
        const double wobble = (oval ? 1.5 : 0.5) * std::sin(i * 0.1);
        if (oval) {
            points.emplace_back((300 + wobble) * std::cos(t), (180 + wobble) * std::sin(t));
        } else {
            // Round the perimeter of a 600 x 360 rectangle.
            const double s = 1920.0 * i / kSamples;
            Point p = s < 600 ? Point(s, 0) : s < 960 ? Point(600, s - 600) : s < 1560 ? Point(1560 - s, 360) : Point(0, 1920 - s);
            points.emplace_back(p.x + wobble, p.y + wobble);
        }
    }
    points.push_back(points.front());
    return points;
}

void runAnalysis(benchmark::State& state, bool oval)
{
    const auto points = wobbly(oval);
    auto tool = makeTool();
    std::int32_t type = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto brush = Brush::initWithBrushTool(tool);
        brush->beginLiveUpdates();
        for (const Point& p : points)
            brush->addInitialBrushPointAndCollapseVeryNearLastPoint(Brush::brushPointFromInput(p, 1, M_PI / 2, {}), false);
        state.ResumeTiming();
        brush->endLiveUpdates();
        type = brush->selectedShapeGuessType();
        state.PauseTiming();
        brush->teardown();
        state.ResumeTiming();
    }
    state.counters["type"] = type;
    state.counters["threads"] = 1;
    if (type != (oval ? Brush::kShapeGuessTypeEllipse : Brush::kShapeGuessTypeRectangle))
        state.SkipWithError("the stroke was not taken for what it is");
}

void BM_AnalysisOfA2000SampleRectangle(benchmark::State& state)
{
    runAnalysis(state, false);
}
BENCHMARK(BM_AnalysisOfA2000SampleRectangle)->Unit(benchmark::kMillisecond);

void BM_AnalysisOfA2000SampleOval(benchmark::State& state)
{
    runAnalysis(state, true);
}
BENCHMARK(BM_AnalysisOfA2000SampleOval)->Unit(benchmark::kMillisecond);

} // namespace
