/*
 * Holds the parts of one generated logo layout and the links needed to copy, search and regenerate
 * it. Style groups sit in a plain list. Letters and objects are tied by two identity maps, one for
 * each direction and written together, while a third map keeps letter information by identifier.
 * Copying finds objects again by unique identifier in the copied canvas, so the canvas has to be
 * copied first. Regeneration runs a new recipe instance and leaves this result untouched. Teardown
 * empties the groups and maps and drops the shared pointers, after which regeneration yields null.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "platform/foundation/ClassBuilder.h"

using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;

namespace {
// The maps' first size: a name, its initials and a tagline rarely hold more letters.
constexpr std::size_t kInitialMapCapacity = 30;
} // namespace

// The index holds raw key addresses. The shared pointers in m_entries keep those keys alive, so an
// address cannot pass to another key while it is indexed; entry and index must therefore come and
// go together.
template <class Key, class Value>
void Result::OrderedIdentityMap<Key, Value>::set(const std::shared_ptr<Key>& key, const std::shared_ptr<Value>& value)
{
    if (m_entries.empty()) {
        m_entries.reserve(kInitialMapCapacity);
        m_index.reserve(kInitialMapCapacity);
    }
    // The current entry count is offered as the position and is stored only for a new key. With
    // two entries, a new key gets index 2 and is appended there; a known key keeps its place and
    // has just its value replaced.
    auto [found, inserted] = m_index.try_emplace(key.get(), m_entries.size());
    if (inserted)
        m_entries.emplace_back(key, value);
    else
        m_entries[found->second].second = value;
}

template <class Key, class Value> void Result::OrderedIdentityMap<Key, Value>::remove(const Key* key)
{
    auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    // The position is read out first, because erasing from the index invalidates the iterator.
    const std::size_t at = found->second;
    m_index.erase(found);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(at));
    // Entries behind the erased one have moved down a place, so their positions must follow. With
    // A, B, C at 0, 1, 2, removing B turns C's index from 2 into 1. This walks the whole index, so
    // a removal costs time linear in the map's size.
    for (auto& [entryKey, index] : m_index)
        if (index > at)
            --index;
}

template <class Key, class Value>
std::shared_ptr<Value> Result::OrderedIdentityMap<Key, Value>::find(const Key* key) const
{
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : m_entries[found->second].second;
}

template <class Key, class Value> void Result::OrderedIdentityMap<Key, Value>::clear()
{
    m_entries.clear();
    m_index.clear();
}

const platform::ClassInfo& Result::classInfo()
{
    // The static local runs the registration once, on the first call, and later calls return the
    // same reference. The category key is registered with a getter alone, which turns an absent
    // key into an empty string.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Result>("MNObjectsContainerNameTypographySuggestionsGeneratorResult", platform::Object::classInfo())
            .property("logoRootObject", &Result::logoRootObject, &Result::setLogoRootObject)
            .property("resultObjectsContainer", &Result::resultObjectsContainer, &Result::setResultObjectsContainer)
            .property("resultIndexInGenerator", &Result::resultIndexInGenerator, &Result::setResultIndexInGenerator)
            .property("categoryNameLocalizationKey",
                      [](const Result& r) { return r.categoryNameLocalizationKey().value_or(std::string()); })
            .property("sortingOrder", &Result::sortingOrder, &Result::setSortingOrder)
            .registerClass();
    return info;
}

Result::ResultPointer Result::createWithSuggestionsGeneratorAndGenerator(
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator)
{
    auto made = std::make_shared<Result>();
    made->initWithSuggestionsGeneratorAndGenerator(suggestionsGenerator, generator);
    return made;
}

void Result::initWithSuggestionsGeneratorAndGenerator(
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator)
{
    m_suggestionsGenerator = suggestionsGenerator;
    m_generator = generator;
}

std::shared_ptr<platform::Object> Result::copy() const
{
    // Relaxed order is enough for a plain tally: no other data is published through this counter.
    s_copiesMade.fetch_add(1, std::memory_order_relaxed);
    auto made = createWithSuggestionsGeneratorAndGenerator(m_suggestionsGenerator, m_generator);
    made->m_resultObjectsContainer = platform::copyAs<MNObjectsContainer>(m_resultObjectsContainer);
    made->m_resultIndexInGenerator = m_resultIndexInGenerator;
    made->m_resultInputForGenerator = platform::copyAs<MNObjectsContainerNameTypographySuggestionsGeneratorInput>(m_resultInputForGenerator);
    // The root must belong to the copied canvas, not to the original one, so it is looked up there
    // by identifier. Without a canvas or a root the copy's root stays null.
    if (made->m_resultObjectsContainer && m_logoRootObject)
        made->m_logoRootObject = made->m_resultObjectsContainer->objectWithUniqueIdentifier(m_logoRootObject->uniqueIdentifier());
    // Runs after the canvas copy for the same reason. If the copy has no canvas, each group still
    // arrives with its hints but without objects.
    for (const auto& group : m_filterGroups)
        made->m_filterGroups.push_back(group->migrateFilterGroupToNewObjectsContainer(made->m_resultObjectsContainer));
    return made;
}

void Result::teardown()
{
    // The groups are moved to a local list, so this result already shows none while they are torn
    // down. The clear that follows matters because a moved-from vector has no guaranteed content.
    // Groups are shared pointers: any other holder of one sees it emptied too.
    FilterGroupList groups = std::move(m_filterGroups);
    m_filterGroups.clear();
    for (const auto& group : groups)
        group->teardown();
    m_inputComponentLetterToObjectMapTable.clear();
    m_objectToInputComponentLetterMapTable.clear();
    m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.clear();
    m_hasLetterMaps = false;
    m_suggestionsGenerator.reset();
    m_generator.reset();
    m_logoRootObject.reset();
    m_resultObjectsContainer.reset();
    m_resultInputForGenerator.reset();
    m_categoryNameLocalizationKey.reset();
    platform::Object::teardown();
}

Result::FilterGroupPointer Result::filterGroupForObjectsWithStyleHints(const FilterGroup::ObjectList& objects, std::uint32_t hints)
{
    auto group = FilterGroup::createWithObjects(objects);
    group->setStyleHints(hints);
    m_filterGroups.push_back(group);
    return group;
}

void Result::addFilterGroup(const FilterGroupPointer& group)
{
    if (group)
        m_filterGroups.push_back(group);
}

// Replaces the whole list and, unlike addFilterGroup, does not filter out nulls. Copying,
// teardown, the hint search and the preview dereference every group, so the list passed in must
// hold none.
void Result::setFilterGroups(const FilterGroupList& groups)
{
    m_filterGroups = groups;
}

// One shared bit is enough. Mask 6 (Emphasis and Tagline) finds a group with hints 5, since 5 & 6
// is 4, but not one with hints 1. A mask of 0 finds nothing.
std::optional<Result::FilterGroupList> Result::filterGroupsWithStyleHints(std::uint32_t mask) const
{
    FilterGroupList found;
    for (const auto& group : m_filterGroups)
        if (group->styleHints() & mask)
            found.push_back(group);
    if (found.empty())
        return std::nullopt;
    return found;
}

void Result::setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                  const std::shared_ptr<platform::Object>& object,
                                                                                  const InformationPointer& information)
{
    if (!letter || !object)
        return;
    // The flag only makes the reservation happen once; the two identity maps reserve for
    // themselves on their first entry. Flushing leaves it set, teardown resets it.
    if (!m_hasLetterMaps) {
        m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.reserve(kInitialMapCapacity);
        m_hasLetterMaps = true;
    }
    m_inputComponentLetterToObjectMapTable.set(letter, object);
    m_objectToInputComponentLetterMapTable.set(object, letter);
    // Mapping a letter without information also drops what was kept under its identifier, so a
    // font from an earlier mapping does not linger.
    if (information)
        m_inputComponentLetterIdentifierToAdditionalLetterInformationMap[letter->identifier()] = information;
    else
        m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.erase(letter->identifier());
}

void Result::removeInputComponentLetter(const LetterPointer& letter)
{
    if (!letter)
        return;
    // The object is fetched before anything is removed, because it is the key into the reverse
    // map. The local shared pointer also keeps it alive until both removals are done.
    auto object = m_inputComponentLetterToObjectMapTable.find(letter.get());
    if (!object)
        return;
    m_inputComponentLetterToObjectMapTable.remove(letter.get());
    m_objectToInputComponentLetterMapTable.remove(object.get());
    m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.erase(letter->identifier());
}

Result::LetterPointer Result::inputComponentLetterForObject(const std::shared_ptr<platform::Object>& object) const
{
    return object ? m_objectToInputComponentLetterMapTable.find(object.get()) : nullptr;
}

std::shared_ptr<platform::Object> Result::objectForInputComponentLetter(const LetterPointer& letter) const
{
    return letter ? m_inputComponentLetterToObjectMapTable.find(letter.get()) : nullptr;
}

// Depends on the identifier alone, so it still answers after the object maps have been flushed.
Result::InformationPointer Result::additionalLetterInformationForInputComponentLetter(const LetterPointer& letter) const
{
    if (!letter)
        return nullptr;
    auto found = m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.find(letter->identifier());
    return found == m_inputComponentLetterIdentifierToAdditionalLetterInformationMap.end() ? nullptr : found->second;
}

std::vector<Result::LetterPointer> Result::allInputComponentLettersWithObjects() const
{
    std::vector<LetterPointer> letters;
    for (const auto& [letter, object] : m_inputComponentLetterToObjectMapTable.entries())
        letters.push_back(letter);
    return letters;
}

std::vector<std::shared_ptr<platform::Object>> Result::allObjectsWithInputComponentLetters() const
{
    std::vector<std::shared_ptr<platform::Object>> objects;
    for (const auto& [object, letter] : m_objectToInputComponentLetterMapTable.entries())
        objects.push_back(object);
    return objects;
}

void Result::flushInputComponentLetterToObjectMap()
{
    m_inputComponentLetterToObjectMapTable.clear();
    m_objectToInputComponentLetterMapTable.clear();
}

Result::ResultPointer Result::regenerateResultWithNewInput(
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input) const
{
    if (!m_generator || !input)
        return nullptr;
    // The new instance shares the suggestion run but works on the new input; this result's own
    // recipe instance is only read.
    auto generator = m_generator->newGeneratorOfSameClassWithSuggestionsGeneratorAndInput(m_suggestionsGenerator, input);
    if (!generator)
        return nullptr;
    // The same sequence as the layout being replaced: a substituted letter changes that letter,
    // not the colours and choices the recipe drew for the rest of the logo.
    if (m_generator->hasRandomSeed())
        generator->setRandomSeed(m_generator->randomSeed());
    auto result = generator->generateResultAtIndex(m_resultIndexInGenerator);
    // A failed attempt leaves the new recipe instance with no result to serve, so it is torn down
    // here. After a success it is left standing.
    if (result)
        result->setSortingOrder(m_sortingOrder);
    else
        generator->teardown();
    return result;
}
