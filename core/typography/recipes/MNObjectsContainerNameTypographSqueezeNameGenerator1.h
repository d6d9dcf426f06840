#pragma once

// Letter effects: the letters of every word squeezed into each other, each letter lying over the
// next with a thin white gap cut around it ("i", "I" and "l" neither cut nor overlap); in two
// layouts in capitals, in two with the tagline centred under the name.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographSqueezeNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    // How far a letter reaches back over its left neighbour, the spacing added after it, the
    // white gap it cuts into the next letter and the space between words.
    static constexpr double kOverlap = 7;
    static constexpr double kSpacing = 4;
    static constexpr float kGap = 4.0f;
    static constexpr double kWordSpacing = 20;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // None unless every word of the name has two letters or more; then four with a tagline, two
    // without.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t) const override { return "LetterEffects"; }
};
