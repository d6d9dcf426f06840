// Dragging on a canvas of 1,000 shapes that each wear a colour fill, a colour border and a drop
// shadow, shown at 2,000 x 2,000 pixels: one step is the pointer event, the model move, what the
// compositor rebuilds and the frame the canvas view draws for it. Drag 1, 10 and 100 selected
// shapes (10 spread over the canvas still makes partial frames of a few dozen rectangles). The baseline takes the same step and then rebuilds every representation and draws
// the whole frame. After the timed steps, the last frame must equal the frame of a full rebuild
// of the same state (the picture is written for looking at when MONDREL_BENCH_PICTURES names a
// folder), and the dragged shapes must have moved.
//
// Threads: the device on all cores (its workers), the compositor's rebuild on the main thread
// and its queue; "cpu_ms" is the whole process's processor time per step.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewPlaneRaster.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include "bench/support/BenchShapes.h"
#include "bench/support/PrivateBenchHome.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <oneapi/tbb/info.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kSide = 2000;
constexpr int kShapes = 1000;
constexpr int kPressed = 500;

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("styled-drag");

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

platform::Rect cell(int i)
{
    const int perRow = 32;
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    const double nx = (h >> 8) % 13, ny = (h >> 16) % 13;
    return platform::Rect((i % perRow) * 62.0 + 4 + nx, (i / perRow) * 62.0 + 4 + ny, 40, 40);
}

template <class F>
std::shared_ptr<F> addFilter(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// A fill, a border and a drop shadow, each with its own colour.
void style(const std::shared_ptr<MNBaseObject>& object, int i)
{
    addFilter<MNFillWithColorFilter>(object)->setColor(platform::Color::rgb(0.2 + 0.6 * (i % 7) / 6.0, 0.5, 0.8 - 0.5 * (i % 5) / 4.0, 1));
    addFilter<MNColorBorderFilter>(object)->setColor(platform::Color::rgb(0.1, 0.1, 0.3, 1));
    auto shadow = addFilter<MNShadowFilter>(object);
    shadow->setRadius(4);
    shadow->setXOffset(3);
    shadow->setYOffset(3);
}

struct StyledScene {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNBaseObject>> shapes;
    std::vector<platform::Rect> startRects;
    std::shared_ptr<MNDocumentCanvasView> view;
    platform::Point press;
    int step = 0;

    explicit StyledScene(int dragged)
    {
        canvas->setSize(platform::Size(kSide - 32, kSide - 32));
        canvas->setShowRulers(false);
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseObject> object;
            if (i % 2)
                object = benchsupport::addShape<MNEllipseObject>(canvas, cell(i));
            else
                object = benchsupport::addShape<MNRectObject>(canvas, cell(i));
            style(object, i);
            shapes.push_back(object);
        }
        view = MNDocumentCanvasView::create(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
        platform::RunLoop::main().runUntilIdle();
        // The pressed shape and the ones after it in a block around it.
        MNBaseObjectList selection;
        for (int i = 0; i < dragged; ++i)
            selection.push_back(shapes[size_t((kPressed + i * 7) % kShapes)]);
        view->setSelectedObjects(selection);
        for (const auto& object : selection)
            startRects.push_back(rectOf(*object));
        view->mouseEnteredAtPoint(platform::Point(1, 1), nullptr);
        view->forceSynchronousRedisplay();
        const platform::Rect r = cell(kPressed);
        press = layer()->convertObjectSpacePointToView(platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2));
        view->mouseDownAtPoint(press, 0, 1, nullptr);
    }
    ~StyledScene()
    {
        view->mouseUpAtPoint(press, 0, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
        document->teardown();
    }
    static platform::Rect rectOf(const MNBaseObject& object)
    {
        return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer() const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas);
    }
    // Back and forth by 11 view points and a half, which lands between the neighbours' edges.
    platform::Point nextPoint()
    {
        const double dx = (step++ % 2) ? 0 : 11;
        return platform::Point(press.x + dx, press.y + dx / 2);
    }
    [[gnu::noinline]] bool dragStepAndFrame()
    {
        const auto frames = view->framesDrawnCount();
        view->mouseDraggedToPoint(nextPoint(), 0, 1, nullptr);
        platform::RunLoop::main().runUntilIdle();
        return view->framesDrawnCount() > frames;
    }
    [[gnu::noinline]] void fullRebuildAndFrame()
    {
        auto compositor = layer()->compositor();
        compositor->flushAllObjectRepresenations();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        platform::RunLoop::main().runUntilIdle();
        view->forceSynchronousRedisplay();
    }
    const platform::gpu::Texture& frame() const { return *view->innerMTKView()->metalView()->lastPresentedDrawable()->texture(); }
    std::vector<std::uint8_t> pixels() const
    {
        const auto& texture = frame();
        return std::vector<std::uint8_t>(texture.bytes(), texture.bytes() + texture.bytesPerRow() * texture.height());
    }
};

