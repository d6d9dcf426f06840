// The frame after moving one of 1,000 shapes, drawn with everything a canvas shows around and
// under its objects (four rulers with labels, two guides, a smart grid, a translucent canvas
// over the checkerboard, selection marks on the rulers, the name and grip of a second canvas)
// against the same canvas bare (no rulers, guides or grid, an opaque fill, one canvas). Both
// must show the moved shape in the same colour; the decorated frame must stay a partial one.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerRulerGuide.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/RunLoop.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/View.h"

#include "bench/support/PrivateBenchHome.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The view is this many units on each side. pixelOfShape also divides the texture width by it to
// get the number of pixels per view unit.
constexpr double kSide = 2000;
constexpr int kShapes = 1000;

// Nothing reads the value; its initializer makes the call during static initialization, ahead of
// the benchmark bodies that create documents.
[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("decorations");

// Shapes fill rows of 30. Shape 400 is in column 10 of row 13, so its origin is (624, 719) at
// shift 0. Row 33 is the last and ends at y 1859, just inside the canvas height of 1860.
platform::Rect cell(int i, double shift)
{
    const int perRow = 30;
    return platform::Rect((i % perRow) * 62.0 + 4 + shift, (i / perRow) * 55.0 + 4, 40, 40);
}

// The members initialize in declaration order, and canvas reads document, so document has to stay
// first.
struct Scene {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNBaseObject>> shapes;
    std::shared_ptr<MNDocumentCanvasView> view;

    explicit Scene(bool decorated)
    {
        canvas->setSize(platform::Size(1880, 1860));
        canvas->setShowRulers(decorated);
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> object;
            if (i % 2)
                object = std::make_shared<MNEllipseObject>();
            else
                object = std::make_shared<MNRectObject>();
            object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            canvas->addObject(object);
            // The shape must be in the vector before place runs, because place looks it up by
            // index.
            shapes.push_back(object);
            place(i, 0);
        }
        if (decorated) {
            canvas->setBackgroundColor(platform::Color::rgb(1, 0.9, 0.8, 0.5));
            canvas->setGrid(MNGridSmartGrid::create());
            canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(300, true));
            canvas->addRulerGuide(MNObjectsContainerRulerGuide::create(700, false));
            document->addNewObjectsContainer()->setSize(platform::Size(200, 200));
        } else {
            canvas->setBackgroundColor(platform::Color::white());
        }
        view = MNDocumentCanvasView::create(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setDocument(document);
        view->setActiveObjectsContainer(canvas);
        // These are row 0 and the first 20 shapes of row 1, so shape 400, whose pixel runFrames
        // compares, stays unselected.
        if (decorated)
            view->setSelectedObjects(MNBaseObjectList(shapes.begin(), shapes.begin() + 50));
        // Layout, queued run loop work and a first whole frame are finished here, so later frame
        // counts start from a settled view.
        view->forceSynchronousRelayout();
        platform::RunLoop::main().runUntilIdle();
        view->forceSynchronousRedisplay();
    }
    ~Scene()
    {
        view->teardown();
        document->teardown();
    }
    // The shift is measured from the shape's home cell, not from where it is now, so 6 followed by
    // 0 brings it back.
    void place(int index, double shift)
    {
        const auto rect = cell(index, shift);
        // Scaling comes before moving, so the origin is not scaled too; in the reverse order an x
        // of 624 would be multiplied by 40.
        std::static_pointer_cast<MNBaseAffineTransformObject>(shapes[index])
            ->setMaskTransform(platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                                         platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    }
    // The setter alone is not expected to draw: the frame comes while the run loop drains. The
    // result is true if the count rose by at least one.
    bool moveAndDrawFrame(int index, double shift)
    {
        const auto frames = view->framesDrawnCount();
        place(index, shift);
        platform::RunLoop::main().runUntilIdle();
        return view->framesDrawnCount() > frames;
    }
    // The pixel at the middle of a shape.
    std::uint32_t pixelOfShape(int index) const
    {
        // This takes the home position, so the shape should be back at shift 0; adding 20 is half
        // of its 40 unit side.
        const auto rect = cell(index, 0);
        const auto layer = view->objectsContainerLayerForObjectsContainer(canvas);
        // Rulers and a second canvas can place the canvas differently in the two scenes, so the
        // point goes through the layer of each.
        const auto p = layer->convertObjectSpacePointToView({rect.origin.x + 20, rect.origin.y + 20});
        const auto* texture = view->innerMTKView()->metalView()->lastPresentedDrawable()->texture().get();
        const double scale = texture->width() / kSide;
        const auto x = static_cast<std::size_t>(p.x * scale);
        // View y runs opposite to the texture rows. With a height of 2000 and a scale of 1, y 700
        // reads row 1299.
        const auto y = static_cast<std::size_t>(texture->height() - 1 - p.y * scale);
        std::uint32_t value = 0;
        // The four bytes are only compared for equality, so their channel order does not matter.
        std::memcpy(&value, texture->bytes() + y * texture->bytesPerRow() + x * 4, 4);
        return value;
    }
};

void runFrames(benchmark::State& state, bool decorated)
{
    Scene scene(decorated);
    Scene other(!decorated);
    // Two moves are made per scene because the first frame after a full one may still be drawn
    // whole. The second also returns shape 400 home, so every shape starts the loop at shift 0.
    if (!scene.moveAndDrawFrame(400, 6) || !scene.moveAndDrawFrame(400, 0) || !other.moveAndDrawFrame(400, 6) ||
        !other.moveAndDrawFrame(400, 0)) {
        state.SkipWithError("moving a shape drew no frame");
        return;
    }
    if (!scene.view->lastFrameWasPartial()) {
        state.SkipWithError("the frame after the move redrew the whole view");
        return;
    }
    if (scene.pixelOfShape(400) != other.pixelOfShape(400)) {
        state.SkipWithError("the moved shape looks different with and without decorations");
        return;
    }
    int step = 0;
    std::int64_t partial = 0;
    double partialSeconds = 0, fullSeconds = 0;
    for (auto _ : state) {
        // 37 and 1000 share no factor, so 1,000 steps visit each shape once. Those steps use shift
        // 6 and the next 1,000 use 0, so every step really changes a position.
        const int index = (step * 37) % kShapes;
        // The benchmark's own time mixes both kinds of frame; this clock lets them be averaged
        // apart.
        const auto start = std::chrono::steady_clock::now();
        if (!scene.moveAndDrawFrame(index, (step / kShapes) % 2 ? 0 : 6)) {
            state.SkipWithError("moving a shape drew no frame");
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool wasPartial = scene.view->lastFrameWasPartial();
        partial += wasPartial ? 1 : 0;
        (wasPartial ? partialSeconds : fullSeconds) += seconds;
        ++step;
    }
    state.counters["partialFrames"] = step ? static_cast<double>(partial) / step : 0;
    // A drag draws partial frames; the full ones come with a relayout (a shape at the edge).
    state.counters["msPerPartialFrame"] = partial ? 1000 * partialSeconds / static_cast<double>(partial) : 0;
    // The guard avoids dividing by zero when every frame was partial.
    state.counters["msPerFullFrame"] = step > partial ? 1000 * fullSeconds / static_cast<double>(step - partial) : 0;
}

// A drag: one selected shape moved a little every step while the user modifies objects, as
// the object drag does. The rulers mark the selection on all four sides of the canvas.
void runDrag(benchmark::State& state, bool decorated)
{
    Scene scene(decorated);
    const int dragged = 415;
    // This replaces the 50 selected shapes of the decorated scene, so both variants drag with the
    // same single selection.
    scene.view->setSelectedObjects({scene.shapes[dragged]});
    scene.view->forceSynchronousRelayout();
    platform::RunLoop::main().runUntilIdle();
    scene.view->userIsBeginningToModifyingObjects();
    int step = 0;
    std::int64_t partial = 0;
    for (auto _ : state) {
        // The shift climbs from 0.7 to 7 over ten steps and then drops back to 0.7, so two steps
        // in a row never ask for the same position.
        if (!scene.moveAndDrawFrame(dragged, (step % 10 + 1) * 0.7)) {
            state.SkipWithError("moving the shape drew no frame");
            // Leaving by break rather than return still reaches the call that ends the
            // modification, which must happen before the scene is torn down.
            break;
        }
        partial += scene.view->lastFrameWasPartial() ? 1 : 0;
        ++step;
    }
    scene.view->userDidEndModifyingObjects();
    state.counters["partialFrames"] = step ? static_cast<double>(partial) / step : 0;
}

void BM_DragFrameDecorated(benchmark::State& state)
{
    runDrag(state, true);
}

void BM_DragFrameBare(benchmark::State& state)
{
    runDrag(state, false);
}

void BM_FrameAfterMovingOneShapeDecorated(benchmark::State& state)
{
    runFrames(state, true);
}

void BM_FrameAfterMovingOneShapeBare(benchmark::State& state)
{
    runFrames(state, false);
}

} // namespace

BENCHMARK(BM_FrameAfterMovingOneShapeDecorated)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameAfterMovingOneShapeBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DragFrameDecorated)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DragFrameBare)->Unit(benchmark::kMillisecond)->MinTime(2.0);
