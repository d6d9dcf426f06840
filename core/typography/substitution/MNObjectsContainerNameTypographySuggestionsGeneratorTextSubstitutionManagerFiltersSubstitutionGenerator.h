#pragma once

// The letter with a path filter: scan lines, square holes, a wave, branches, cracks or splatter,
// sized to the layout's font. Six for a text letter laid out in a font.

#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerFiltersSubstitutionGenerator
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
};
