// One step of dragging a selected shape on a canvas of 1,000 shapes shown at 2,000 x 2,000
// pixels: the pointer event, the snapping query against the static geometry collected at the
// press, the model move, the rebuild of the moved shape and the frame the view asks for. The
// baseline takes the same step and then rebuilds every representation and draws the whole
// frame. Both must end with the same shape position and the same pixels; a resize by a corner
// handle is measured the same way. The shapes sit on a grid, each nudged by a few points as
// drawn shapes are; the "RegularGrid" forms leave every gap equal, so each step also shows
// equal-spacing markers between hundreds of shapes across the canvas and redraws that area.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include "bench/support/BenchShapes.h"
#include "bench/support/PrivateBenchHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kSide = 2000;
constexpr int kShapes = 1000;
constexpr int kDragged = 500;

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("drag-step");

template <class T>
std::shared_ptr<T> shape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect)
{
    return benchsupport::addShape<T>(canvas, rect);
}

platform::Rect cell(int i, bool regular)
{
    const int perRow = 32;
    // A fixed nudge of 0 to 12 points per shape and axis.
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    const double nx = regular ? 0 : (h >> 8) % 13, ny = regular ? 0 : (h >> 16) % 13;
    return platform::Rect((i % perRow) * 62.0 + 4 + nx, (i / perRow) * 62.0 + 4 + ny, 40, 40);
}

enum class Drag
{
    Object,
    CornerHandle
};

struct DragScene
{
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNBaseObject>> shapes;
    std::shared_ptr<MNDocumentCanvasView> view;
    platform::Point press;
    int step = 0;
    bool regular = false;

    DragScene(Drag drag, bool regularGrid) : regular(regularGrid)
    {
        canvas->setSize(platform::Size(kSide - 32, kSide - 32));
        canvas->setShowRulers(false);
        for (int i = 0; i < kShapes; ++i) {
            if (i % 2)
                shapes.push_back(shape<MNEllipseObject>(canvas, cell(i, regular)));
            else
                shapes.push_back(shape<MNRectObject>(canvas, cell(i, regular)));
        }
        view = MNDocumentCanvasView::create(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
        platform::RunLoop::main().runUntilIdle();
        view->setSelectedObjects({shapes[kDragged]});
        view->mouseEnteredAtPoint(platform::Point(1, 1), nullptr);
        view->forceSynchronousRedisplay();
        const platform::Rect r = cell(kDragged, regular);
        const platform::Point canvasPoint =
            drag == Drag::Object
                ? platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2)
                : platform::Point(r.origin.x + r.size.width, r.origin.y + r.size.height);
        press = layer()->convertObjectSpacePointToView(canvasPoint);
        view->mouseDownAtPoint(press, 0, 1, nullptr);
    }
    ~DragScene()
    {
        view->mouseUpAtPoint(press, 0, 1, nullptr, false);
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
        document->teardown();
    }
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer() const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas);
    }
    platform::Rect draggedRect() const
    {
        return shapes[kDragged]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    // Back and forth by 11 view points, which lands between the neighbours' edges.
    platform::Point nextPoint()
    {
        const double dx = (step++ % 2) ? 0 : 11;
        return platform::Point(press.x + dx, press.y + dx / 2);
    }
    bool dragStepAndFrame()
    {
        const auto frames = view->framesDrawnCount();
        view->mouseDraggedToPoint(nextPoint(), 0, 1, nullptr);
        platform::RunLoop::main().runUntilIdle();
        return view->framesDrawnCount() > frames;
    }
    void fullRebuildAndFrame()
    {
        auto compositor = layer()->compositor();
        compositor->flushAllObjectRepresenations();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        platform::RunLoop::main().runUntilIdle();
        view->forceSynchronousRedisplay();
    }
    std::vector<std::uint8_t> pixels() const
    {
        const auto* texture = view->innerMTKView()->metalView()->lastPresentedDrawable()->texture().get();
        return std::vector<std::uint8_t>(texture->bytes(),
                                         texture->bytes() + texture->bytesPerRow() * texture->height());
    }
};

// Two steps each way, then the last frame against a full rebuild and frame of the same state;
// and the shape must sit where a drag straight to that point puts it.
bool checkAgreement(benchmark::State& state, DragScene& scene)
{
    for (int i = 0; i < 3; ++i) {
        if (!scene.dragStepAndFrame()) {
            state.SkipWithError("a drag step drew no frame");
            return false;
        }
    }
    const platform::Rect moved = scene.draggedRect();
    const auto incremental = scene.pixels();
    scene.fullRebuildAndFrame();
    if (incremental != scene.pixels()) {
        state.SkipWithError("the frame after the drag step differs from the frame after a full rebuild");
        return false;
    }
    if (!(scene.draggedRect() == moved) || moved == cell(kDragged, scene.regular)) {
        state.SkipWithError("the drag step did not move the shape");
        return false;
    }
    return true;
}

void runDragSteps(benchmark::State& state, Drag drag, bool fullRebuild, bool regularGrid = false)
{
    DragScene scene(drag, regularGrid);
    if (!checkAgreement(state, scene))
        return;
    state.counters["handles"] = static_cast<double>(scene.view->currentHandles().size());
    std::int64_t partial = 0, steps = 0;
    for (auto _ : state) {
        if (!scene.dragStepAndFrame()) {
            state.SkipWithError("a drag step drew no frame");
            return;
        }
        partial += scene.view->lastFrameWasPartial() ? 1 : 0;
        if (fullRebuild)
            scene.fullRebuildAndFrame();
        ++steps;
    }
    state.counters["partialFrames"] = steps ? static_cast<double>(partial) / steps : 0;
}

void BM_ObjectDragStep(benchmark::State& state)
{
    runDragSteps(state, Drag::Object, false);
}
void BM_ObjectDragStepWithFullRebuild(benchmark::State& state)
{
    runDragSteps(state, Drag::Object, true);
}
void BM_CornerHandleDragStep(benchmark::State& state)
{
    runDragSteps(state, Drag::CornerHandle, false);
}
void BM_CornerHandleDragStepWithFullRebuild(benchmark::State& state)
{
    runDragSteps(state, Drag::CornerHandle, true);
}
void BM_ObjectDragStepRegularGrid(benchmark::State& state)
{
    runDragSteps(state, Drag::Object, false, true);
}
void BM_ObjectDragStepRegularGridWithFullRebuild(benchmark::State& state)
{
    runDragSteps(state, Drag::Object, true, true);
}

} // namespace

BENCHMARK(BM_ObjectDragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ObjectDragStepWithFullRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CornerHandleDragStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CornerHandleDragStepWithFullRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ObjectDragStepRegularGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ObjectDragStepRegularGridWithFullRebuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
