#pragma once

// Clipart in place of a letter: the pictures the clipart letter map lists for the letter's
// character (a heart for V, a seal for O, a crescent for C ...), as tall as the letter's glyph.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                     const ResultPointer& result,
                                                                                     const InformationPointer& information) override;
    LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                           const ResultPointer& result,
                                                                                           std::int64_t index,
                                                                                           const InformationPointer& information) override;
    std::optional<std::string> generatorCategoryKey() const override;

    // A UTF-16 code unit and the clipart paths offered for it, relative to the clipart library
    // folder, in the order of the map's lines.
    using CharacterMap = std::unordered_map<char16_t, std::vector<std::string>>;
    // The map file in the core bundle's "TypographySuggestionFiles" folder.
    static constexpr const char* kMapFileName = "ReplaceWithClipartSubstitutionGeneratorMap.txt";
    static constexpr const char* kClipartExtension = "mondrelClipart";

    // The map of the bundle's map file, read once for this instance; empty when it is missing.
    void parseLettersToClipartFileIfNecessary();
    const std::optional<CharacterMap>& characterStringToClipartsPathMap() const { return m_characterStringToClipartsPathMap; }
    // For tests: a map of their own in place of the bundle's.
    void setCharacterStringToClipartsPathMap(CharacterMap map) { m_characterStringToClipartsPathMap = std::move(map); }
    // The map the bytes hold: lines of "path = characters", UTF-8, separated by line feeds.
    // A line that is not valid UTF-8, does not split at "=" into two non-empty sides, or whose
    // path leaves the clipart folder is reported ("Could not parse line %@") and skipped.
    static CharacterMap characterMapFromMapFileData(std::string_view bytes);
    // The clipart file a map path names: in the library folder, with the clipart extension.
    static std::string clipartFilePathForMapPath(const std::string& mapPath);

private:
    std::optional<CharacterMap> m_characterStringToClipartsPathMap;
};
