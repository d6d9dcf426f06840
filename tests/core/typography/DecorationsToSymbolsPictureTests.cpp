// The decoration, distorted and symbol layouts together: every layout for "Sun Rise" and a second
// input drawn for a person to look at, and documents made from them saved and reopened.

#include "LayoutRecipeTestHelpers.h"

#include "tests/support/CanonicalArchive.h"
#include "tests/support/PictureTestSupport.h"

using namespace typographytest;

namespace {

constexpr std::string_view kDecorationsToSymbols[] = {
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

void writeSheetOfEveryLayout(const std::shared_ptr<Input>& input, const std::string& fileName)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    ResultList all;
    for (const auto& recipe : kDecorationsToSymbols) {
        ResultList results = resultsOfRecipe(recipe, input);
        EXPECT_FALSE(results.empty()) << recipe << " makes no layout for the picture's input";
        for (auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            canvases.push_back(result->resultObjectsContainer());
            all.push_back(std::move(result));
        }
    }
    EXPECT_EQ(all.size(), 50u);
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 7, 0.3, 12), picturePath(fileName));
    tearDown(all);
}

} // namespace

// For a person to look at: every layout of the fourteen recipes for both inputs.
TEST(DecorationsToSymbolsPictures, EveryLayoutForSunRiseAndForBlueHarbor)
{
    writeSheetOfEveryLayout(sunRiseInput(), "typography-decorations-distorted-symbols.png");
    writeSheetOfEveryLayout(blueHarborInput(), "typography-decorations-distorted-symbols-blue-harbor.png");
}

TEST(DecorationsToSymbolsPictures, DocumentsMadeFromTheLayoutsSaveAndReopenEqual)
{
    for (const auto& recipe : kDecorationsToSymbols) {
        ResultList results = resultsOfRecipe(recipe, sunRiseInput());
        EXPECT_FALSE(results.empty()) << recipe;
        for (const auto& result : results) {
            auto canvas = platform::copyAs<MNObjectsContainer>(result->resultObjectsContainer());
            ASSERT_TRUE(canvas) << recipe;
            auto document = MNDocument::configuredDocumentWithObjectsContainer(canvas);
            auto reopened = picturetest::reopenedDocument(document);
            ASSERT_TRUE(reopened) << recipe;
            const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
            const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
            ASSERT_TRUE(before && after) << recipe;
            EXPECT_EQ(*before, *after) << recipe << " #" << result->resultIndexInGenerator();
            reopened->teardown();
            document->teardown();
        }
        tearDown(results);
    }
}
