// The styles panel offscreen, on the main thread (one thread), in the same run, for a rectangle
// whose style holds ten colour fills:
// - the first build of its ten rows, from a panel that showed no selection (the baseline);
// - a full rebuild of the panel for that rectangle when nothing changed, which reuses every row
//   and its editors.
// Both must end in the same rows in the same order at the same content height; a mismatch
// stops the run. Goals: the rebuild at least five times faster than the first build, and the
// first build within one frame (16.7 ms).

#include "app/panels/ContainerView.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewBaseSubView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFilters = 10;

struct Scene {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNDocumentCanvasView> canvasView;
    std::unique_ptr<QWidget> window;
    ContainerView* container = nullptr;
    StylesContentView* panel = nullptr;

    Scene()
    {
        benchsupport::qtApplication();
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        StylesContentView::registerClasses();
        MNRectObject::classInfo();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setUndoManager(platform::UndoManager::create());
        auto canvas = document->primaryObjectsContainer();
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        canvas->addObject(rect);
        MNFilterCollection::FilterList fills;
        for (int i = 0; i < kFilters; ++i) {
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            fill->setEnabled(i % 3 != 0);
            fills.push_back(fill);
        }
        rect->filterCollection()->setFilters(fills);
        canvasView = MNDocumentCanvasView::create(platform::Size(800, 600));
        canvasView->setDocument(document);
        window = std::make_unique<QWidget>();
        window->resize(320, 900);
        container = new ContainerView(window.get());
        container->setGeometry(0, 0, 320, 900);
        container->setDocument(document);
        container->setDocumentCanvasView(canvasView);
        container->setContentViewClassNames({StylesContentView::kClassName});
        panel = dynamic_cast<StylesContentView*>(container->currentFrontContentView());
        window->show();
        QApplication::processEvents();
    }
    ~Scene()
    {
        container->teardown();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        canvasView->setDocument(nullptr);
        canvasView->teardown();
        document->teardown();
    }

    void selectRectangle(bool selected)
    {
        canvasView->setSelectedObjects(selected ? MNBaseObjectList{rect} : MNBaseObjectList{});
        panel->selectedObjectsDidChange();
    }

    // The rows' titles top-down and the content height: what a build ends in.
    std::pair<std::vector<std::string>, std::int64_t> outcome() const
    {
        std::vector<std::string> titles;
        for (auto* row : panel->subviews())
            titles.push_back(row->title() + (row->isCurrentlyMovingByUser() ? "*" : ""));
        return {titles, panel->latestContentHeight()};
    }
};

void BM_FirstBuildOfTenRows(benchmark::State& state)
{
    Scene scene;
    std::pair<std::vector<std::string>, std::int64_t> built;
    for (auto _ : state) {
        state.PauseTiming();
        scene.selectRectangle(false);
        // The rows of the last build go, as the window's event loop lets them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
        scene.selectRectangle(true);
    }
    built = scene.outcome();
    if (built.first.size() != std::size_t(kFilters))
        state.SkipWithError("the first build does not end in one row per filter");
    state.counters["rows"] = double(built.first.size());
    state.counters["height"] = double(built.second);
}
BENCHMARK(BM_FirstBuildOfTenRows)->Unit(benchmark::kMillisecond);

void BM_RebuildWithNothingChanged(benchmark::State& state)
{
    Scene scene;
    scene.selectRectangle(true);
    const auto expected = scene.outcome();
    const auto rows = scene.panel->subviews();
    for (auto _ : state)
        scene.panel->rebuild();
    if (scene.outcome() != expected || scene.panel->subviews() != rows)
        state.SkipWithError("the rebuild ends in other rows than the first build");
    state.counters["rows"] = double(scene.outcome().first.size());
    state.counters["height"] = double(scene.outcome().second);
}
BENCHMARK(BM_RebuildWithNothingChanged)->Unit(benchmark::kMillisecond);

} // namespace
