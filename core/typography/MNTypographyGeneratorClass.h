#pragma once

// A layout recipe class as the suggestion run hands it around: the registered class and its
// fixed place in the recipe table (the place orders the results: place x 100 + result index).
// Lookup goes through our own table of class names only; no name ever comes from outside data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class ClassInfo;
}
class MNObjectsContainerNameTypographySuggestionsBaseGenerator;
class MNObjectsContainerNameTypographySuggestionsGenerator;
class MNObjectsContainerNameTypographySuggestionsGeneratorInput;

class MNTypographyGeneratorClass {
public:
    MNTypographyGeneratorClass(std::int64_t registryPosition, const platform::ClassInfo& classInfo)
        : m_registryPosition(registryPosition), m_classInfo(&classInfo)
    {
    }

    // The class of that name when the recipe table lists it and it is built; none otherwise.
    static const MNTypographyGeneratorClass* named(std::string_view name);

    std::int64_t registryPosition() const { return m_registryPosition; }
    const platform::ClassInfo& classInfo() const { return *m_classInfo; }
    const std::string& name() const;

    // The class's answer (asked of a fresh instance, which answers from its class alone).
    std::int64_t numberOfResultsToBeReturnedForInput(const MNObjectsContainerNameTypographySuggestionsGeneratorInput& input) const;
    // A new recipe instance with its own copy of the input.
    std::shared_ptr<MNObjectsContainerNameTypographySuggestionsBaseGenerator> newGeneratorWithSuggestionsGeneratorAndInput(
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGenerator>& suggestionsGenerator,
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput>& input) const;

    friend bool operator==(const MNTypographyGeneratorClass& a, const MNTypographyGeneratorClass& b)
    {
        return a.m_classInfo == b.m_classInfo;
    }

private:
    std::int64_t m_registryPosition;
    const platform::ClassInfo* m_classInfo;
};
