// The path tools panel offscreen, on the main thread (one thread), in the same run, for a path
// of 10,000 points of which 1,000 are selected on the canvas:
// - entering point editing: the panel made and joined to its container (tools row, actions
//   row, the editors of the selected points, all laid out) and one switch of the current tool;
// - the baseline: a bare property editor built and laid out for the same selection, the part
//   of the work that is the inspector's own.
// Both must end with the same editors; a mismatch stops the run. Goal: the whole entry under
// half a frame (8.3 ms).
//
// Relayout of the tools row on a resize (the flow of ten buttons into centred rows), against
// moving the same buttons to the same frames computed beforehand. Goal: under 1 ms.
//
// Thread count, wall and CPU time are printed by the benchmark library (CPU of the process).

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/ContainerView.h"
#include "app/panels/EditObjectToolsModeLayout.h"
#include "app/panels/EditPathObjectToolsModeContentView.h"
#include "app/panels/ObjectToolsModePanelRegistration.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Path.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 10000;
constexpr std::size_t kSelected = 1000;

struct Scene {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNPathObject> path;
    std::shared_ptr<MNDocumentCanvasView> canvasView;
    std::unique_ptr<QWidget> window;
    ContainerView* container = nullptr;

    Scene()
    {
        benchsupport::qtApplication();
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        ObjectToolsModePanelRegistration::registerClasses();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setUndoManager(platform::UndoManager::create());
        auto canvas = document->primaryObjectsContainer();
        path = std::make_shared<MNPathObject>();
        path->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        platform::MutablePath outline;
        for (int i = 0; i < kPoints; ++i) {
            const double angle = 2 * M_PI * i / kPoints;
            const platform::Point p(200 + 150 * std::cos(angle) * (1 + 0.1 * std::sin(40 * angle)),
                                    200 + 150 * std::sin(angle));
            if (i == 0)
                outline.moveTo(p);
            else
                outline.lineTo(p);
        }
        outline.close();
        path->convertFromPath(outline.path());
        canvas->addObject(path);
        canvasView = MNDocumentCanvasView::create(platform::Size(800, 600));
        canvasView->setDocument(document);
        canvasView->setSelectedObjects({path});
        canvasView->enterSingleObjectToolModeForObject(path);
        std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>> points;
        for (const auto& handle : canvasView->currentHandles())
            if (handle->type() == MNDocumentCanvasViewHandle::TypePathPoint && points.size() < kSelected)
                points.push_back(handle);
        canvasView->setSelectedHandles(points);
        window = std::make_unique<QWidget>();
        window->resize(320, 900);
        container = new ContainerView(window.get());
        container->setGeometry(0, 0, 320, 900);
        container->setDocument(document);
        container->setDocumentCanvasView(canvasView);
        window->show();
        QApplication::processEvents();
    }
    ~Scene()
    {
        container->teardown();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        canvasView->exitSingleObjectToolMode();
        canvasView->setDocument(nullptr);
        canvasView->teardown();
        document->teardown();
    }
    std::size_t selectedHandles() const { return canvasView->selectedHandles().size(); }
};

// The editors' kinds top-down: what a build ends in.
std::vector<std::string> editorsOf(const PropertyEditorView* view)
{
    std::vector<std::string> kinds;
    if (view)
        for (auto* editor : view->valueEditors())
            kinds.push_back(typeid(*editor).name());
    return kinds;
}

