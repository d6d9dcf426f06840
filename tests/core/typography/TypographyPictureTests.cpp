// Pictures for a person to look at: the thirteen classic results for "Sun Rise" / "SR" /
// "Design Studio" as they come and as line-art previews, and the C emblem, each a contact sheet
// (under $MONDREL_TEST_PICTURES, or the test's temporary folder).

#include "TypographyTestSupport.h"

#include "platform/imageio/ImageEncoder.h"

using namespace typographytest;

namespace {

// The share of pixels that differ from the picture's corner (its background).
double inkShare(const platform::Image& image)
{
    const platform::Image bgra = image.convertedToBGRA();
    std::size_t ink = 0;
    const auto* bytes = bgra.data();
    for (int y = 0; y < bgra.height(); ++y)
        for (int x = 0; x < bgra.width(); ++x) {
            const auto* p = bytes + std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4;
            bool differs = false;
            for (int k = 0; k < 4; ++k)
                differs = differs || std::abs(int(p[k]) - int(bytes[k])) > 8;
            ink += differs;
        }
    return double(ink) / (double(bgra.width()) * double(bgra.height()));
}

} // namespace

TEST(TypographyPictures, ClassicResultsForSunRiseAsTheyComeAndAsLineArt)
{
    auto run = Generator::createWithInput(sunRiseInput());
    auto working = run->workingInputForRun();
    RunOutcome outcome;
    outcome.results = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classicRecipes(), working, kTestRunSeed);
    working->teardown();
    ASSERT_EQ(outcome.results.size(), 13u);
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases, previews;
    std::vector<std::shared_ptr<MNDocument>> documents;
    for (const auto& result : outcome.results) {
        canvases.push_back(result->resultObjectsContainer());
        documents.push_back(result->documentToUseForPreview());
        previews.push_back(documents.back()->primaryObjectsContainer());
    }
    const platform::Image sheet = contactSheetOfCanvases(canvases, 4);
    const platform::Image lineArt = contactSheetOfCanvases(previews, 4);
    picturetest::writeForALook(sheet, picturePath("typography-classic-sun-rise.png"));
    picturetest::writeForALook(lineArt, picturePath("typography-classic-sun-rise-line-art.png"));
    // Each tile shows its logo: the canvases are not empty pictures.
    for (const auto& preview : previews) {
        const platform::Image tile = picturetest::renderCanvas(preview, 0, 0.5);
        ASSERT_FALSE(tile.isNull());
        EXPECT_GT(inkShare(tile), 0.02);
    }
    for (const auto& document : documents)
        document->teardown();
    tearDown(outcome.results);
    run->teardown();
}

TEST(TypographyPictures, TheCEmblemAsItComesAndAsLineArt)
{
    EXPECT_EQ(writeContactSheetOfRecipe("MNObjectsContainerNameTypographCLetterEffectGenerator1",
                                        inputWith(u"Cosmo Lab", u"CL", u"Space Studio"), "typography-c-emblem.png", 2, 1.0),
              1u);
}
