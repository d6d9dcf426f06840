/*
 * Declares a generator used in two steps: a const call lists the variant names for a result, then
 * a call with one of those names colours the result in place.
 */
#pragma once

// Styled variants: plain colour fills role by role on a white or black background.

#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Names may repeat; each repeat stands for another random draw. A null result gives an empty
    // list.
    std::vector<std::string> identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const override;
    // Works through result alone; a null one is ignored.
    void generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                   const std::shared_ptr<MNObjectsContainer>& container,
                                                                                   const ResultPointer& result) override;
};
