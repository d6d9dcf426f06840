#pragma once

// The layout recipes of the frames, bands, stacked, initials, expanded-letter and futuristic
// families, by category, and the inputs their pictures and tests share.

#include "TypographyTestSupport.h"

#include <array>
#include <string_view>

namespace typographytest {

inline constexpr std::array<std::string_view, 38> kFramesToFuturisticRecipes = {
    // Frames around the name
    "MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsOvalGenerator1",
    "MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1",
    "MNObjectsContainerNameTypographyBorderedNameGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1",
    "MNObjectsContainerNameTypographyFramedNameBadgeGenerator1",
    // Bars, bands and boxes
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13",
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10",
    "MNObjectsContainerNameTypographyStenciledNameGenerator1",
    "MNObjectsContainerNameTypographyTopBottomLineNameGenerator1",
    // Stacked names
    "MNObjectsContainerNameTypographyStackedNameGenerator1",
    "MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsGenerator2",
    "MNObjectsContainerNameTypographOverlappingNamesGenerator1",
    "MNObjectsContainerNameTypographyAndSymbolEffectGenerator1",
    // Large and framed initials
    "MNObjectsContainerNameTypographyInitialsNameTaglineGenerator1",
    "MNObjectsContainerNameTypographElegantInitialsNameGenerator1",
    "MNObjectsContainerNameTypographyStenciledInitialsGenerator1",
    "MNObjectsContainerNameTypographyHorizontalInitialsGenerator2",
    "MNObjectsContainerNameTypographyOverlayedInitialsGenerator1",
    "MNObjectsContainerNameTypographyHorizontalInitialsGenerator1",
    "MNObjectsContainerNameTypographyFramedInitialsGenerator1",
    // Expanded characters
    "MNObjectsContainerNameTypographTSubstitutionGenerator1",
    "MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1",
    "MNObjectsContainerNameTypographVLetterEffectGenerator1",
    "MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1",
    "MNObjectsContainerNameTypographAVWXLetterEffectGenerator1",
    // Futuristic
    "MNObjectsContainerNameTypographyXORNameGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1",
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4",
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5",
    "MNObjectsContainerNameTypographyDigitalTypeNameGenerator1",
    "MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1",
    "MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1",
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2",
    "MNObjectsContainerNameTypographyInvertedNameGenerator1",
};

// The second input of the pictures: one word that starts with a T, holds an "&" at letter 3,
// a repeated "ll", an inner a and w, and a descender p followed by eight letters, so that the
// recipes "Sun Rise" gives nothing (one word, t, repeated letters, descender, L effect, drawn A
// V W X, ampersand) make their layouts.
inline std::shared_ptr<Input> topAndGallowsInput()
{
    return inputWith(u"Top&Gallows", u"TG", u"Design Studio");
}

// The category suffix of a result ("Frames", "Classic" ...), from its key.
inline std::string categoryOf(const ResultPointer& result)
{
    const std::string key = result->categoryNameLocalizationKey().value_or("");
    const std::string prefix = "_TypographySuggestions_GeneratorCategory_";
    return key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
}

} // namespace typographytest
