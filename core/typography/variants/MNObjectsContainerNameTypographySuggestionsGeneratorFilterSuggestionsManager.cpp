/*
 * Turns one base result into a list of styled variants. A run copies the base result on the
 * calling thread, walks the table of generator classes on a worker queue, and hands the finished
 * list to the main queue. The table position and the identifier index together pick each variant's
 * seed, so the order of both is part of what a run seed reproduces. The steps of the run take the
 * result to work on as an argument, which lets the worker use the copy and leave the manager's own
 * base result alone.
 */
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager.h"

#include "core/helpers/ProcessRandom.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Dispatch.h"

using Manager = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;

const platform::ClassInfo& Manager::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Manager>("MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager",
                                        platform::Object::classInfo())
            .registerClass();
    return info;
}

std::shared_ptr<Manager> Manager::createWithBaseResult(const ResultPointer& baseResult)
{
    auto made = std::make_shared<Manager>();
    made->initWithBaseResult(baseResult);
    return made;
}

void Manager::teardown()
{
    // Dropped before the base class is torn down. Runs already started work on their own copy and
    // do not look at this field.
    m_baseResult.reset();
    platform::Object::teardown();
}

// A class's position goes into the seeds of its variants. Putting a new class in the middle would
// give later classes other random variants for the same run seed, while adding it at the end
// leaves the existing ones as they are.
const std::vector<const platform::ClassInfo*>& Manager::allAvailableGeneratorClasses()
{
    // The classes themselves, in their fixed order: no class is ever looked up by a name.
    static const std::vector<const platform::ClassInfo*> classes = {
        &MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator::classInfo(),
        &MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator::classInfo(),
    };
    return classes;
}

std::uint32_t Manager::randomSeedOfVariant(std::uint32_t runSeed, std::int64_t classPosition, std::int64_t identifierIndex)
{
    // The suggestion run's frozen mixing of a run seed and a place: neighbouring variants get
    // unrelated sequences.
    return MNObjectsContainerNameTypographySuggestionsGenerator::randomSeedOfRecipeInstance(runSeed, classPosition, identifierIndex);
}

std::shared_ptr<Manager::VariantGenerator> Manager::newGeneratorOfClassForVariantWithRunSeed(const platform::ClassInfo& generatorClass,
                                                                                              std::int64_t classPosition,
                                                                                              std::int64_t identifierIndex,
                                                                                              std::uint32_t runSeed)
{
    // Null when the class creates something that is not a variant generator; the run then skips
    // the identifier.
    auto generator = std::dynamic_pointer_cast<VariantGenerator>(generatorClass.create());
    if (!generator)
        return nullptr;
    // The generator holds a strong reference to this manager until its teardown. The manager
    // itself has to be owned by a shared pointer, or shared_from_this() fails.
    generator->initWithFilterSuggestionsManager(std::static_pointer_cast<Manager>(shared_from_this()));
    // Seeded before the generator is handed out, since styling draws from this sequence from its
    // first step.
    generator->setRandomSeed(randomSeedOfVariant(runSeed, classPosition, identifierIndex));
    return generator;
}

Manager::ResultList Manager::resultsOfRunWithBaseResultAndRunSeed(const ResultPointer& baseResult, std::uint32_t runSeed)
{
    ResultList results;
    if (!baseResult)
        return results;
    const auto& classes = allAvailableGeneratorClasses();
    for (std::size_t position = 0; position < classes.size(); ++position) {
        const platform::ClassInfo& generatorClass = *classes[position];
        std::vector<std::string> identifiers;
        // This instance only answers the question: it gets neither a manager nor a seed, so the
        // list of identifiers must not depend on either.
        if (auto asking = std::dynamic_pointer_cast<VariantGenerator>(generatorClass.create()))
            identifiers = asking->identifiersToPassToGenerateForResult(baseResult);
        // The index, not the identifier's text, tells variants apart. If the class at position 1
        // offers the same identifier twice, the two are seeded for places (1, 0) and (1, 1) and
        // can come out differently.
        for (std::size_t index = 0; index < identifiers.size(); ++index) {
            auto generator = newGeneratorOfClassForVariantWithRunSeed(generatorClass, std::int64_t(position), std::int64_t(index), runSeed);
            if (!generator)
                continue;
            // A variant that could not be made is left out, so the list may be shorter than the
            // identifiers and its indices need not match theirs.
            if (auto variant = generator->generateResultWithIdentifierInBaseResult(identifiers[index], baseResult))
                results.push_back(std::move(variant));
            // Releases the generator's reference to the manager; the variant already in the list
            // is not touched.
            generator->teardown();
        }
    }
    return results;
}

void Manager::generateWithCompletionHandler(CompletionHandler handler)
{
    generateWithRunSeedAndCompletionHandler(static_cast<std::uint32_t>(ProcessRandom::next()), std::move(handler));
}

void Manager::generateWithRunSeedAndCompletionHandler(std::uint32_t runSeed, CompletionHandler handler)
{
    // Captured by the worker so that the manager outlives the run even if its owner lets go of it
    // meanwhile.
    auto self = std::static_pointer_cast<Manager>(shared_from_this());
    // The worker's own copy: nothing the main thread does to the base result meanwhile (showing
    // it fills caches of its objects) is read by the worker.
    auto snapshot = platform::copyAs<MNObjectsContainerNameTypographySuggestionsGeneratorResult>(m_baseResult);
    // The lambda is mutable because it moves the handler on to the main queue's block. The results
    // travel in a shared pointer, so the list itself is not copied on the way.
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInitiated)
        .async([self, snapshot, runSeed, handler = std::move(handler)]() mutable {
            // Without a snapshot the list is empty, and the handler is still called with it.
            auto results = std::make_shared<ResultList>(self->resultsOfRunWithBaseResultAndRunSeed(snapshot, runSeed));
            if (snapshot)
                snapshot->teardown();
            platform::Dispatch::mainQueue().async([results, handler = std::move(handler)] {
                if (handler)
                    handler(*results);
            });
        });
}
