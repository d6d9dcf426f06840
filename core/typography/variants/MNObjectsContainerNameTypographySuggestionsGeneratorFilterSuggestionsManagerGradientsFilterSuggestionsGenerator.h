#pragma once

// Styled variants: two-colour gradients role by role, or one over the whole logo.

#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::vector<std::string> identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const override;
    void generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                   const std::shared_ptr<MNObjectsContainer>& container,
                                                                                   const ResultPointer& result) override;

    // Every object of the role's groups gets a gradient of the base colour and a shade of it:
    // from the base colour blended towards white by the adjustment to the base colour when the
    // adjustment is at least 0, from the base colour to it blended towards black by the opposite
    // when it is below; radial from the object's corner, or linear upwards.
    void addGradientFilterGroupWithStyleInResultWithBaseColorAndTopOrBottomWhiteOrBlackAdjustmentRadialGradient(
        std::uint32_t style, const Result& result, const platform::Color& baseColor, double adjustment, bool radialGradient);
};
