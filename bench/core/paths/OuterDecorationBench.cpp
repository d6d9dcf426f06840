// Decorations along the outline of a ring, a circle 1,000 pt across with a hole 300 pt across (a
// path object, effects scaling 1, distance randomness 0):
// - the content pass of spikes and of grass (default sizes, their own randomness 0) on the
//   combined outline, against the structured iterator's build and walk of the same outline at
//   subdivision 1.0 with empty blocks (goals: spikes at most 2x, grass at most 3x); the number of
//   decorations must match the walked length over the spacing within one;
// - the pass after a move (geometry dirty, content clean) against the pass with dirty content,
//   both through the filter's render entry (goal: at least 10x faster);
// - 200 rings 100 pt across with grass rebuilt by a new compositor on every thread the process
//   may use against one thread.
// Each row states its thread count; the CPU column is the whole process's processor time.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/render/MNImageDescriptor.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

using Representation = MNCompositorBaseObjectRepresentation;
using Decorations = MNBaseOuterPathDecorationPathGeneratorFilter;

// The ratio scales the hole in both directions around the frame's centre. A frame of 1,000 pt at
// (100, 100) with ratio 0.3 gives a hole of 300 pt at (450, 450).
platform::Path ring(const platform::Rect& frame, double holeRatio)
{
    platform::MutablePath path;
    path.addEllipseInRect(frame);
    const double w = frame.size.width * holeRatio;
    const double h = frame.size.height * holeRatio;
    const platform::Rect hole(frame.origin.x + (frame.size.width - w) / 2, frame.origin.y + (frame.size.height - h) / 2,
                              w, h);
    // The hole mirrored so that it runs the other way round: open under the non-zero rule.
    const platform::AffineTransform mirror(-1, 0, 0, 1, 2 * (hole.origin.x + w / 2), 0);
    // The transform maps x to 2c - x, with c the hole's centre. For c = 600, the left edge at 450
    // lands on 750 and the right edge on 450, so the ellipse stays in place and only its direction
    // is reversed.
    path.addEllipseInRect(hole, &mirror);
    return path.path();
}

// Everything a content pass needs is gathered once here, so contentPass() can time the filter's
// work without finding the planes or building the combined outline again.
struct RingScene
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNPathObject> shape;
    std::shared_ptr<Decorations> filter;
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<Representation> representation;
    Decorations::PlaneList planes;
    std::shared_ptr<MNPathDescriptor> outline;
    platform::Rect all;

    explicit RingScene(std::shared_ptr<Decorations> made) : filter(std::move(made))
    {
        canvas->setSize(platform::Size(1200, 1200));
        shape = MNPathObject::create(canvas);
        shape->setPathMode(MNPathObject::kPathModeFill);
        shape->convertFromPath(ring(platform::Rect(100, 100, 1000, 1000), 0.3));
        canvas->addObject(shape);
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, shape);
        // Set after the filter was added, because adding it assigns the default values and would
        // overwrite this. With no randomness the decorations are evenly spaced, which checkCount()
        // relies on.
        filter->setDistanceOnPathRandomnessFactor(0);
        // The cast gives null for spikes, so this applies to grass only.
        if (auto grass = std::dynamic_pointer_cast<MNGrassPathGeneratorFilter>(filter))
            grass->setGrassRotationRandomnessFactor(0);
        compositor = MNCompositor::create(canvas, nullptr, 0);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        // The planes asked for below come from this render, so it has to be complete before they
        // are read. It also has to follow the settings above to use them.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& r : compositor->objectRepresentations())
            if (r->object() == shape)
                representation = r;
        planes = representation
                     ->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
                         MNBasePathModifyingFilter::kReadablePlaneTypeMask, true, true);
        // Besides returning the outline, the call fills in all with the rectangle of the planes,
        // which contentPass() and checkCount() pass on.
        outline = Representation::
            outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
                planes, true, true, false, filter->flattenedPathFlattness(), &all);
        if (!outline) {
            // Without an outline there is nothing to decorate, and the passes would time an empty
            // run, so the process ends here.
            std::cerr << "the ring has no outline\n";
            std::abort();
        }
    }
    ~RingScene()
    {
        // The compositor was made for this canvas, so it is torn down first, while the canvas is
        // still intact.
        compositor->teardown();
        canvas->teardown();
    }

    Decorations::PlaneList contentPass()
    {
        // The same planes are given twice, as the planes to change and as the object's original
        // top-level planes, since no other filter has come in between. Geometry and content are
        // both dirty, so the decorations are made again in each call.
        return filter->
            alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
                outline, planes, planes, representation, all, true, true, 0, 1);
    }
    Decorations::PlaneList renderEntry(bool dirtyContent)
    {
        // Geometry is always dirty and only the content flag varies, so the difference between the
        // two timings is what clean content saves. This entry starts from the representation and
        // not from the stored outline.
        return filter->
            alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
                representation, 1, *compositor, dirtyContent, true, 0);
    }
};

