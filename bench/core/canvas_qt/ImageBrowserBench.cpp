// The image browser with 1,000 thumbnails whose delegate renders a 150 x 150-point gradient at
// scale 2 (300 x 300 pixels) with cairo, in an 800 x 600 window offscreen.
//
// First screen: the time from asking for the missing images until every thumbnail of the
// visible rows has its image, with the browser's batches of five rendered in parallel (oneTBB
// limited to 1, 4 and all hardware threads), against the same renders served one at a time on
// the main thread. Both must give the same pixels. CPU times are of the whole process.
//
// setItems: the same 1,000 items set again (every view reused) against the first setItems of a
// browser that has no views yet.

#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "platform/foundation/Dispatch.h"

#include "bench/support/ImageBrowserBenchWindow.h"
#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <tbb/global_control.h>

#include <QScrollArea>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kItemCount = 1000;

class GradientDelegate : public ImageBrowserViewDelegate
{
public:
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                ImageBrowserItemView&) override
    {
    }
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double scale) override
    {
        const platform::Size cell = view.cellSize();
        const int w = int((cell.width - 2 * double(view.innerCellPadding())) * scale);
        const int h = int((cell.height - 2 * double(view.innerCellPadding())) * scale);
        return render(item->serialNumber(), w, h);
    }
    static platform::Image render(std::int64_t seed, int w, int h)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, w, h);
        const double hue = double(seed % 97) / 97.0;
        cairo_pattern_add_color_stop_rgba(gradient, 0, hue, 0.3, 1 - hue, 1);
        cairo_pattern_add_color_stop_rgba(gradient, 0.5, 0.9, hue, 0.2, 0.8);
        cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.6, hue, 1);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        // A radial highlight, so a render costs what a small thumbnail does.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.3, h * 0.3, 0, w * 0.3, h * 0.3, w * 0.7);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.6);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_surface_flush(surface);
        platform::Image image = platform::Image::createBGRAFromBytes(cairo_image_surface_get_data(surface), w, h);
        cairo_pattern_destroy(glow);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return image;
    }
};

struct Setup {
    GradientDelegate delegate;
    benchsupport::ImageBrowserBenchWindow window{800, 600, platform::Size(150, 150)};
    ImageBrowserView* browser = window.browser;
    ImageBrowserView::ItemList items;
    std::vector<std::shared_ptr<ImageBrowserItem>> firstScreen;
    std::vector<platform::Image> reference;

    Setup()
    {
        benchsupport::qtApplication();
        window.area->show();
        QApplication::processEvents();
        items = makeItems();
    }
    static ImageBrowserView::ItemList makeItems()
    {
        ImageBrowserView::ItemList made;
        for (int i = 0; i < kItemCount; ++i)
            made.push_back(ImageBrowserItem::create("Gradient " + std::to_string(i + 1)));
        return made;
    }
    void showItemsWithoutImages()
    {
        browser->setDelegate(nullptr);
        browser->setItems(items);
        if (firstScreen.empty()) {
            const QRect visible = browser->visibleRectToTestForRowsWithOutset(false);
            for (const auto& item : items)
                if (auto* view = browser->itemViewForItem(item.get()); view && view->frame().intersects(visible))
                    firstScreen.push_back(std::static_pointer_cast<ImageBrowserItem>(item));
            for (const auto& item : firstScreen)
                reference.push_back(GradientDelegate::render(item->serialNumber(), 300, 300));
        }
    }
    void waitUntilIdle() const { window.waitUntilIdle(); }
    void clearImages()
    {
        waitUntilIdle();
        for (const auto& item : items)
            std::static_pointer_cast<ImageBrowserItem>(item)->setImageRef(platform::Image());
    }
    bool firstScreenHasImages() const { return benchsupport::allHaveImages(firstScreen); }
    void checkPixels() const { benchsupport::requireSamePixels(firstScreen, reference, "the two ways gave different pixels"); }
};

Setup& setup()
{
    static Setup shared;
    return shared;
}

void BM_FirstScreenImages_BatchesOfFiveInParallel(benchmark::State& state)
{
    Setup& s = setup();
    const int threads = benchsupport::threadsFor(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    s.showItemsWithoutImages();
    s.browser->setDelegate(&s.delegate);
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        s.browser->checkForMissingImages();
        // The main thread sleeps until a batch delivers, as it would in the application.
        while (!s.firstScreenHasImages())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    s.waitUntilIdle();
    s.checkPixels();
    state.counters["threads"] = threads;
    state.counters["first_screen_items"] = double(s.firstScreen.size());
}

void BM_FirstScreenImages_OneAtATime(benchmark::State& state)
{
    Setup& s = setup();
    s.showItemsWithoutImages();
    for (auto _ : state) {
        state.PauseTiming();
        s.clearImages();
        state.ResumeTiming();
        for (const auto& item : s.firstScreen) {
            item->setImageRef(s.delegate.imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*s.browser, item, 2));
            if (auto* view = s.browser->itemViewForItem(item.get()))
                view->update();
        }
    }
    s.checkPixels();
    state.counters["threads"] = 1;
    state.counters["first_screen_items"] = double(s.firstScreen.size());
}

// Where the time of a batch goes: five renders side by side on the same parallel loop the
// browser uses, without the hand-offs between the main thread and the worker.
void BM_FiveRenders_Parallel(benchmark::State& state)
{
    const int threads = benchsupport::threadsFor(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    std::vector<platform::Image> images(5);
    for (auto _ : state)
        platform::Dispatch::apply(5, [&](std::size_t i) { images[i] = GradientDelegate::render(std::int64_t(i), 300, 300); });
    state.counters["threads"] = threads;
}

void BM_FiveRenders_OneAtATime(benchmark::State& state)
{
    std::vector<platform::Image> images(5);
    for (auto _ : state)
        for (std::size_t i = 0; i < 5; ++i)
            images[i] = GradientDelegate::render(std::int64_t(i), 300, 300);
    state.counters["threads"] = 1;
}

void BM_SetItems_First(benchmark::State& state)
{
    Setup& s = setup();
    s.browser->setDelegate(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        s.browser->setItems({});
        // The old views go (outside an event loop Qt keeps what was handed to deleteLater).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto fresh = Setup::makeItems();
        state.ResumeTiming();
        s.browser->setItems(fresh);
        state.PauseTiming();
        if (s.browser->itemViews().size() != std::size_t(kItemCount))
            throw std::runtime_error("not every item got a view");
        state.ResumeTiming();
    }
}

void BM_SetItems_SameItemsAgain(benchmark::State& state)
{
    Setup& s = setup();
    s.browser->setDelegate(nullptr);
    s.browser->setItems(s.items);
    const auto* firstView = s.browser->itemViewForItem(s.items.front().get());
    for (auto _ : state)
        s.browser->setItems(s.items);
    if (s.browser->itemViewForItem(s.items.front().get()) != firstView)
        throw std::runtime_error("the views were not reused");
}

} // namespace

BENCHMARK(BM_FirstScreenImages_BatchesOfFiveInParallel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreenImages_OneAtATime)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveRenders_Parallel)->Arg(4)->Arg(0)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveRenders_OneAtATime)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetItems_First)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetItems_SameItemsAgain)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
