// 200 pointer moves without a button over a canvas shown at 2,000 x 2,000 pixels, each landing on
// another star so every move changes the hover highlight: over 1,024 stars (a 32 x 32 grid) and,
// as the baseline doing the same work per move, over 3 stars. With the hit-test walking every
// object the first grows with the canvas; through the spatial index it should cost about the
// same as the second. The moves come faster than frames, as a pointer's do: the run loop turns
// (and draws the frame they asked for) after the 200 moves, outside the timing, which holds the
// moves alone: the hit-test, the highlight bookkeeping and the layers' damage.
//
// Before timing, each scene moves over its stars once and checks that the highlight is the
// star under the pointer, and then over the gaps between them, where no star may be highlighted.
// Times are wall and the processor time of the thread that takes the events (the moves use no
// other); the ratio of the two scenes' processor time is the figure to read.

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNStarObject.h"

#include "platform/foundation/RunLoop.h"

#include "bench/support/BenchShapes.h"
#include "bench/support/PrivateBenchHome.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr double kSide = 2000;
constexpr int kPerRow = 32;
constexpr int kMoves = 200;

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("hover");

platform::Rect cell(int i)
{
    return platform::Rect((i % kPerRow) * 60.0 + 10, (i / kPerRow) * 60.0 + 10, 44, 44);
}

platform::Point centre(const platform::Rect& r)
{
    return platform::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

struct HoverScene
{
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNObjectsContainer> canvas = document->primaryObjectsContainer();
    std::vector<std::shared_ptr<MNBaseObject>> stars;
    std::vector<int> cells; // the grid cell of each star
    std::shared_ptr<MNDocumentCanvasView> view;

    explicit HoverScene(int count)
    {
        canvas->setSize(platform::Size(kSide - 32, kSide - 32));
        canvas->setShowRulers(false);
        // The few stars of the small scene sit spread over the canvas like the many.
        for (int i = 0; i < count; ++i) {
            const int c = count >= kPerRow * kPerRow ? i : i * (kPerRow * kPerRow / count) + kPerRow / 2;
            cells.push_back(c);
            stars.push_back(benchsupport::addShape<MNStarObject>(canvas, cell(c)));
        }
        view = MNDocumentCanvasView::create(platform::Size(kSide, kSide));
        view->setIsInWindow(true);
        view->setDocument(document);
        view->forceSynchronousRelayout();
        platform::RunLoop::main().runUntilIdle();
        view->mouseEnteredAtPoint(platform::Point(1, 1), nullptr);
        view->forceSynchronousRedisplay();
    }
    ~HoverScene()
    {
        view->mouseExited();
        platform::RunLoop::main().runUntilIdle();
        view->teardown();
        document->teardown();
    }
    platform::Point viewPoint(platform::Point canvasPoint) const
    {
        return view->objectsContainerLayerForObjectsContainer(canvas)->convertObjectSpacePointToView(canvasPoint);
    }
    // The star the n-th move lands on: consecutive moves never land on the same star.
    std::size_t starForMove(int n) const { return std::size_t(n * 37 + n / int(stars.size())) % stars.size(); }
    std::shared_ptr<MNBaseObject> hovered() const
    {
        for (const auto& request : view->currentObjectHighlights())
            if (request.type == 1)
                return request.object;
        return nullptr;
    }
    void moveTo(platform::Point canvasPoint) { view->mouseMovedToPoint(viewPoint(canvasPoint), 0, nullptr); }
};

bool checkHover(benchmark::State& state, HoverScene& scene)
{
    for (int n = 0; n < kMoves; ++n) {
        const std::size_t star = scene.starForMove(n);
        scene.moveTo(centre(cell(scene.cells[star])));
        if (scene.hovered() != scene.stars[star]) {
            state.SkipWithError(("move " + std::to_string(n) + " did not highlight the star under the pointer").c_str());
            return false;
        }
        const platform::Rect r = cell(scene.cells[star]);
        scene.moveTo(platform::Point(r.origin.x - 3, r.origin.y - 3));
        if (scene.hovered()) {
            state.SkipWithError("a move into a gap left a star highlighted");
            return false;
        }
        platform::RunLoop::main().runUntilIdle();
    }
    return true;
}

void hoverMoves(benchmark::State& state, int count)
{
    HoverScene scene(count);
    if (!checkHover(state, scene))
        return;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMoves; ++i, ++n)
            scene.moveTo(centre(cell(scene.cells[scene.starForMove(n)])));
        state.PauseTiming();
        platform::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["objects"] = count;
    state.counters["moves"] = kMoves;
}

void BM_HoverOver1024Stars(benchmark::State& state)
{
    hoverMoves(state, kPerRow * kPerRow);
}
void BM_HoverOver3Stars(benchmark::State& state)
{
    hoverMoves(state, 3);
}

} // namespace

BENCHMARK(BM_HoverOver3Stars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_HoverOver1024Stars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
