/*
 * Times curve fitting on a closed stroke of 10,000 samples, and a structured iterator on a path of
 * 10,000 vertices. The fitter runs once directly and once through its smoothing window variant, on
 * the same points. The iterator is measured building and walking, walking runs built beforehand,
 * and building with resampling thresholds set. In each case the input geometry is made before the
 * loop, and the walks add up a value from the callback so that they have a result to keep.
 */
#include "core/helpers/FitCurves.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using platform::Point;

namespace {

// A wobbly closed stroke of `count` samples, as a freehand drawing would give.
std::vector<Point> sampledStroke(int count)
{
    std::vector<Point> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double t = 2 * M_PI * i / count;
        // The two waves add at most 85 to the radius of 400, so it stays within 315 and 485, and
        // around the centre (500, 500) all coordinates are positive.
        const double r = 400 + 60 * std::sin(7 * t) + 25 * std::cos(13 * t);
        points.emplace_back(500 + r * std::cos(t), 500 + r * std::sin(t));
    }
    return points;
}

void BM_FitCurve10kPoints(benchmark::State& state)
{
    const auto points = sampledStroke(10000);
    std::vector<FitCurveRange> ranges;
    for (auto _ : state) {
        auto curves = FitCurve(points, &ranges, 2.0);
        benchmark::DoNotOptimize(curves.data());
    }
    // Read after the loop, so it reports the ranges left by the last pass.
    state.counters["curves"] = double(ranges.size());
}
BENCHMARK(BM_FitCurve10kPoints)->Unit(benchmark::kMillisecond);

void BM_FitCurveSmoothWindow10kPoints(benchmark::State& state)
{
    const auto points = sampledStroke(10000);
    std::vector<FitCurveRange> ranges;
    for (auto _ : state) {
        auto curves = FitCurveSmoothWindow(points, 4, true, &ranges, 2.0);
        benchmark::DoNotOptimize(curves.data());
    }
    state.counters["curves"] = double(ranges.size());
}
BENCHMARK(BM_FitCurveSmoothWindow10kPoints)->Unit(benchmark::kMillisecond);

// A tree of 10,000 vertices: 25 nests of four rings of 100 vertices (outer, hole, island,
// hole in the island).
platform::Path contourTree()
{
    platform::MutablePath path;
    auto ring = [&](double cx, double cy, double r, bool ccw) {
        for (int i = 0; i < 100; ++i) {
            // A negative sign reverses the ring: at i = 25 it is at the bottom (cy - r) instead of
            // the top (cy + r). With alternating directions the winding number goes 1, 0, 1, 0
            // inwards, so holes are holes under both the non-zero and the even-odd rule.
            const double t = 2 * M_PI * i / 100 * (ccw ? 1 : -1);
            const Point p(cx + r * std::cos(t), cy + r * std::sin(t));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.close();
    };
    // Centres are 100 apart and the outer radius is 45, which leaves a gap of 10 between
    // neighbours, so no nest touches another.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const double cx = col * 100.0, cy = row * 100.0;
            ring(cx, cy, 45, true);  // outer
            ring(cx, cy, 35, false); // hole
            ring(cx, cy, 25, true);  // island
            ring(cx, cy, 15, false); // hole in the island
        }
    return path.path();
}

void BM_StructuredIteratorBuildAndWalk10kVertices(benchmark::State& state)
{
    const platform::Path outline = contourTree();
    std::int64_t points = 0;
    for (auto _ : state) {
        auto iterator = MNPathDescriptorStructuredIterator::create(outline);
        double total = 0;
        points = 0;
        // The callback refers to total, which belongs to this pass, so the iterator must not walk
        // again after the pass ends.
        iterator->setLineToPoint([&](Point, Point, Point, std::int64_t, std::int64_t, double, double segment,
                                     const auto&) {
            total += segment;
            ++points;
        });
        // There is no separate buildRuns() call here, so any building the walk needs falls inside
        // the measured time.
        iterator->startIterate();
        benchmark::DoNotOptimize(total);
        iterator->teardown();
    }
    state.counters["segments"] = double(points);
}
BENCHMARK(BM_StructuredIteratorBuildAndWalk10kVertices)->Unit(benchmark::kMillisecond);

void BM_StructuredIteratorWalkOnly10kVertices(benchmark::State& state)
{
    auto iterator = MNPathDescriptorStructuredIterator::create(contourTree());
    // Building ahead of the loop keeps it out of the timing. The sum in total runs on across
    // passes and serves only to keep the walk's work alive.
    iterator->buildRuns();
    double total = 0;
    iterator->setLineToPoint([&](Point, Point, Point, std::int64_t, std::int64_t, double, double segment,
                                 const auto&) { total += segment; });
    for (auto _ : state) {
        iterator->startIterate();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_StructuredIteratorWalkOnly10kVertices)->Unit(benchmark::kMicrosecond);

void BM_StructuredIteratorResampled(benchmark::State& state)
{
    const platform::Path outline = contourTree();
    for (auto _ : state) {
        auto iterator = MNPathDescriptorStructuredIterator::create(outline);
        // Both thresholds are set before buildRuns(). The ring edges are about 2.83, 2.20, 1.57
        // and 0.94 long from the outer ring inwards, so only the innermost has edges shorter than
        // 1.0.
        iterator->setDeltaDifferenceThresholdForDroppingPoints(0.05);
        iterator->setDeltaLengthThresholdForSubdivision(1.0);
        iterator->buildRuns();
        benchmark::DoNotOptimize(iterator->runs().size());
        iterator->teardown();
    }
}
BENCHMARK(BM_StructuredIteratorResampled)->Unit(benchmark::kMillisecond);

} // namespace
