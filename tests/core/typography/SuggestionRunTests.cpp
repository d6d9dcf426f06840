// The suggestion run: the recipe table, sorting orders by place, categories in order of their
// first result, trimmed input, one delivery on the main thread without copies, and results that
// depend on the run seed alone, not on thread timing.

#include "ProbeRecipe.h"
#include "TypographyTestSupport.h"

#include "platform/foundation/ClassRegistry.h"
#include "tests/support/CanonicalArchive.h"

#include <set>
#include <thread>

using namespace typographytest;

namespace {

using ProbeA = ProbeRecipe<3>;
using ProbeB = ProbeRecipe<4>;

// ProbeA and ProbeB hold their count and body callbacks in static members, so whatever one test
// assigns would still be set when the next one starts.
class SuggestionRun : public testing::Test {
protected:
    // Runs after the test body has returned, also when a fatal assertion ended it early. By then
    // the locals that some callbacks capture by reference are gone, so the callbacks must be
    // dropped before another test can call them.
    void TearDown() override
    {
        ProbeA::reset();
        ProbeB::reset();
    }
};

// Only the key and the order are set, with no canvas and no run, because grouping by category is
// tested on these two values alone.
ResultPointer resultWithCategory(std::optional<std::string> key, std::int64_t order)
{
    auto result = std::make_shared<Result>();
    result->setCategoryNameLocalizationKey(std::move(key));
    result->setSortingOrder(order);
    return result;
}


// The two canvases archive alike; the first line that differs is named.
void expectSameArchives(const ResultPointer& a, const ResultPointer& b)
{
    const auto first = canonicalarchive::canonicalArchiveOf(a->resultObjectsContainer());
    const auto second = canonicalarchive::canonicalArchiveOf(b->resultObjectsContainer());
    // A failed ASSERT leaves this helper only, not the test that called it, so a caller looping
    // over pairs goes on to the next pair.
    ASSERT_TRUE(first && second);
    // Equal sizes must be settled first: the loop below indexes both archives up to the size of
    // the first.
    ASSERT_EQ(first->size(), second->size()) << a->sortingOrder();
    for (std::size_t line = 0; line < first->size(); ++line)
        if ((*first)[line] != (*second)[line]) {
            ADD_FAILURE() << a->sortingOrder() << ": object " << line << " differs: " << (*first)[line] << " | " << (*second)[line];
            return;
        }
}

} // namespace

TEST_F(SuggestionRun, TheRecipeTableListsSeventyNamesAndResolvesOnlyRecipes)
{
    const auto& names = BaseGenerator::registeredGeneratorClassNames();
    // A repeated name collapses in the set, so reaching 70 takes seventy distinct names.
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 70u);
    std::size_t withoutY = 0;
    for (std::string_view name : names) {
        EXPECT_TRUE(name.starts_with("MNObjectsContainerNameTypograph")) << name;
        // The shorter prefix fits both spellings, so this counts the names where no "y" follows
        // it. The comparison adds 1 or 0: the name at place 54 continues with "CLetter" and
        // counts, the one at place 1 continues with "yTop" and does not.
        withoutY += !name.starts_with("MNObjectsContainerNameTypography");
    }
    EXPECT_EQ(withoutY, 17u);
    // A name's place in the table feeds the sorting order of its results, place times 100 plus
    // index, so moving a name would shift its suggestions. Place 54, for example, owns the orders
    // from 5400.
    EXPECT_EQ(names[1], "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1");
    EXPECT_EQ(names[5], "MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1");
    EXPECT_EQ(names[13], "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3");
    EXPECT_EQ(names[54], "MNObjectsContainerNameTypographCLetterEffectGenerator1");
    EXPECT_EQ(names[69], "MNObjectsContainerNameTypographDiamondNameGenerator1");

    // Built classes keep their places; unbuilt places are skipped, never renumbered.
    const auto classes = BaseGenerator::allAvailableGeneratorClasses();
    ASSERT_GE(classes.size(), 4u);
    // Starting at -1 lets place 0 pass the strict comparison below, which also rules out two
    // classes sharing a place.
    std::int64_t previous = -1;
    for (const auto& generatorClass : classes) {
        EXPECT_GT(generatorClass.registryPosition(), previous);
        EXPECT_EQ(generatorClass.name(), names[std::size_t(generatorClass.registryPosition())]);
        EXPECT_TRUE(generatorClass.classInfo().isSubclassOf(BaseGenerator::classInfo()));
        previous = generatorClass.registryPosition();
    }
    for (auto [name, place] : std::vector<std::pair<std::string_view, std::int64_t>> {
             {names[1], 1}, {names[5], 5}, {names[13], 13}, {names[54], 54}}) {
        // The lookup answers with a pointer that is null for an unknown name, hence the ASSERT
        // before it is read.
        const auto* found = MNTypographyGeneratorClass::named(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->registryPosition(), place);
    }
    // A registered class that is no recipe, or a name outside the table, is never a recipe.
    EXPECT_FALSE(MNTypographyGeneratorClass::named("MNRectObject"));
    // The probe can still be run as a recipe, because the tests below wrap its class with a place
    // of their own instead of looking it up by name.
    EXPECT_FALSE(MNTypographyGeneratorClass::named(ProbeA::classInfo().name()));
    EXPECT_FALSE(MNTypographyGeneratorClass::named(""));
}

