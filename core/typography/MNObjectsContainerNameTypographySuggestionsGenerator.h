#pragma once

// The suggestion run: every recipe of the table, for every result index it offers, laid out in
// parallel on the workers of the user-interactive global queue, collected under one lock,
// sorted by place (place x 100 + index) and handed to the caller on the main queue. A class
// operation then groups results into the categories the suggestion grid shows.
//
// Random numbers: each run draws one run seed from the process-wide random source; every recipe
// instance seeds its own generator from that seed and its place and index, so suggestions differ
// from run to run while a run's results never depend on thread timing (and a test or benchmark
// fixes the seed).

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MNTypographyGeneratorClass;
class MNObjectsContainerNameTypographySuggestionsGeneratorInput;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;

class MNObjectsContainerNameTypographySuggestionsGenerator : public platform::Object {
public:
    using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
    using ResultPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResult>;
    using ResultList = std::vector<ResultPointer>;
    using CompletionHandler = std::function<void(const ResultList& results)>;

    // One group of the suggestion grid: a category with its results.
    struct CategoryGroup {
        // "_TypographySuggestions_GeneratorCategory_<suffix>", or "UNCATEGORIZED".
        std::string categoryNameKey;
        // The key's text in the core "Localizable" table (the key itself when missing).
        std::string categoryName;
        // The category's results in the order of the given list.
        ResultList results;
        // The list position of the category's first result; INT64_MAX for "UNCATEGORIZED".
        std::int64_t order = 0;
    };

    static constexpr const char* kUncategorizedCategoryKey = "UNCATEGORIZED";

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the caller's input itself (each run copies it when it starts).
    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator> createWithInput(const std::shared_ptr<Input>& input);
    void initWithInput(const std::shared_ptr<Input>& input) { m_input = input; }
    void teardown() override;
    const std::shared_ptr<Input>& input() const { return m_input; }

    // Starts a run and returns at once; the handler is called once, on the main queue, with the
    // sorted results (possibly none). The input is copied now: later edits do not reach the run.
    void generateWithCompletionHandler(CompletionHandler handler);
    // The same with a given run seed.
    void generateWithRunSeedAndCompletionHandler(std::uint32_t runSeed, CompletionHandler handler);

    // --- The steps of a run, for the run itself, tests and benchmarks
    // A copy of the input with spaces trimmed from both ends of the name, tagline and initials.
    std::shared_ptr<Input> workingInputForRun() const;
    // Every place of the recipe table in parallel (Dispatch::apply), the results sorted. Any thread.
    ResultList resultsOfRunWithWorkingInputAndRunSeed(const std::shared_ptr<Input>& workingInput, std::uint32_t runSeed);
    // The same over the given classes (each with its place).
    ResultList resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(const std::vector<MNTypographyGeneratorClass>& classes,
                                                                         const std::shared_ptr<Input>& workingInput,
                                                                         std::uint32_t runSeed);
    // What a run does for one index of one recipe: a new instance seeded for the run, its result
    // with its sorting order set; none when the layout came out empty.
    ResultPointer generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(const MNTypographyGeneratorClass& generatorClass,
                                                                                  std::int64_t index,
                                                                                  const std::shared_ptr<Input>& workingInput,
                                                                                  std::uint32_t runSeed);
    // The seed of the instance at (place, index) in a run.
    static std::uint32_t randomSeedOfRecipeInstance(std::uint32_t runSeed, std::int64_t registryPosition, std::int64_t index);
    // The storage of the results the last run sorted (a run hands that very list to the main
    // thread, without copying or sorting it there).
    const void* storageOfLastSortedResults() const { return m_storageOfLastSortedResults.load(); }

    // The results grouped by category, ordered by each category's first result.
    static std::vector<CategoryGroup> orderedResultDictionaryByCategoryName(const ResultList& results);

private:
    std::shared_ptr<Input> m_input;
    std::atomic<const void*> m_storageOfLastSortedResults {nullptr};
};
