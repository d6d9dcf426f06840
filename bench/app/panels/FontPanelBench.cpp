// The font panel offscreen, with every installed font:
// - opening the font mode until the first screen of "Aa" thumbnails is shown (the panel made,
//   the list built, every visible thumbnail drawn by the browser's workers and handed over),
//   with all threads and with one; the baseline draws the same thumbnails one after the other
//   on the calling thread with the same renderer, and every thumbnail must agree with the
//   panel's. Goal: under 0.5 s with all threads.
// - one keystroke of a two-word search ("sans bold" typed a letter at a time, then erased):
//   the list filtered and handed to the browser with the selection updated, against the bare
//   filtering of the same list, which must keep the same fonts. Goal: under half a 16.7 ms frame.
// - the first load of the font list, every face opened: faces stay open for the process, so
//   only a first load is cold. The installed fonts are dealt into two halves, every other one:
//   one half is loaded cold on one thread, the other cold on all threads.
//
// Thread counts, wall and CPU time are printed by the benchmark library (CPU of the process).

#include "app/panels/ContainerView.h"
#include "app/panels/EditTextContainerFontObjectToolsModeContentView.h"
#include "app/panels/FontBrowserCatalogue.h"
#include "app/panels/FontPreviewRenderer.h"
#include "app/panels/ObjectToolsModePanelRegistration.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerFontSingleObjectsToolsModeAdaptor.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string normalLabel()
{
    const auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey("_EditTextContainerObjectToolsModeContentView_NormalFont", "") : "Normal";
}

// Every other installed font, starting at `first`.
std::vector<platform::InstalledFont> halfOfTheFonts(std::size_t first)
{
    const auto all = platform::Font::installedFonts();
    std::vector<platform::InstalledFont> half;
    for (std::size_t i = first; i < all.size(); i += 2)
        half.push_back(all[i]);
    return half;
}

// Runs before the others, while no face is open yet.
void BM_FontListFirstLoadCold(benchmark::State& state)
{
    benchsupport::qtApplication();
    const int threads = int(state.range(0)) ? int(state.range(0)) : tbb::info::default_concurrency();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    const auto fonts = halfOfTheFonts(state.range(0) ? 0 : 1);
    std::size_t loaded = 0;
    for (auto _ : state)
        loaded = FontBrowserCatalogue::load(fonts, "Normal").entries().size();
    if (loaded == 0)
        state.SkipWithError("no font opened");
    state.counters["threads"] = threads;
    state.counters["fonts"] = double(loaded);
}
BENCHMARK(BM_FontListFirstLoadCold)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

struct Scene {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNTextObject> text;
    std::shared_ptr<MNDocumentCanvasView> canvasView;
    std::unique_ptr<QWidget> window;
    ContainerView* container = nullptr;

