// Adding filters, offscreen, in the same run:
//
// Picker previews: the 24 cells of the fill picker (each fill class's default and the colour
// suggestions of a 15-colour palette) for a 120 × 80 rectangle, rendered at scale 2 the way the
// picker renders them (a copy of the object and the candidate in a throwaway canvas). With the
// image browser's batches of five on workers (oneTBB limited to 1, 4 and all hardware threads)
// against the same previews rendered one at a time on the main thread. Both must give the same
// pixels. Goal: at least 2.5 times faster with four threads.
//
// Context menu: building the filter menu for one object, which draws no preview, against a
// build that also draws every preview of the tree at once. Both must list the same items.
// Goal: at least 20 times faster. Then opening the fill submenu: its previews drawn on the
// calling thread, and the same through the worker job until the last icon is set.
//
// CPU times are of the whole process.

#include "app/panels/FilterMenuBuilder.h"
#include "app/panels/FilterSelectWidget.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorsContainer.h"
#include "app/panels/StylesContentViewAddFiltersView.h"

#include "bench/support/ImageBrowserBenchWindow.h"
#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr std::size_t kCells = 24;

// The picker's delegate work: a copy of the object with a copy of the cell's filter.
class PickerDelegate : public ImageBrowserViewDelegate {
public:
    std::shared_ptr<MNBaseObject> object;
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                ImageBrowserItemView&) override
    {
    }
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double scale) override
    {
        const auto filter = item->userInfo().objectAs<MNBaseFilter>();
        return filter ? FilterSelectWidget::previewImageForFilter(object, filter, view.cellSize(), scale) : platform::Image();
    }
};

struct Setup {
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNRectObject> rect;
    PickerDelegate delegate;
    // Six columns and four rows of 150-point cells: all 24 in view.
    benchsupport::ImageBrowserBenchWindow window{6 * 156 + 12, 4 * 156 + 12, platform::Size(150, 150)};
    ImageBrowserView* browser = window.browser;
    ImageBrowserView::ItemList items;
    std::vector<std::shared_ptr<ImageBrowserItem>> cells;
    std::vector<platform::Image> reference;

    Setup()
    {
        benchsupport::qtApplication();
        HelperLog::setSink([](HelperLog::Channel, std::string_view, int, std::string_view) {});
        StylesContentViewAddFiltersView::registerAddableFilterClasses();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        canvas = document->primaryObjectsContainer();
        for (int i = 0; i < 15; ++i) {
            // A person's palette colour: kept while nothing uses it.
            auto color = MNColor::create(canvas->colorsContainer());
            color->setIsUserCreated(true);
            color->setRAndGAndBAndA(0.06 * i, 0.5, 1 - 0.06 * i, 1);
            canvas->colorsContainer()->addColor(color);
        }
        rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        rect->setScale(platform::Size(120, 80));
        canvas->addObject(rect);
        delegate.object = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(rect));

        // The fill picker's cells: every fill class's default, then its suggestions.
        for (const auto& filterClass : MNBaseFilter::filterClassesForObjects(MNBaseFilter::CatalogueObjects{rect})) {
            if (filterClass->principalCategory() != 0)
                continue;
            std::vector<std::shared_ptr<MNBaseFilter>> candidates{filterClass.newFilter()};
            for (const auto& suggestion : filterClass->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas, 15))
                candidates.push_back(suggestion);
            for (const auto& candidate : candidates) {
                if (cells.size() == kCells)
                    break;
                auto item = ImageBrowserItem::create("cell " + std::to_string(cells.size()));
                item->setUserInfo(platform::Value(std::static_pointer_cast<platform::Object>(candidate)));
                cells.push_back(item);
                items.push_back(item);
            }
        }
        if (cells.size() != kCells)
            throw std::runtime_error("the fill picker offers fewer than 24 cells");

        browser->setCellSpacing(6);
        browser->setInnerCellPadding(6);
        window.area->show();
        browser->setItems(items);
        QApplication::processEvents();
        for (const auto& cell : cells)
            reference.push_back(delegate.imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*browser, cell, 2));
    }
    void waitUntilIdle() const { window.waitUntilIdle(); }
    void clearImages()
    {
        waitUntilIdle();
        for (const auto& cell : cells)
            cell->setImageRef(platform::Image());
    }
    bool allHaveImages() const { return benchsupport::allHaveImages(cells); }
    void checkPixels() const { benchsupport::requireSamePixels(cells, reference, "the two ways gave different previews"); }
};

