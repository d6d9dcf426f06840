// The grid widget's thumbnails: "no grid" and every grid kind at cell size 105 x 105 points and
// scale 2 (210 x 210 pixels), in the same run:
// - drawn by the image browser the widget uses, in its batches of five on workers (oneTBB
//   limited to 1, 4 and all hardware threads), until every cell has its picture;
// - the same pictures drawn one at a time on the main thread.
// Both must give the same pixels. CPU times are of the whole process.

#include "app/inspector/GridConfigurationWidget.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNBaseSmartGrid.h"
#include "platform/foundation/ClassInfo.h"

#include "bench/support/ImageBrowserBenchWindow.h"
#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <QApplication>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Used for the reference pictures and the one-at-a-time path. The browser passes its own scale to
// the delegate, so that must be 2 as well for the pixels to match.
constexpr double kScale = 2;

// The widget's own drawing, without the widget around it.
class GridThumbnailDelegate : public ImageBrowserViewDelegate {
public:
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                ImageBrowserItemView&) override
    {
    }
    // The picture depends only on the item's name, the cell size and the scale. The delegate has
    // no fields, so calls from several workers share no state through it.
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double scale) override
    {
        return GridConfigurationWidget::thumbnailForGridClass(className(*item), view.cellSize(), scale);
    }
    static std::string className(const ImageBrowserItem& item)
    {
        // An item whose represented object is not a string is treated like one with an empty name.
        const std::string* name = item.representedObject().asString();
        return name ? *name : std::string();
    }
};

// One window and one set of items serve both benchmarks. The browser pointer is read from the
// window, so it must stay declared after it.
struct Setup {
    GridThumbnailDelegate delegate;
    benchsupport::ImageBrowserBenchWindow window{420, 420,
                                                 platform::Size(GridConfigurationWidget::kCellSize, GridConfigurationWidget::kCellSize)};
    ImageBrowserView* browser = window.browser;
    std::vector<std::shared_ptr<ImageBrowserItem>> items;
    // Runs parallel to items: reference[i] is the picture expected for items[i].
    std::vector<platform::Image> reference;

    Setup()
    {
        benchsupport::qtApplication();
        browser->setInnerCellPadding(GridConfigurationWidget::kInnerCellPadding);
        browser->setCellSpacing(GridConfigurationWidget::kCellSpacing);
        std::vector<std::string> names{""};
        for (const platform::ClassInfo* grid : MNBaseSmartGrid::availableSmartGridClasses())
            names.push_back(grid->name());
        ImageBrowserView::ItemList list;
        for (const auto& name : names) {
            // The title falls back to "No Grid", but the represented object keeps the name as it
            // is, because className() hands that to the drawing.
            auto item = ImageBrowserItem::create(name.empty() ? std::string("No Grid") : name);
            item->setRepresentedObject(platform::Value(name));
            items.push_back(item);
            list.push_back(item);
            // Drawn here one after another, before any timing, with the same function the delegate
            // calls.
            reference.push_back(GridConfigurationWidget::thumbnailForGridClass(
                name, platform::Size(GridConfigurationWidget::kCellSize, GridConfigurationWidget::kCellSize), kScale));
            if (reference.back().isNull())
                throw std::runtime_error("a grid kind drew no thumbnail");
        }
        browser->setItems(list);
        window.area->show();
        QApplication::processEvents();
    }
    void clearImages()
    {
        // Waiting comes first: a batch still running could store a picture after the clearing, and
        // the next pass would then have less to draw.
        window.waitUntilIdle();
        for (const auto& item : items)
            item->setImageRef(platform::Image());
    }
};

Setup& setup()
{
    // Built on the first call and kept, so a delegate set by one benchmark would still be there
    // for the other. Each therefore sets the delegate it needs.
    static Setup shared;
    return shared;
}

void BM_GridThumbnails_BrowserBatchesInParallel(benchmark::State& state)
{
    Setup& s = setup();
    const int threads = benchsupport::threadsFor(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    s.browser->setDelegate(&s.delegate);
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        s.browser->checkForMissingImages();
        // The main thread sleeps until an event arrives, so waiting adds almost nothing to the
        // process CPU time. The timing ends once the last item has its picture.
        while (!benchsupport::allHaveImages(s.items))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The browser must be idle before the delegate is removed, as a running batch may still be
    // calling it.
    s.window.waitUntilIdle();
    s.browser->setDelegate(nullptr);
    // Compares the pictures left by the last iteration, outside the timing.
    benchsupport::requireSamePixels(s.items, s.reference, "the browser's thumbnails differ from those drawn one at a time");
    state.counters["threads"] = threads;
    state.counters["thumbnails"] = double(s.items.size());
}

void BM_GridThumbnails_OneAtATime(benchmark::State& state)
{
    Setup& s = setup();
    // Without a delegate the browser has nobody to ask for pictures, so the cleared cells are
    // filled only by the loop below.
    s.browser->setDelegate(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        for (const auto& item : s.items) {
            item->setImageRef(s.delegate.imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*s.browser, item, kScale));
            // An item may have no view at the moment. update() only queues a repaint, and no
            // events are processed in the timed part, so the painting itself is not counted.
            if (auto* view = s.browser->itemViewForItem(item.get()))
                view->update();
        }
    }
    benchsupport::requireSamePixels(s.items, s.reference, "the thumbnails drawn one at a time differ");
    state.counters["threads"] = 1;
    state.counters["thumbnails"] = double(s.items.size());
}

} // namespace

// The argument is the thread count, with 0 for all hardware threads. Real time is needed because
// the drawing happens on workers while the main thread waits.
BENCHMARK(BM_GridThumbnails_BrowserBatchesInParallel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridThumbnails_OneAtATime)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
