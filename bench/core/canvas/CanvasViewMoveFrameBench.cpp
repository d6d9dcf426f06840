// A canvas of 1,000 shapes shown at 2,000 x 2,000 pixels by the canvas view. Moving one shape
// rebuilds only its representation, updates the plane layers from the plane report and draws a
// frame that redraws only what the plane layers reported; the baseline rebuilds every
// representation and draws the whole frame. Both must end with the same pixels for the same
// shapes, and the checked frame after the move must be a partial one. The two "WithoutFrame" forms measure the same work with
// the drawing surface removed, so only the rebuild and the plane-layer updates are timed.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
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
#include <cstring>
#include <vector>

namespace {

constexpr double kSide = 2000;
constexpr int kShapes = 1000;

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("canvas-view");

template <class T>
std::shared_ptr<T> shape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect)
{
    return benchsupport::addShape<T>(canvas, rect);
}

platform::Rect cell(int i, double shift)
{
    const int perRow = 32;
    return platform::Rect((i % perRow) * 62.0 + 4 + shift, (i / perRow) * 62.0 + 4, 40, 40);
}

struct CanvasScene {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNBaseObject>> shapes;
    std::shared_ptr<MNDocumentCanvasView> view;

    CanvasScene()
    {
        canvas->setSize(platform::Size(kSide - 32, kSide - 32));
        canvas->setShowRulers(false); // margins of 16 on each side: the canvas fills the view
        for (int i = 0; i < kShapes; ++i) {
            if (i % 2)
                shapes.push_back(shape<MNEllipseObject>(canvas, cell(i, 0)));
            else
                shapes.push_back(shape<MNRectObject>(canvas, cell(i, 0)));
        }
        view = MNDocumentCanvasView::create(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
        platform::RunLoop::main().runUntilIdle();
        view->forceSynchronousRedisplay();
    }
    ~CanvasScene()
    {
        view->teardown();
        document->teardown();
    }
    std::shared_ptr<MNDocumentCanvasViewObjectsContainerLayer> layer() const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas);
    }
    void move(int index, double shift)
    {
        auto& object = shapes[index];
        const auto rect = cell(index, shift);
        std::static_pointer_cast<MNBaseAffineTransformObject>(object)->setMaskTransform(
            platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                      platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    }
    // The change reaches the compositor on the run loop, which rebuilds the shape, reports its
    // plane, and the view draws the frame it asked for in the same pass.
    bool moveAndDrawFrame(int index, double shift)
    {
        const auto frames = view->framesDrawnCount();
        move(index, shift);
        platform::RunLoop::main().runUntilIdle();
        return view->framesDrawnCount() > frames;
    }
    void fullRebuildAndFrame()
    {
        auto compositor = layer()->compositor();
        compositor->flushAllObjectRepresenations();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        view->forceSynchronousRedisplay();
    }
    std::vector<std::uint8_t> pixels() const
    {
        const auto* texture = view->innerMTKView()->metalView()->lastPresentedDrawable()->texture().get();
        return std::vector<std::uint8_t>(texture->bytes(), texture->bytes() + texture->bytesPerRow() * texture->height());
    }
};

bool checkAgreement(benchmark::State& state, CanvasScene& scene)
{
    // The first frame after a full one draws the other drawable whole; the second is partial.
    if (!scene.moveAndDrawFrame(400, 6) || !scene.moveAndDrawFrame(500, 6)) {
        state.SkipWithError("moving a shape drew no frame");
        return false;
    }
    if (!scene.view->lastFrameWasPartial()) {
        state.SkipWithError("the frame after the move redrew the whole view");
        return false;
    }
    const auto incremental = scene.pixels();
    scene.fullRebuildAndFrame();
    if (incremental != scene.pixels()) {
        state.SkipWithError("the frame after the move differs from the frame after a full rebuild");
        return false;
    }
    scene.moveAndDrawFrame(400, 0);
    scene.moveAndDrawFrame(500, 0);
    return true;
}

void BM_FrameAfterMovingOneShape(benchmark::State& state)
{
    CanvasScene scene;
    if (!checkAgreement(state, scene))
        return;
    state.counters["planeLayers"] = static_cast<double>(scene.layer()->planeLayerCount());
    int step = 0;
    std::int64_t partial = 0;
    for (auto _ : state) {
        const int index = (step * 37) % kShapes;
        if (!scene.moveAndDrawFrame(index, (step / kShapes) % 2 ? 0 : 6)) {
            state.SkipWithError("moving a shape drew no frame");
            return;
        }
        partial += scene.view->lastFrameWasPartial() ? 1 : 0;
        ++step;
    }
    state.counters["partialFrames"] = step ? static_cast<double>(partial) / step : 0;
}

void BM_FullRebuildAndFrame(benchmark::State& state)
{
    CanvasScene scene;
    if (!checkAgreement(state, scene))
        return;
    for (auto _ : state)
        scene.fullRebuildAndFrame();
}

void BM_MovingOneShapeWithoutFrame(benchmark::State& state)
{
    CanvasScene scene;
    if (!checkAgreement(state, scene))
        return;
    scene.view->removeInnerMTKViewToSaveMemory();
    auto layer = scene.layer();
    int step = 0;
    for (auto _ : state) {
        const int index = (step * 37) % kShapes;
        const auto rect = cell(index, (step / kShapes) % 2 ? 0 : 6);
        scene.move(index, (step / kShapes) % 2 ? 0 : 6);
        platform::RunLoop::main().runUntilIdle();
        if (!(layer->rectToBeUsedForHitTestForObject(*scene.shapes[index]).origin.x <= rect.origin.x)) {
            state.SkipWithError("the plane report did not arrive");
            return;
        }
        ++step;
    }
}

void BM_FullRebuildWithoutFrame(benchmark::State& state)
{
    CanvasScene scene;
    if (!checkAgreement(state, scene))
        return;
    scene.view->removeInnerMTKViewToSaveMemory();
    auto compositor = scene.layer()->compositor();
    for (auto _ : state) {
        compositor->flushAllObjectRepresenations();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
}

} // namespace

BENCHMARK(BM_FrameAfterMovingOneShape)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullRebuildAndFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MovingOneShapeWithoutFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FullRebuildWithoutFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
