#pragma once

// The styled variants of one chosen layout: about a hundred copies of it in flat colours,
// gradients and stored material presets, each on a background with random shadows, glows or
// reflections. A run asks every variant generator of the table, in order, for its identifiers
// and lets a fresh generator make one variant per identifier, one after another on one worker
// of the user-initiated global queue; the list reaches the caller on the main queue.
//
// The worker reads only a snapshot of the base result taken when the run starts, so the base
// result may be shown, copied or even edited on the main thread meanwhile.
//
// Random numbers: each run draws a run seed from the process-wide random source, and every
// variant seeds its generator from the run seed and its place, so a run's variants never
// depend on anything but that seed (a test or benchmark fixes it).

#include "platform/foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager : public platform::Object {
public:
    using VariantGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator;
    using ResultPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResult>;
    using ResultList = std::vector<ResultPointer>;
    using CompletionHandler = std::function<void(const ResultList& results)>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager>
    createWithBaseResult(const ResultPointer& baseResult);
    void initWithBaseResult(const ResultPointer& baseResult) { m_baseResult = baseResult; }
    // Releases the base result (a run under way keeps its snapshot and still delivers).
    void teardown() override;
    const ResultPointer& baseResult() const { return m_baseResult; }

    // Starts a run and returns at once; the handler is called once, on the main queue, with the
    // variants (none without a base result).
    void generateWithCompletionHandler(CompletionHandler handler);
    // The same with a given run seed.
    void generateWithRunSeedAndCompletionHandler(std::uint32_t runSeed, CompletionHandler handler);

    // --- The steps of a run, for the run itself, tests and benchmarks
    // The variant generator classes in their fixed order.
    static const std::vector<const platform::ClassInfo*>& allAvailableGeneratorClasses();
    // Every variant of every generator for the base result, one after another on this thread.
    ResultList resultsOfRunWithBaseResultAndRunSeed(const ResultPointer& baseResult, std::uint32_t runSeed);
    // A new generator of the class for this manager, seeded as the variant at (place, index)
    // of a run is.
    std::shared_ptr<VariantGenerator> newGeneratorOfClassForVariantWithRunSeed(const platform::ClassInfo& generatorClass,
                                                                                 std::int64_t classPosition,
                                                                                 std::int64_t identifierIndex,
                                                                                 std::uint32_t runSeed);
    // The seed of the variant made for identifier `identifierIndex` of the generator at
    // `classPosition` in a run.
    static std::uint32_t randomSeedOfVariant(std::uint32_t runSeed, std::int64_t classPosition, std::int64_t identifierIndex);

private:
    ResultPointer m_baseResult;
};
