// The hole grid, the snow pile and the pile's planes:
// - the round-hole grid's cells on a 1,000 x 1,000 pt star with holes of 2 and distances of 1
//   (about 110,000 cells, nine samples each) with the outline prepared once per sampled row,
//   against asking the path's even-odd containment for every sample (goal: at least 5x faster);
//   both must give the same holes;
// - the snow's content pass (planks, 1,000 ticks, outline) on a 2,000 pt wide shape with one
//   thread, against the 16.7 ms of one frame (goal: below it);
// - the pile's planes with dirty content at scale 2 (its picture composited, blurred and
//   recoloured), against compositing the same path plane and blurring it by hand (goal: at
//   most 1.3x); ours must equal the hand-made image once it is recoloured the same way.
// Each row states its thread count; the CPU column is the process's processor time.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/paths/MNRegularHoleGrid.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"

#include "bench/support/BenchShapes.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/global_control.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

using Pile = MNBaseSlotBasedPathGeneratorFilter;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

// --- Hole grid -----------------------------------------------------------------------------------

struct HoleScene
{
    platform::Path outline;
    MNRegularHoleGrid::Layout layout;
    HoleScene()
    {
        outline = HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
            platform::Rect(0, 0, 1000, 1000), 0.5f, 5, 0, 0);
        // The grid is laid over the outline's own bounding box, not over the 1,000 pt frame that
        // the star was asked to fit.
        layout.bounds = outline.pathBoundingBox();
        layout.side = 2;
        // A step is the hole's side plus the distance to the next hole, 2 + 1 = 3, so a span of
        // 1,000 pt holds about 333 columns or rows.
        layout.columnStep = 3;
        layout.rowStep = 3;
        layout.round = true;
        const auto fast = MNRegularHoleGrid::cellsForOutline(outline, layout);
        const auto reference = MNRegularHoleGrid::cellsForOutlineTestingEverySample(outline, layout);
        // The two null tests come first because the comparison dereferences both results. A
        // constructor has no benchmark state to report an error through, so a mismatch ends the
        // process before anything is timed.
        if (!fast || !reference || fast->made != reference->made) {
            std::cerr << "the prepared rows and the path's containment disagree\n";
            std::abort();
        }
        std::size_t holes = 0;
        // Each entry of made is added up as a number, so the total is the count of holes only
        // while a cell with a hole holds 1 and one without holds 0.
        for (auto m : fast->made)
            holes += m;
        std::cerr << "hole grid: " << fast->made.size() << " cells, " << holes << " holes, the same both ways\n";
    }
};

const HoleScene& holeScene()
{
    // Built on the first call and then shared by both grid benchmarks. They fetch it ahead of
    // their timing loops, so neither the star nor the double check is measured.
    static const HoleScene scene;
    return scene;
}

