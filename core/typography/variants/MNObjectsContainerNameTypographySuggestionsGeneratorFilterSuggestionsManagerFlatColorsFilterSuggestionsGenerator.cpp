/*
 * Recolours a typography result with flat fills, one plain colour for each style role, on a white
 * or black background. One method lists the variant names that suit the roles found in the result;
 * the other takes a single name, fills a Scheme with fixed and randomly drawn colours, and applies
 * it to the result. Names with random colours are listed several times, since each call draws
 * afresh. The two methods share no state, only the spelling of the names, so a name added to the
 * list also needs a branch that handles it.
 */
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using FlatColors = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator;
namespace Hint = MNTypographyStyleHint;

namespace {

// The colours of one variant: background, main text, emphasis, tagline, artwork, text artwork
// and the key colour the background is tinted with; a dark scheme gets the dark effects.
struct Scheme {
    platform::Color background;
    // Kept apart from the background because it can't be derived from it: WhiteOnBlack pairs a
    // black background with false.
    bool dark = false;
    // Schemes are built by position, so this order is what gives each colour its role. Swapping
    // two of these fields would still compile and silently exchange their colours.
    platform::Color main, emphasis, tagline, artwork, textArtwork, key;
};

void append(std::vector<std::string>& identifiers, const char* identifier, int times)
{
    // The cast selects the count-and-value form of insert. A negative count would turn into a huge
    // size, so times must be zero or more.
    identifiers.insert(identifiers.end(), std::size_t(times), identifier);
}

} // namespace

