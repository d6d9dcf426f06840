#pragma once

// Classic: the name above a tagline scaled to six tenths of its width, with a short rule on
// either side of the tagline; in Josefin, Roboto and a script face.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Three when the name has at least 5 letters and the tagline at least 6.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Classic";
    }
};
