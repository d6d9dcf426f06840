#pragma once

// The letter in one of the decorative fonts, scaled to the height of its glyph in the layout's
// font. One per decorative font for a text letter laid out in a font.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

#include <array>
#include <string_view>

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator
    : public MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::int64_t numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                     const ResultPointer& result,
                                                                                     const InformationPointer& information) override;
    LetterPointer substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                           const ResultPointer& result,
                                                                                           std::int64_t index,
                                                                                           const InformationPointer& information) override;
    std::optional<std::string> generatorCategoryKey() const override;

    // The decorative fonts by PostScript name, in the order they are offered (one name twice).
    static const std::array<std::string_view, 36>& possibleFontNames();
};
