// Pictures for a person to look at: every layout of the frame, band, stacked, initials,
// expanded-letter and futuristic recipes for "Sun Rise" / "SR" / "Design Studio" and for
// "Top&Gallows" / "TG" / "Design Studio", grouped by category (a label tile starts each group),
// and the four frame documents the elegant initials read, under $MONDREL_TEST_PICTURES or the
// test's temporary folder.

#include "CategorySheets.h"

#include "platform/foundation/Bundle.h"

using namespace typographytest;

TEST(FramesToFuturisticPictures, EveryLayoutForSunRiseAndForTopAndGallowsByCategory)
{
    EXPECT_EQ(writeSheetByCategory(kFramesToFuturisticRecipes, sunRiseInput(), "typography-frames-to-futuristic-sun-rise.png"), 96u);
    EXPECT_EQ(writeSheetByCategory(kFramesToFuturisticRecipes, topAndGallowsInput(), "typography-frames-to-futuristic-top-and-gallows.png"), 81u);
    // Between the two inputs every recipe shows at least one layout.
    for (const auto& recipe : kFramesToFuturisticRecipes) {
        ResultList results = resultsOfRecipe(recipe, sunRiseInput());
        ResultList more = resultsOfRecipe(recipe, topAndGallowsInput());
        EXPECT_GT(results.size() + more.size(), 0u) << recipe;
        tearDown(results);
        tearDown(more);
    }
}

TEST(FramesToFuturisticPictures, TheFourShippedFrameDocumentsAsDrawn)
{
    auto bundle = platform::Bundle::named("core");
    std::vector<std::shared_ptr<MNDocument>> documents;
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    for (int number = 1; number <= 4; ++number) {
        const std::string path =
            bundle->pathForResource("InitialsFrame" + std::to_string(number) + ".mondrel", {}, "TypographySuggestionFiles");
        auto document = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentFromPath(path));
        ASSERT_TRUE(document) << number;
        documents.push_back(document);
        canvases.push_back(document->primaryObjectsContainer());
    }
    const platform::Image sheet = contactSheetOfCanvases(canvases, 4, 1.0);
    EXPECT_FALSE(sheet.isNull());
    picturetest::writeForALook(sheet, picturePath("typography-initials-frames.png"));
    for (const auto& document : documents)
        document->teardown();
}
