/*
 * Declares a generator that follows the base class's pattern of a count and then a fetch by index,
 * with at most one substitute for a letter.
 */
#pragma once

// A look-alike character: the euro sign for E and e, the dollar sign for S and s.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerCharacterSubstitutionGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // 1 for a text letter such as 'e', 0 for 'A' or for a letter that is no text letter. No font
    // is needed, so null information does not prevent the offer.
    std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                     const ResultPointer& result,
                                                                                     const InformationPointer& information) override;
    // Returns a new letter and leaves the given one unchanged; null when there is no look-alike,
    // whatever the index.
    LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                           const ResultPointer& result,
                                                                                           std::int64_t index,
                                                                                           const InformationPointer& information) override;
    std::optional<std::string> generatorCategoryKey() const override;
};
