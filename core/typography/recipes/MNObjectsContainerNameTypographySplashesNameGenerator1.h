#pragma once

// Decorations: the name knocked out of a row of random paint splashes reaching 150 points beyond
// it on both sides. The layouts differ only by the recipe's random numbers.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

#include <array>

class MNObjectsContainerNameTypographySplashesNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Three when the name has at least three letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "Decorations";
    }

    // The splash files of the clipart category "Splashes".
    static const std::array<const char*, 5>& splashFileNames();
    // The loop's bounds: failed loads in a row, and splashes in all.
    static constexpr int kMaximumFailedLoadsInARow = 5;
    static constexpr int kMaximumNumberOfSplashes = 64;
};