TEST_F(SuggestionRun, ResultsAreOrderedByPlaceTimesOneHundredPlusIndex)
{
    ProbeA::count = [](const Input&) { return 2; };
    ProbeB::count = [](const Input&) { return 3; };
    // Generic in the probe type so that one body serves both probes. An index whose body adds no
    // object yields no result, which is how order 401 is made to go missing.
    auto body = [](auto& probe, std::int64_t index, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        // Index 1 of the later place makes nothing: it is missing, the others keep their orders.
        if (probe.objectClass().name() == ProbeB::classInfo().name() && index == 1)
            return;
        probe.newRectObjectWithFrame({0, 0, 10.0 + double(index), 10}, 4);
    };
    ProbeA::body = body;
    ProbeB::body = body;
    auto run = Generator::createWithInput(inputWith(u"Sun"));
    auto working = run->workingInputForRun();
    // The later place is listed first on purpose: the expected order can then only come from the
    // places, not from the sequence in which the classes are handed in.
    const std::vector<MNTypographyGeneratorClass> classes = {MNTypographyGeneratorClass(4, ProbeB::classInfo()),
                                                             MNTypographyGeneratorClass(3, ProbeA::classInfo())};
    // Repeated because workers may finish in a different sequence each time, while the sorted list
    // must stay the same.
    for (int repeat = 0; repeat < 5; ++repeat) {
        auto results = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classes, working, kTestRunSeed);
        // Place 3 with two results gives 300 and 301. Place 4 with three gives 400, 401 and 402,
        // of which 401 made nothing, and 402 does not move up to fill the gap.
        EXPECT_EQ(ordersOf(results), (std::vector<std::int64_t> {300, 301, 400, 402}));
        EXPECT_EQ(results[1]->resultIndexInGenerator(), 1);
        EXPECT_EQ(results[0]->suggestionsGenerator(), run);
        // Equal addresses show that the list the run sorted is the one returned, moved out rather
        // than copied.
        EXPECT_EQ(run->storageOfLastSortedResults(), results.data());
        tearDown(results);
    }
    // The working input serves all five rounds, so it is torn down only after the last of them.
    working->teardown();
}

