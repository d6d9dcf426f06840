// The decoration, distorted and symbol layouts together: every layout for "Sun Rise" and a second
// input drawn for a person to look at, and documents made from them saved and reopened.

#include "CategorySheets.h"
#include "ReopenedLayouts.h"

#include <array>

using namespace typographytest;

namespace {

constexpr std::array<std::string_view, 14> kDecorationsToSymbols = {
    // Decorations
    "MNObjectsContainerNameTypographyNameComponentsSineGenerator1",
    "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2",
    "MNObjectsContainerNameTypographNamePartsGenerator1",
    "MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1",
    "MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1",
    "MNObjectsContainerNameTypographySplashesNameGenerator1",
    "MNObjectsContainerNameTypographyWriterLineNameGenerator1",
    "MNObjectsContainerNameTypographLeftBlockGenerator1",
    // Distorted
    "MNObjectsContainerNameTypographyNameDistortTaglineGenerator1",
    "MNObjectsContainerNameTypographCoverflowNameGenerator1",
    "MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1",
    "MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1",
    // Symbols
    "MNObjectsContainerNameTypographSymbolLeftNameGenerator1",
    "MNObjectsContainerNameTypographDiamondNameGenerator1",
};

// The second input: two words, a long name and a long tagline.
std::shared_ptr<Input> blueHarborInput()
{
    return inputWith(u"Blue Harbor", u"BH", u"Seafood Kitchen");
}

} // namespace

// For a person to look at: every layout of the fourteen recipes for both inputs, by category;
// every recipe makes layouts for both.
TEST(DecorationsToSymbolsPictures, EveryLayoutForSunRiseAndForBlueHarborByCategory)
{
    EXPECT_EQ(writeSheetByCategory(kDecorationsToSymbols, sunRiseInput(), "typography-decorations-distorted-symbols.png", 7), 50u);
    EXPECT_EQ(writeSheetByCategory(kDecorationsToSymbols, blueHarborInput(), "typography-decorations-distorted-symbols-blue-harbor.png", 7),
              50u);
    for (const auto& recipe : kDecorationsToSymbols)
        for (const auto& input : {sunRiseInput(), blueHarborInput()}) {
            ResultList results = resultsOfRecipe(recipe, input);
            EXPECT_FALSE(results.empty()) << recipe;
            for (const auto& result : results)
                expectSoundResult(result, std::string(recipe));
            tearDown(results);
        }
}

TEST(DecorationsToSymbolsPictures, DocumentsMadeFromTheLayoutsSaveAndReopenEqual)
{
    for (const auto& recipe : kDecorationsToSymbols)
        expectEveryLayoutSavesAndReopensEqual(recipe, sunRiseInput());
}
