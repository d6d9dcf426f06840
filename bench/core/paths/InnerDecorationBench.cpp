// The inner decorations:
// - the colour mesh's connection step on a 300-vertex concave outline (a star of 140 tips with a
//   hole of 20 corners) with the segment grid against the plain loop over all pairs and all
//   segments (goal: at least 4x faster); both must give the same chords in the same order;
// - the circle packing of a 1,000 x 1,000 pt square to the 10,000-circle cap with the quadtree
//   against a scan of every placed circle with the same integer-rectangle test (goal: at least
//   10x); both must place the same circles;
// - the dots smear on a circle 1,000 pt across against the structured iterator's walk of the same
//   outline at the same subdivision (goal: at most 3x);
// - 200 stars with border dots rebuilt by a new compositor on every thread the process may use
//   against one thread.
// Each row states its thread count; the CPU column is the whole process's processor time.

#include "core/compositor/MNCompositor.h"
#include "core/filters/paths/MNBorderDotsPathGenerationFilter.h"
#include "core/filters/paths/MNColorMeshChords.h"
#include "core/filters/paths/MNInnerCirclesGeometryPathGenerationFilter.h"
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

// --- The mesh's connection step --------------------------------------------------------------------

struct MeshScene {
    // Both outlines are put into the same two lists, so the connection step sees the star and its
    // hole as one shape.
    std::vector<MNColorMeshVertex> vertices;
    std::vector<MNColorMeshSegment> segments;
    MeshScene()
    {
        // Clockwise (y up) outer star, counter-clockwise hole: the filled side on the right.
        std::vector<Point> outer, hole;
        // Even points lie at radius 480 and odd ones at 330, so 280 points make 140 tips with a
        // notch after each. The negative angle makes the star run clockwise with y up.
        for (int i = 0; i < 280; ++i) {
            const double angle = -2 * M_PI * i / 280;
            const double r = i % 2 ? 330 : 480;
            outer.emplace_back(500 + r * std::cos(angle), 500 + r * std::sin(angle));
        }
        // The first point is repeated so that the run contains its closing edge from point 279
        // back to point 0. The run is thus 281 points long, while the star has 280 different
        // corners.
        outer.push_back(outer.front());
        for (int i = 0; i < 20; ++i) {
            const double angle = 2 * M_PI * i / 20;
            // Radius 120 keeps the hole well inside the notches at 330. Its angle grows where the
            // star's falls, which gives the opposite direction that the filled side depends on.
            hole.emplace_back(500 + 120 * std::cos(angle), 500 + 120 * std::sin(angle));
        }
        hole.push_back(hole.front());
        MNColorMeshChords::fillEdgeListAndDoNotCrossLinesListForRun(vertices, segments, outer.data(), std::int64_t(outer.size()));
        MNColorMeshChords::fillEdgeListAndDoNotCrossLinesListForRun(vertices, segments, hole.data(), std::int64_t(hole.size()));
    }
    // The flag chooses between the segment grid and the plain loop; the other arguments are the
    // same for both. The pairs are recorded in the order they are reported, which is what allows
    // the check to compare order as well as content.
    std::vector<std::pair<std::size_t, std::size_t>> chords(bool grid) const
    {
        std::vector<std::pair<std::size_t, std::size_t>> made;
        MNColorMeshChords::connectVertices(vertices, segments, false, 0, grid,
                                           [&](std::size_t i, std::size_t j) { made.emplace_back(i, j); });
        return made;
    }
};

const MeshScene& meshScene()
{
    static const MeshScene made;
    // Initialised after made, which it reads, and only once. The slow plain loop therefore runs
    // one time even if only the grid benchmark was chosen, but ahead of its timing loop.
    static const bool checked = [] {
        const auto grid = made.chords(true);
        const auto plain = made.chords(false);
        std::cerr << "mesh of " << made.vertices.size() << " vertices: " << grid.size() << " chords with the grid, "
                  << plain.size() << " with the plain loop\n";
        // Comparing the vectors tests length, content and order together, so the same chords found
        // in another sequence also count as a difference.
        if (grid != plain) {
            std::cerr << "the grid and the plain loop give different chords\n";
            std::abort();
        }
        return true;
    }();
    (void)checked;
    return made;
}

