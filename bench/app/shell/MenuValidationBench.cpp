// Validating every menu of a document window whose canvas holds 10,000 objects, with 1,000 of
// them selected, against the same menus with nothing selected. Both must leave every item in
// the state a direct ask of the document gives.

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/qt/QtRunLoopDriver.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>

namespace {

QApplication& application()
{
    return benchsupport::qtApplication();
}

// Built on the first call and handed out again on every later one, so both benchmarks share one
// document and each has to set its own selection.
MyDocument& documentWithObjects()
{
    static std::shared_ptr<MyDocument> document = [] {
        // Has to come first: the document has a window, and Qt allows no widget before the
        // QApplication exists.
        application();
        auto made = MyDocumentController::sharedDocumentController().newDocument();
        auto canvas = made->activeObjectsContainer();
        for (int i = 0; i < 10000; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            // A 100 x 100 grid at a step of 5 points, each object scaled by 4: i = 250 gives
            // column 50 and row 2, so (250, 10).
            rect->setMaskTransform(platform::AffineTransform(4, 0, 0, 4, (i % 100) * 5.0, (i / 100) * 5.0));
            canvas->addObject(rect);
        }
        return made;
    }();
    return *document;
}

void validateAllMenus(MyDocument& document)
{
    QMenuBar& bar = *document.mainWindow()->menuBar();
    for (QMenu* menu : bar.findChildren<QMenu*>())
        ApplicationResponderChain::validateMenu(*menu, document.mainWindow()->firstResponder());
    document.mainWindow()->validateToolbar();
}

// Compares the enabled state that validateAllMenus left on the items with a fresh answer, so it
// has to run after at least one validation.
void check(benchmark::State& state, MyDocument& document)
{
    for (QAction* item : document.mainWindow()->menuBar()->findChildren<QAction*>()) {
        const std::string selector = item->objectName().toStdString();
        if (selector.empty() || item->menu() || selector == "openRecentDocument:")
            continue;
        // A throwaway action that carries just the selector: the answer can't lean on the item's
        // present state, and asking doesn't alter the item.
        QAction probe;
        probe.setObjectName(item->objectName());
        if (ApplicationResponderChain::validateItem(probe, document.mainWindow()->firstResponder()) !=
            item->isEnabled())
            state.SkipWithError(("menu state differs for " + selector).c_str());
    }
}

void runWithSelection(benchmark::State& state, std::size_t selected)
{
    MyDocument& document = documentWithObjects();
    const auto& objects = document.activeObjectsContainer()->objects();
    // Selected before the timed loop, so selecting isn't measured. A count of 0 passes an empty
    // list, replacing the other run's selection; the count must not exceed 10,000.
    document.documentCanvasView()->setSelectedObjects(
        MNBaseObjectList(objects.begin(), objects.begin() + selected));
    for (auto _ : state)
        validateAllMenus(document);
    check(state, document);
}

void BM_ValidateMenus_ThousandSelected(benchmark::State& state)
{
    runWithSelection(state, 1000);
}

void BM_ValidateMenus_NothingSelected(benchmark::State& state)
{
    runWithSelection(state, 0);
}

BENCHMARK(BM_ValidateMenus_NothingSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateMenus_ThousandSelected)->Unit(benchmark::kMillisecond);

} // namespace
