// The colour-design suggestions.
//
// One render pass of the suggestions grid: 11 tiles (the original and ten colourings) of a
// 1,000-object canvas in 333-point columns at scale 2, one job per tile on the worker pool, on
// one, four and all threads. Before each pass a palette colour changes, as during a drag, so
// every tile rebuilds the objects of that colour. Before timing, the pass on all workers and the
// pass on one worker must give the same tile images, byte for byte.
//
// One palette colour change: the generator's entry changes and every one of the 11 suggestions
// follows in place (engine only), against rebuilding the 11 suggestions with that colour fixed.
// Before timing, both must leave the fixed colour in every suggestion.
//
// Wall time and the whole process's CPU time are reported.

#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "bench/support/QtBenchApplication.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"
#include "platform/foundation/UserDefaults.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <QScrollArea>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Generator = MNObjectsContainerColorDesignSuggestionGenerator;
using Grid = ColorSuggestionsSheetSuggestionsCollectionView;

// Every agreement check ends here on failure. It aborts rather than asserts, so a mismatch also
// stops builds without assertions and no times are printed for a pair that differs. As it never
// returns, code after a check may rely on it, such as indexing 11 tiles.
[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

QApplication& application()
{
    // Scale 2, as on a high-density screen; set before the application exists.
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    return benchsupport::qtApplication([] {
        MNPreferenceController::setStandardUserDefaults(false);
        MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
    });
}

// 1,000 shapes in a 40 x 25 grid on a 1000 x 625 canvas, in six colours.
std::shared_ptr<MNDocument> thousandObjectDesign()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize({1000, 625});
    canvas->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
    const platform::Color colours[] = {platform::Color::rgb(0.9, 0.12, 0.1), platform::Color::rgb(0.1, 0.25, 0.8),
                                       platform::Color::rgb(0.95, 0.75, 0.1), platform::Color::rgb(0.2, 0.6, 0.3),
                                       platform::Color::rgb(0.5, 0.5, 0.5),   platform::Color::rgb(0.6, 0.2, 0.7)};
    for (int i = 0; i < 1000; ++i) {
        // The index runs along a row of 40 and then down: i = 41 gives x = 25, y = 25, and i = 999
        // gives x = 975, y = 600. That last 25-point cell ends exactly at the canvas's 1000 x 625
        // corner.
        const double x = 25.0 * (i % 40), y = 25.0 * (i / 40);
        // A unit square from the origin becomes 20 x 20, set in by 2.5 on each side of its
        // 25-point cell, so neighbouring shapes stay 5 points apart and do not overlap.
        const platform::AffineTransform frame(20, 0, 0, 20, x + 2.5, y + 2.5);
        std::shared_ptr<MNBaseObject> object;
        // Six colours is an even number, so the shape and the colour are tied: colours 0, 2 and 4
        // fall only on rectangles, colours 1, 3 and 5 only on ellipses.
        if (i % 2) {
            auto ellipse = std::make_shared<MNEllipseObject>();
            ellipse->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            ellipse->setMaskTransform(frame);
            object = ellipse;
        } else {
            auto rect = std::make_shared<MNRectObject>();
            rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            rect->setMaskTransform(frame);
            object = rect;
        }
        // Each shape gets a fill of its own; none is shared between objects.
        auto fill = MNFillWithColorFilter::initForCopyOrDecoder();
        // 1,000 is 166 x 6 + 4, so the first four colours have 167 objects each and the last two
        // 166. Changing one palette colour therefore touches about a sixth of the canvas.
        fill->setColor(colours[i % 6]);
        fill->setEnabled(true);
        object->filterCollection()->setFilters({fill});
        canvas->addObject(object);
    }
    return document;
}

// Holds a live generator and a shown grid for the render benchmark. Members are built in the order
// they are declared, so the document exists before the constructor hands it to the generator.
struct RenderFixture {
    // First: the widgets below need the application.
    QApplication& app = application();
    std::shared_ptr<MNDocument> document = thousandObjectDesign();
    std::shared_ptr<Generator> generator;
    QScrollArea area;
    // On the heap because the scroll area takes ownership in setWidget(); the destructor takes it
    // back before deleting it.
    Grid* grid = new Grid;
    int colourStep = 0;

