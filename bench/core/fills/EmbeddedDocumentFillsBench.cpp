// The embedded-document fill and border, each against a baseline doing the same work in the
// same run (the CPU column is the whole process's processor time):
// - random placement of 2,000 copies over a 1,000-point star, every copy wholly inside: all
//   workers against one worker (the two must place the very same copies);
// - the first pass of a 500-copy fill against a canvas of 500 embedded-document objects at the
//   same places, both rendered by a compositor from scratch (one rendering thread each);
// - a pass after the host object moved against that first pass;
// - a 300-copy border (figures only).

#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Fill = MNFillWithEmbeddedDocumentFilter;
using Placement = MNBaseEmbeddedDocumentFilter::CopyPlacement;

// A star of 500 spikes (1,000 points), 1,000 points across.
const platform::Path& star()
{
    static const platform::Path made = [] {
        platform::MutablePath path;
        for (int i = 0; i < 1000; ++i) {
            const double angle = i * M_PI / 500;
            // Even points lie on the outer radius and odd ones on the inner, so two steps of pi /
            // 500 make one spike. Around the centre (500, 500) the outline stays within 0 to 1,000
            // both ways, the rectangle that placeOnStar passes as bounds.
            const double radius = i % 2 ? 430 : 500;
            const platform::Point p(500 + radius * std::cos(angle), 500 + radius * std::sin(angle));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        path.close();
        return path.path();
    }();
    return made;
}

// The seeds are fixed because the one-worker and all-worker runs are compared copy by copy; with
// differing seeds they would place different copies whatever the number of workers.
Fill::Values starValues()
{
    Fill::Values v;
    v.count = 2000;
    v.size = 12;
    v.sizeRandomness = 0.4;
    v.rotationRandomness = 0.5;
    v.placeOnlyIfCompletelyContainedWithinMask = true;
    v.positionRandomSeed = 424242;
    v.rotationRandomSeed = 424243;
    v.sizeRandomSeed = 424244;
    v.hueRandomSeed = 424245;
    return Fill::sanitized(v);
}

// Places the copies afresh on each call and keeps nothing but the star, so a timed iteration does
// the whole placement. The number of workers is left to whatever limit the caller has in force.
std::vector<Placement> placeOnStar()
{
    return Fill::randomPlacements(starValues(), star(), platform::Rect(0, 0, 1000, 1000), platform::Size(10, 10), 1);
}

// Compares in order and without tolerance: the same copies in another sequence, or a centre off by
// one rounding step, count as different. Index, centre and width are what is looked at.
bool samePlacements(const std::vector<Placement>& a, const std::vector<Placement>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].index != b[i].index || !(a[i].centre == b[i].centre) || a[i].width != b[i].width)
            return false;
    return true;
}

void checkPlacementsAgree(benchmark::State& state)
{
    // Worked out once per process, by whichever placement benchmark runs first; later calls reuse
    // the answer. Each benchmark still has to report a failure on its own state, which keeps its
    // timed loop from running.
    static const bool agree = [] {
        std::vector<Placement> one;
        {
            // The limit holds only while this object lives. The inner block ends it, so the second
            // placement below runs on all workers.
            tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
            one = placeOnStar();
        }
        // Two empty results would be equal as well, so an empty one counts as a failure.
        return !one.empty() && samePlacements(one, placeOnStar());
    }();
    if (!agree)
        state.SkipWithError("one worker and all workers place different copies");
}

void BM_RandomPlacementAllWorkers(benchmark::State& state)
{
    checkPlacementsAgree(state);
    std::size_t placed = 0;
    for (auto _ : state)
        placed = placeOnStar().size();
    state.counters["copies"] = double(placed);
    state.SetLabel(std::to_string(tbb::info::default_concurrency()) + " workers");
}
// Wall time has to be the measure here: the work is spread over worker threads, and the calling
// thread's processor time would miss most of it.
BENCHMARK(BM_RandomPlacementAllWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RandomPlacementOneWorker(benchmark::State& state)
{
    // The check must come before the limit below. Under that limit its all-worker half would also
    // run on one worker, and the comparison would prove nothing.
    checkPlacementsAgree(state);
    tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
    std::size_t placed = 0;
    for (auto _ : state)
        placed = placeOnStar().size();
    state.counters["copies"] = double(placed);
    state.SetLabel("1 worker");
}
BENCHMARK(BM_RandomPlacementOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Rendering ---------------------------------------------------------------------------------

std::shared_ptr<MNDocument> design()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize({100, 100});
    auto shape = std::make_shared<MNStarObject>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // Scaled by 96 and shifted by 2, the star spans 2 to 98 and leaves a margin of 2 on each side
    // of the 100-point canvas.
    shape->setMaskTransform(platform::AffineTransform(96, 0, 0, 96, 2, 2));
    auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
    fill->setColor(platform::Color::rgb(1, 0.8, 0.1, 1));
    fill->setEnabled(true);
    shape->filterCollection()->setFilters({fill});
    canvas->addObject(shape);
    return document;
}

// A canvas with one square host, from 100 to 900 both ways, that carries a fill of 500 copies.
// Each benchmark builds its own scene, and the fixed seeds are what give them all the same copies.
struct FillScene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> host;
    std::shared_ptr<Fill> fill;

    FillScene()
    {
        canvas->setSize({1000, 1000});
        host = std::make_shared<MNRectObject>();
        host->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        host->setMaskTransform(platform::AffineTransform(800, 0, 0, 800, 100, 100));
        canvas->addObject(host);
        fill = std::make_shared<Fill>();
        fill->initForCopyOrDecoder(false);
        fill->setEmbeddedDocument(design());
        fill->setCount(500);
        fill->setSize(30);
        // No hue changes, because the canvas of plain objects that this fill is timed against
        // takes over the copies' transforms and nothing else.
        fill->setHueRandomness(0);
        fill->setPositionRandomSeed(7001);
        fill->setRotationRandomSeed(7002);
        fill->setSizeRandomSeed(7003);
        fill->setHueRandomSeed(7004);
        Fill::sanitized(fill->values());
        fill->setEnabled(true);
        host->filterCollection()->setFilters({fill});
    }
    // The fill is torn down first, while the canvas and the host that carries it still exist. The
    // benchmarks tear their compositors down before the scene goes out of scope.
    ~FillScene()
    {
        fill->teardown();
        canvas->teardown();
    }
};

