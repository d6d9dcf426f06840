// The suggestion run for "Sun Rise" / "SR" / "Design Studio" over every recipe that is built:
// - ours, the run's body spread over the workers (1, 2, 4 and all threads), against
// - the same recipe instances, with the same seeds, one after another on one thread.
// Before timing, both must give the same results: the same sorting orders and, canvas by
// canvas, the same archived data (identifiers and dates aside).
//
// And the text layout of a 30-letter name (one run of text and spaces, letters offered for
// substitution, in the classic name font) against a text object made directly with the same
// string and font.
//
// Process CPU time is measured with the wall time, so the CPU column counts every worker.

#include "bench/support/PrivateBenchHome.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "tests/support/CanonicalArchive.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

using Generator = MNObjectsContainerNameTypographySuggestionsGenerator;
using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
using ResultList = Generator::ResultList;

const bool privateHome = benchsupport::usePrivateHome("typography");
constexpr std::uint32_t kRunSeed = 20240611;

std::shared_ptr<Input> sunRise()
{
    auto input = Input::create();
    input->nameComponent()->forceSetCompleteString(u"Sun Rise");
    input->initialsComponent()->forceSetCompleteString(u"SR");
    input->taglineComponent()->forceSetCompleteString(u"Design Studio");
    return input;
}

struct Fixture {
    std::shared_ptr<Generator> run = Generator::createWithInput(sunRise());
    std::shared_ptr<Input> working = run->workingInputForRun();
    std::vector<MNTypographyGeneratorClass> classes = MNObjectsContainerNameTypographySuggestionsBaseGenerator::allAvailableGeneratorClasses();
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

ResultList parallelRun()
{
    auto& f = fixture();
    return f.run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(f.classes, f.working, kRunSeed);
}

// The baseline: every instance the run makes, made one after another here.
ResultList sequentialRun()
{
    auto& f = fixture();
    ResultList results;
    for (const auto& generatorClass : f.classes) {
        const std::int64_t count = generatorClass.numberOfResultsToBeReturnedForInput(*f.working);
        for (std::int64_t index = 0; index < count; ++index)
            if (auto result = f.run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(generatorClass, index, f.working,
                                                                                                    kRunSeed))
                results.push_back(std::move(result));
    }
    return results;
}

void release(ResultList& results)
{
    for (const auto& result : results)
        result->teardown();
    results.clear();
}

// Each recipe's layouts for the input made one after another on this thread, timed over a few
// rounds: the slowest recipes bound how well the run spreads over its workers.
void reportSlowestRecipes()
{
    auto& f = fixture();
    constexpr int kRounds = 5;
    std::vector<std::pair<double, std::string>> times;
    for (const auto& generatorClass : f.classes) {
        const std::int64_t count = generatorClass.numberOfResultsToBeReturnedForInput(*f.working);
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round) {
            ResultList results;
            for (std::int64_t index = 0; index < count; ++index)
                if (auto result = f.run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(generatorClass, index, f.working,
                                                                                                        kRunSeed))
                    results.push_back(std::move(result));
            release(results);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
        times.emplace_back(ms, generatorClass.name() + " (" + std::to_string(count) + " layouts)");
    }
    std::sort(times.rbegin(), times.rend());
    std::cerr << "slowest recipes, all their layouts one after another on one thread:\n";
    for (std::size_t i = 0; i < times.size() && i < 5; ++i)
        std::cerr << "  " << times[i].first << " ms  " << times[i].second << "\n";
}

void checkRunsAgree()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    ResultList ours = parallelRun(), baseline = sequentialRun();
    bool same = ours.size() == baseline.size() && !ours.empty();
    for (std::size_t i = 0; same && i < ours.size(); ++i) {
        same = ours[i]->sortingOrder() == baseline[i]->sortingOrder();
        const auto a = canonicalarchive::canonicalArchiveOf(ours[i]->resultObjectsContainer());
        const auto b = canonicalarchive::canonicalArchiveOf(baseline[i]->resultObjectsContainer());
        same = same && a && b && *a == *b;
    }
    if (!same) {
        std::cerr << "the parallel run and the sequential instances disagree\n";
        std::abort();
    }
    std::cerr << "suggestion run: " << ours.size() << " results of " << fixture().classes.size()
              << " built recipes, the same canvases in parallel and one after another\n";
    release(ours);
    release(baseline);
    reportSlowestRecipes();
}

