#pragma once

// Expanded characters: runs of a repeated letter set as a cascade, mirrored, touching or in a
// column, the rest of the name beside them.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Four when the name has at least 3 letters and a repeated letter after its first.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "ExpandedCharacter";
    }

    // A group of one text object per letter of the range in the font, arranged 0 as a cascade,
    // 1 mirrored, 2 touching or 3 in a column; none for another arrangement.
    ObjectPointer multipleLettersWordObjectForCharactersInRangeWithFontAtIndexInObjectsContainerInResult(
        Range range, const platform::Font& font, std::int64_t arrangement, const std::shared_ptr<MNObjectsContainer>& container,
        const ResultPointer& result);
};