void writePicture(const StyledScene& scene, const std::string& name)
{
    const char* folder = std::getenv("MONDREL_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    const auto& texture = scene.frame();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(texture.bytes()), CAIRO_FORMAT_ARGB32,
                                                                   int(texture.width()), int(texture.height()), int(texture.bytesPerRow()));
    cairo_surface_write_to_png(surface, (std::string(folder) + "/" + name + ".png").c_str());
    cairo_surface_destroy(surface);
}

// The last frame against the frame of a full rebuild of the same state; every dragged shape moved.
[[gnu::noinline]] bool checkAgreement(benchmark::State& state, StyledScene& scene, const std::string& name)
{
    if (scene.step % 2 == 0 && !scene.dragStepAndFrame()) {
        state.SkipWithError("a drag step drew no frame");
        return false;
    }
    const auto incremental = scene.pixels();
    writePicture(scene, name + "-mid-drag");
    std::vector<platform::Rect> moved;
    for (const auto& object : scene.view->selectedObjects())
        moved.push_back(StyledScene::rectOf(*object));
    scene.fullRebuildAndFrame();
    writePicture(scene, name + "-full-redraw");
    if (incremental != scene.pixels()) {
        std::size_t differ = 0;
        const auto full = scene.pixels();
        for (std::size_t i = 0; i < full.size(); ++i)
            differ += full[i] != incremental[i];
        state.SkipWithError(("the frame mid-drag differs from a full redraw in " + std::to_string(differ) + " bytes").c_str());
        return false;
    }
    for (std::size_t i = 0; i < moved.size() && i < scene.startRects.size(); ++i)
        if (moved[i] == scene.startRects[i]) {
            state.SkipWithError("a dragged shape did not move");
            return false;
        }
    return true;
}

// Arguments: shapes dragged, and whether each step is followed by a full rebuild and frame.
void BM_StyledDragStep(benchmark::State& state)
{
    const int dragged = int(state.range(0));
    const bool full = state.range(1) != 0;
    const bool rasters = state.range(2) != 0;
    MNDocumentCanvasViewPlaneRaster::setEnabled(rasters);
    StyledScene scene(dragged);
    for (int i = 0; i < 3; ++i)
        if (!scene.dragStepAndFrame()) {
            state.SkipWithError("a drag step drew no frame");
            return;
        }
    std::int64_t steps = 0, partial = 0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (!scene.dragStepAndFrame()) {
            state.SkipWithError("a drag step drew no frame");
            return;
        }
        partial += scene.view->lastFrameWasPartial() ? 1 : 0;
        if (full)
            scene.fullRebuildAndFrame();
        ++steps;
    }
    const double cpu = processCpuSeconds() - cpuBefore;
    // After the timed loop: checked, not timed.
    if (!checkAgreement(state, scene, "styled-drag-" + std::to_string(dragged) + (rasters ? "-rasters" : "-direct")))
        return;
    if (rasters) {
        // How far the frame through rasters lies from the same frame drawn from the paths.
        const auto kept = scene.pixels();
        MNDocumentCanvasViewPlaneRaster::setEnabled(false);
        scene.fullRebuildAndFrame();
        const auto direct = scene.pixels();
        int largest = 0;
        for (std::size_t i = 0; i < kept.size() && i < direct.size(); ++i)
            largest = std::max(largest, std::abs(int(kept[i]) - int(direct[i])));
        state.counters["maxDiffToDirect"] = largest;
    }
    MNDocumentCanvasViewPlaneRaster::setEnabled(false);
    state.counters["threads"] = tbb::info::default_concurrency();
    state.counters["cpu_ms"] = steps ? cpu / double(steps) * 1e3 : 0;
    state.counters["partialFrames"] = steps ? double(partial) / double(steps) : 0;
}

} // namespace

// Medians of five repetitions.
BENCHMARK(BM_StyledDragStep)
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 1})
    ->Args({10, 0, 0})
    ->Args({100, 0, 1})
    ->Args({100, 0, 0})
    ->Args({100, 1, 1})
    ->ArgNames({"dragged", "fullRebuild", "rasters"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
