#pragma once

// Letter effects: the name in capitals shrinking letter by letter to a quarter, the tagline at
// its right under it and a line leading from the name's left edge to the tagline.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // One when the name has more than five letters and the tagline more than eight.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t) const override { return "LetterEffects"; }
};
