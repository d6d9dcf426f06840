// The doodle geometry against plain forms of the same work, single-threaded, in one run:
//
// - the self-crossings of a 2,000-point scribble with 40 crossings (80 informations) against
//   the plain double loops over every segment pair and every segment-point pair with the same
//   tests and tolerances; both lists are checked equal entry by entry before timing;
// - a region of 200 runs united with a 2,000-point stroke outline through addPathDescriptor (the
//   union and both rebuilding passes) against one plain Clipper union into a polygon tree of the
//   same integer polygons; both regions are checked to hold the same runs (each run's points up
//   to where the ring starts, in any run order).
//
// Google Benchmark reports wall time and CPU time per iteration; every benchmark here runs on
// one thread.

#include "bench/core/doodle/PlainCrossingSearch.h"

#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNDoodleGridConversion.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include <benchmark/benchmark.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <set>

using platform::Point;

namespace {

// --- Self-crossings -------------------------------------------------------------------------

MNGeometryAnalysisStatePointer scribbleState()
{
    return MNGeometryAnalysisState::createWithPoints(plaincrossings::scribble(2000, 5, 0.04), false);
}

bool checkCrossingsAgree(benchmark::State& state, const MNGeometryAnalysis& analysis,
                         const MNGeometryAnalysisStatePointer& scribble)
{
    const auto fast = analysis.findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(scribble, scribble, 0);
    const auto plain = plaincrossings::findIntersections(analysis, scribble, scribble, 0);
    if (fast != plain || fast.size() != 80) {
        state.SkipWithError("the searches disagree, or the scribble lost its 40 crossings");
        return false;
    }
    state.counters["informations"] = double(fast.size());
    state.counters["threads"] = 1;
    return true;
}

void BM_SelfCrossingsOfAScribble(benchmark::State& state)
{
    auto analysis = MNGeometryAnalysis::create();
    const auto scribble = scribbleState();
    if (!checkCrossingsAgree(state, *analysis, scribble))
        return;
    for (auto _ : state) {
        auto found = analysis->findIntersectionsOfState1WithState2BailAfterFoundIntersectionCount(scribble, scribble, 0);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_SelfCrossingsOfAScribble)->Unit(benchmark::kMillisecond);

void BM_SelfCrossingsOfAScribblePlainLoops(benchmark::State& state)
{
    auto analysis = MNGeometryAnalysis::create();
    const auto scribble = scribbleState();
    if (!checkCrossingsAgree(state, *analysis, scribble))
        return;
    for (auto _ : state) {
        auto found = plaincrossings::findIntersections(*analysis, scribble, scribble, 0);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_SelfCrossingsOfAScribblePlainLoops)->Unit(benchmark::kMillisecond);

// --- A region united with a stroke ----------------------------------------------------------

// 200 runs: a 20 x 10 grid of rings of 24 points, every fourth with a hole (counted as a run),
// so 160 outer rings and 40 holes.
MNDoodleControllerPathPointer twoHundredRuns()
{
    platform::MutablePath path;
    auto ring = [&](Point c, double r, int count, bool clockwise) {
        for (int i = 0; i < count; ++i) {
            const double t = 2 * M_PI * i / count * (clockwise ? -1 : 1);
            const Point p(c.x + r * std::cos(t), c.y + r * std::sin(t));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.close();
    };
    int rings = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 20 && rings < 160; ++column, ++rings) {
            const Point c(40.0 * column + 20, 40.0 * row + 20);
            ring(c, 15, 24, false);
            if (rings % 4 == 0)
                ring(c, 7, 24, true);
        }
    auto region = MNDoodleControllerPath::create();
    region->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(path.path());
    return region;
}

// The outline of a 4-unit wide pen stroke wandering across the grid: about 2,000 points.
std::shared_ptr<MNPathDescriptor> strokeOutline()
{
    platform::MutablePath line;
    for (int i = 0; i < 700; ++i) {
        const double t = i / 699.0;
        const Point p(20 + 760 * t, 200 + 150 * std::sin(9 * M_PI * t) + 30 * std::sin(37 * M_PI * t));
        if (i == 0)
            line.moveTo(p);
        else
            line.lineTo(p);
    }
    const platform::Path outline = line.path().copyByStroking(4, platform::LineCap::Round, platform::LineJoin::Round, 10);
    return MNPathDescriptor::create(outline);
}

std::int64_t pointCount(const platform::Path& path)
{
    return HVPathsHelper::countOfPointsInPath(path);
}

// A run as the multiset-free key: its points rotated to start at the smallest, the closing
// repetition left out.
using RunKey = std::vector<std::pair<double, double>>;
RunKey keyOf(std::vector<Point> points)
{
    if (points.size() > 1 && points.front() == points.back())
        points.pop_back();
    RunKey key;
    for (const Point& p : points)
        key.emplace_back(p.x, p.y);
    if (!key.empty())
        std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    return key;
}

void collectTreeRuns(const ClipperLib::PolyNode* node, std::set<RunKey>& keys)
{
    for (const ClipperLib::PolyNode* child : node->Childs) {
        std::vector<Point> points;
        for (auto it = child->Contour.rbegin(); it != child->Contour.rend(); ++it)
            points.emplace_back(double(it->X) / HVPathsHelper::kClipperScale, double(it->Y) / HVPathsHelper::kClipperScale);
        keys.insert(keyOf(points));
        collectTreeRuns(child, keys);
    }
}

struct UnionInput {
    MNDoodleControllerPathPointer region = twoHundredRuns();
    std::shared_ptr<MNPathDescriptor> stroke = strokeOutline();
    ClipperLib::Paths regionPolygons = mndoodlegrid::integerPolygonsFromFlattenedPath(region->createPathRef());
    ClipperLib::Paths strokePolygons =
        mndoodlegrid::integerPolygonsFromFlattenedPath(*stroke->createPathRefWithStrockedElementsAsPath());
};

void plainUnion(const UnionInput& input, ClipperLib::PolyTree& tree)
{
    ClipperLib::Clipper clipper;
    clipper.PreserveCollinear(true);
    clipper.AddPaths(input.regionPolygons, ClipperLib::ptSubject, true);
    clipper.AddPaths(input.strokePolygons, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
}

bool checkRegionsAgree(benchmark::State& state, const UnionInput& input)
{
    if (input.region->runs().size() != 200) {
        state.SkipWithError("the region does not hold 200 runs");
        return false;
    }
    auto ours = platform::copyAs<MNDoodleControllerPath>(input.region);
    ours->addPathDescriptor(input.stroke);
    std::set<RunKey> oursKeys;
    for (const auto& run : ours->runs())
        oursKeys.insert(keyOf(run->pointLocations()));
    ClipperLib::PolyTree tree;
    plainUnion(input, tree);
    std::set<RunKey> plainKeys;
    collectTreeRuns(&tree, plainKeys);
    if (oursKeys != plainKeys || oursKeys.size() != ours->runs().size()) {
        state.SkipWithError("the regions disagree");
        return false;
    }
    state.counters["runsAfter"] = double(ours->runs().size());
    state.counters["strokePoints"] = double(pointCount(*input.stroke->createPathRefWithStrockedElementsAsPath()));
    state.counters["threads"] = 1;
    ours->teardown();
    return true;
}

void BM_RegionOf200RunsUnitedWithAStroke(benchmark::State& state)
{
    const UnionInput input;
    if (!checkRegionsAgree(state, input))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto region = platform::copyAs<MNDoodleControllerPath>(input.region);
        state.ResumeTiming();
        region->addPathDescriptor(input.stroke);
        benchmark::DoNotOptimize(region->runs().data());
        state.PauseTiming();
        region->teardown();
        region.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegionOf200RunsUnitedWithAStroke)->Unit(benchmark::kMillisecond);

void BM_RegionOf200RunsUnitedWithAStrokePlainClipper(benchmark::State& state)
{
    const UnionInput input;
    if (!checkRegionsAgree(state, input))
        return;
    for (auto _ : state) {
        ClipperLib::PolyTree tree;
        plainUnion(input, tree);
        benchmark::DoNotOptimize(tree.Total());
    }
}
BENCHMARK(BM_RegionOf200RunsUnitedWithAStrokePlainClipper)->Unit(benchmark::kMillisecond);

} // namespace