RingScene& spikes()
{
    // Spikes and grass each have a scene of their own, so settings or cached content of one filter
    // cannot affect the other. Each is built only when a benchmark first asks for it.
    static RingScene made(MNBaseFilter::createNewFilter<MNSpikesPathGeneratorFilter>());
    return made;
}

RingScene& grass()
{
    static RingScene made(MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>());
    return made;
}

// The baseline: the iterator built and walked over the same outline with empty blocks. Answers
// the length walked along the contours the traverse mode takes (0 outer contours and islands,
// 1 holes, 2 all).
double iterateOutline(const std::shared_ptr<MNPathDescriptor>& outline, std::int32_t mode = 2)
{
    // The iterator is made again in each call because building its structure is part of the
    // baseline, not only the walk.
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    iterator->setDeltaLengthThresholdForSubdivision(1.0);
    double walked = 0;
    iterator->setLineToPoint([&walked, mode](platform::Point, platform::Point, platform::Point, std::int64_t,
                                             std::int64_t, double, double segment, const auto& run) {
        // With mode 1, for example, only the segments of holes are added. All contours are still
        // walked, so the mode changes the sum and hardly the time.
        if (mode == 2 || run->type() == mode)
            walked += segment;
    });
    iterator->startIterate();
    iterator->teardown();
    return walked;
}

// The decoration count matches the walked length over the spacing within one.
void checkCount(RingScene& s, const char* name)
{
    // The values are read from the filter's own snapshot, so the contour choice and the spacing
    // used for the expected count are those the filter places its decorations with.
    const auto values = s.filter->heldValues(*s.filter->parameterSnapshot());
    const double walked = iterateOutline(s.outline, values.pathTraverseMode);
    const Decorations::PlaneList none;
    std::int64_t placed = 0;
    // The path itself is not used; the number of decorations comes back through the last argument.
    s.filter->decorationPathForOutline(s.outline, {values, 1, none, s.representation, s.all, 0}, &placed);
    // Walking both contours of the ring gives about 3,142 + 942 = 4,084 pt. With a spacing of 20
    // pt, for example, that would be 204.2, so 204 or 205 decorations would pass and 203 would
    // not.
    const double expected = walked / values.distanceOnPath;
    std::cerr << name << ": " << placed << " decorations along " << walked << " pt every " << values.distanceOnPath
              << " pt (" << expected << " expected)\n";
    if (std::fabs(double(placed) - expected) > 1.0)
        std::abort();
}

void BM_SpikesContentPass(benchmark::State& state)
{
    auto& s = spikes();
    // The count is checked before the loop and stops the process if it is wrong, so a fast pass
    // that places too few decorations cannot be reported as a good time.
    checkCount(s, "spikes");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.contentPass());
    state.counters["threads"] = 1;
    state.SetLabel("spikes, ring 1,000 pt with a 300 pt hole, dirty content");
}
BENCHMARK(BM_SpikesContentPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GrassContentPass(benchmark::State& state)
{
    auto& s = grass();
    checkCount(s, "grass");
    for (auto _ : state)
        benchmark::DoNotOptimize(s.contentPass());
    state.counters["threads"] = 1;
    state.SetLabel("grass, the same ring, dirty content");
}
BENCHMARK(BM_GrassContentPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_IteratorBuildAndWalk(benchmark::State& state)
{
    // The outline of the spikes' scene serves as the baseline for grass as well, since both scenes
    // are built from the same ring. With the default mode, all contours are counted.
    auto& s = spikes();
    for (auto _ : state)
        benchmark::DoNotOptimize(iterateOutline(s.outline));
    state.counters["threads"] = 1;
    state.SetLabel("baseline: the structured iterator's build and walk at 1.0, empty blocks");
}
BENCHMARK(BM_IteratorBuildAndWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GrassRenderEntryDirtyContent(benchmark::State& state)
{
    auto& s = grass();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.renderEntry(true));
    state.counters["threads"] = 1;
    state.SetLabel("grass through the render entry, content dirty (outline built and walked)");
}
BENCHMARK(BM_GrassRenderEntryDirtyContent)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GrassRenderEntryAfterAMove(benchmark::State& state)
{
    auto& s = grass();
    // A pass with dirty content comes first, so the clean passes after it have finished content to
    // reuse, whichever benchmark ran before.
    s.renderEntry(true);
    auto plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(s.renderEntry(false).at(0));
    // Holding this pointer keeps the descriptor alive for the whole benchmark. A newly made one
    // can therefore never get the same address, which makes the pointer comparison after the loop
    // reliable.
    const auto path = plane->pathDescriptor();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.renderEntry(false));
    plane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(s.renderEntry(false).at(0));
    // The same descriptor object means the content was reused. A new one would mean that the loop
    // had timed the full pass and not the pass after a move.
    if (plane->pathDescriptor() != path) {
        std::cerr << "a pass with clean content walked the outline again\n";
        std::abort();
    }
    state.counters["threads"] = 1;
    state.SetLabel("grass through the render entry after a move (content clean)");
}
BENCHMARK(BM_GrassRenderEntryAfterAMove)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

struct ManyRings
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    ManyRings()
    {
        canvas->setSize(platform::Size(2200, 1300));
        for (int i = 0; i < 200; ++i) {
            auto shape = MNPathObject::create(canvas);
            shape->setPathMode(MNPathObject::kPathModeFill);
            // Ring 199 is in column 19 and row 9, so it starts at (2035, 1120) and ends at (2135,
            // 1220), inside the 2,200 by 1,300 canvas. Rings are 5 pt apart within a row and 20 pt
            // between rows, and each hole is 30 pt across.
            shape->convertFromPath(ring(platform::Rect(40 + (i % 20) * 105, 40 + (i / 20) * 120, 100, 100), 0.3));
            canvas->addObject(shape);
            auto made = MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>();
            // The filter keeps its default randomness here, unlike in RingScene. The comparison of
            // pictures therefore also requires that any random numbers come out the same whichever
            // thread uses them.
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(made, shape);
        }
    }
    ~ManyRings() { canvas->teardown(); }
};