const platform::ClassInfo& FlatColors::classInfo()
{
    // Built on the first call and reused afterwards, so registration here runs once however often
    // the class info is asked for.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<FlatColors>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator)

std::vector<std::string> FlatColors::identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const
{
    std::vector<std::string> identifiers;
    if (!baseResult)
        return identifiers;
    append(identifiers, "BlackOnWhite", 1);
    append(identifiers, "WhiteOnBlack", 1);
    append(identifiers, "HuePaletteOnWhite", 7);
    append(identifiers, "HuePaletteOnBlack", 7);
    // Emphasis is the one role these schemes fill with a hue, so they are offered only when some
    // group carries it.
    if (baseResult->filterGroupsWithStyleHints(Hint::Emphasis)) {
        append(identifiers, "EmphasizedWhiteOnBlack", 3);
        append(identifiers, "EmphasizedBlackOnWhite", 3);
    }
    append(identifiers, "HueOnBlack", 2);
    append(identifiers, "HueOnWhite", 2);
    append(identifiers, "MainHueOnWhite", 3);
    append(identifiers, "MainHueOnBlack", 3);
    if (baseResult->filterGroupsWithStyleHints(Hint::Artwork)) {
        append(identifiers, "MainArtHueOnWhite", 3);
        append(identifiers, "MainArtHueOnBlack", 3);
        append(identifiers, "MainTextArtHueOnWhite", 3);
        append(identifiers, "MainTextArtHueOnBlack", 3);
        if (baseResult->filterGroupsWithStyleHints(Hint::MainText)) {
            append(identifiers, "MainArtAndTextArtHueOnWhite", 3);
            append(identifiers, "MainArtAndTextArtHueOnBlack", 3);
        }
    }
    // The list holds 26 names at least, 32 with emphasis, 38 with artwork but neither emphasis nor
    // main text, and 50 when all three are present.
    return identifiers;
}

void FlatColors::generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                        const std::shared_ptr<MNObjectsContainer>&,
                                                                                        const ResultPointer& result)
{
    if (!result)
        return;
    const platform::Color white = colorWithRedGreenBlue(1, 1, 1);
    const platform::Color black = colorWithRedGreenBlue(0, 0, 0);
    // R1 for dark backgrounds, R2 and R3 for white ones.
    const auto r1 = [&] { return randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.5, 1.0, 0.25, 1.0); };
    const auto r2 = [&] { return randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.0, 0.5, 0.25, 1.0); };
    // The brightness floor of 0.25 keeps these hues away from black, which several white schemes
    // use for the other roles.
    const auto r3 = [&] { return randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.25, 0.5, 0.25, 1.0); };
    const auto all = [](platform::Color background, bool dark, platform::Color c) {
        return Scheme {background, dark, c, c, c, c, c, c};
    };

    Scheme s;
    if (identifier == "BlackOnWhite") {
        s = all(white, false, black);
    } else if (identifier == "WhiteOnBlack") {
        // A light scheme for the effects although its background is black.
        s = all(black, false, white);
    } else if (identifier == "HuePaletteOnWhite" || identifier == "HuePaletteOnBlack") {
        const bool onBlack = identifier == "HuePaletteOnBlack";
        // p[4] is read without a check, so the palette must hold at least five colours. Brightness
        // is asked to stay at 0.5 or more on black and at 0.75 or less on white, for contrast with
        // the background.
        const auto p = onBlack
            ? generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(5, true, 0.5, 1.0, 0.25, 1.0)
            : generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(5, true, 0.0, 0.75, 0.5, 1.0);
        // Tagline takes p[3] and artwork p[2], out of index order, and the main text's p[0]
        // doubles as the key.
        s = Scheme {onBlack ? black : white, onBlack, p[0], p[1], p[3], p[2], p[4], p[0]};
    } else if (identifier == "EmphasizedWhiteOnBlack") {
        // Stored once because r1 draws anew on each call, while emphasis and key have to share one
        // colour.
        const auto e = r1();
        s = Scheme {black, true, white, e, white, white, white, e};
    } else if (identifier == "EmphasizedBlackOnWhite") {
        const auto e = r2();
        s = Scheme {white, false, black, e, black, black, black, e};
    } else if (identifier == "HueOnBlack") {
        s = all(black, true, r1());
    } else if (identifier == "HueOnWhite") {
        s = all(white, false, r3());
    } else if (identifier == "MainHueOnWhite") {
        const auto c = r3();
        s = Scheme {white, false, c, black, black, c, black, c};
    } else if (identifier == "MainHueOnBlack") {
        const auto c = r1();
        s = Scheme {black, true, c, white, white, c, white, c};
    } else if (identifier == "MainArtHueOnWhite") {
        const auto c = r3();
        s = Scheme {white, false, black, black, black, c, black, c};
    } else if (identifier == "MainArtHueOnBlack") {
        const auto c = r1();
        s = Scheme {black, true, white, white, white, c, white, c};
    } else if (identifier == "MainTextArtHueOnWhite") {
        const auto c = r3();
        s = Scheme {white, false, c, c, black, black, black, c};
    } else if (identifier == "MainTextArtHueOnBlack") {
        const auto c = r1();
        s = Scheme {black, true, c, c, white, white, white, c};
    } else if (identifier == "MainArtAndTextArtHueOnWhite") {
        const auto a = r3();
        const auto b = r3();
        s = Scheme {white, false, a, a, black, b, black, b};
    } else if (identifier == "MainArtAndTextArtHueOnBlack") {
        const auto a = r1();
        const auto b = r1();
        s = Scheme {black, true, a, a, b, b, b, b};
    } else {
        // An unknown name leaves the result untouched, since no fill or background has been added
        // yet.
        return;
    }

    // A group with both the main text and the emphasis hint is filled here, in the emphasis
    // colour. The next loop skips such groups, so they don't get a second fill from it.
    if (const auto groups = result->filterGroupsWithStyleHints(Hint::MainText))
        for (const auto& group : *groups)
            addFillWithColorFilterToObjectsWithPlatformColor(group->objects(), group->styleHints() & Hint::Emphasis ? s.emphasis : s.main);
    if (const auto groups = result->filterGroupsWithStyleHints(Hint::Emphasis))
        for (const auto& group : *groups)
            if (!(group->styleHints() & Hint::MainText))
                addFillWithColorFilterToObjectsWithPlatformColor(group->objects(), s.emphasis);
    addFillWithColorFilterToObjectsWithPlatformColor(objectsOfStyleGroupsWithHint(*result, Hint::Tagline), s.tagline);
    addFillWithColorFilterToObjectsWithPlatformColor(objectsOfStyleGroupsWithHint(*result, Hint::Artwork), s.artwork);
    addFillWithColorFilterToObjectsWithPlatformColor(objectsOfStyleGroupsWithHint(*result, Hint::TextArtwork), s.textArtwork);

    addBackgroundFiltersAndEffectsInResultWithBackgroundColorAndKeyFrontColorOnDarkScheme(*result, s.background, s.key, s.dark);
}