void BM_MeshConnectionGrid(benchmark::State& state)
{
    const auto& scene = meshScene();
    // Each iteration also fills a new vector of chords. The plain loop pays the same for it, so
    // the cost narrows the ratio between the two a little but favours neither.
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.chords(true));
    state.counters["threads"] = 1;
    state.SetLabel("300 vertices, segment grid");
}
BENCHMARK(BM_MeshConnectionGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MeshConnectionPlainLoop(benchmark::State& state)
{
    const auto& scene = meshScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.chords(false));
    state.counters["threads"] = 1;
    state.SetLabel("the same, every pair against every segment");
}
BENCHMARK(BM_MeshConnectionPlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- The circle packing ----------------------------------------------------------------------------

struct PackingScene {
    std::shared_ptr<MNInnerCirclesGeometryPathGenerationFilter> circles =
        MNBaseFilter::createNewFilter<MNInnerCirclesGeometryPathGenerationFilter>();
    MNInnerGeometryValues values;
    PackingScene()
    {
        // A fixed seed gives both searches the same sequence of positions in every run. Without
        // it, the packings could not be compared circle by circle, nor the timings from one run to
        // the next.
        circles->setNormalizedPositionsRandomSeed(271828);
        values.normalizedPositionsRandomSeed = circles->normalizedPositionsRandomSeed();
        values.normalizedSizeRandomSeed = circles->normalizedSizeRandomSeed();
        // Radii from 1 to 6 mean diameters from 2 to 12. At the cap, 10,000 circles share
        // 1,000,000 square points, which leaves 100 for each of them.
        values.minimumRadius = 1;
        values.maximumRadius = 6;
        values.padding = 0.5;
        // This comes last because it takes the values as filled in above, and what it returns is
        // what both packings use.
        values = circles->usableValues(values);
    }
    std::vector<MNInnerGeometryRecord> pack(bool quadtree) const
    {
        // Only the quadtree flag differs between the two packings; the size and the values are the
        // same for both.
        return circles->packedGeometryInBoundsOfSize(1000, 1000, values, quadtree);
    }
};

const PackingScene& packingScene()
{
    static const PackingScene made;
    static const bool checked = [] {
        const auto tree = made.pack(true);
        const auto scan = made.pack(false);
        // The sizes are compared first, so the loop never reads past the end of scan, and it stops
        // at the first difference. Positions and diameters must be exactly equal, with no
        // tolerance.
        bool same = tree.size() == scan.size();
        for (std::size_t i = 0; same && i < tree.size(); ++i)
            same = tree[i].x == scan[i].x && tree[i].y == scan[i].y && tree[i].diameter == scan[i].diameter;
        std::cerr << "packing: " << tree.size() << " circles with the quadtree, " << scan.size() << " with the scan\n";
        // Stopping short of the cap is an error too, because the timings would then describe a
        // smaller packing than their label states.
        if (!same || std::int64_t(tree.size()) != MNInnerRandomGeometryPathGenerationFilter::kMaximumRecords) {
            std::cerr << "the packings differ or stop short of the cap\n";
            std::abort();
        }
        return true;
    }();
    (void)checked;
    return made;
}

void BM_CirclePackingQuadtree(benchmark::State& state)
{
    const auto& scene = packingScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.pack(true));
    state.counters["threads"] = 1;
    state.SetLabel("1,000 x 1,000 pt to 10,000 circles, quadtree");
}
BENCHMARK(BM_CirclePackingQuadtree)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CirclePackingScanOfEveryCircle(benchmark::State& state)
{
    const auto& scene = packingScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.pack(false));
    state.counters["threads"] = 1;
    state.SetLabel("the same, every placed circle scanned");
}
BENCHMARK(BM_CirclePackingScanOfEveryCircle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- The dots smear's walk -------------------------------------------------------------------------

struct SmearScene {
    std::shared_ptr<MNDotsEdgeSmearPathGenerationFilter> dots =
        MNBaseFilter::createNewFilter<MNDotsEdgeSmearPathGenerationFilter>();
    platform::Path circle;
    MNBaseEdgeSmearPathGenerationFilter::Pass pass;
    double spacing = 0;
    SmearScene()
    {
        // The circle is flattened once, and the resulting path is what both the smear and the bare
        // iterator walk, so neither timing includes the flattening.
        auto descriptor = MNPathDescriptor::create(platform::Path::fromEllipseInRect(Rect(0, 0, 1000, 1000)));
        descriptor->flattenWithFlatness(0.1);
        circle = *descriptor->pathRef();
        pass = dots->passForEffectsScaling(1);
        // The spacing is worked out from the pass values, so the pass has to be made first.
        // walkAlone() needs it for its own subdivision.
        spacing = dots->distanceBetweenPointsToUse(pass.values, 1);
    }
    // The iterator alone over the same outline at the same subdivision, touching every point.
    double walkAlone() const
    {
        auto iterator = MNPathDescriptorStructuredIterator::create(circle);
        // The subdivision is a tenth of the spacing: if the dots were 5 pt apart, the threshold
        // would be 0.5 pt.
        iterator->setDeltaLengthThresholdForSubdivision(0.1 * spacing);
        double sum = 0;
        // Adding up one coordinate gives the callback a result that depends on every point. The
        // benchmark consumes the sum, so the compiler cannot drop the walk.
        iterator->setLineToPoint([&](Point p, Point, Point, std::int64_t, std::int64_t, double, double, const auto&) {
            sum += p.x;
        });
        iterator->iterate();
        // The callback holds a reference to the local sum, so the iterator must be finished with
        // it before this function returns.
        iterator->teardown();
        return sum;
    }
};

SmearScene& smearScene()
{
    static SmearScene made;
    static const bool checked = [] {
        std::int64_t stops = 0;
        MNBaseEdgeSmearPathGenerationFilter::walkOutlineWithSpacing(made.circle, made.spacing,
                                                                    [&](Point, Point, std::int64_t) { ++stops; });
        const auto buckets = made.dots->bucketsForOutline(made.circle, made.pass);
        std::cerr << "dots smear: spacing " << made.spacing << " pt, " << stops << " stops, " << buckets.size()
                  << " buckets\n";
        // The circle is about 3,142 pt around, so 100 stops correspond to a spacing of about 31
        // pt. Fewer would leave too little work for the timing to mean much. The buckets are only
        // printed and not checked.
        if (stops < 100) {
            std::cerr << "the walk made too few stops\n";
            std::abort();
        }
        return true;
    }();
    (void)checked;
    return made;
}

void BM_DotsSmearOnACircle(benchmark::State& state)
{
    auto& scene = smearScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.dots->bucketsForOutline(scene.circle, scene.pass));
    state.counters["threads"] = 1;
    state.SetLabel("circle 1,000 pt across, default dots");
}
BENCHMARK(BM_DotsSmearOnACircle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_StructuredWalkOfTheSameCircle(benchmark::State& state)
{
    auto& scene = smearScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.walkAlone());
    state.counters["threads"] = 1;
    state.SetLabel("the iterator's walk alone, same subdivision");
}
BENCHMARK(BM_StructuredWalkOfTheSameCircle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Many objects ----------------------------------------------------------------------------------

struct ManyStars {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    ManyStars()
    {
        canvas->setSize(platform::Size(2000, 1100));
        for (int i = 0; i < 200; ++i) {
            platform::MutablePath star;
            // Twenty stars to a row, with whole-number division giving the row. Star 199 is in
            // column 19 and row 9, so its centre is (1941, 1032), and its radius of 48 stays
            // inside the 2,000 by 1,100 canvas. Columns are 99 pt apart and a star is at most 96
            // wide, so neighbours do not touch.
            const Point centre(60 + (i % 20) * 99, 60 + (i / 20) * 108);
            for (int k = 0; k < 10; ++k) {
                // Ten points 36 degrees apart, at radius 48 and 25 in turn, give a star with five
                // tips, the first of them at 90 degrees.
                const double angle = M_PI / 2 + M_PI * k / 5;
                const double r = k % 2 ? 25 : 48;
                const Point p(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
                k == 0 ? star.moveTo(p) : star.lineTo(p);
            }
            star.close();
            auto shape = MNPathObject::create(canvas);
            shape->convertFromPath(star.path());
            canvas->addObject(shape);
            auto dots = MNBaseFilter::createNewFilter<MNBorderDotsPathGenerationFilter>();
            // The filter is added once the shape has its path and is on the canvas, because the
            // call assigns default values for that particular object.
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(dots, shape);
        }
    }
    ~ManyStars() { canvas->teardown(); }
};

ManyStars& stars()
{
    // Shared by both star benchmarks and built on first use, so the two time the same 200 objects.
    static ManyStars made;
    return made;
}

void rebuildStars()
{
    // A new compositor each time means that no representation from an earlier rebuild can be
    // reused. Creating it and tearing it down are part of the measured time.
    auto compositor = MNCompositor::create(stars().canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    compositor->teardown();
}

void BM_TwoHundredBorderDottedStarsAllThreads(benchmark::State& state)
{
    // One rebuild ahead of the loop builds the shared stars and takes any first-use cost, so
    // neither falls into the first timed iteration.
    rebuildStars();
    for (auto _ : state)
        rebuildStars();
    // The number of threads is asked for at run time, so the row states what TBB may use on this
    // machine and not a fixed number.
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
    state.SetLabel("200 stars with border dots, a new compositor's rebuild");
}
BENCHMARK(BM_TwoHundredBorderDottedStarsAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TwoHundredBorderDottedStarsOneThread(benchmark::State& state)
{
    // Declared before the first rebuild so that it covers the whole function. The limit ends with
    // the function, so benchmarks that run later get their threads back.
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    rebuildStars();
    for (auto _ : state)
        rebuildStars();
    state.counters["threads"] = 1;
    state.SetLabel("the same on one thread");
}
BENCHMARK(BM_TwoHundredBorderDottedStarsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
