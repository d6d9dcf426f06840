#pragma once

// Decorations: the name's words alternating between plain and raised over a sheared underline
// that is kept clear of the letters, the tagline under the right end.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Two when the name has two or more words, none of them a single letter.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Decorations";
    }

    // A sheared band: bottom edge from a to c, top edge hgt higher, shifted by the shears.
    std::shared_ptr<MNPathObject> pathObjectWithBottomLeftPointBottomRightPointHeightLeftShearRightShear(platform::Point a, platform::Point c,
                                                                                                     double hgt, double sl, double sr);
};
