/*
 * Redraws a text letter in a decorative font and fits it to the place of the original. The index
 * picks a name from a fixed list, and the letter is set in that font at the layout font's size.
 * Its drawn height is then scaled to the height of the layout glyph, and the glyph's lower edge
 * becomes the baseline shift. Without a layout font there is nothing to fit to, so both the count
 * and the production give up in that case.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator.h"

#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using SpecialFonts = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;

namespace {
// Share of the longer side of the scaled letter that is left free at its left and right.
constexpr double kMarginShare = 0.05;
} // namespace

const platform::ClassInfo& SpecialFonts::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<SpecialFonts>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator)

const std::array<std::string_view, 36>& SpecialFonts::possibleFontNames()
{
    // The alias table maps every name to an installed face of the same kind (script, brush,
    // comic, techno, display); "FortySecondStreetHB" is offered twice.
    static constexpr std::array<std::string_view, 36> names = {
        "Arizonia-Regular", "Abuget", "BPdots", "Brushstroke-Plain", "CAC Champagne", "CinzelDecorative-Regular",
        "DevilBreezeLight", "DevilBreezeBold", "LiquidCrystal-Regular", "EdmundsDistressed-Regular", "FortySecondStreetHB",
        "Furore", "Adelaide-Hairline", "Circo", "Code-Bold", "Duvall", "Fava-Black", "FortySecondStreetHB",
        "FreebooterScript", "IncopinsClustersBi", "KomikaTitle", "LouisaCP", "Nonchalance-Medium", "OlivessansPimiento",
        "Scriptina", "HardSports", "Tangerine", "KaushanScript-Regular", "Lintsec", "Rapscallion", "Windsong",
        "ComicSansMS", "Impact", "MarkerFelt-Wide", "Zapfino", "MidnightConstellations",
    };
    // The position in this list is the substitution index, so inserting or reordering names
    // changes what an index means. The array size is fixed: with fewer than 36 initializers it
    // would still compile and end in empty names.
    return names;
}

std::optional<std::string> SpecialFonts::generatorCategoryKey() const
{
    // The same key as the stencil generator returns; a change in one place alone makes the two
    // differ.
    return std::string("_TypographySuggestions_SubstitutionGenerator_LettersCategory");
}

std::int64_t SpecialFonts::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                               const ResultPointer&,
                                                                                               const InformationPointer& information)
{
    // Does not try the fonts, so a counted index can still give null when the letter has no height
    // in its font.
    return textLetterOf(letter) && fontOfInformation(information) ? std::int64_t(possibleFontNames().size()) : 0;
}

SpecialFonts::LetterPointer SpecialFonts::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t index, const InformationPointer& information)
{
    const TextLetter* text = textLetterOf(letter);
    const auto layoutFont = fontOfInformation(information);
    if (!text || !layoutFont || index < 0 || index >= std::int64_t(possibleFontNames().size()))
        return nullptr;
    // The target measurements: the height sets the scale and origin.y sets the baseline shift.
    const platform::Rect glyph = text->boundsOfLetterInPlatformFont(*layoutFont);
    // The layout's size is just a starting point, as faces of equal size draw letters of different
    // heights; the scale below evens that out.
    const platform::Font font = fontWithNameAndSize(possibleFontNames()[std::size_t(index)], sizeOfFont(*layoutFont));
    auto decorative = newTextObjectWithStringAndFont(text->letterString(), font);
    if (!decorative)
        return nullptr;
    // Measured before scaling, so the margin below has to multiply these sides by the scale.
    const platform::Rect r = rectOfObject(decorative);
    // A letter the decorative font draws without height (or one without a glyph in the layout's
    // font) cannot be scaled to the layout's letter: not offered.
    if (!(r.size.height > 0) || !(glyph.size.height > 0))
        return nullptr;
    // A layout glyph 12 high and a decorative letter 8 high give 1.5; a width of 6 then becomes 9.
    // One factor for both directions keeps the letter's proportions.
    const double scale = glyph.size.height / r.size.height;
    decorative->scaleByDelta(scale, scale);

    auto substitute = ObjectLetter::createWithComponentAndSubstituteObject(letter->component(), decorative);
    substitute->setYBaselineTranslation(glyph.origin.y);
    // The scaled rectangle, without measuring the outline again: a uniform scale scales both sides.
    const double margin = kMarginShare * std::max(r.size.width * scale, r.size.height * scale);
    // In the same example the sides are 9 and 12, so the margin is 0.05 * 12 = 0.6.
    substitute->setLeftMargin(margin);
    substitute->setRightMargin(margin);
    return substitute;
}