TEST_F(SuggestionRun, CategoriesFollowTheirFirstResultAndUncategorisedComesLast)
{
    const std::string classic = "_TypographySuggestions_GeneratorCategory_Classic";
    const std::string frames = "_TypographySuggestions_GeneratorCategory_Frames";
    const std::string unknown = "_TypographySuggestions_GeneratorCategory_NoSuchCategory";
    // The result without a key has the lowest order, yet its group must come last. The classic
    // results are interrupted by another one, so grouping has to gather them across the gap and
    // not just join neighbours.
    const ResultList results = {resultWithCategory(std::nullopt, 0), resultWithCategory(classic, 1),  resultWithCategory(classic, 2),
                                resultWithCategory("", 3),           resultWithCategory(classic, 4),  resultWithCategory(classic, 5),
                                resultWithCategory(classic, 6),      resultWithCategory(frames, 7),   resultWithCategory(unknown, 8),
                                resultWithCategory(frames, 9)};
    const auto groups = Generator::orderedResultDictionaryByCategoryName(results);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].categoryNameKey, classic);
    EXPECT_EQ(groups[0].categoryName, "Classic");
    // A group takes the order of its first result: 1 for classic, 7 for frames, 8 for the unknown
    // key. The groups are sorted by that number.
    EXPECT_EQ(groups[0].order, 1);
    EXPECT_EQ(ordersOf(groups[0].results), (std::vector<std::int64_t> {1, 2, 4, 5, 6}));
    EXPECT_EQ(groups[1].categoryNameKey, frames);
    EXPECT_EQ(groups[1].categoryName, "Frames");
    EXPECT_EQ(groups[1].order, 7);
    EXPECT_EQ(ordersOf(groups[1].results), (std::vector<std::int64_t> {7, 9}));
    // A key without a text shows the key.
    EXPECT_EQ(groups[2].categoryName, unknown);
    EXPECT_EQ(groups[2].order, 8);
    EXPECT_EQ(groups[3].categoryNameKey, "UNCATEGORIZED");
    // The largest possible order keeps this group behind every real category, although it holds
    // result 0.
    EXPECT_EQ(groups[3].order, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ordersOf(groups[3].results), (std::vector<std::int64_t> {0, 3}));
    EXPECT_TRUE(Generator::orderedResultDictionaryByCategoryName({}).empty());

    // Every category key of the recipes has its English text.
    for (const char* suffix : {"Classic", "Stacked", "Frames", "Futuristic", "Decorations", "LargeInitials", "Initials",
                               "ExpandedCharacter", "LetterEffects", "FontEffects", "EmphasizedLetters", "Distorted", "Checkerboard",
                               "Symbols"}) {
        // One result makes exactly one group, so front() is valid. A key without a text would come
        // back as its own name, which is what the inequality below detects.
        const auto named = Generator::orderedResultDictionaryByCategoryName(
            {resultWithCategory(std::string("_TypographySuggestions_GeneratorCategory_") + suffix, 0)});
        EXPECT_NE(named.front().categoryName, named.front().categoryNameKey) << suffix;
        EXPECT_FALSE(named.front().categoryName.empty()) << suffix;
    }
}

TEST_F(SuggestionRun, SpacesAtTheEndsNeverReachARecipeAndInnerSpacesDo)
{
    auto input = inputWith(u"  Sun  Rise ", u" SR", u"Design Studio   ");
    auto run = Generator::createWithInput(input);
    // The working input is a separate, trimmed object that the caller must tear down. The two
    // spaces between the words survive; only those at the ends go.
    auto working = run->workingInputForRun();
    EXPECT_EQ(working->nameComponent()->completeStringOfTextLetterCharacters(), u"Sun  Rise");
    EXPECT_EQ(working->initialsComponent()->completeStringOfTextLetterCharacters(), u"SR");
    EXPECT_EQ(working->taglineComponent()->completeStringOfTextLetterCharacters(), u"Design Studio");
    // The caller's input is left as typed.
    EXPECT_EQ(input->nameComponent()->completeStringOfTextLetterCharacters(), u"  Sun  Rise ");
    working->teardown();

    // The callbacks may run on worker threads, so both take this lock before they append. The list
    // is read without it only after the run call has returned.
    std::mutex seenLock;
    std::vector<std::u16string> seen;
    ProbeA::count = [&](const Input& given) {
        std::lock_guard guard(seenLock);
        seen.push_back(given.nameComponent()->completeStringOfTextLetterCharacters());
        return 1;
    };
    // Records the name the recipe instance sees and adds no object, so the run ends with an empty
    // result list.
    ProbeA::body = [&](ProbeA& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        std::lock_guard guard(seenLock);
        seen.push_back(probe.input()->nameComponent()->completeStringOfTextLetterCharacters());
    };
    // The first working input has already been torn down, so the run needs a fresh one.
    working = run->workingInputForRun();
    auto results = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed({MNTypographyGeneratorClass(0, ProbeA::classInfo())},
                                                                                  working, kTestRunSeed);
    EXPECT_TRUE(results.empty());
    // One entry comes from the count callback and one from the body of index 0, so this also shows
    // that each was called once.
    EXPECT_EQ(seen, (std::vector<std::u16string> {u"Sun  Rise", u"Sun  Rise"}));
    working->teardown();
}

