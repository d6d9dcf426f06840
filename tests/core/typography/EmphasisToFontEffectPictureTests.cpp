// Pictures for a person to look at: every layout of the emphasized-letter, letter-effect,
// checkerboard and font-effect recipes for "Sun Rise" / "SR" / "Design Studio" and for
// "Cosmo Lilly" / "CL" / "Creative Design Studio", grouped by category, under
// $MONDREL_TEST_PICTURES or the test's temporary folder.

#include "CategorySheets.h"

#include <array>

using namespace typographytest;

namespace {

constexpr std::array<std::string_view, 14> kEmphasisToFontEffectRecipes = {
    // Emphasized letters
    "MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1",
    "MNObjectsContainerNameTypographDotsNameGenerator1",
    "MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1",
    "MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1",
    // Letter effects
    "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15",
    "MNObjectsContainerNameTypographyLetterOffsetNameGenerator1",
    "MNObjectsContainerNameTypographSqueezeNameGenerator1",
    "MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1",
    // Checkerboard
    "MNObjectsContainerNameTypographCheckerboardNameGenerator1",
    "MNObjectsContainerNameTypographCrossNameGenerator1",
    // Font effects
    "MNObjectsContainerNameTypographySimpleFontNameGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsGenerator1",
    "MNObjectsContainerNameTypographLowercaseUppercaseGenerator1",
    "MNObjectsContainerNameTypographyBoldLightNameGenerator1",
};

// A second input: a name beginning with C, narrow i and l letters for the squeeze, a long tagline.
std::shared_ptr<Input> cosmoLillyInput()
{
    return inputWith(u"Cosmo Lilly", u"CL", u"Creative Design Studio");
}

} // namespace

TEST(EmphasisToFontEffectPictures, EveryLayoutForSunRiseAndForCosmoLillyByCategory)
{
    // 17 emphasized letters, 11 letter effects, 10 checkerboards and 47 font effects (two of
    // them filed as futuristic).
    EXPECT_EQ(writeSheetByCategory(kEmphasisToFontEffectRecipes, sunRiseInput(), "typography-emphasis-to-font-effects-sun-rise.png"), 85u);
    EXPECT_GT(writeSheetByCategory(kEmphasisToFontEffectRecipes, cosmoLillyInput(), "typography-emphasis-to-font-effects-cosmo-lilly.png"), 80u);
    for (const auto& recipe : kEmphasisToFontEffectRecipes) {
        ResultList results = resultsOfRecipe(recipe, sunRiseInput());
        ResultList more = resultsOfRecipe(recipe, cosmoLillyInput());
        EXPECT_FALSE(results.empty()) << recipe;
        EXPECT_FALSE(more.empty()) << recipe;
        tearDown(results);
        tearDown(more);
    }
}

// The emphasized letters and the squeezed letters close up: each recipe's layouts for
// "Sun Rise" as they come and as line-art previews.
TEST(EmphasisToFontEffectPictures, TheEmphasizedAndSqueezedLayoutsCloseUp)
{
    const std::pair<std::string_view, const char*> sheets[] = {
        {"MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1", "typography-brackets.png"},
        {"MNObjectsContainerNameTypographDotsNameGenerator1", "typography-dots.png"},
        {"MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1", "typography-framed-first-letter.png"},
        {"MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1", "typography-letter-exchange.png"},
        {"MNObjectsContainerNameTypographSqueezeNameGenerator1", "typography-squeeze.png"},
    };
    for (const auto& [recipe, file] : sheets)
        EXPECT_GT(writeContactSheetOfRecipe(recipe, sunRiseInput(), file, 4, 1.0), 0u) << recipe;
}