    RenderFixture()
    {
        // Seeded before the generator is made and started, so draws from this random source begin
        // at the same point on each run.
        ProcessRandom::seed(2024);
        generator = Generator::create(document, document->primaryObjectsContainer(), nullptr);
        // Ten are asked for; with the original the list has 11 entries, which the tile check below
        // relies on.
        generator->setSuggestionsCount(10);
        generator->start();
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setWidget(grid);
        // 999 is 3 x 333. With no frame and no scroll bars the whole width is left to the grid,
        // which makes room for three full columns.
        area.resize(999, 700);
        area.show();
        // Lets the show and resize take effect before the column width and the suggestions are
        // set.
        QApplication::processEvents();
        grid->setProposedSuggestionViewWidth(333);
        grid->setSuggestions(generator->suggestions());
        if (grid->suggestionViews().size() != 11 || grid->suggestionViews()[0]->width() != 333)
            disagree("11 tiles in 333-point columns");
        // Depends on the scale factor application() puts in the environment. If the application
        // came up at another scale, the run stops here instead of timing tiles of another size.
        if (grid->suggestionViews()[0]->backingScaleFactor() != 2.0f)
            disagree("the tiles render at scale 2");
        // The front entry is the one changePaletteColour() drives, so its colour must come from
        // there and not from chance.
        generator->adjustableColors().front()->setShouldRandomizeAdjustedColor(false);
    }
    ~RenderFixture()
    {
        // takeWidget() gives the grid back, otherwise the scroll area would delete it a second
        // time. The grid goes first, then the generator, then the document the generator was made
        // from.
        area.takeWidget();
        delete grid;
        generator->teardown();
        document->teardown();
    }
    // The most used colour moves on, as in a drag.
    void changePaletteColour()
    {
        // Counted up before use, so blue starts at 0.31, climbs to 0.79 at step 49 and returns to
        // 0.30 at step 50. Two steps in a row never give the same blue, so no pass finds its
        // colour unchanged.
        ++colourStep;
        generator->adjustableColors().front()->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, 0.3f + 0.01f * float(colourStep % 50),
                                                                                      1.0f);
    }
    std::vector<QImage> images() const
    {
        // QImage copies share their pixels until one is written to, so a set taken after one pass
        // keeps its picture while the tiles render again.
        std::vector<QImage> made;
        for (const auto* tile : grid->suggestionViews())
            made.push_back(tile->cachedImage());
        return made;
    }
};

RenderFixture& renderFixture()
{
    // The lambda runs on the first call only, however often the library calls the benchmark
    // function. The fixture is not deleted, so its widgets are not destroyed during static
    // destruction at exit.
    static RenderFixture* fixture = [] {
        auto* made = new RenderFixture;
        made->changePaletteColour();
        made->grid->renderSuggestionViewsWithLiveChangesIfFastEnough(false);
        const auto many = made->images();
        {
            // The limit holds only while this object lives; the closing brace lifts it. The
            // palette is left alone between the two passes, so both draw the same input.
            tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            made->grid->renderSuggestionViewsWithLiveChangesIfFastEnough(false);
        }
        const auto single = made->images();
        // Null images are refused first, because two null images would count as equal.
        for (std::size_t i = 0; i < many.size(); ++i)
            if (many[i].isNull() || !(many[i] == single[i]))
                disagree("tile " + std::to_string(i) + " renders the same on one worker and on all");
        std::cerr << "render pass agrees: 11 tiles of " << many[0].width() << " x " << many[0].height()
                  << " pixels equal on one worker and on all\n";
        return made;
    }();
    return *fixture;
}

// Arg: the threads the pass may use (0: all).
void BM_SuggestionsRenderPass(benchmark::State& state)
{
    auto& fixture = renderFixture();
    const int threads = int(state.range(0));
    // Optional, so that argument 0 leaves the pool without a limit. It is destroyed on return, and
    // the next argument starts without this one's limit.
    std::optional<tbb::global_control> limit;
    if (threads > 0)
        limit.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    for (auto _ : state) {
        // The palette change stays outside the timing; only the render pass that follows it is
        // measured.
        state.PauseTiming();
        fixture.changePaletteColour();
        state.ResumeTiming();
        fixture.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(false);
    }
    state.counters["threads"] = threads > 0 ? double(threads) : double(std::thread::hardware_concurrency());
    state.SetLabel("11 tiles of a 1,000-object canvas, 333-point columns at scale 2");
}
// Real time decides how many iterations run, since the main thread's CPU time would miss the
// workers' share. The process CPU time adds up all threads.
BENCHMARK(BM_SuggestionsRenderPass)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- One palette colour change -----------------------------------------------------------------

