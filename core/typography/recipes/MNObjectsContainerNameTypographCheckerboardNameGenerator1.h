#pragma once

// Checkerboard: every word of the name in a row of 50-point cells over alternating squares, the
// letters inverted where they cover a square; the tagline, from six letters on, as wide as the
// board under it.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographCheckerboardNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static constexpr double kCell = 50;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Four when the name has at least four letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t) const override { return "Checkerboard"; }
};
