// The name-typography assistant's first screen of logos: from the grid page becoming visible to
// the last thumbnail of its first screen drawn, for "Sun Rise" / "SR" / "Design Studio" in a
// 1200 x 800 page at scale 2 (the run on the global queue's workers, the thumbnails on the
// browser's), on 1, 2 and all threads (at most 8) in the same process with the same run seed.
// Before timing, each thread count's first screen is checked pixel for pixel against the one
// made on one thread.
//
// Argument: threads (0 for every core, at most 8). Wall time is real time; CPU is the whole
// process's processor time, worker threads included.

#include "app/sheets/TypographySuggestionsMainView.h"
#include "app/sheets/TypographySuggestionsPages.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/model/MNPreferenceController.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/UserDefaults.h"

#include "bench/support/QtBenchApplication.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

[[maybe_unused]] const bool privateHome = benchsupport::usePrivateHome("typography-sheet");
// Scale 2, as on the screens the grid is measured on; set before the application is made.
[[maybe_unused]] const int scaleTwo = ::setenv("QT_SCALE_FACTOR", "2", 1);

constexpr std::uint32_t kRunSeed = 20261219;

int threadsFor(std::int64_t argument)
{
    const int all = std::min(8, int(tbb::info::default_concurrency()));
    return argument > 0 ? std::min(int(argument), all) : all;
}

bool samePixels(const platform::Image& a, const platform::Image& b)
{
    return !a.isNull() && a.width() == b.width() && a.height() == b.height() && a.dataSize() == b.dataSize() &&
           std::memcmp(a.data(), b.data(), a.dataSize()) == 0;
}

// The thumbnails of the cells that lie on the first screen; empty while one is missing.
std::vector<platform::Image> firstScreenThumbnails(ImageBrowserView& browser, bool* complete)
{
    std::vector<platform::Image> images;
    *complete = false;
    if (browser.items().empty() || browser.isCurrentlyCheckingForMissingImages())
        return images;
    const QRect visible = browser.visibleRectToTestForRowsWithOutset(false);
    for (auto* view : browser.itemViews()) {
        auto* cell = dynamic_cast<ImageBrowserItemView*>(view);
        if (!cell || !view->frame().intersects(visible))
            continue;
        if (cell->thumbnailItem()->imageRef().isNull())
            return {};
        images.push_back(cell->thumbnailItem()->imageRef());
    }
    *complete = !images.empty();
    return images;
}

// One first screen: a page stack with the typed input, the grid page pushed without a slide,
// until every thumbnail of the first screen is in.
// Seconds from the page's push to the run's results, summed over the timed screens.
double g_secondsToResults = 0;

std::vector<platform::Image> firstScreen()
{
    QWidget host;
    host.resize(1200, 800);
    auto* stack = new TypographySuggestionsMainView(&host);
    stack->setGeometry(host.rect());
    host.show();
    auto input = MNObjectsContainerNameTypographySuggestionsGeneratorInput::create();
    input->nameComponent()->forceSetCompleteString(u"Sun Rise");
    input->initialsComponent()->forceSetCompleteString(u"SR");
    input->taglineComponent()->forceSetCompleteString(u"Design Studio");
    stack->setInput(input);
    auto* grid = new TypographySuggestionsSuggestionsContentView(stack, {});
    stack->pushNewFrontView(grid);
    std::vector<platform::Image> images;
    bool complete = false;
    const auto start = std::chrono::steady_clock::now();
    bool resultsIn = false;
    for (;;) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
        if (!resultsIn && !grid->generatorResults().empty()) {
            resultsIn = true;
            g_secondsToResults += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        images = firstScreenThumbnails(*grid->suggestionsImageBrowserView(), &complete);
        if (complete)
            break;
    }
    stack->teardown();
    delete stack;
    QApplication::processEvents();
    return images;
}

void setUpOnce()
{
    static bool done = [] {
        benchsupport::qtApplication();
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        TypographySuggestionsSuggestionsContentView::setRunSeedForTesting(kRunSeed);
        return true;
    }();
    (void)done;
}

const std::vector<platform::Image>& oneThreadScreen()
{
    static const std::vector<platform::Image> screen = [] {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        return firstScreen();
    }();
    return screen;
}

void BM_TypographyGridFirstScreen(benchmark::State& state)
{
    setUpOnce();
    const int threads = threadsFor(state.range(0));
    const auto& reference = oneThreadScreen();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    // The same seed gives the same first screen whatever the threads.
    const auto check = firstScreen();
    if (check.size() != reference.size())
        throw std::runtime_error("the first screen holds another number of thumbnails");
    for (std::size_t i = 0; i < check.size(); ++i)
        if (!samePixels(check[i], reference[i]))
            throw std::runtime_error("a thumbnail differs from the one made on one thread");
    g_secondsToResults = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(firstScreen().size());
    // How much of the first screen is the run itself (the rest: items, layout, thumbnails).
    state.counters["runMs"] = 1000 * g_secondsToResults / double(state.iterations());
    state.counters["threads"] = threads;
    state.counters["thumbnails"] = double(reference.size());
    state.counters["scale"] = qApp->devicePixelRatio();
    state.SetLabel("Sun Rise / SR / Design Studio, 1200 x 800, first screen of the grid");
}

BENCHMARK(BM_TypographyGridFirstScreen)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

} // namespace