std::shared_ptr<MNCompositor> compositorFor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    // With automatic rebuilds off, a pass happens where a benchmark asks for it, so a change such
    // as moving the host is paid for inside the timed call.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    return compositor;
}

void BM_FillFirstPass(benchmark::State& state)
{
    FillScene scene;
    for (auto _ : state) {
        // A new compositor for each iteration keeps every pass a first one. Making it is part of
        // the time; tearing it down is not.
        auto compositor = compositorFor(scene.canvas);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        state.PauseTiming();
        compositor->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("500 copies through the private compositor, first pass");
}
BENCHMARK(BM_FillFirstPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CanvasOf500EmbeddedDocumentObjects(benchmark::State& state)
{
    // The same copies as objects of a canvas.
    FillScene scene;
    // An untimed pass over the same kind of scene makes the fill place its copies, whose
    // transforms are then read back. This way the baseline has the very places and sizes of the
    // fill, not a second calculation of them.
    auto probe = compositorFor(scene.canvas);
    probe->rebuildAndRenderObjectRepresentationsSynchronously();
    auto copies = scene.fill->objectsContainerToManageForPrimaryCompositor(*probe);
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({1000, 1000});
    // All 500 objects show this one document, as the fill's copies share one design.
    auto shown = design();
    if (copies)
        for (const auto& copy : copies->objects()) {
            auto object = std::make_shared<MNEmbeddedDocumentObject>();
            object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            object->setEmbeddedDocument(shown);
            object->setMaskTransform(copy->maskTransform());
            canvas->addObject(object);
        }
    // Only now, after the transforms have been read from the container obtained for this
    // compositor.
    probe->teardown();
    // Also catches a missing container, which leaves the canvas empty. There is no return: the
    // timed loop is skipped, and the teardown after it still runs.
    if (canvas->objects().size() != 500)
        state.SkipWithError("the fill did not place 500 copies");
    for (auto _ : state) {
        auto compositor = compositorFor(canvas);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        state.PauseTiming();
        compositor->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("500 embedded-document objects, first pass");
    canvas->teardown();
    shown->teardown();
}
BENCHMARK(BM_CanvasOf500EmbeddedDocumentObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FillPassAfterMovingTheHost(benchmark::State& state)
{
    FillScene scene;
    auto compositor = compositorFor(scene.canvas);
    // The first pass stays outside the timing, so the loop measures only what a kept compositor
    // does after a move.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    double x = 100;
    for (auto _ : state) {
        // Switches between 100 and 101, starting with 101, so every iteration is a real move and
        // the host never drifts. The exact comparison holds because x only takes these two values.
        x = x == 100 ? 101 : 100;
        scene.host->setMaskTransform(platform::AffineTransform(800, 0, 0, 800, x, 100));
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    compositor->teardown();
    state.SetLabel("500 copies, the host moved by 1 pt");
}
BENCHMARK(BM_FillPassAfterMovingTheHost)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_Border300CopiesFirstPass(benchmark::State& state)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({1000, 1000});
    auto host = std::make_shared<MNEllipseObject>();
    host->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // Equal scales make the ellipse a circle 800 across, so its outline is pi * 800 long, the
    // length that the spacing below divides by 300.
    host->setMaskTransform(platform::AffineTransform(800, 0, 0, 800, 100, 100));
    canvas->addObject(host);
    auto border = std::make_shared<MNEmbeddedDocumentBorderFilter>();
    border->initForCopyOrDecoder(false);
    border->setEmbeddedDocument(design());
    // 2,513 pt around at 8.38 pt: 300 copies.
    border->setDistance(M_PI * 800 / 300);
    border->setSize(8);
    border->setRotationRandomSeed(8001);
    border->setSizeRandomSeed(8002);
    border->setHueRandomSeed(8003);
    border->setDistanceRandomSeed(8004);
    MNEmbeddedDocumentBorderFilter::sanitized(border->values());
    border->setEnabled(true);
    host->filterCollection()->setFilters({border});
    std::size_t copies = 0;
    for (auto _ : state) {
        auto compositor = compositorFor(canvas);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        state.PauseTiming();
        // Read before the compositor is torn down, and with the clock stopped. The count is only
        // reported, not checked, and stays 0 if there is no container.
        if (auto made = border->objectsContainerToManageForPrimaryCompositor(*compositor))
            copies = made->objects().size();
        compositor->teardown();
        state.ResumeTiming();
    }
    state.counters["copies"] = double(copies);
    state.SetLabel("a border of about 300 copies, first pass");
    border->teardown();
    canvas->teardown();
}
BENCHMARK(BM_Border300CopiesFirstPass)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
