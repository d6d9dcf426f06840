#pragma once

// Large initials: the initials inside one of four frame designs read from the bundle's
// "InitialsFrame1.mondrel" ... "InitialsFrame4.mondrel", filling the frame's placeholder
// rectangle, the name below the frame and the tagline under a short rule.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"

class MNObjectsContainerNameTypographElegantInitialsNameGenerator1 : public MNObjectsContainerNameTypographySuggestionsBaseGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Four when the name and the initials have letters.
    std::int64_t numberOfResultsToBeReturnedForInput(const Input& input) const override;
    void generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                         const ResultPointer& result) override;
    std::optional<std::string> categoryLocalizationKeySuffixOfResultAtIndex(std::int64_t index) const override
    {
        return "LargeInitials";
    }
};