TEST_F(SuggestionRun, TheHandlerRunsOnceOnTheMainThreadWithTheSortedListAlsoWhenEmpty)
{
    for (const auto& input : {inputWith(u"", u"", u""), inputWith(u"   ", u" ", u""), sunRiseInput()}) {
        auto run = Generator::createWithInput(input);
        // The copy counter is shared by all results and never reset here, so only its change
        // across the run says anything.
        const std::int64_t copiesBefore = Result::numberOfCopiesMade();
        RunOutcome outcome = runAndWait(run);
        EXPECT_EQ(outcome.handlerCalls, 1);
        EXPECT_TRUE(outcome.handlerRanOnMainThread);
        // The list sorted on the worker is the list the handler got: not copied, not sorted again.
        EXPECT_EQ(outcome.deliveredStorage, run->storageOfLastSortedResults());
        EXPECT_EQ(Result::numberOfCopiesMade(), copiesBefore);
        if (input->nameComponent()->completeStringOfTextLetterCharacters() == u"Sun Rise") {
            EXPECT_EQ(outcome.results.size(), numberOfResultsOfEveryBuiltRecipe(input));
            // A fixed floor beside the computed number, so that the test cannot pass on a run that
            // yields next to nothing.
            EXPECT_GT(outcome.results.size(), 13u);
        } else {
            EXPECT_TRUE(outcome.results.empty());
        }
        auto orders = ordersOf(outcome.results);
        EXPECT_TRUE(std::is_sorted(orders.begin(), orders.end()));
        tearDown(outcome.results);
        run->teardown();
    }
}

