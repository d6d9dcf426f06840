/*
 * Runs the recipes against a private copy of the input and returns their results in an order that
 * does not depend on which worker finishes first. The copy is made on the calling thread; a
 * background block then spreads classes and indices over the workers, and each index gets a new
 * recipe instance seeded before it lays anything out. Workers share the working input and one
 * result list, and only the list is guarded by a lock, so recipes must treat the input as
 * read-only. After sorting, the list goes to the main queue, where the handler runs before the
 * working input is torn down. Grouping by category is a separate step that expects the sorted
 * list.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"

#include "core/helpers/ProcessRandom.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

using Generator = MNObjectsContainerNameTypographySuggestionsGenerator;

namespace {
// Orders never collide while a recipe offers fewer than this many results.
constexpr std::int64_t kResultsPerPlace = 100;
} // namespace

const platform::ClassInfo& Generator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Generator>("MNObjectsContainerNameTypographySuggestionsGenerator", platform::Object::classInfo())
            .property("input", &Generator::input)
            .registerClass();
    return info;
}

// The object has to be owned by a shared_ptr, because starting a run and creating recipes both
// call shared_from_this().
std::shared_ptr<Generator> Generator::createWithInput(const std::shared_ptr<Input>& input)
{
    auto made = std::make_shared<Generator>();
    made->initWithInput(input);
    return made;
}

// Drops only the reference to the caller's input. A run already started continues with its own
// working copy.
void Generator::teardown()
{
    m_input.reset();
    platform::Object::teardown();
}

std::shared_ptr<Generator::Input> Generator::workingInputForRun() const
{
    // Without an input the run works on a newly created one. Trimming acts on the copy, so the
    // caller's text keeps its spaces.
    auto working = m_input ? platform::copyAs<Input>(m_input) : Input::create();
    for (const auto* component : {&working->nameComponent(), &working->taglineComponent(), &working->initialsComponent()})
        if (*component)
            (*component)->trimWhitespaces();
    return working;
}

// The run seed fills the upper 32 bits and place x 100 + index the lower ones, so the two do not
// overlap: place 3, index 7 contributes 307. The unsigned arithmetic wraps by definition, which
// keeps the outcome the same on every platform.
std::uint32_t Generator::randomSeedOfRecipeInstance(std::uint32_t runSeed, std::int64_t registryPosition, std::int64_t index)
{
    // SplitMix64 of the run seed and the instance's place: neighbouring places and indices get
    // unrelated sequences. Frozen: a fixed run seed gives the same results in every release.
    std::uint64_t z = (std::uint64_t(runSeed) << 32) ^ (std::uint64_t(registryPosition) * std::uint64_t(kResultsPerPlace) +
                                                         std::uint64_t(index));
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z);
}

Generator::ResultPointer Generator::generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(
    const MNTypographyGeneratorClass& generatorClass, std::int64_t index, const std::shared_ptr<Input>& workingInput,
    std::uint32_t runSeed)
{
    auto self = std::static_pointer_cast<Generator>(shared_from_this());
    // Each index gets its own instance, so recipes running in parallel share no random state or
    // other members of a generator.
    auto generator = generatorClass.newGeneratorWithSuggestionsGeneratorAndInput(self, workingInput);
    if (!generator)
        return nullptr;
    // The seed has to be set before generating; a recipe drawing numbers earlier would not follow
    // the run seed.
    generator->setRandomSeed(randomSeedOfRecipeInstance(runSeed, generatorClass.registryPosition(), index));
    auto result = generator->generateResultAtIndex(index);
    // Place 13, index 4 gets order 1304. With no result to return, the generator is torn down here
    // at once.
    if (result)
        result->setSortingOrder(generatorClass.registryPosition() * kResultsPerPlace + index);
    else
        generator->teardown();
    return result;
}

Generator::ResultList Generator::resultsOfRunWithWorkingInputAndRunSeed(const std::shared_ptr<Input>& workingInput,
                                                                        std::uint32_t runSeed)
{
    return resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(
        MNObjectsContainerNameTypographySuggestionsBaseGenerator::allAvailableGeneratorClasses(), workingInput, runSeed);
}

Generator::ResultList Generator::resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(
    const std::vector<MNTypographyGeneratorClass>& classes, const std::shared_ptr<Input>& workingInput, std::uint32_t runSeed)
{
    std::mutex lock;
    ResultList results;
    // The lambdas capture the lock and the list by reference, and the sort below reads the list,
    // so all this relies on apply() returning only after every call has finished. The index called
    // place counts within the given classes; the registry position comes from the class entry
    // itself.
    platform::Dispatch::apply(classes.size(), [&](std::size_t place) {
        const MNTypographyGeneratorClass& generatorClass = classes[place];
        const std::int64_t count = generatorClass.numberOfResultsToBeReturnedForInput(*workingInput);
        if (count < 1)
            return;
        // The indices of one recipe are independent instances too: spread over the workers
        // as well, so a recipe of many layouts does not keep one worker busy while the others
        // are done. The order comes from sorting, not from the order of completion.
        platform::Dispatch::apply(std::size_t(count), [&](std::size_t index) {
            auto result = generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(generatorClass, std::int64_t(index),
                                                                                         workingInput, runSeed);
            if (!result)
                return;
            // The lock covers only the append. The layout has run before it, so workers do not
            // wait for each other's recipes.
            std::lock_guard guard(lock);
            results.push_back(std::move(result));
        });
    });
    // The sort is not stable, so a repeatable order needs distinct keys. A recipe with 101 results
    // would break this: place 2, index 100 gives 300, the same as place 3, index 0.
    std::sort(results.begin(), results.end(),
              [](const ResultPointer& a, const ResultPointer& b) { return a->sortingOrder() < b->sortingOrder(); });
    // The address is meant for comparison and must not be dereferenced, as the list belongs to the
    // caller. With overlapping runs the last one to get here wins.
    m_storageOfLastSortedResults.store(results.data());
    return results;
}

void Generator::generateWithCompletionHandler(CompletionHandler handler)
{
    generateWithRunSeedAndCompletionHandler(static_cast<std::uint32_t>(ProcessRandom::next()), std::move(handler));
}

void Generator::generateWithRunSeedAndCompletionHandler(std::uint32_t runSeed, CompletionHandler handler)
{
    // The captured pointer keeps this object alive until the background work is done, even if the
    // caller lets go of it right after starting.
    auto self = std::static_pointer_cast<Generator>(shared_from_this());
    auto workingInput = workingInputForRun();
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
        .async([self, workingInput, runSeed, handler = std::move(handler)]() mutable {
            auto results = std::make_shared<ResultList>(self->resultsOfRunWithWorkingInputAndRunSeed(workingInput, runSeed));
            // The list travels in a shared_ptr, so passing it between queues copies only the
            // pointer. The handler receives a reference valid during its call and has to copy the
            // list to keep it.
            platform::Dispatch::mainQueue().async([results, workingInput, handler = std::move(handler)] {
                if (handler)
                    handler(*results);
                // Happens even without a handler, and only after the handler returns, so results
                // that still refer to the working input can be used inside it.
                workingInput->teardown();
            });
        });
}

std::vector<Generator::CategoryGroup> Generator::orderedResultDictionaryByCategoryName(const ResultList& results)
{
    std::vector<CategoryGroup> groups;
    // Maps a key to an index in groups; a pointer would dangle when the vector grows. The indices
    // hold only until the groups are sorted at the end.
    std::map<std::string, std::size_t, std::less<>> byKey;
    const auto bundle = platform::Bundle::named("core");
    for (std::size_t position = 0; position < results.size(); ++position) {
        const ResultPointer& result = results[position];
        if (!result)
            continue;
        const auto& categoryKey = result->categoryNameLocalizationKey();
        const std::string key = categoryKey && !categoryKey->empty() ? *categoryKey : std::string(kUncategorizedCategoryKey);
        // The size is read before the new group is appended, so it is exactly the index that group
        // will get. For a known key the stored index stays unchanged.
        auto [found, inserted] = byKey.try_emplace(key, groups.size());
        if (inserted) {
            CategoryGroup group;
            group.categoryNameKey = key;
            group.categoryName = bundle ? bundle->localizedStringForKey(key, "") : key;
            group.order = key == kUncategorizedCategoryKey ? std::numeric_limits<std::int64_t>::max()
                                                           : static_cast<std::int64_t>(position);
            groups.push_back(std::move(group));
        }
        groups[found->second].results.push_back(result);
    }
    // Groups are created in order of first appearance, so this sort only moves the uncategorized
    // one to the end. Results with categories A, none, B, A give A with two results (order 0),
    // then B (order 2), then UNCATEGORIZED.
    std::stable_sort(groups.begin(), groups.end(), [](const CategoryGroup& a, const CategoryGroup& b) { return a.order < b.order; });
    return groups;
}
