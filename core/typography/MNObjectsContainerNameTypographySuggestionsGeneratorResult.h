#pragma once

// One finished logo layout: the canvas holding it (a "Logo" group fitted with a margin), the
// recipe instance that made it (kept for regeneration), the input it used, its category, its
// style groups and the map from input letters to the objects or text-container letters that
// show them. A result is complete when its recipe hands it out and is not changed after that:
// variants work on copies, substitution regenerates a new result.
//
// Sources: ..._Result.cpp (fields, style groups, letter maps, copy), ..._Result_Preview.cpp.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup.h"

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class MNBaseObject;
class MNDocument;
class MNObjectsContainer;
class MNObjectsContainerNameTypographySuggestionsBaseGenerator;
class MNObjectsContainerNameTypographySuggestionsGenerator;
class MNObjectsContainerNameTypographySuggestionsGeneratorInput;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

class MNObjectsContainerNameTypographySuggestionsGeneratorResult : public platform::Object {
public:
    using FilterGroup = MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup;
    using FilterGroupPointer = std::shared_ptr<FilterGroup>;
    using FilterGroupList = std::vector<FilterGroupPointer>;
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;
    using InformationPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation>;
    using ResultPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResult>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static ResultPointer createWithSuggestionsGeneratorAndGenerator(
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator);
    void initWithSuggestionsGeneratorAndGenerator(
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator);
    // The same run and recipe instance, a copy of the canvas and of the input, the logo root
    // found again in the copied canvas and the style groups migrated to it; no category, no
    // sorting order and no letter map.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // How many results have been copied in this process (the run hands its results to the main
    // thread without copying any).
    static std::int64_t numberOfCopiesMade() { return s_copiesMade.load(std::memory_order_relaxed); }

    // --- Fields
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator() const
    {
        return m_suggestionsGenerator;
    }
    void setSuggestionsGenerator(const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& generator)
    {
        m_suggestionsGenerator = generator;
    }
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator() const { return m_generator; }
    void setGenerator(const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator>& generator)
    {
        m_generator = generator;
    }
    const std::shared_ptr<MNBaseObject>& logoRootObject() const { return m_logoRootObject; }
    void setLogoRootObject(const std::shared_ptr<MNBaseObject>& object) { m_logoRootObject = object; }
    const std::shared_ptr<MNObjectsContainer>& resultObjectsContainer() const { return m_resultObjectsContainer; }
    void setResultObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_resultObjectsContainer = container; }
    std::int64_t resultIndexInGenerator() const { return m_resultIndexInGenerator; }
    void setResultIndexInGenerator(std::int64_t index) { m_resultIndexInGenerator = index; }
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& resultInputForGenerator() const
    {
        return m_resultInputForGenerator;
    }
    void setResultInputForGenerator(const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input)
    {
        m_resultInputForGenerator = input;
    }
    const std::optional<std::string>& categoryNameLocalizationKey() const { return m_categoryNameLocalizationKey; }
    void setCategoryNameLocalizationKey(const std::optional<std::string>& key) { m_categoryNameLocalizationKey = key; }
    std::int64_t sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(std::int64_t order) { m_sortingOrder = order; }

    // --- Style groups
    // Appends a new group of the objects with the hints and returns it.
    FilterGroupPointer filterGroupForObjectsWithStyleHints(const FilterGroup::ObjectList& objects, std::uint32_t hints);
    void addFilterGroup(const FilterGroupPointer& group);
    void setFilterGroups(const FilterGroupList& groups);
    const FilterGroupList& filterGroups() const { return m_filterGroups; }
    // The groups whose hints share a bit with the mask, in order; none when there is none.
    std::optional<FilterGroupList> filterGroupsWithStyleHints(std::uint32_t mask) const;

    // --- Letter map: an input letter and the object or text-container letter that shows it
    // (both compared by identity), and the font information of the letter (by its identifier,
    // so that a copy of the letter finds it too).
    void setInputComponentLetterMapsToObjectWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                            const std::shared_ptr<platform::Object>& object,
                                                                            const InformationPointer& information);
    void removeInputComponentLetter(const LetterPointer& letter);
    LetterPointer inputComponentLetterForObject(const std::shared_ptr<platform::Object>& object) const;
    std::shared_ptr<platform::Object> objectForInputComponentLetter(const LetterPointer& letter) const;
    InformationPointer additionalLetterInformationForInputComponentLetter(const LetterPointer& letter) const;
    // In the order the letters (objects) were first mapped.
    std::vector<LetterPointer> allInputComponentLettersWithObjects() const;
    std::vector<std::shared_ptr<platform::Object>> allObjectsWithInputComponentLetters() const;
    // Empties the two object maps; the information stays.
    void flushInputComponentLetterToObjectMap();

    // A new result of the same recipe, suggestion run and index for another input (none when
    // the recipe makes none for it), its recipe instance seeded as this one's was and its
    // sorting order this one's.
    ResultPointer regenerateResultWithNewInput(const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input) const;

    // A new document showing a copy of the canvas as line art, tinted role by role
    // (..._Result_Preview.cpp). Main thread.
    std::shared_ptr<MNDocument> documentToUseForPreview() const;
    // The weight of the line-artwork colour for a style group's hints (1 the full colour).
    static double previewWeightForStyleHints(std::uint32_t hints);

private:
    // A map in the order of first insertion, by identity of the key.
    template <class Key, class Value> class OrderedIdentityMap {
    public:
        void set(const std::shared_ptr<Key>& key, const std::shared_ptr<Value>& value);
        void remove(const Key* key);
        std::shared_ptr<Value> find(const Key* key) const;
        void clear();
        std::size_t size() const { return m_entries.size(); }
        const std::vector<std::pair<std::shared_ptr<Key>, std::shared_ptr<Value>>>& entries() const { return m_entries; }

    private:
        std::vector<std::pair<std::shared_ptr<Key>, std::shared_ptr<Value>>> m_entries;
        std::unordered_map<const Key*, std::size_t> m_index;
    };
    using Letter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    using Information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator> m_suggestionsGenerator;
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator> m_generator;
    std::shared_ptr<MNBaseObject> m_logoRootObject;
    std::shared_ptr<MNObjectsContainer> m_resultObjectsContainer;
    std::int64_t m_resultIndexInGenerator = 0;
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput> m_resultInputForGenerator;
    std::optional<std::string> m_categoryNameLocalizationKey;
    // The three letter maps exist from the first mapping on.
    bool m_hasLetterMaps = false;
    OrderedIdentityMap<Letter, platform::Object> m_inputComponentLetterToObjectMapTable;
    OrderedIdentityMap<platform::Object, Letter> m_objectToInputComponentLetterMapTable;
    std::unordered_map<std::string, InformationPointer> m_inputComponentLetterIdentifierToAdditionalLetterInformationMap;
    FilterGroupList m_filterGroups;
    std::int64_t m_sortingOrder = 0;

    inline static std::atomic<std::int64_t> s_copiesMade {0};
};