void BM_HoleGridPreparedRows(benchmark::State& state)
{
    const auto& scene = holeScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(MNRegularHoleGrid::cellsForOutline(scene.outline, scene.layout));
    state.counters["threads"] = 1;
}
// Real time makes the wall clock decide the number of iterations, and the process CPU time adds up
// the work of all threads, so work on other threads would show as CPU time above real time.
BENCHMARK(BM_HoleGridPreparedRows)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HoleGridEverySampleContainsPoint(benchmark::State& state)
{
    const auto& scene = holeScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(MNRegularHoleGrid::cellsForOutlineTestingEverySample(scene.outline, scene.layout));
    state.counters["threads"] = 1;
}
BENCHMARK(BM_HoleGridEverySampleContainsPoint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Snow content pass ---------------------------------------------------------------------------

void BM_SnowContentPassSmoothness1000(benchmark::State& state)
{
    // The limit lasts as long as this object lives, so it has to stay in scope until the loop is
    // done. It governs only work that is scheduled through TBB.
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    auto snow = MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>();
    snow->assignDefaultValuesForNewlyCreatedFilterForObject(nullptr);
    snow->setSmoothness(1000);
    // A 2,000 pt wide outline with steps, a notch and a hole.
    platform::MutablePath shape;
    shape.moveTo({0, 0});
    // The step heights repeat as 200, 240 and 280. For i = 1 the two points are (100, 240) and
    // (200, 240), and since the step before ended at (100, 200), the line between them is a
    // vertical wall.
    for (int i = 0; i < 20; ++i) {
        shape.lineTo({i * 100.0, 200 + (i % 3) * 40.0});
        shape.lineTo({i * 100.0 + 100, 200 + (i % 3) * 40.0});
    }
    shape.lineTo({2000, 0});
    shape.close();
    // The ellipse spans y from 40 to 140, below the lowest step at 200, so it lies wholly inside
    // the outline and does not cut its edge.
    shape.addEllipseInRect(platform::Rect(900, 40, 200, 100));
    auto outline = MNPathDescriptor::create(shape.path());
    // Flattened once before the loop, so the timing covers the planks, the ticks and the outline
    // but not the flattening.
    outline->flattenWithFlatness(1.0);
    std::size_t slots = 0;
    for (auto _ : state) {
        // The three steps below share the settings and the planks and must run in this order. Both
        // are made anew in each iteration, so that no pass starts from what the one before has
        // left in them.
        Pile::Settings settings = snow->renderSettings();
        const auto planks = Pile::generateSlotPlanksFromPathDescriptor(outline, settings);
        Pile::simulateSlotPlanks(planks, settings);
        benchmark::DoNotOptimize(Pile::generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, {0, 0}));
        // Reset in each iteration, so the counter reports the slots of one pass and not a sum that
        // grows with the number of iterations.
        slots = 0;
        for (const auto& plank : planks)
            slots += std::size_t(plank->slotCount());
    }
    state.counters["threads"] = 1;
    state.counters["slots"] = double(slots);
    // A constant printed beside the measured time for the reader to compare with; the benchmark
    // does not fail when a pass takes longer.
    state.counters["frame_ms"] = 16.7;
}
BENCHMARK(BM_SnowContentPassSmoothness1000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- The pile's planes ---------------------------------------------------------------------------

struct PileScene
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> shape;
    std::shared_ptr<MNSnowPathGeneratorFilter> snow;
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<Representation> representation;
    std::shared_ptr<PathPlane> pathPlane;
    std::shared_ptr<BitmapPlane> bitmap;
    std::shared_ptr<MNPathDescriptor> path;
    platform::Rect rect;

    PileScene()
    {
        canvas->setSize(platform::Size(1200, 800));
        shape = benchsupport::addShape<MNRectObject>(canvas, platform::Rect(100, 100, 1000, 500));
        snow = MNBaseFilter::createNewFilter<MNSnowPathGeneratorFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(snow, shape);
        compositor = MNCompositor::create(canvas, nullptr, 0);
        // With automatic rebuilds off, the planes change only through the explicit calls made here
        // and not in the middle of a timed pass.
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        // Set before the first rebuild and equal to the scale that ours() and byHand() pass, so
        // all of them work at two pixels per point.
        compositor->setContentsScale(2);
        // The lookups below need the representations and their planes, so the scene has to be
        // rendered completely before they run.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& r : compositor->objectRepresentations())
            if (r->object() == shape)
                representation = r;
        // The filter's planes are told apart by index and class: 0 is the path plane and 1 the
        // bitmap plane. The lines that follow dereference the path plane, so the first render must
        // have made it.
        pathPlane = std::dynamic_pointer_cast<PathPlane>(
            representation->planeForIdentifier(Representation::planeIdentifierForFilter(snow.get(), 0, PathPlane::classInfo())));
        bitmap = std::dynamic_pointer_cast<BitmapPlane>(
            representation->planeForIdentifier(Representation::planeIdentifierForFilter(snow.get(), 1, BitmapPlane::classInfo())));
        // The path and the rectangle are kept from the first render, so every later pass, ours or
        // by hand, starts from the same input.
        path = pathPlane->pathDescriptor();
        rect = pathPlane->rect();
    }
    // The pile's planes made again with dirty content.
    void ours()
    {
        // The result is not returned. The check reads it through the bitmap plane that the
        // constructor looked up, so that plane has to be the one this call fills.
        snow->createPlanesForPathDescriptorWithRectForPlanesAndContentsScaleAndObjectRepresentation(
            path, rect, 2, representation, true, true, 0);
    }
    // The path plane composited and blurred by hand.
    std::shared_ptr<MNImageDescriptor> byHand()
    {
        // Work still waiting in the command buffer is committed first, so that this pass starts
        // with a new buffer of its own.
        compositor->commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        auto image =
            compositor
                ->compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    {pathPlane}, rect, std::nullopt, 2, MNBaseDrawingContext::kTypeCoreGraphics);
        // The image is blurred in place but not recoloured, so the timed hand-made pass does less
        // than ours(), which also applies the colour.
        image->useMetalToBlurWithRadiusWithCommandBuffer(6, nullptr);
        return image;
    }
};

PileScene& pileScene()
{
    static PileScene scene;
    // Runs once, after the scene is complete. The lambda needs no capture because scene is a
    // static.
    static const bool checked = [] {
        scene.ours();
        auto ourImage = scene.bitmap->imageDescriptor();
        auto hand = scene.byHand();
        // The recolouring that byHand() leaves out is made up for here, outside the timing, since
        // the two images can only be equal after it.
        hand->useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
            0.5f, 0.6f, 0.7f, 1, 1, nullptr, scene.compositor->drawingContextProvider());
        const platform::Image a = ourImage->createCGImageRef().convertedToBGRA();
        const platform::Image b = hand->createCGImageRef().convertedToBGRA();
        // The sizes are compared first because memcmp reads as many bytes from the second image as
        // the first one holds.
        if (a.width() != b.width() || a.height() != b.height() ||
            std::memcmp(a.data(), b.data(), a.dataSize()) != 0) {
            std::cerr << "the pile's shadow differs from the hand-made one\n";
            std::abort();
        }
        std::cerr << "pile shadow: " << a.width() << " x " << a.height() << " pixels, the same both ways\n";
        return true;
    }();
    (void)checked;
    return scene;
}

void BM_PileContentPassScale2(benchmark::State& state)
{
    auto& scene = pileScene();
    for (auto _ : state)
        scene.ours();
    state.counters["threads"] = 1;
}
BENCHMARK(BM_PileContentPassScale2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CompositeAndBlurByHandScale2(benchmark::State& state)
{
    auto& scene = pileScene();
    for (auto _ : state) {
        auto image = scene.byHand();
        benchmark::DoNotOptimize(image->createCGImageRef());
        // Torn down only after the picture has been taken from it, and inside the loop, so the
        // cost of releasing the image counts as part of the pass.
        image->teardown();
    }
    state.counters["threads"] = 1;
}
BENCHMARK(BM_CompositeAndBlurByHandScale2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
