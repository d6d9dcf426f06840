#pragma once

// Frames: a script name (and the tagline) cut out of an oval badge with an inner line.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyFramedNameBadgeGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Two when the name has at least 6 letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Frames";
    }
};
