// The inspector and the canvas's object menu in a document window offscreen, on the main thread
// (one thread; the menu's thumbnails on one worker), in the same run:
// - the inspector's update when the selection moves from one rectangle to another (groups kept,
//   the styles group embedded) against its first build for a rectangle (from nothing selected);
// - the object menu for one selected object with 20 objects under the pointer, thumbnails left
//   to the worker (the objects are copied for it on the next main-loop pass, after the menu is
//   returned), against the same build copying and rendering the thumbnails before it returns.
// Both inspector paths must end in the same editors; both menus must hold the same items.

#include "app/panels/InspectorContentView.h"
#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <memory>

namespace {

// Adds nothing to the base view, so the styles group is embedded without the cost of real
// contents.
class BenchStylesPanel : public BaseContainerContentView {
public:
    using BaseContainerContentView::BaseContainerContentView;
};

QApplication& application()
{
    return benchsupport::qtApplication([] {
        MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
        StartupWindowController::sharedStartupWindowController().hide();
        SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
        // Registered under the name the inspector uses for its embedded styles view. The lambda
        // returns a bare new object, so whoever calls it takes over ownership.
        BaseContainerContentView::registerContentViewClass(
            InspectorContentView::kEmbeddedStylesContentViewClassName,
            [](ContainerView& c) -> BaseContainerContentView* { return new BenchStylesPanel(c); });
        // Places the styles view inside the inspector. It comes after the standard placements are
        // written, which could otherwise replace this value.
        platform::UserDefaults::standard().setIntegerForKey(
            InspectorContentView::kPlacementInsideInspector,
            SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("StylesContentView"));
    });
}

// A shown document window with a given number of rectangles. Each benchmark run builds its own, so
// no selection or undo state passes from one to the next.
struct Window {
    std::shared_ptr<MyDocument> document;
    InspectorContentView* inspector = nullptr;
    MNBaseObjectList rects;

    explicit Window(int rectangles)
    {
        // First, because the window and its views need the application.
        application();
        document = MyDocument::initWithDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        document->makeWindowControllers();
        document->mainWindow()->resize(1400, 900);
        document->mainWindow()->show();
        QApplication::processEvents();
        auto container = document->activeObjectsContainer();
        for (int i = 0; i < rectangles; ++i) {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
            // Each rectangle is shifted by 4 and 3 points. With these bounds the twentieth starts
            // at 176, 157, still inside the first, which spans 100 to 300 and 100 to 220, so all
            // of them overlap in one area.
            rect->setStandardSizeOfObjectForContainerWithPreferredBounds(
                container, platform::Rect(100 + i * 4, 100 + i * 3, 200, 120));
            container->addObject(rect);
            rects.push_back(rect);
        }
        MainWindow& window = *document->mainWindow();
        // Any of the four containers may hold the inspector. If none does, the pointer stays null,
        // and the inspector benchmarks test for that before they use it.
        for (ContainerView* c : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                 window.rightTopContainerView(), window.rightBottomContainerView()})
            for (auto* panel : c->allContentViews())
                if (auto* found = dynamic_cast<InspectorContentView*>(panel))
                    inspector = found;
        // Runs the work queued while the window was built, so that it does not fall into the first
        // timed iteration.
        platform::RunLoop::main().runUntilIdle();
    }
    ~Window()
    {
        // The work that closing queues is run here, so it cannot spill into the next benchmark's
        // window.
        document->close();
        platform::RunLoop::main().runUntilIdle();
        QApplication::processEvents();
    }
    MNDocumentCanvasView& view() { return *document->documentCanvasView(); }
    // Needs a non-null inspector, so call it only after that check.
    std::size_t editorCount() const { return inspector->propertyEditorView()->valueEditors().size(); }
};

// Carries the editor count from the first benchmark to the second. Zero means the first did not
// run, for example because of a filter, and the comparison is then left out.
std::size_t g_editorsAfterFirstBuild = 0;

void BM_InspectorFirstBuildForARectangle(benchmark::State& state)
{
    Window window(2);
    if (!window.inspector) {
        state.SkipWithError("no inspector in the window");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the selection is not timed, but it is needed: without it every iteration after
        // the first would select what is already selected.
        window.view().setSelectedObjects({});
        state.ResumeTiming();
        window.view().setSelectedObjects({window.rects[0]});
    }
    g_editorsAfterFirstBuild = window.editorCount();
    state.counters["editors"] = double(g_editorsAfterFirstBuild);
}
BENCHMARK(BM_InspectorFirstBuildForARectangle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InspectorSelectionMovesToAnotherRectangle(benchmark::State& state)
{
    Window window(2);
    if (!window.inspector) {
        state.SkipWithError("no inspector in the window");
        return;
    }
    // Selected before the loop, so the first timed iteration is already a move between rectangles
    // and not a first build.
    window.view().setSelectedObjects({window.rects[0]});
    std::size_t next = 1;
    for (auto _ : state) {
        window.view().setSelectedObjects({window.rects[next]});
        // Switches between 1 and 0. As rectangle 0 is selected beforehand, each iteration picks
        // the one not selected.
        next = 1 - next;
    }
    state.counters["editors"] = double(window.editorCount());
    if (g_editorsAfterFirstBuild && window.editorCount() != g_editorsAfterFirstBuild)
        state.SkipWithError("the update ended in other editors than the first build");
}
// Registered after the first build, since benchmarks run in registration order by default and this
// one compares against that count.
BENCHMARK(BM_InspectorSelectionMovesToAnotherRectangle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The item count of the worker variant, kept for the comparison with the other one; zero leaves
// the comparison out.
int g_itemsWithWorker = 0;

void menuBuild(benchmark::State& state, bool renderBeforeReturning)
{
    Window window(20);
    // The last rectangle added is the one selected; all 20 are passed as lying under the pointer.
    const MNBaseObjectList selected{window.rects.back()};
    window.view().setSelectedObjects(selected);
    int items = 0;
    for (auto _ : state) {
        // A new builder for each menu, so its creation and set-up are part of the measured time in
        // both variants.
        auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
        builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
            window.document->mainWindow()->documentCanvasView()->canvasView(), nullptr, window.document->mainWindow());
        builder->setRendersThumbnailsBeforeReturning(renderBeforeReturning);
        std::unique_ptr<QMenu> menu(
            builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(selected, window.rects, 2));
        // From here the unique_ptr no longer deletes the builder; until this line, an exception
        // would still have freed it.
        builder.release();
        // Timing stops as soon as the menu is returned. In the worker variant, the copying and
        // rendering left for later is therefore not counted, which is the difference this pair
        // shows.
        state.PauseTiming();
        items = menu ? int(menu->actions().size()) : 0;
        menu.reset(); // closing the menu stops the job
        // Drains what the menu queued, so that the next iteration does not pay for it.
        platform::RunLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    // The worker variant stores its count and the other compares with it, so the worker variant
    // has to be registered first.
    if (!renderBeforeReturning)
        g_itemsWithWorker = items;
    else if (g_itemsWithWorker && items != g_itemsWithWorker)
        state.SkipWithError("the two builds gave different menus");
}

void BM_ObjectMenuWithThumbnailsOnTheWorker(benchmark::State& state)
{
    menuBuild(state, false);
}
BENCHMARK(BM_ObjectMenuWithThumbnailsOnTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ObjectMenuRenderingThumbnailsBeforeReturning(benchmark::State& state)
{
    menuBuild(state, true);
}
BENCHMARK(BM_ObjectMenuRenderingThumbnailsBeforeReturning)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
