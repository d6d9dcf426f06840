/*
 * Lets a registered recipe class be found by name, asked how many results an input gives, and
 * turned into a working recipe. Lookups share one list that is filled on the first call and then
 * stays fixed. The count and the new recipe each come from a fresh instance made through the class
 * record.
 */
#include "core/typography/MNTypographyGeneratorClass.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "platform/foundation/ClassInfo.h"

// The result points into the static list, so callers must not delete it, and a class registered
// after the first call is not found.
const MNTypographyGeneratorClass* MNTypographyGeneratorClass::named(std::string_view name)
{
    // Built once: classes register when the library loads, before anyone asks.
    static const std::vector<MNTypographyGeneratorClass> classes =
        MNObjectsContainerNameTypographySuggestionsBaseGenerator::allAvailableGeneratorClasses();
    for (const auto& generatorClass : classes)
        if (generatorClass.name() == name)
            return &generatorClass;
    return nullptr;
}

const std::string& MNTypographyGeneratorClass::name() const
{
    return m_classInfo->name();
}

std::int64_t MNTypographyGeneratorClass::numberOfResultsToBeReturnedForInput(
    const MNObjectsContainerNameTypographySuggestionsGeneratorInput& input) const
{
    // An instance that is not a recipe fails the cast and counts as 0 results.
    auto answering = std::dynamic_pointer_cast<MNObjectsContainerNameTypographySuggestionsBaseGenerator>(m_classInfo->create());
    return answering ? answering->numberOfResultsToBeReturnedForInput(input) : 0;
}

std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>
MNTypographyGeneratorClass::newGeneratorWithSuggestionsGeneratorAndInput(
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input) const
{
    auto made = std::dynamic_pointer_cast<MNObjectsContainerNameTypographySuggestionsBaseGenerator>(m_classInfo->create());
    // When the cast fails, nothing is set up and the caller receives a null pointer.
    if (made)
        made->initWithSuggestionsGeneratorAndInput(suggestionsGenerator, input);
    return made;
}