    Scene()
    {
        benchsupport::qtApplication();
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        ObjectToolsModePanelRegistration::registerClasses();
        // The list's first load is measured on its own (above); here every run finds it.
        FontBrowserCatalogue::shared(normalLabel());
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setUndoManager(platform::UndoManager::create());
        const auto canvas = document->primaryObjectsContainer();
        text = MNTextObject::create(canvas);
        canvas->addObject(text);
        text->textContainer()->setTextUTF8("Badge");
        auto fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(MNFilterClass::of<MNFillWithColorFilter>().newFilter());
        text->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, text);
        fill->setColor(platform::Color::rgb(0.8, 0.1, 0.1));
        canvasView = MNDocumentCanvasView::create(platform::Size(800, 600));
        canvasView->setDocument(document);
        canvasView->setSelectedObjects({text});
        canvasView->enterSingleObjectToolModeForObject(MNTextContainerFontSingleObjectsToolsModeAdaptor::create(text->textContainer()));
        window = std::make_unique<QWidget>();
        window->resize(320, 700);
        container = new ContainerView(window.get());
        container->setGeometry(0, 0, 320, 700);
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
    EditTextContainerFontObjectToolsModeContentView* openPanel() const
    {
        auto* panel = new EditTextContainerFontObjectToolsModeContentView(*container);
        panel->setParent(container);
        panel->setGeometry(0, 0, 320, 700);
        panel->didAddToContainerView();
        panel->show();
        return panel;
    }
    static void closePanel(EditTextContainerFontObjectToolsModeContentView* panel)
    {
        panel->teardown();
        delete panel;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The thumbnails inside the scroll view's visible area, with their items.
std::vector<std::shared_ptr<ImageBrowserItem>> visibleFontItems(const ImageBrowserView& browser)
{
    std::vector<std::shared_ptr<ImageBrowserItem>> out;
    const QScrollArea* scroll = browser.enclosingScrollView();
    const QRect visible = scroll ? QRect(QPoint(0, -browser.y()), scroll->viewport()->size()) : browser.rect();
    for (auto* view : browser.itemViews())
        if (auto* thumb = dynamic_cast<ImageBrowserItemView*>(view))
            if (thumb->item() && visible.intersects(thumb->geometry()))
                if (auto item = std::dynamic_pointer_cast<ImageBrowserItem>(thumb->item()))
                    out.push_back(item);
    return out;
}

bool firstScreenShown(const ImageBrowserView& browser)
{
    const auto items = visibleFontItems(browser);
    if (items.empty())
        return false;
    for (const auto& item : items)
        if (item->imageRef().isNull())
            return false;
    return true;
}

void BM_FontModeToFirstScreenOfPreviews(benchmark::State& state)
{
    const int threads = int(state.range(0)) ? int(state.range(0)) : tbb::info::default_concurrency();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    Scene scene;
    std::vector<std::shared_ptr<ImageBrowserItem>> shown;
    double backingScale = 1;
    for (auto _ : state) {
        auto* panel = scene.openPanel();
        QElapsedTimer guard;
        guard.start();
        while (!firstScreenShown(*panel->fontSelectionImageBrowserView()) && guard.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        if (!firstScreenShown(*panel->fontSelectionImageBrowserView()))
            state.SkipWithError("the first screen of thumbnails never arrived");
        shown = visibleFontItems(*panel->fontSelectionImageBrowserView());
        backingScale = panel->fontSelectionImageBrowserView()->lastUsedBackingScaleFactor();
        // The baseline's pictures for the same items, drawn in a row on this thread.
        const FontPreviewRenderer renderer(
            MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*scene.text, true, true));
        const auto& catalogue = FontBrowserCatalogue::shared(normalLabel());
        for (const auto& item : shown) {
            const auto picture = renderer.renderPreview(catalogue.entryWithPostScriptName(*item->identifier())->font,
                                                        backingScale > 0 ? backingScale : 1);
            if (MNQtColor::qImage(picture) != MNQtColor::qImage(item->imageRef()))
                state.SkipWithError("a thumbnail differs from the one drawn alone");
        }
        Scene::closePanel(panel);
        state.ResumeTiming();
    }
    state.counters["threads"] = threads;
    state.counters["thumbnails"] = double(shown.size());
    state.counters["fonts"] = double(FontBrowserCatalogue::shared(normalLabel()).entries().size());
}
BENCHMARK(BM_FontModeToFirstScreenOfPreviews)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

void BM_SameThumbnailsDrawnInARowWithoutThePanel(benchmark::State& state)
{
    Scene scene;
    const auto& catalogue = FontBrowserCatalogue::shared(normalLabel());
    // As many fonts as the first screen shows (four columns of about six rows).
    const std::size_t count = std::min<std::size_t>(24, catalogue.entries().size());
    const FontPreviewRenderer renderer(
        MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*scene.text, true, true));
    for (auto _ : state)
        for (std::size_t i = 0; i < count; ++i)
            benchmark::DoNotOptimize(renderer.renderPreview(catalogue.entries()[i].font, 1.0));
    state.counters["threads"] = 1;
    state.counters["thumbnails"] = double(count);
}
BENCHMARK(BM_SameThumbnailsDrawnInARowWithoutThePanel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

const char* const kTyped = "sans bold";

// One key as a person types it into the field, and the pass of the run loop that follows
// (including the deletion of the views the browser let go).
void typeKey(QLineEdit* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_TwoWordSearchPerKeystroke(benchmark::State& state)
{
    Scene scene;
    auto* panel = scene.openPanel();
    QApplication::processEvents();
    QLineEdit* field = panel->fontSelectionImageBrowserViewSearchField();
    field->setFocus();
    const auto& catalogue = FontBrowserCatalogue::shared(normalLabel());
    const std::string typed = kTyped;
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        // Typed a letter at a time, then erased a letter at a time: every step is a keystroke.
        for (char c : typed) {
            typeKey(field, c == ' ' ? Qt::Key_Space : Qt::Key_A + (c - 'a'), QString(QChar(c)));
            ++keystrokes;
        }
        state.PauseTiming();
        std::size_t listed = 0;
        for (const auto& item : panel->fontSelectionImageBrowserView()->items())
            listed += bool(std::dynamic_pointer_cast<ImageBrowserItem>(item));
        std::size_t filtered = 0;
        for (const auto& row : catalogue.rowsForSearch(typed))
            filtered += !row.isFamilyHeader;
        if (field->text().toStdString() != typed || listed != filtered || listed == 0)
            state.SkipWithError("the panel lists other fonts than the bare filter keeps");
        state.ResumeTiming();
        for (std::size_t n = 0; n < typed.size(); ++n, ++keystrokes)
            typeKey(field, Qt::Key_Backspace, QString());
    }
    state.counters["threads"] = 1;
    state.counters["keystrokes"] = double(keystrokes) / double(state.iterations());
    Scene::closePanel(panel);
}
BENCHMARK(BM_TwoWordSearchPerKeystroke)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BareFilteringPerKeystroke(benchmark::State& state)
{
    benchsupport::qtApplication();
    const auto& catalogue = FontBrowserCatalogue::shared(normalLabel());
    const std::string typed = kTyped;
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        for (std::size_t n = 1; n <= typed.size(); ++n, ++keystrokes)
            benchmark::DoNotOptimize(catalogue.rowsForSearch(typed.substr(0, n)));
        for (std::size_t n = typed.size(); n-- > 0; ++keystrokes)
            benchmark::DoNotOptimize(catalogue.rowsForSearch(typed.substr(0, n)));
    }
    state.counters["threads"] = 1;
}
BENCHMARK(BM_BareFilteringPerKeystroke)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
