// The document window offscreen: one placement rebuild (all panels torn down and made again,
// up to the canvas's next paint), with the canvas frames it drew,
// and a window with panels in every column to its first frame against a bare QMainWindow's
// first paint in the same run.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gpu/DeviceWorkers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/qt/QtRunLoopDriver.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>

#include <cstdlib>

namespace {

class BenchPanel : public BaseContainerContentView
{
public:
    using BaseContainerContentView::BaseContainerContentView;
};

QApplication& application()
{
    return benchsupport::qtApplication([] {
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
        for (const auto& panel : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
            BaseContainerContentView::registerContentViewClass(
                panel, [](ContainerView& c) { return new BenchPanel(c); });
        // Layers, inspector left; shared styles, presets right; tools at the far left.
        const std::int64_t placements[] = {0, 1, 6, 2, 3, 4};
        const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            platform::UserDefaults::standard().setIntegerForKey(
                placements[i], SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
    });
}

void BM_PlacementRebuild(benchmark::State& state)
{
    application();
    auto document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
    document->makeWindowControllers();
    MainWindow& window = *document->mainWindow();
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();
    MainWindowCanvasArea* area = window.documentCanvasView();
    const auto framesBefore = area->canvasView()->framesDrawnCount();
    for (auto _ : state) {
        // Until the rebuilt window has painted its canvas: a rebuild is done when it is seen.
        const int paints = area->paintCount();
        window.updateContentViewStructure();
        benchsupport::pumpUntil([&] { return area->paintCount() > paints; });
    }
    state.counters["threads"] = platform::gpu::DeviceWorkers::shared().participants();
    state.counters["frames_per_rebuild"] =
        double(area->canvasView()->framesDrawnCount() - framesBefore) / double(state.iterations());
    state.counters["panels"] = double(window.leftTopContainerView()->allContentViews().size() +
                                      window.leftBottomContainerView()->allContentViews().size() +
                                      window.rightTopContainerView()->allContentViews().size() +
                                      window.rightBottomContainerView()->allContentViews().size() +
                                      window.leftToolsContainerView()->allContentViews().size());
    document->close();
    QApplication::processEvents();
}
BENCHMARK(BM_PlacementRebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DocumentWindowWithPanelsToFirstFrame(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        auto document =
            MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        bool painted = false;
        document->makeWindowControllers();
        document->mainWindow()->resize(1400, 900);
        document->mainWindow()->setFirstFrameHandler([&] { painted = true; });
        document->showWindows();
        benchsupport::pumpUntil([&] { return painted; });
        state.PauseTiming();
        state.counters["frames"] = double(document->mainWindow()->documentCanvasView()->canvasView()->framesDrawnCount());
        document->close();
        document.reset();
        platform::RunLoop::main().runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentWindowWithPanelsToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The baseline: a bare window of the same size whose one widget only notes its first paint.
void BM_BareMainWindowFirstPaint(benchmark::State& state)
{
    application();
    benchsupport::bareMainWindowFirstPaint(state, 1400, 900);
}
BENCHMARK(BM_BareMainWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