void BM_SuggestionRun(benchmark::State& state)
{
    checkRunsAgree();
    // "All threads" is every core, at most 8 (the machines the run is measured on).
    const int threads = state.range(0) > 0 ? int(state.range(0)) : std::min(8, int(std::thread::hardware_concurrency()));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    for (auto _ : state) {
        ResultList results = parallelRun();
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming();
        release(results);
        state.ResumeTiming();
    }
    state.SetLabel("Sun Rise / SR / Design Studio, the run's body on " + std::to_string(threads) + " threads");
}
BENCHMARK(BM_SuggestionRun)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SuggestionRunSequentialInstances(benchmark::State& state)
{
    checkRunsAgree();
    for (auto _ : state) {
        ResultList results = sequentialRun();
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming();
        release(results);
        state.ResumeTiming();
    }
    state.SetLabel("the same instances one after another, one thread");
}
BENCHMARK(BM_SuggestionRunSequentialInstances)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Text layout of a 30-letter name -----------------------------------------------------------

const std::u16string kThirtyLetters = u"Northern Lights Design Company";
static_assert(sizeof(u"Northern Lights Design Company") / sizeof(char16_t) - 1 == 30);

// The recipe base's text layout working in a canvas the benchmark hands it.
class NameLayout : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNObjectsContainer> objectsContainerToUseForCommonUtilities() const override { return canvas; }
    std::shared_ptr<MNBaseObject> layOut(const ResultPointer& result)
    {
        return objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
            input()->nameComponent(), kTypographyWholeComponent, {font()}, result, true, 1);
    }
    static const platform::Font& font()
    {
        static const platform::Font f = *platform::Font::withName("HelveticaNeue-Bold", 90);
        return f;
    }
};

std::shared_ptr<NameLayout> thirtyLetterLayout()
{
    auto input = Input::create();
    input->nameComponent()->forceSetCompleteString(kThirtyLetters);
    auto layout = std::make_shared<NameLayout>();
    layout->initWithSuggestionsGeneratorAndInput(nullptr, input);
    input->teardown();
    return layout;
}

// The same string and font as one text object, placed in the canvas as the layout places its own.
std::shared_ptr<MNTextObject> directTextObject(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto text = MNTextObject::create(canvas);
    text->textContainer()->beginChanges();
    text->textContainer()->setFont(NameLayout::font());
    canvas->addObject(text);
    text->setScale(platform::Size(1, 1));
    text->textContainer()->setText(kThirtyLetters);
    text->textContainer()->endChanges();
    return text;
}

void checkLayoutsAgree()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    auto layout = thirtyLetterLayout();
    layout->canvas = MNObjectsContainer::create();
    auto result = std::make_shared<MNObjectsContainerNameTypographySuggestionsGeneratorResult>();
    auto laidOut = std::dynamic_pointer_cast<MNTextObject>(layout->layOut(result));
    auto canvas = MNObjectsContainer::create();
    auto direct = directTextObject(canvas);
    if (!laidOut || laidOut->textContainer()->text() != direct->textContainer()->text() ||
        laidOut->textContainer()->letters().size() != direct->textContainer()->letters().size() ||
        std::abs(laidOut->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).size.width -
                 direct->transformedMaskRectWithAdditionalTransformToApply(std::nullopt).size.width) > 1e-6 ||
        result->allInputComponentLettersWithObjects().size() != 27) {
        std::cerr << "the text layout and the direct text object disagree\n";
        std::abort();
    }
    std::cerr << "text layout: the same 30 letters and width as the direct text object, 27 letters mapped\n";
    result->teardown();
    layout->canvas->teardown();
    canvas->teardown();
}

void BM_TextLayoutOfThirtyLetterName(benchmark::State& state)
{
    checkLayoutsAgree();
    auto layout = thirtyLetterLayout();
    for (auto _ : state) {
        state.PauseTiming();
        layout->canvas = MNObjectsContainer::create();
        auto result = std::make_shared<MNObjectsContainerNameTypographySuggestionsGeneratorResult>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(layout->layOut(result).get());
        state.PauseTiming();
        result->teardown();
        layout->canvas->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("\"Northern Lights Design Company\" by the text layout, letters mapped, one thread");
}
BENCHMARK(BM_TextLayoutOfThirtyLetterName)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TextObjectMadeDirectly(benchmark::State& state)
{
    checkLayoutsAgree();
    for (auto _ : state) {
        state.PauseTiming();
        auto canvas = MNObjectsContainer::create();
        state.ResumeTiming();
        benchmark::DoNotOptimize(directTextObject(canvas).get());
        state.PauseTiming();
        canvas->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("the same string and font as one text object made directly, one thread");
}
BENCHMARK(BM_TextObjectMadeDirectly)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
