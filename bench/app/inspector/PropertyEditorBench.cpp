// The property editor view offscreen, on the main thread (one thread), in the same run:
// - the first build of the view for a rectangle's full description list (the baseline);
// - a rebuild of that view for a second rectangle, where every editor with an identifier (the
//   groups) is kept and receives the new description;
// - a relayout after a width change.
// Both builds must end in the same editors at the same height; a mismatch stops the run.

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

struct Scene {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNRectObject> first;
    std::shared_ptr<MNRectObject> second;
    std::shared_ptr<MNMeasurementUnitManager> manager;
    std::unique_ptr<QWidget> window;

    Scene()
    {
        benchsupport::qtApplication();
        // Entries whose editors come with other panels are logged on every build; not here.
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        MNRectObject::classInfo();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setMeasurementUnit(3);
        auto canvas = document->primaryObjectsContainer();
        for (auto* rect : {&first, &second}) {
            *rect = std::make_shared<MNRectObject>();
            (*rect)->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            canvas->addObject(*rect);
        }
        second->setPosition(platform::Point(300, 40));
        second->setOpacity(0.5f);
        manager = MNMeasurementUnitManager::create(document);
        window = std::make_unique<QWidget>();
        window->resize(300, 1200);
        window->show();
        QApplication::processEvents();
    }
    ~Scene()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager->teardown();
        document->teardown();
    }

    PropertyEditorView* build(const std::shared_ptr<MNRectObject>& rect)
    {
        auto* view = PropertyEditorView::create(window.get(), rect, rect->propertyEditDictionaries(), std::nullopt, manager);
        view->setGeometry(0, 0, 300, int(view->requiredHeightForWidth(300)));
        view->show();
        return view;
    }
};

// Editors (groups included) and the height: what a build ends in.
std::pair<std::size_t, std::int64_t> outcome(const PropertyEditorView& view)
{
    std::size_t editors = 0;
    std::function<void(const PropertyEditorView&)> count = [&](const PropertyEditorView& current) {
        for (BaseValueEditor* editor : current.valueEditors()) {
            ++editors;
            if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                count(*group->subPropertyEditorView());
        }
    };
    count(view);
    return {editors, view.requiredHeightForWidth(300)};
}

// Editors made and kept by the view and its groups' views, over their lives.
std::pair<std::int64_t, std::int64_t> madeAndKept(const PropertyEditorView& view)
{
    std::pair<std::int64_t, std::int64_t> total{view.numberOfCreatedEditors(), view.numberOfReusedEditors()};
    for (BaseValueEditor* editor : view.valueEditors())
        if (auto* group = dynamic_cast<GroupValueEditor*>(editor)) {
            const auto inner = madeAndKept(*group->subPropertyEditorView());
            total.first += inner.first;
            total.second += inner.second;
        }
    return total;
}

void retire(PropertyEditorView* view)
{
    view->teardown();
    delete view;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FirstBuildForARectangle(benchmark::State& state)
{
    Scene scene;
    std::pair<std::size_t, std::int64_t> built;
    for (auto _ : state) {
        PropertyEditorView* view = scene.build(scene.second);
        state.PauseTiming();
        built = outcome(*view);
        retire(view);
        // What the window's event loop does between two selection changes.
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["editors"] = double(built.first);
    state.counters["height"] = double(built.second);
}
BENCHMARK(BM_FirstBuildForARectangle)->Unit(benchmark::kMillisecond);

void BM_RebuildForASecondRectangle(benchmark::State& state)
{
    Scene scene;
    PropertyEditorView* reference = scene.build(scene.second);
    const auto expected = outcome(*reference);
    retire(reference);

    PropertyEditorView* view = scene.build(scene.first);
    const auto firstDescriptions = scene.first->propertyEditDictionaries();
    const auto secondDescriptions = scene.second->propertyEditDictionaries();
    std::pair<std::int64_t, std::int64_t> before;
    for (auto _ : state) {
        state.PauseTiming();
        view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(firstDescriptions, scene.first, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // What the window's event loop does between two selection changes.
        QApplication::processEvents();
        before = madeAndKept(*view);
        state.ResumeTiming();
        // What a selection change from one rectangle to the other does; the replaced editors
        // go in the same pass.
        view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(secondDescriptions, scene.second, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (outcome(*view) != expected)
        state.SkipWithError("the rebuild ends in other editors than a first build");
    state.counters["editors"] = double(outcome(*view).first);
    const auto after = madeAndKept(*view);
    state.counters["made"] = double(after.first - before.first);
    state.counters["kept"] = double(after.second - before.second);
    retire(view);
}
BENCHMARK(BM_RebuildForASecondRectangle)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterAWidthChange(benchmark::State& state)
{
    Scene scene;
    PropertyEditorView* view = scene.build(scene.first);
    int width = 300;
    for (auto _ : state) {
        width = width == 300 ? 320 : 300;
        view->resize(width, view->height());
    }
    state.counters["editors"] = double(outcome(*view).first);
    retire(view);
}
BENCHMARK(BM_RelayoutAfterAWidthChange)->Unit(benchmark::kMicrosecond);

} // namespace
