#pragma once

// Emphasized letters: the name in capitals, every letter inside a dot whose size changes along
// the name (growing or shrinking towards the ends), the dots outlined or filled with the letters
// knocked out; the tagline under a thin rule.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographDotsNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The diameter of letter i's dot among n letters in layout `index` (0 ... 7).
    static double diameterOfDot(std::int64_t index, std::int64_t letter, std::int64_t count);

    // Eight when the name has at least three letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t) const override { return "EmphasizedLetters"; }
};
