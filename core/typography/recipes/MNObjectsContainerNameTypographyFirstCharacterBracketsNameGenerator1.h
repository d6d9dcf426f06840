#pragma once

// Emphasized letters: the name in capitals, its large first letter between square brackets and
// the rest of the name after the closing bracket.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    // The space between the closing bracket and the rest of the name.
    static constexpr double kGapAfterBracket = 20;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Two when the name has at least four letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t) const override { return "EmphasizedLetters"; }
};
