#pragma once

// Classic: the name in capitals with enlarged first and last letters, the middle letters hung
// from the top, set on the baseline or centred between them, with a bar above or below the
// middle; with a tagline, the bar grows into a plate with the tagline cut out of it.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // For a name of at least 5 letters whose middle lays out: 7 with a tagline, 5 without.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Classic";
    }
};