ManyRings& rings()
{
    static ManyRings made;
    return made;
}

void rebuildRings()
{
    // Each rebuild starts with a new compositor, so all 200 rings are rendered again and nothing
    // is taken over from the rebuild before.
    auto compositor = MNCompositor::create(rings().canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    compositor->teardown();
}

// The rings' picture drawn by a new compositor, as BGRA bytes.
platform::Image ringsPicture()
{
    auto compositor = MNCompositor::create(rings().canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    // The picture is converted only after the compositor is gone, so the image must not depend on
    // it any longer.
    compositor->teardown();
    // A missing image becomes an empty picture, which the caller counts as a failure.
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

// Checked once per run: rebuilding on workers draws the very bytes one thread draws.
bool ringsDrawTheSameOnAllThreadsAsOnOne(benchmark::State& state)
{
    // Drawn before the limit below exists, so this picture may use all the threads that the
    // process is allowed.
    const platform::Image all = ringsPicture();
    platform::Image one;
    {
        // The inner block ends the limit as soon as the second picture is drawn, so it does not
        // reach the rebuilds that are timed afterwards.
        tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
        one = ringsPicture();
    }
    // Two empty pictures would otherwise pass as equal, so both have to exist and have the same
    // size before any row is read.
    bool same = !all.isNull() && !one.isNull() && all.width() == one.width() && all.height() == one.height();
    // Rows are compared one at a time, each picture with its own row length, and only width times
    // 4 bytes of BGRA pixels count. Padding at the end of a row may differ without failing the
    // check.
    for (int y = 0; same && y < all.height(); ++y)
        same = std::memcmp(all.data() + std::size_t(y) * all.bytesPerRow(), one.data() + std::size_t(y) * one.bytesPerRow(),
                           std::size_t(all.width()) * 4) == 0;
    if (!same)
        state.SkipWithError("the rings were not drawn byte for byte alike on all threads and on one");
    return same;
}

void BM_TwoHundredGrassRingsAllThreads(benchmark::State& state)
{
    // The error is already recorded in the state when this is false, so returning is all that is
    // left to do.
    if (!ringsDrawTheSameOnAllThreadsAsOnOne(state))
        return;
    rebuildRings();
    for (auto _ : state)
        rebuildRings();
    state.counters["threads"] = tbb::this_task_arena::max_concurrency();
    state.SetLabel("200 rings with grass, a new compositor's rebuild");
}
BENCHMARK(BM_TwoHundredGrassRingsAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TwoHundredGrassRingsOneThread(benchmark::State& state)
{
    // The check has to come before the thread limit. Under the limit, both pictures would be drawn
    // on one thread, and their being equal would say nothing about the workers.
    if (!ringsDrawTheSameOnAllThreadsAsOnOne(state))
        return;
    tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    // As in the run on all threads, one rebuild goes untimed, so the two rows differ only in the
    // number of threads.
    rebuildRings();
    for (auto _ : state)
        rebuildRings();
    state.counters["threads"] = 1;
    state.SetLabel("the same on one thread");
}
BENCHMARK(BM_TwoHundredGrassRingsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
