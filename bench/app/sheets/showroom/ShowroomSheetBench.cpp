// The showroom sheet, drawn by Qt Quick 3D on Mesa's llvmpipe under a private Xvfb display.
//
// Open: the sheet opened over a window of 1400 x 900 on a document with a saved showroom (the
// dining room, its products, a point of view of its own) until the first frame drawn with that
// scene and all its products in place, against the showroom's UI controller restoring the same
// state into a bare view of the sheet's view size and drawing its first such frame, without the
// sheet. Both must come to the same scene, point of view and products.
//
// Editors: the property editor's rebuild after a scene switch (the switch untimed), figure only.
//
// Main thread plus llvmpipe's render threads; wall time is real time, CPU the whole process's.
// The pack is the shipped one, unpacked into the benchmark's private home from its file: address.

#include "app/sheets/ShowroomSheet.h"
#include "app/panels/InspectorContentView.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNEllipseObject.h"
#include "core/showroom/MNShowroomBaseModel.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomController.h"
#include "core/showroom/MNShowroomControllerDelegate.h"
#include "core/showroom/MNShowroomDownloadResourcesController.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomUIController.h"
#include "core/showroom/models/MNShowroomModelCatalogue.h"
#include "core/showroom/qt/MNShowroomViewWidget.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/XvfbServer.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSavedScene = "DiningRoom";
constexpr const char* kSavedPointOfView = "TableCloseupRight";

void pumpFor(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
        platform::RunLoop::main().runOnePass();
}

bool pumpUntilOrTimeout(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::RunLoop::main().runOnePass();
    }
    return true;
}

// The scene the state names is in, with every product loaded and standing in it.
bool sceneComplete(const std::shared_ptr<MNShowroomController>& controller)
{
    if (!controller || controller->showroomSceneIdentifier() != std::string(kSavedScene))
        return false;
    auto scene = controller->showroomScene();
    if (!scene || scene->modelLocations().empty())
        return false;
    for (const auto& location : scene->modelLocations())
        if (!location->model() || !location->modelRootNode() || !location->modelRootNode()->parent())
            return false;
    return true;
}

// Notes the first frame the view draws of the complete scene.
struct FirstCompleteFrame : MNShowroomControllerDelegate {
    bool drawn = false;
    void showroomControllerSceneViewDidRenderScene(MNShowroomController& controller) override
    {
        if (!drawn)
            drawn = sceneComplete(std::static_pointer_cast<MNShowroomController>(controller.shared_from_this()));
    }
};

// What a person sees come up: scene, point of view, and the product at each place.
struct Outcome {
    std::string scene, pointOfView;
    std::vector<std::string> products;
    bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const std::shared_ptr<MNShowroomController>& controller)
{
    Outcome outcome;
    auto scene = controller->showroomScene();
    outcome.scene = controller->showroomSceneIdentifier().value_or("");
    if (scene && scene->currentCameraPointOfView())
        outcome.pointOfView = scene->currentCameraPointOfView()->identifier();
    if (scene)
        for (const auto& location : scene->modelLocations())
            outcome.products.push_back(location->modelLocationIdentifier() + "=" +
                                       (location->model() ? location->model()->showroomModelIdentifier() : std::string()));
    return outcome;
}

struct Fixture {
    std::unique_ptr<QWidget> window;
    std::shared_ptr<MNDocument> document;
    std::optional<platform::ValueDictionary> savedState;
    QSize viewSize{900, 700};

    static Fixture& shared()
    {
        static Fixture* fixture = [] {
            auto* made = new Fixture;
            made->setUp();
            return made;
        }();
        return *fixture;
    }

