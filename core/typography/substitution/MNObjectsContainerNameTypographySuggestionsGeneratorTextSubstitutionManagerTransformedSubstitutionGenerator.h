/*
 * Declares a substitution generator that answers by count and index: the count is either zero or
 * the full set, and the index picks the transform.
 */
#pragma once

// The letter turned upside down, stretched, squashed or tilted either way. Five for a text letter
// laid out in a font.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerTransformedSubstitutionGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Zero when the letter is not a text letter or the information yields no font. The result is
    // not consulted.
    std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                     const ResultPointer& result,
                                                                                     const InformationPointer& information) override;
    // Gives a new letter that the caller may keep, or null for an index outside the count, a
    // missing font or a letter of another kind. The same index means the same transform for every
    // letter.
    LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                           const ResultPointer& result,
                                                                                           std::int64_t index,
                                                                                           const InformationPointer& information) override;
    std::optional<std::string> generatorCategoryKey() const override;
};