Setup& setup()
{
    static Setup shared;
    return shared;
}

void BM_PickerPreviews_BrowserBatchesInParallel(benchmark::State& state)
{
    Setup& s = setup();
    const int threads = benchsupport::threadsFor(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    s.browser->setDelegate(&s.delegate);
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        while (!s.allHaveImages()) {
            if (!s.browser->isCurrentlyCheckingForMissingImages())
                s.browser->checkForMissingImages();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    s.waitUntilIdle();
    s.browser->setDelegate(nullptr);
    s.checkPixels();
    state.counters["threads"] = threads;
    state.counters["cells"] = double(s.cells.size());
}

void BM_PickerPreviews_OneAtATime(benchmark::State& state)
{
    Setup& s = setup();
    s.browser->setDelegate(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        for (const auto& cell : s.cells)
            cell->setImageRef(s.delegate.imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*s.browser, cell, 2));
    }
    s.checkPixels();
    state.counters["threads"] = 1;
    state.counters["cells"] = double(s.cells.size());
}

// Every item of the tree, depth first, as "title/title/...".
void listItems(const QMenu& menu, const QString& prefix, QStringList& into)
{
    for (QAction* item : menu.actions()) {
        into << prefix + item->text();
        if (item->menu())
            listItems(*item->menu(), prefix + item->text() + "/", into);
    }
}

void drawEveryPreview(QMenu& menu)
{
    FilterMenuBuilder::drawPreviewsOfMenuNow(menu);
    for (QAction* item : menu.actions())
        if (item->menu())
            drawEveryPreview(*item->menu());
}

QStringList builtItems(bool withPreviews)
{
    Setup& s = setup();
    std::unique_ptr<QMenu> menu(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        {s.rect}, {}, 2, std::nullopt));
    if (!menu)
        throw std::runtime_error("no filter menu");
    if (withPreviews)
        drawEveryPreview(*menu);
    QStringList items;
    listItems(*menu, "", items);
    return items;
}

void BM_FilterMenu_BuildAsTheContextMenuDoes(benchmark::State& state)
{
    Setup& s = setup();
    QStringList items;
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
            {s.rect}, {}, 2, std::nullopt));
        benchmark::DoNotOptimize(menu.get());
    }
    if (builtItems(false) != builtItems(true))
        throw std::runtime_error("the two builds list different items");
    state.counters["threads"] = 1;
    state.counters["items"] = double(builtItems(false).size());
}

void BM_FilterMenu_BuildDrawingEveryPreview(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        std::unique_ptr<QMenu> menu(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
            {s.rect}, {}, 2, std::nullopt));
        drawEveryPreview(*menu);
    }
    state.counters["threads"] = 1;
}

QMenu* fillSubmenu(QMenu& menu)
{
    QMenu* fills = menu.actions().front()->menu();
    // Grouped by name: the first group.
    if (fills && !fills->actions().isEmpty() && fills->actions().front()->menu() &&
        fills->actions().front()->data().isNull())
        fills = fills->actions().front()->menu();
    return fills;
}

void BM_FillSubmenu_OpenDrawingOnTheCallingThread(benchmark::State& state)
{
    Setup& s = setup();
    std::unique_ptr<QMenu> menu(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        {s.rect}, {}, 2, std::nullopt));
    QMenu* fills = fillSubmenu(*menu);
    for (auto _ : state)
        FilterMenuBuilder::drawPreviewsOfMenuNow(*fills);
    state.counters["threads"] = 1;
    state.counters["previews"] = double(fills->actions().size());
}

void BM_FillSubmenu_OpenThroughTheWorkerJob(benchmark::State& state)
{
    Setup& s = setup();
    std::unique_ptr<QMenu> menu(FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
        {s.rect}, {}, 2, std::nullopt));
    QMenu* fills = fillSubmenu(*menu);
    for (auto _ : state) {
        emit fills->aboutToShow();
        while (FilterMenuBuilder::runningPreviewJobs() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
    state.counters["threads"] = 2;
}

} // namespace

BENCHMARK(BM_PickerPreviews_BrowserBatchesInParallel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerPreviews_OneAtATime)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMenu_BuildAsTheContextMenuDoes)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMenu_BuildDrawingEveryPreview)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSubmenu_OpenDrawingOnTheCallingThread)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSubmenu_OpenThroughTheWorkerJob)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
