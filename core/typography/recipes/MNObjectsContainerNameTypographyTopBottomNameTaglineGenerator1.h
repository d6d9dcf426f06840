#pragma once

// Classic: the name above the tagline with a rule between them; thin, bold and thin names, the
// third with a heavy rounded rule.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Three when the name and the tagline have letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Classic";
    }
};