struct EngineFixture {
    // A document apart from the render fixture's, so no grid is attached and only engine work is
    // timed.
    std::shared_ptr<MNDocument> document = thousandObjectDesign();
    std::shared_ptr<Generator> generator;
    int step = 0;

    EngineFixture()
    {
        ProcessRandom::seed(7);
        generator = Generator::create(document, document->primaryObjectsContainer(), nullptr);
        generator->setSuggestionsCount(10);
        generator->start();
        generator->adjustableColors().front()->setShouldRandomizeAdjustedColor(false);
    }
    // The same 0.30 to 0.79 cycle as the render fixture. Both benchmarks draw from one counter, so
    // a call never repeats the blue set just before it.
    float nextBlue() { return 0.3f + 0.01f * float(++step % 50); }
    void fixInPlace(float blue)
    {
        generator->adjustableColors().front()->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, blue, 1.0f);
    }
    void fixByRebuilding(float blue)
    {
        // Only the palette entry changes; the rebuild carries the fixed colour into new
        // suggestions.
        const auto& entry = generator->adjustableColors().front();
        // With no target or action, the change below notifies nobody. The suggestions then do not
        // follow in place, and the rebuild alone has to carry the colour.
        entry->setTargetForChangesAndActionForChanges({}, nullptr);
        entry->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, blue, 1.0f);
        // Ten again, as in the constructor, so the list comes back to the 11 entries
        // everySuggestionShows() requires.
        generator->rebuildAllSuggestionsWithCountAndKeepAdjustedColors(10, true);
    }
    bool everySuggestionShows(float blue) const
    {
        // Suggestions are matched by the original colour's identifier, since the adjusted colour
        // is the very thing that changes.
        const std::string identifier = generator->adjustableColors().front()->originalColor()->permanentIdentifier();
        if (generator->suggestions().size() != 11)
            return false;
        for (const auto& suggestion : generator->suggestions()) {
            // A missing entry or a missing adjusted colour counts as a failure. The cast to float
            // allows an exact comparison with the float that was set.
            auto own = suggestion->adjustableColorForOriginalColorPermanentIdentifier(identifier);
            if (!own || !own->adjustedColor() || float(own->adjustedColor()->b()) != blue)
                return false;
        }
        return true;
    }
};

EngineFixture& engineFixture()
{
    static EngineFixture* fixture = [] {
        auto* made = new EngineFixture;
        const float a = made->nextBlue();
        made->fixInPlace(a);
        if (!made->everySuggestionShows(a))
            disagree("an in-place change reaches all 11 suggestions");
        // A second blue, 0.32 after 0.31, so the rebuild cannot pass its check on the colour left
        // by the in-place change.
        const float b = made->nextBlue();
        made->fixByRebuilding(b);
        if (!made->everySuggestionShows(b))
            disagree("a rebuild keeps the fixed colour in all 11 suggestions");
        std::cerr << "palette change agrees: both leave the fixed colour in all 11 suggestions\n";
        return made;
    }();
    return *fixture;
}

void BM_PaletteColourChangeUpdatesSuggestionsInPlace(benchmark::State& state)
{
    auto& fixture = engineFixture();
    for (auto _ : state)
        fixture.fixInPlace(fixture.nextBlue());
    state.counters["threads"] = 1;
    state.SetLabel("one palette colour, 11 suggestions of a 1,000-object canvas follow");
}
BENCHMARK(BM_PaletteColourChangeUpdatesSuggestionsInPlace)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_PaletteColourChangeByRebuildingSuggestions(benchmark::State& state)
{
    auto& fixture = engineFixture();
    for (auto _ : state)
        fixture.fixByRebuilding(fixture.nextBlue());
    state.counters["threads"] = 1;
    state.SetLabel("the same colour, the 11 suggestions rebuilt with it fixed");
}
BENCHMARK(BM_PaletteColourChangeByRebuildingSuggestions)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
