// The styled variants and the letter substitutions of the first classic "Sun Rise" / "Design
// Studio" layout:
// - the 98 variants made by the manager (a run on its worker, delivered on the main queue), against
//   the same identifiers generated one by one on the benchmark thread with the same seeds. Both
//   are one thread by design; before timing both must give the same canvases (identifiers and
//   dates aside). The label gives the time of one variant.
// - the offers for the S of "Sun Rise" plus one substitution (the dollar sign), against making the
//   same layout afresh. Before timing, the layout made again with the original S restored must
//   equal the fresh one.
//
// Process CPU time is measured with the wall time, so the CPU column counts every worker.

#include "bench/support/PrivateBenchHome.h"
#include "core/model/MNObjectsContainer.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/MNTypographyGeneratorClass.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"
#include "platform/foundation/ClassInfo.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/CanonicalArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace {

using Generator = MNObjectsContainerNameTypographySuggestionsGenerator;
using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;
using ResultPointer = std::shared_ptr<Result>;
using ResultList = std::vector<ResultPointer>;
using VariantsManager = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
using VariantGenerator = VariantsManager::VariantGenerator;
using SubstitutionManager = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager;
using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;

// Initialised before the registrations further down, as namespace-scope objects of one file are
// set up in order, so the call has run before any benchmark here can start.
const bool privateHome = benchsupport::usePrivateHome("typography-variants");
// Held constant so that each call of fresh() repeats the same layout; the substitution check
// compares a restored layout with a newly made one and relies on this.
constexpr std::uint32_t kRunSeed = 20240611;
// Both ways of making the variants must start from this one seed, or their canvases could not be
// compared one to one.
constexpr std::uint32_t kVariantSeed = 777;
// The recipe is looked up by this string at run time, so renaming the class without changing it
// here compiles but aborts in the Layout constructor.
constexpr const char* kClassicRecipe = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1";

struct Layout {
    std::shared_ptr<Generator> run;
    std::shared_ptr<Input> working;
    // A plain pointer that this struct does not own. The constructor aborts when the lookup gives
    // null, so fresh() dereferences it without a test.
    const MNTypographyGeneratorClass* recipe = nullptr;

    Layout()
    {
        auto input = Input::create();
        input->nameComponent()->forceSetCompleteString(u"Sun Rise");
        input->initialsComponent()->forceSetCompleteString(u"SR");
        input->taglineComponent()->forceSetCompleteString(u"Design Studio");
        run = Generator::createWithInput(input);
        working = run->workingInputForRun();
        recipe = MNTypographyGeneratorClass::named(kClassicRecipe);
        if (!recipe) {
            std::cerr << kClassicRecipe << " is not built\n";
            std::abort();
        }
    }
    // The first classic layout, made afresh.
    ResultPointer fresh() const { return run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(*recipe, 0, working, kRunSeed); }
};

const Layout& layout()
{
    // Built on the first call and kept until the process ends. The checks reach it before the
    // timed loops, so its cost stays out of the measurements.
    static const Layout made;
    return made;
}

// One shared layout that all the variants and substitutions start from. Callers must not tear it
// down, since later iterations use it again; layout().fresh() gives a separate result that the
// caller may tear down.
const ResultPointer& baseResult()
{
    static const ResultPointer base = layout().fresh();
    return base;
}

void release(ResultList& results)
{
    // The list from the manager is taken over as delivered, without a look at its entries, so null
    // ones are skipped here.
    for (const auto& result : results)
        if (result)
            result->teardown();
    results.clear();
}

// --- Variants ----------------------------------------------------------------------------------

ResultList variantsByTheManager()
{
    auto manager = VariantsManager::createWithBaseResult(baseResult());
    bool delivered = false;
    ResultList results;
    // The handler writes to locals of this function by reference, so the function has to wait for
    // it. It fills results before it sets delivered, so the wait ends with the list complete.
    manager->generateWithRunSeedAndCompletionHandler(kVariantSeed, [&](const ResultList& variants) {
        results = variants;
        delivered = true;
    });
    // The variants arrive on the main queue, so the main run loop has to be turned here; simply
    // blocking this thread would keep the handler from running.
    platform::RunLoop::main().runUntil([&] { return delivered; }, 300);
    manager->teardown();
    return results;
}