void BM_EnterPointEditingPanelAndSwitchTool(benchmark::State& state)
{
    Scene scene;
    const auto insert = scene.path->availableToolWithIdentifier("Insert");
    const auto move = scene.path->availableToolWithIdentifier("Move");
    std::vector<std::string> editors;
    for (auto _ : state) {
        auto* panel = new EditPathObjectToolsModeContentView(*scene.container);
        panel->setParent(scene.container);
        panel->setGeometry(0, 0, 320, 900);
        panel->didAddToContainerView();
        panel->willAddAsFrontView();
        scene.canvasView->setCurrentTool(scene.canvasView->currentTool() == insert ? move : insert);
        state.PauseTiming();
        editors = editorsOf(panel->propertyEditorView());
        if (!panel->toolsView() || panel->toolsView()->toolButtons().size() != 10)
            state.SkipWithError("the panel has no row of ten tools");
        panel->teardown();
        delete panel;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The baseline's editors for the same selection.
    const auto descriptions = scene.path->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*scene.canvasView);
    const auto targets = scene.path->objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*scene.canvasView);
    auto* bare = PropertyEditorView::create(nullptr, targets && !targets->empty() ? targets->front().asObject() : nullptr,
                                            descriptions.value_or(platform::ValueArray()), std::nullopt, nullptr);
    if (editorsOf(bare) != editors || editors.empty())
        state.SkipWithError("the panel's editors differ from the bare editor's");
    bare->teardown();
    delete bare;
    state.counters["editors"] = double(editors.size());
    state.counters["selected"] = double(scene.selectedHandles());
}
BENCHMARK(BM_EnterPointEditingPanelAndSwitchTool)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BarePropertyEditorForTheSameSelection(benchmark::State& state)
{
    Scene scene;
    std::vector<std::string> editors;
    for (auto _ : state) {
        const auto descriptions =
            scene.path->customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*scene.canvasView);
        const auto targets =
            scene.path->objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(*scene.canvasView);
        auto* bare = PropertyEditorView::create(scene.container, targets && !targets->empty() ? targets->front().asObject() : nullptr,
                                                descriptions.value_or(platform::ValueArray()), std::nullopt, nullptr);
        bare->setGeometry(0, 0, 320, int(bare->requiredHeightForWidth(320)));
        state.PauseTiming();
        editors = editorsOf(bare);
        bare->teardown();
        delete bare;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["editors"] = double(editors.size());
    state.counters["selected"] = double(scene.selectedHandles());
}
BENCHMARK(BM_BarePropertyEditorForTheSameSelection)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct RowScene : Scene {
    EditPathObjectToolsModeContentView* panel = nullptr;
    RowScene()
    {
        panel = new EditPathObjectToolsModeContentView(*container);
        panel->setParent(container);
        panel->setGeometry(0, 0, 320, 900);
        panel->didAddToContainerView();
        panel->willAddAsFrontView();
    }
    ~RowScene()
    {
        panel->teardown();
        delete panel;
    }
    std::vector<QRect> frames() const
    {
        std::vector<QRect> result;
        for (auto* button : panel->toolsView()->toolButtons())
            result.push_back(button->geometry());
        return result;
    }
};

void BM_ToolsRowRelayoutOnResize(benchmark::State& state)
{
    RowScene scene;
    auto* row = scene.panel->toolsView();
    int width = 300;
    for (auto _ : state) {
        width = width == 300 ? 301 : 300;
        row->resize(width, row->height());
    }
    row->resize(300, row->height());
    const auto ours = scene.frames();
    // The same frames, placed by moving the buttons directly.
    std::vector<platform::Size> sizes;
    for (auto* button : row->toolButtons())
        sizes.emplace_back(button->width(), button->height());
    const auto computed = EditObjectToolsModeLayout::toolButtonFrames(sizes, 300);
    for (std::size_t i = 0; i < computed.size(); ++i)
        if (QRect(int(computed[i].origin.x), int(computed[i].origin.y), int(computed[i].size.width),
                  int(computed[i].size.height)) != ours[i])
            state.SkipWithError("the row's frames differ from the computed ones");
    state.counters["buttons"] = double(ours.size());
}
BENCHMARK(BM_ToolsRowRelayoutOnResize)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_MoveButtonsToPrecomputedFrames(benchmark::State& state)
{
    RowScene scene;
    auto* row = scene.panel->toolsView();
    std::vector<platform::Size> sizes;
    for (auto* button : row->toolButtons())
        sizes.emplace_back(button->width(), button->height());
    const auto at300 = EditObjectToolsModeLayout::toolButtonFrames(sizes, 300);
    const auto at301 = EditObjectToolsModeLayout::toolButtonFrames(sizes, 301);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const auto& frames = flip ? at301 : at300;
        for (std::size_t i = 0; i < frames.size(); ++i)
            row->toolButtons()[i]->setGeometry(int(frames[i].origin.x), int(frames[i].origin.y),
                                               int(frames[i].size.width), int(frames[i].size.height));
    }
    state.counters["buttons"] = double(sizes.size());
}
BENCHMARK(BM_MoveButtonsToPrecomputedFrames)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