    void setUp()
    {
        const std::string display = mondreltest::startPrivateXvfbServer();
        if (display.empty()) {
            std::fprintf(stderr, "Xvfb did not start (scripts/setup installs it)\n");
            std::exit(1);
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // As the application starts: the editors' classes registered, no start-up window.
        benchsupport::qtApplication([] {
            MyDocumentController::sharedDocumentController().applicationWillFinishLaunching();
            StartupWindowController::sharedStartupWindowController().hide();
            InspectorContentView::registerClass(); // the canvas pop-ups of the logo places
        });
        unpackTheShippedPack();
        MNShowroomModelCatalogue::registerModelClasses();
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        window->show();
        makeDocumentWithSavedState();
    }

    static void unpackTheShippedPack()
    {
        MNPreferenceController::userDefaults().removeObjectForKey(MNShowroomDownloadResourcesController::kRemoteBaseURLKey);
        auto downloads = MNShowroomDownloadResourcesController::create();
        downloads->checkStatus();
        if (downloads->status() != MNShowroomResourcesStatusReady) {
            downloads->startDownload();
            pumpUntilOrTimeout([&] { return downloads->status() != MNShowroomResourcesStatusDownloading && !downloads->isDownloadRunning(); },
                               120);
        }
        if (downloads->status() != MNShowroomResourcesStatusReady) {
            std::fprintf(stderr, "the shipped showroom pack did not unpack\n");
            std::exit(1);
        }
    }

    // A logo on the canvas, and a showroom visited once: the dining room from its right-hand
    // table close-up, saved into the document.
    void makeDocumentWithSavedState()
    {
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        canvas->setSize(platform::Size(300, 300));
        auto disc = std::make_shared<MNEllipseObject>();
        disc->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        disc->setMaskTransform(platform::AffineTransform(200, 0, 0, 200, 50, 50));
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        fill->setColor(platform::Color::rgb(0.85, 0.1, 0.1));
        fill->setEnabled(true);
        disc->filterCollection()->setFilters({fill});
        canvas->addObject(disc);

        auto view = std::make_unique<MNShowroomViewWidget>(window.get());
        view->widget()->resize(viewSize);
        view->widget()->show();
        auto ui = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, view->renderer());
        auto controller = ui->showroomController();
        pumpUntilOrTimeout([&] { return controller->showroomScene() != nullptr; }, 60);
        controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(kSavedScene, true, nullptr);
        pumpUntilOrTimeout([&] { return sceneComplete(controller); }, 60);
        auto scene = controller->showroomScene();
        scene->setCurrentCameraPointOfView(scene->showroomCameraPointOfViewWithIdentifier(kSavedPointOfView));
        pumpFor(2.0);
        ui->saveStateToDocument();
        savedState = document->showroomSaveState();
        ui->teardown();
        QWidget* widget = view->widget();
        view.reset();
        widget->hide();
        widget->deleteLater();
        pumpFor(0.2);
        if (!savedState) {
            std::fprintf(stderr, "the showroom saved no state\n");
            std::exit(1);
        }
    }

    // --- Ours: the sheet, as the toolbar's Showroom opens it.
    std::shared_ptr<ShowroomSheet> sheet;
    std::shared_ptr<FirstCompleteFrame> sheetFrames;

    bool openSheet()
    {
        document->setShowroomSaveState(savedState);
        sheet = ShowroomSheet::initWithDocumentAndPossibleFileNameForSharing(document, std::nullopt);
        sheet->openAsSheetModalForWindow(window.get());
        sheetFrames = std::make_shared<FirstCompleteFrame>();
        auto controller = sheet->showroomUIController()->showroomController();
        controller->addDelegate(sheetFrames);
        return pumpUntilOrTimeout([&] { return sheetFrames->drawn; }, 120);
    }
    void closeSheet()
    {
        if (!sheet)
            return;
        if (sheet->showroomViewWidget())
            viewSize = sheet->showroomViewWidget()->size();
        sheet->showroomUIController()->showroomController()->removeDelegate(sheetFrames);
        sheet->closeSheet();
        sheet.reset();
        pumpFor(0.1);
        document->setShowroomSaveState(savedState);
        if (document->undoManager())
            document->undoManager()->removeAllActions();
    }

    // --- The baseline: the UI controller restoring the state into a bare view.
    std::unique_ptr<MNShowroomViewWidget> bareView;
    std::shared_ptr<MNShowroomUIController> bareUI;
    std::shared_ptr<FirstCompleteFrame> bareFrames;

    bool openBare()
    {
        document->setShowroomSaveState(savedState);
        bareView = std::make_unique<MNShowroomViewWidget>(window.get());
        bareView->widget()->resize(viewSize);
        bareView->widget()->show();
        bareUI = MNShowroomUIController::initWithDocumentAndDelegate(document, nullptr, bareView->renderer());
        bareFrames = std::make_shared<FirstCompleteFrame>();
        bareUI->showroomController()->addDelegate(bareFrames);
        return pumpUntilOrTimeout([&] { return bareFrames->drawn; }, 120);
    }
    void closeBare()
    {
        if (!bareUI)
            return;
        bareUI->showroomController()->removeDelegate(bareFrames);
        bareUI->teardown();
        bareUI.reset();
        // As the sheet does: the renderer lets go of its scene before its widget goes.
        QWidget* widget = bareView->widget();
        bareView.reset();
        widget->hide();
        widget->deleteLater();
        pumpFor(0.1);
        document->setShowroomSaveState(savedState);
    }