// The baseline: every identifier of every generator, one after another on this thread.
ResultList variantsOneByOne()
{
    auto manager = VariantsManager::createWithBaseResult(baseResult());
    ResultList results;
    const auto& classes = VariantsManager::allAvailableGeneratorClasses();
    for (std::size_t position = 0; position < classes.size(); ++position) {
        // This instance only tells which identifiers to make. Each variant then gets a generator
        // of its own, so no generator state passes from one variant to the next.
        auto asking = std::dynamic_pointer_cast<VariantGenerator>(classes[position]->create());
        const auto identifiers = asking->identifiersToPassToGenerateForResult(baseResult());
        for (std::size_t index = 0; index < identifiers.size(); ++index) {
            auto generator = std::dynamic_pointer_cast<VariantGenerator>(classes[position]->create());
            generator->initWithFilterSuggestionsManager(manager);
            // The seed comes from the class position and the identifier index, not from a running
            // count. Index 3 of the class at position 2 gets randomSeedOfVariant(777, 2, 3)
            // however many variants came before, so a null result does not shift the later seeds.
            generator->setRandomSeed(VariantsManager::randomSeedOfVariant(kVariantSeed, std::int64_t(position), std::int64_t(index)));
            if (auto variant = generator->generateResultWithIdentifierInBaseResult(identifiers[index], baseResult()))
                results.push_back(variant);
            generator->teardown();
        }
    }
    manager->teardown();
    return results;
}

void checkVariantsAgree()
{
    // Both variant benchmarks call this check, and the library may enter a benchmark function
    // several times while it settles the iteration count; the flag keeps the comparison to one
    // run.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    ResultList ours = variantsByTheManager(), baseline = variantsOneByOne();
    // The 98 here is also the factor in both "per variant" counters, so a change in the number of
    // variants has to be made in all three places. With 97 variants same is false at once and the
    // loop is skipped.
    bool same = ours.size() == 98 && baseline.size() == ours.size();
    // Variants are compared by position, so both ways must deliver them in the same order. The
    // equal sizes tested above keep the index valid for both lists.
    for (std::size_t i = 0; same && i < ours.size(); ++i) {
        const auto a = canonicalarchive::canonicalArchiveOf(ours[i]->resultObjectsContainer());
        const auto b = canonicalarchive::canonicalArchiveOf(baseline[i]->resultObjectsContainer());
        // Both archives must exist before they are dereferenced, and a missing one counts as a
        // disagreement.
        same = a && b && *a == *b;
    }
    if (!same) {
        std::cerr << "the manager's variants and the one-by-one variants disagree (" << ours.size() << ", " << baseline.size() << ")\n";
        std::abort();
    }
    std::cerr << "styled variants: " << ours.size() << " variants, the same canvases by the manager and one by one\n";
    release(ours);
    release(baseline);
}

