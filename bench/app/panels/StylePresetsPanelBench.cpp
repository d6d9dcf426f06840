// The style presets panel's first screen: 60 preset thumbnails of the built-in library on a
// 100-point star, as a 300-point-wide panel at scale 2 shows them (5 columns of 54-point cells),
// drawn by the panel's own preview rule.
//
// - through the image browser's parallel batches of five (oneTBB limited to 1, 4 and all
//   hardware threads), the main thread waiting for the batches as in the application;
// - the same 60 drawn one at a time on the main thread (the baseline), under the same limit (a
//   thumbnail's own drawing may use the workers as well).
// Both must give the same pixels; a mismatch stops the run. CPU times are of the whole process.
// Goal: the batches at least 2.5 times faster than the baseline with four threads.

#include "app/panels/StylePresetsContentView.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/canvas/qt/ImageBrowserViewDelegate.h"
#include "core/filters/MNStylePreset.h"
#include "core/objects/MNStarObject.h"

#include "bench/support/ImageBrowserBenchWindow.h"
#include "bench/support/PrivateBenchHome.h"
#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

const bool kPrivateHome = benchsupport::usePrivateHome("style-presets");

constexpr std::size_t kFirstScreen = 60;
constexpr double kPanelWidth = 300;

// What the panel's delegate does for a cell: the preset on a copy of the preview object.
class PresetDelegate : public ImageBrowserViewDelegate {
public:
    void imageBrowserViewDidClickOnItemWithView(ImageBrowserView&, const std::shared_ptr<ImageBrowserItem>&,
                                                ImageBrowserItemView&) override
    {
    }
    platform::Image imageBrowserViewRequestsImageForItemWithBackingScaleFactor(const ImageBrowserView& view,
                                                                               const std::shared_ptr<ImageBrowserItem>& item,
                                                                               double scale) override
    {
        const auto preset = item->representedObject().objectAs<MNStylePreset>();
        const platform::Size cell = view.cellSize();
        const double padding = double(view.innerCellPadding());
        return StylePresetsContentView::previewOfPresetOnObject(
            *preset, star, platform::Size(cell.width - 2 * padding, cell.height - 2 * padding), scale);
    }
    std::shared_ptr<MNBaseObject> star;
};

struct Setup {
    PresetDelegate delegate;
    benchsupport::ImageBrowserBenchWindow window;
    ImageBrowserView* browser = window.browser;
    ImageBrowserView::ItemList items;
    std::vector<std::shared_ptr<ImageBrowserItem>> firstScreen;
    std::vector<platform::Image> reference;

    static platform::Size cellSize()
    {
        const auto geometry = StylePresetsContentView::gridGeometryForVisibleWidth(kPanelWidth, 1, std::string("Glow"), false,
                                                                                 false, true);
        return *geometry.cellSize;
    }

    // 12 rows of 5 cells (54 points and 5 of spacing) in sight.
    Setup() : window(int(kPanelWidth), 12 * 59 + 4, cellSize())
    {
        auto star = std::make_shared<MNStarObject>();
        star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        star->setScale(platform::Size(100, 100));
        delegate.star = star;
        browser->setCellSpacing(std::int64_t(StylePresetsContentView::kCellSpacing));
        browser->setInnerCellPadding(std::int64_t(StylePresetsContentView::kInnerCellPadding));
        browser->setItemBackgroundMode(1);
        for (const auto& category : MNStylePreset::allFilterPresetsValidForObjectsWithAllCategory({star}, false))
            for (const auto& preset : category->filterPresets) {
                auto item = ImageBrowserItem::create(std::nullopt, *preset->fileIdentifier());
                item->setRepresentedObject(platform::Value(std::static_pointer_cast<platform::Object>(preset)));
                items.push_back(item);
            }
        window.area->show();
        QApplication::processEvents();
    }
    void showItemsWithoutImages()
    {
        browser->setDelegate(nullptr);
        browser->setItems(items);
        if (!firstScreen.empty())
            return;
        const QRect visible = browser->visibleRectToTestForRowsWithOutset(false);
        for (const auto& item : items)
            if (auto* view = browser->itemViewForItem(item.get()); view && view->frame().intersects(visible))
                firstScreen.push_back(std::static_pointer_cast<ImageBrowserItem>(item));
        if (firstScreen.size() != kFirstScreen)
            throw std::runtime_error("the first screen does not hold 60 cells");
        for (const auto& item : firstScreen)
            reference.push_back(delegate.imageBrowserViewRequestsImageForItemWithBackingScaleFactor(*browser, item, 2));
    }
    void clearImages()
    {
        window.waitUntilIdle();
        for (const auto& item : items)
            std::static_pointer_cast<ImageBrowserItem>(item)->setImageRef(platform::Image());
    }
    void checkPixels() const
    {
        benchsupport::requireSamePixels(firstScreen, reference, "the batches and the baseline drew different pixels");
    }
};

Setup& setup()
{
    static Setup shared;
    return shared;
}

void BM_StylePresetsFirstScreen_BatchesOfFiveInParallel(benchmark::State& state)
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
        while (!benchsupport::allHaveImages(s.firstScreen))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    s.window.waitUntilIdle();
    s.checkPixels();
    state.counters["threads"] = threads;
    state.counters["first_screen_items"] = double(s.firstScreen.size());
}

void BM_StylePresetsFirstScreen_OneAtATime(benchmark::State& state)
{
    Setup& s = setup();
    // The same limit as the batches: a thumbnail's own drawing may use the workers too.
    const int threads = benchsupport::threadsFor(state);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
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
    state.counters["threads"] = threads;
    state.counters["first_screen_items"] = double(s.firstScreen.size());
}

} // namespace

BENCHMARK(BM_StylePresetsFirstScreen_OneAtATime)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_StylePresetsFirstScreen_BatchesOfFiveInParallel)
    ->Arg(1)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
