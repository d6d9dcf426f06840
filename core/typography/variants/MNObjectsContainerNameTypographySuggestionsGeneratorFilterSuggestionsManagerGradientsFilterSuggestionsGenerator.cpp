/*
 * Colours a typography result with two-colour gradients, either role by role or as one gradient
 * over the logo's root object. The listing method decides which names to offer from the number of
 * roles present, and the generating method turns one name into a base colour, a lighter or darker
 * partner and a background. Role gradients go through a helper that is called once for each role,
 * while the whole-logo kinds add their fill directly. Both paths end in the same background call,
 * which takes the key colour and the dark flag chosen along the way.
 */
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator.h"

#include "core/helpers/HVColorHelper.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <array>

using Gradients = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator;
namespace Hint = MNTypographyStyleHint;

namespace {

// The variants of each kind in one run.
constexpr std::size_t kVariantsPerKind = 14;
constexpr std::array<std::uint32_t, 5> kColouredRoles = {Hint::MainText, Hint::Emphasis, Hint::Tagline, Hint::Artwork,
                                                         Hint::TextArtwork};

// How far a gradient's second colour lies towards black or white: 0.2 ... 0.8.
float shadeFraction(std::int32_t draw)
{
    // A draw of 0 gives 0.2, 50 gives 0.5 and 99 gives 0.794, so the second colour differs from
    // the first without reaching pure black or white. The draw must not be negative, as the
    // remainder would then be negative too and pull the fraction below 0.2.
    return static_cast<float>(draw % 100) * 0.01f * 0.6f + 0.2f;
}

} // namespace

const platform::ClassInfo& Gradients::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Gradients>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator)

std::vector<std::string> Gradients::identifiersToPassToGenerateForResult(const ResultPointer& baseResult) const
{
    std::vector<std::string> identifiers;
    if (!baseResult)
        return identifiers;
    // Counts roles and not groups: three tagline groups add one.
    int roles = 0;
    for (std::uint32_t role : kColouredRoles)
        if (baseResult->filterGroupsWithStyleHints(role))
            ++roles;
    // Role by role only when there are roles to tell apart.
    if (roles >= 2) {
        identifiers.insert(identifiers.end(), kVariantsPerKind, "PaletteGradientsOnBlack");
        identifiers.insert(identifiers.end(), kVariantsPerKind, "PaletteGradientsOnWhite");
    }
    identifiers.insert(identifiers.end(), kVariantsPerKind, "CompleteLogoGradientOnWhite");
    identifiers.insert(identifiers.end(), kVariantsPerKind, "CompleteLogoGradientOnBlack");
    // That makes 28 names with fewer than two roles and 56 otherwise.
    return identifiers;
}

void Gradients::addGradientFilterGroupWithStyleInResultWithBaseColorAndTopOrBottomWhiteOrBlackAdjustmentRadialGradient(
    std::uint32_t style, const Result& result, const platform::Color& baseColor, double adjustment, bool radialGradient)
{
    // The caller tries each role without checking that it exists; a role with no objects ends
    // here, before a filter is added.
    const ObjectList objects = objectsOfStyleGroupsWithHint(result, style);
    if (objects.empty())
        return;
    // The sign picks the partner colour and its place. With 0.5 the list is the base blended
    // halfway to white, then the base; with -0.5 it is the base, then the base blended halfway to
    // black. The value is negated there because the blend takes a positive fraction.
    const ColorList colors = adjustment >= 0
        ? ColorList {HVColorHelper::plattformColorBlendedWithColorWithFraction(baseColor, colorWithRedGreenBlue(1, 1, 1),
                                                                               static_cast<float>(adjustment)),
                     baseColor}
        : ColorList {baseColor, HVColorHelper::plattformColorBlendedWithColorWithFraction(baseColor, colorWithRedGreenBlue(0, 0, 0),
                                                                                          static_cast<float>(-adjustment))};
    // The radial form passes no explicit colour positions, and its zero offset keeps the end
    // circle centred on the start point.
    if (radialGradient)
        addFillWithRadialGradientFilterToObjectsWithPlatformColorsAndPositionsAndCenterRelativePointAndEndCenterRelativeOffsetAndRelativeRadius(
            objects, colors, std::nullopt, platform::Point(0, 0), platform::Point(0, 0), 1.0);
    else
        addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(objects, colors, 90);
}

void Gradients::generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string& identifier,
                                                                                       const std::shared_ptr<MNObjectsContainer>&,
                                                                                       const ResultPointer& result)
{
    if (!result)
        return;
    const platform::Color white = colorWithRedGreenBlue(1, 1, 1);
    const platform::Color black = colorWithRedGreenBlue(0, 0, 0);
    const auto& root = result->logoRootObject();
    // The whole-logo gradient is one fill on the root, not one for each object. Without a root the
    // list is empty, yet the background is still added.
    const ObjectList logo = root ? ObjectList {root} : ObjectList {};

    // CompleteLogoGradientOnWhite relies on the white background and the false flag set here; the
    // key is replaced in each branch that reaches the end.
    platform::Color background = white, key = white;
    bool dark = false;
    if (identifier == "CompleteLogoGradientOnWhite") {
        key = randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.5, 0.75, 0.5, 1.0);
        const platform::Color shade = HVColorHelper::plattformColorBlendedWithColorWithFraction(key, black, shadeFraction(randomNumber()));
        addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(logo, {key, shade}, 90);
    } else if (identifier == "CompleteLogoGradientOnBlack") {
        // Brighter than the 0.5 to 0.75 used on white, to stand out from black; the partner colour
        // is then blended towards white, not black.
        key = randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.75, 1.0, 0.5, 1.0);
        const platform::Color light = HVColorHelper::plattformColorBlendedWithColorWithFraction(key, white, shadeFraction(randomNumber()));
        addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle(logo, {key, light}, -90);
        background = black;
        dark = true;
    } else if (identifier == "PaletteGradientsOnBlack" || identifier == "PaletteGradientsOnWhite") {
        const bool onBlack = identifier == "PaletteGradientsOnBlack";
        const auto palette =
            onBlack ? generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                          5, true, 0.5, 1.0, 0.5, 1.0)
                    : generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                          5, true, 0.25, 0.75, 0.5, 1.0);
        // Lighter above the base colour on black, darker below it on white.
        const double adjustment = onBlack ? double(shadeFraction(randomNumber())) : -double(shadeFraction(randomNumber()));
        // Drawn once, like the adjustment, before the roles are handled, so that all of them share
        // one gradient shape and strength. A draw of 50 on white, for example, gives every role an
        // adjustment of -0.5.
        const bool radial = randomNumber() % 2 == 1;
        addGradientFilterGroupWithStyleInResultWithBaseColorAndTopOrBottomWhiteOrBlackAdjustmentRadialGradient(
            Hint::MainText, *result, palette[0], adjustment, radial);
        // These four roles share palette[1], which sets them off together from the main text in
        // palette[0].
        for (std::uint32_t role : {Hint::Artwork, Hint::Tagline, Hint::TextArtwork, Hint::Emphasis})
            addGradientFilterGroupWithStyleInResultWithBaseColorAndTopOrBottomWhiteOrBlackAdjustmentRadialGradient(
                role, *result, palette[1], adjustment, radial);
        key = palette[0];
        background = onBlack ? black : white;
        dark = onBlack;
    } else {
        // An unknown name returns before anything is added to the result.
        return;
    }
    addBackgroundFiltersAndEffectsInResultWithBackgroundColorAndKeyFrontColorOnDarkScheme(*result, background, key, dark);
}