void BM_StyledVariantsByTheManager(benchmark::State& state)
{
    checkVariantsAgree();
    for (auto _ : state) {
        ResultList results = variantsByTheManager();
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming();
        release(results);
        state.ResumeTiming();
    }
    // The rate divides the number of variants by the elapsed time and kInvert turns it over into
    // seconds per variant. Ten iterations in 4.9 s give 980 / 4.9 = 200 per second, shown as 5 ms.
    state.counters["per variant"] = benchmark::Counter(double(state.iterations()) * 98, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("98 variants of the first classic Sun Rise layout, one worker, delivered on the main queue");
}
// With UseRealTime the iteration count and the rate follow wall time, which includes the wait for
// the worker; this thread's own CPU time would miss that work.
BENCHMARK(BM_StyledVariantsByTheManager)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_StyledVariantsOneByOne(benchmark::State& state)
{
    checkVariantsAgree();
    for (auto _ : state) {
        ResultList results = variantsOneByOne();
        benchmark::DoNotOptimize(results.data());
        state.PauseTiming();
        release(results);
        state.ResumeTiming();
    }
    state.counters["per variant"] = benchmark::Counter(double(state.iterations()) * 98, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("the same identifiers and seeds one by one on the benchmark thread");
}
BENCHMARK(BM_StyledVariantsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Substitution ------------------------------------------------------------------------------

std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter> firstS(const ResultPointer& result)
{
    // The match is case-sensitive: the small s in "Rise" and "Design" is passed over, but the S of
    // "Studio" would match too, so the order of this list decides which one is returned. Letters
    // that are not text letters are skipped.
    for (const auto& letter : result->allInputComponentLettersWithObjects())
        if (letter->asTextLetter() && letter->asTextLetter()->letter() == u'S')
            return letter;
    return nullptr;
}

// The offers for the S and the layout made again with the dollar sign: what a person's click
// on the S and then on "$" costs.
ResultPointer offersAndOneSubstitution(SubstitutionManager::LettersByCategory* offersOut = nullptr)
{
    auto manager = SubstitutionManager::createWithResult(baseResult());
    std::vector<std::string> keys;
    auto offers = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(firstS(baseResult()), &keys);
    // Indexing gives an empty list when the category is absent, so the one empty() test below
    // covers both cases and guards back().
    const auto& letters = offers["Letters"];
    // The dollar sign is taken to be the last offer under "Letters". The check confirms this by
    // looking for a '$' in the layout that comes out.
    if (letters.empty() || !manager->substituteLetterWithSameIdentifierInInputWithLetter(letters.back())) {
        std::cerr << "no dollar sign offered for the S\n";
        std::abort();
    }
    // Only the check asks for the offers; the benchmark passes nothing, so this copy is not part
    // of its time.
    if (offersOut)
        *offersOut = offers;
    // Fetched after the substitution, as that is when the manager has the remade layout, and
    // before its teardown. The caller has to tear the result down.
    ResultPointer substituted = manager->result();
    manager->teardown();
    return substituted;
}

void checkSubstitutionAgrees()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    SubstitutionManager::LettersByCategory offers;
    ResultPointer dollar = offersAndOneSubstitution(&offers);
    auto manager = SubstitutionManager::createWithResult(dollar);
    std::vector<std::string> keys;
    auto back = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(firstS(baseResult()), &keys);
    // The dollar letter's offers, derived from the first typed S: its original comes first.
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter> shownDollar;
    for (const auto& letter : dollar->allInputComponentLettersWithObjects())
        if (letter->asTextLetter() && letter->asTextLetter()->letter() == u'$')
            shownDollar = letter;
    // The map returned by the call is a temporary, so the list is copied out of it and stays valid
    // for the next statement.
    auto restore = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(shownDollar, &keys)["Original"];
    const bool substituted = shownDollar && !restore.empty() && manager->substituteLetterWithSameIdentifierInInputWithLetter(restore.front());
    ResultPointer restored = manager->result();
    ResultPointer fresh = layout().fresh();
    // A null restored layout becomes an empty archive, which the test below treats as a failure
    // before it dereferences either one.
    const auto a = restored ? canonicalarchive::canonicalArchiveOf(restored->resultObjectsContainer()) : std::nullopt;
    const auto b = canonicalarchive::canonicalArchiveOf(fresh->resultObjectsContainer());
    std::size_t count = 0;
    for (const auto& [key, letters] : offers)
        count += letters.size();
    if (!substituted || !a || !b || *a != *b) {
        std::cerr << "the layout with its S restored differs from the fresh layout\n";
        std::abort();
    }
    std::cerr << "letter substitution: " << count << " offers for the S in " << offers.size()
              << " categories; with the S restored the layout equals the fresh one\n";
    // These three belong to this check alone. The shared base result is left out because the
    // benchmarks still need it.
    for (const auto& result : {dollar, restored, fresh})
        result->teardown();
}

void BM_OffersForOneLetterAndOneSubstitution(benchmark::State& state)
{
    checkSubstitutionAgrees();
    for (auto _ : state) {
        // The timed part covers creating the manager, collecting the offers, remaking the layout
        // and tearing the manager down; only the teardown of the resulting layout is excluded.
        ResultPointer substituted = offersAndOneSubstitution();
        benchmark::DoNotOptimize(substituted.get());
        state.PauseTiming();
        substituted->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("the offers for the S of Sun Rise and the layout with the dollar sign, main thread");
}
BENCHMARK(BM_OffersForOneLetterAndOneSubstitution)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_TheSameLayoutAfresh(benchmark::State& state)
{
    // Running the same check here means the shared layouts are already built before timing, even
    // when a filter selects this benchmark alone.
    checkSubstitutionAgrees();
    for (auto _ : state) {
        ResultPointer fresh = layout().fresh();
        benchmark::DoNotOptimize(fresh.get());
        state.PauseTiming();
        fresh->teardown();
        state.ResumeTiming();
    }
    state.SetLabel("the first classic Sun Rise layout made afresh, one thread");
}
BENCHMARK(BM_TheSameLayoutAfresh)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