TEST_F(SuggestionRun, ARunSeedGivesTheSameResultsAsTheSameInstancesOneAfterAnother)
{
    ProbeA::count = [](const Input&) { return 6; };
    // A layout that draws random numbers: colours and sizes from the instance's generator.
    ProbeA::body = [](ProbeA& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        for (int i = 0; i < 4; ++i) {
            // Drawn in a statement of its own, before the height, so the sequence of draws is
            // fixed. A draw of 137 gives 10 + 137 % 90 = 57. The width is at most 99, so
            // rectangles 120 apart do not overlap.
            const double w = 10 + probe.randomNumber() % 90;
            probe.newRectObjectWithFrame({double(i) * 120, 0, w, 20 + double(probe.randomNumber() % 50)}, 4);
        }
        const auto palette =
            probe.generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                3, true, 0.2, 0.9, 0.3, 1);
        // Turns the drawn colours into a frame, so a different palette also shows up as different
        // geometry. Three colours were asked for, which makes index 2 the last; the added 1 keeps
        // the sides above zero when a component is 0.
        probe.newRectObjectWithFrame({0, -40, 100 * palette[0].red() + 1, 100 * palette[2].blue() + 1}, 4);
    };
    auto run = Generator::createWithInput(sunRiseInput());
    std::vector<MNTypographyGeneratorClass> classes = BaseGenerator::allAvailableGeneratorClasses();
    // Place 70 is one past the table's last, so the probe's six results get the orders 7000 to
    // 7005 and end the list.
    classes.emplace_back(70, ProbeA::classInfo());

    auto canonical = [](const ResultList& results) {
        std::vector<std::vector<std::string>> archives;
        for (const auto& result : results) {
            auto archive = canonicalarchive::canonicalArchiveOf(result->resultObjectsContainer());
            EXPECT_TRUE(archive);
            // An empty entry stands in for a failed archive, so that position i still belongs to
            // result i.
            archives.push_back(archive.value_or(std::vector<std::string>()));
        }
        return archives;
    };
    auto working = run->workingInputForRun();
    auto parallel = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classes, working, kTestRunSeed);
    ResultList sequential;
    // The classes are already in ascending place, so results appended one after another come out
    // in sorted order without a sort. Indices that make nothing return null and are skipped, as in
    // the parallel run.
    for (const auto& generatorClass : classes) {
        const std::int64_t count = generatorClass.numberOfResultsToBeReturnedForInput(*working);
        for (std::int64_t index = 0; index < count; ++index)
            if (auto result = run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(generatorClass, index, working,
                                                                                                  kTestRunSeed))
                sequential.push_back(result);
    }
    ASSERT_EQ(ordersOf(parallel), ordersOf(sequential));
    // Every built recipe's layouts and the probe's six.
    EXPECT_EQ(parallel.size(), numberOfResultsOfEveryBuiltRecipe(sunRiseInput()) + 6);
    EXPECT_EQ(canonical(parallel), canonical(sequential));

    // Another seed changes what the random layouts draw, and nothing else.
    auto other = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classes, working, kTestRunSeed + 1);
    const auto a = canonical(parallel), b = canonical(other);
    ASSERT_EQ(a.size(), b.size());
    // The layouts that draw random numbers: the probe's (7000 on), the tilted letters (2701)
    // and the paint splashes (4100 to 4102).
    auto drawsRandomNumbers = [](std::int64_t order) {
        // Orders read as place times 100 plus index: 2701 is index 1 of place 27, and 4100 to 4102
        // are the first three indices of place 41.
        return order >= 7000 || order == 2701 ||
               (order >= 4100 && order <= 4102);
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!drawsRandomNumbers(parallel[i]->sortingOrder())) {
            EXPECT_EQ(a[i], b[i]) << parallel[i]->sortingOrder();
        }
    // The last result is the probe's 7005. Without this check a run that ignored its seed would
    // pass everything above.
    EXPECT_NE(a.back(), b.back());
    tearDown(parallel);
    tearDown(sequential);
    tearDown(other);
    working->teardown();
}

TEST_F(SuggestionRun, ManyWorkersLayingOutAtOnceMakeWhatOneThreadMakes)
{
    // Every worker busy at once with fonts, text objects, groups and outline copies: the classic
    // recipes at 32 places (run under the thread sanitizer in its own build).
    const auto built = BaseGenerator::allAvailableGeneratorClasses();
    std::vector<MNTypographyGeneratorClass> classes;
    // The built classes are dealt out in turn: with five of them, place 7 would get the one at
    // index 2. The same recipe thus runs at several places at once, and the distinct places keep
    // the orders unique.
    for (std::int64_t place = 0; place < 32; ++place)
        classes.emplace_back(place, built[std::size_t(place) % built.size()].classInfo());
    auto run = Generator::createWithInput(inputWith(u"Cosmic Rise", u"CR", u"Design Studio"));
    auto working = run->workingInputForRun();
    auto parallel = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classes, working, kTestRunSeed);
    ResultList sequential;
    for (const auto& generatorClass : classes)
        for (std::int64_t index = 0; index < generatorClass.numberOfResultsToBeReturnedForInput(*working); ++index)
            if (auto result =
                    run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(generatorClass, index, working, kTestRunSeed))
                sequential.push_back(result);
    ASSERT_EQ(ordersOf(parallel), ordersOf(sequential));
    // More than 64 results over 32 places, so the workers have a real load to share.
    EXPECT_GT(parallel.size(), 2 * classes.size());
    // Equal order lists were asserted above, so both lists have the same length and index i means
    // the same place and layout in each.
    for (std::size_t i = 0; i < parallel.size(); ++i)
        expectSameArchives(parallel[i], sequential[i]);
    tearDown(parallel);
    tearDown(sequential);
    working->teardown();
}
