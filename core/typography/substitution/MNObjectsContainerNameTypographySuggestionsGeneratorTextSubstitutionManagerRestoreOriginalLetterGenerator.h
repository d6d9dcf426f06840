/*
 * Declares a generator without data members of its own, which overrides the count, the production
 * and the category key of its base. The count is one for a letter and zero for null, so index 0 is
 * the one index it offers.
 */
#pragma once

// The letter put back as it was: the letter a recipe exchanged for its own substitute, or the
// letter first typed at the place. Offered for every letter.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                     const ResultPointer& result,
                                                                                     const InformationPointer& information) override;
    // The index is not checked by the implementation: index 5 gives the same answer as index 0. A
    // null letter gives null.
    LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                           const ResultPointer& result,
                                                                                           std::int64_t index,
                                                                                           const InformationPointer& information) override;
    // A key of its own, unlike the decorative-font and stencil generators, which share one.
    std::optional<std::string> generatorCategoryKey() const override;
};
