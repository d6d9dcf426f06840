#pragma once

// A leading C turned into an emblem: its lower right quarter cut away and its lower arm run on
// as a bar under the rest of the name, which is cut free of the C by a thin gap; the tagline
// right-aligned below. Carries no category.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographCLetterEffectGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // One for a name of at least 3 letters that begins with a typed C or c.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
};