    // Both ways, untimed: they must come to the same scene, point of view and products.
    void checkBothAgree(benchmark::State& state)
    {
        if (!openSheet()) {
            state.SkipWithError("the sheet drew no frame of the saved scene");
            return;
        }
        const Outcome throughSheet = outcomeOf(sheet->showroomUIController()->showroomController());
        const QSize sheetViewSize = sheet->showroomViewWidget() ? sheet->showroomViewWidget()->size() : QSize();
        closeSheet();
        if (!openBare()) {
            state.SkipWithError("the bare view drew no frame of the saved scene");
            return;
        }
        const Outcome bare = outcomeOf(bareUI->showroomController());
        const QSize bareViewSize = bareView->widget()->size();
        closeBare();
        if (!(throughSheet == bare) || throughSheet.scene != kSavedScene || throughSheet.pointOfView != kSavedPointOfView)
            state.SkipWithError("the sheet and the bare view came to different showrooms");
        if (sheetViewSize != bareViewSize)
            state.SkipWithError("the views differ in size");
        state.counters["viewWidth"] = bareViewSize.width();
        state.counters["viewHeight"] = bareViewSize.height();
    }
};

// Each opening's wall time as it happens, for runs on a loaded machine that are stopped early.
void progress(const char* side, std::chrono::steady_clock::time_point start)
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "opening through the %s view: %.0f ms wall\n", side, ms);
}

void BM_ShowroomSheetOpenToFirstFrameOfTheSavedScene(benchmark::State& state)
{
    auto& f = Fixture::shared();
    // Once untimed: the sheet's view size for the baseline, the pack's files in the page cache.
    f.openSheet();
    f.closeSheet();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!f.openSheet()) {
            state.SkipWithError("no frame of the saved scene");
            break;
        }
        state.PauseTiming();
        progress("sheet", start);
        f.closeSheet();
        state.ResumeTiming();
    }
    state.SetLabel("sheet over 1400x900, dining room, Mesa llvmpipe on Xvfb");
    f.checkBothAgree(state);
}

void BM_ShowroomUIControllerRestoreToFirstFrameWithoutTheSheet(benchmark::State& state)
{
    auto& f = Fixture::shared();
    f.openSheet();
    f.closeSheet();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!f.openBare()) {
            state.SkipWithError("no frame of the saved scene");
            break;
        }
        state.PauseTiming();
        progress("bare", start);
        f.closeBare();
        state.ResumeTiming();
    }
    state.SetLabel("bare view of the sheet's view size, dining room, Mesa llvmpipe on Xvfb");
    f.checkBothAgree(state);
}

// The editors rebuilt for the scene just switched to (the switch and its loading untimed).
void BM_ShowroomSheetEditorsRebuildAfterASceneSwitch(benchmark::State& state)
{
    auto& f = Fixture::shared();
    if (!f.openSheet()) {
        state.SkipWithError("no frame of the saved scene");
        return;
    }
    auto controller = f.sheet->showroomUIController()->showroomController();
    const char* scenes[] = {"LivingRoom", "DiningRoom"};
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string identifier = scenes[next++ % 2];
        controller->setShowroomSceneIdentifierAndSetDefaultModelsForModelLocationsWithCompletionHandler(identifier, true, nullptr);
        pumpUntilOrTimeout(
            [&] {
                auto scene = controller->showroomScene();
                if (controller->showroomSceneIdentifier() != identifier || !scene)
                    return false;
                for (const auto& location : scene->modelLocations())
                    if (!location->model() || !location->modelRootNode() || !location->modelRootNode()->parent())
                        return false;
                return true;
            },
            60);
        pumpFor(0.05);
        state.ResumeTiming();
        f.sheet->updatePropertyEditorView();
    }
    state.counters["rebuilds"] = f.sheet->numberOfEditorRebuilds();
    state.SetLabel("figure only: living room and dining room in turn");
    f.closeSheet();
}

} // namespace

BENCHMARK(BM_ShowroomSheetOpenToFirstFrameOfTheSavedScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_ShowroomUIControllerRestoreToFirstFrameWithoutTheSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_ShowroomSheetEditorsRebuildAfterASceneSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(4);
