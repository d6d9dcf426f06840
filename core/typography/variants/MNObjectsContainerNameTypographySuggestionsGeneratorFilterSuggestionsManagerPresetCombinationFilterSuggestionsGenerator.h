#pragma once

// Styled variants: one stored style preset (gold, wood, glass, glow ...) over the whole logo on a matching background.

#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::vector<std::string> identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const override;
    void generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                   const std::shared_ptr<MNObjectsContainer>& container,
                                                                                   const ResultPointer& result) override;
    // The style preset of the identifier's row, a copy of the library's with the row's
    // adjustment made; none for an unknown identifier or a preset that is missing or unreadable.
    static std::shared_ptr<MNStylePreset> adjustedPresetForIdentifier(const std::string& identifier);
    // No margin for the glows: the glow's own overhang is room enough.
    double objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(platform::Rect logoBounds,
                                                                          const std::string& identifier) const override;
};
