// The font-effect layouts: the name in each of 25 display faces, parts between dots, words
// alternating between light lower-case and heavy capitals, and parts alternating between the bold
// and light cut of eight face pairs.

#include "LayoutRecipeTestHelpers.h"
#include "ReopenedLayouts.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "tests/support/PictureTestSupport.h"

#include <algorithm>

using namespace typographytest;

namespace {

constexpr std::string_view kFaces = "MNObjectsContainerNameTypographySimpleFontNameGenerator1";
constexpr std::string_view kDots = "MNObjectsContainerNameTypographyNameComponentsGenerator1";
constexpr std::string_view kCases = "MNObjectsContainerNameTypographLowercaseUppercaseGenerator1";
constexpr std::string_view kBoldLight = "MNObjectsContainerNameTypographyBoldLightNameGenerator1";

} // namespace

TEST(FontEffectRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // The zero rows show what each recipe needs. The faces need a name, and the second text alone
    // gives nothing. The alternating cases need words parted by a space, and "Sun R" shows that a
    // second word of one letter is not enough. Bold and light also accept a change of case as the
    // border between parts, so "SunRise" counts like "Sun Rise" while "Sunrise" stays one part.
    expectCounts({
        {kFaces, u"S", u"", u"", 25},
        {kFaces, u"", u"SR", u"", 0},
        {kDots, u"S", u"", u"", 2},
        {kCases, u"Sun Rise", u"", u"", 2},
        {kCases, u"Sun R", u"", u"", 0},
        {kCases, u"SunRise", u"", u"", 0},
        {kBoldLight, u"SunRise", u"", u"", 18},
        {kBoldLight, u"Sun Rise", u"", u"", 18},
        {kBoldLight, u"Sunrise", u"", u"", 0},
    });
}

TEST(FontEffectRecipes, TheTwentyFiveFacesComeInTableOrderAndTwoBoldLightResultsAreFuturistic)
{
    auto faces = resultsOfRecipe(kFaces, sunRiseInput());
    // The count is asserted before the loop because the loop index also reads the table of 25
    // expected names, and a longer list would run past its end.
    ASSERT_EQ(faces.size(), 25u);
    // The position in this table is the position of the result, so adding or moving a face in the
    // recipe means the same change here.
    const char* expected[] = {"Abuget", "Adelaide-Bold", "AguafinaScript-Regular", "Arizonia-Regular", "BPdots", "Brushstroke-Plain",
                              "CACChampagne", "CinzelDecorative-Bold", "GoodTimesRg-Regular", "DevilBreezeMedium", "Duvall",
                              "EdmundsDistressed-Regular", "FreebooterScript", "Furore", "IncopinsClusters", "KaushanScript-Regular",
                              "Lintsec", "Prida01", "SoberbaSerif-Regular", "Squib", "Tangerine", "Windsong", "Courier",
                              "Times-Roman", "MidnightConstellations"};
    for (std::size_t i = 0; i < faces.size(); ++i) {
        expectSoundResult(faces[i], "faces");
        EXPECT_EQ(categoryOf(faces[i]), "FontEffects");
        auto text = textShowing(faces[i], u"Sun Rise");
        ASSERT_TRUE(text) << i;
        EXPECT_EQ(fontNameOf(text), expected[i]);
        EXPECT_EQ(fontSizeOf(text), 90);
    }
    auto pairs = resultsOfRecipe(kBoldLight, sunRiseInput());
    ASSERT_EQ(pairs.size(), 18u);
    for (const auto& result : pairs) {
        const std::int64_t index = result->resultIndexInGenerator();
        expectSoundResult(result, "bold and light");
        // Only results 6 and 7 differ in category. The index is read from the result itself, not
        // from its place in the list.
        EXPECT_EQ(categoryOf(result), index == 6 || index == 7 ? "Futuristic" : "FontEffects") << index;
    }
    tearDown(faces);
    tearDown(pairs);
}

TEST(FontEffectRecipes, BoldAndLightAlternateAndOnlyResultsTwoAndThreeHaveLines)
{
    auto results = resultsOfRecipe(kBoldLight, inputWith(u"SunRise", u"", u""));
    ASSERT_EQ(results.size(), 18u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        auto sun = textShowing(result, u"Sun");
        auto rise = textShowing(result, u"Rise");
        ASSERT_TRUE(sun && rise) << "camel case splits into two parts";
        // Part 0 is bold when the index is odd.
        const std::string boldFont = index <= 3 || index == 10 || index == 11 ? "HelveticaNeue-Bold" : "";
        if (!boldFont.empty()) {
            // For result 2, an even index, "Rise" must be the bold part; for result 3 it is "Sun".
            EXPECT_EQ(fontNameOf(index % 2 == 1 ? sun : rise), boldFont);
        }
        const double gap = rectOf(rise).origin.x - maxX(rectOf(sun));
        // The lines are found by their style group, so an empty list means that the layout has no
        // artwork of this kind at all.
        const auto lines = objectsOfStyleGroup(result, MNTypographyStyleHint::TextArtwork);
        if (index == 2 || index == 3) {
            EXPECT_NEAR(gap, 24, 0.01);
            ASSERT_EQ(lines.size(), 1u);
            const platform::Rect line = rectOf(lines.front());
            // The gap is 24 and the line stands in its middle, 12 beyond the first part. This
            // tolerance is wider than the one for the gap.
            EXPECT_NEAR(platform::rectMidX(line), maxX(rectOf(sun)) + 12, 0.6);
            // The line is measured against both parts together: with tops at 60 and 58 it must end
            // near 75, and it goes as far below the lower of the two bottoms.
            const double top = std::max(maxY(rectOf(sun)), maxY(rectOf(rise)));
            const double bottom = std::min(rectOf(sun).origin.y, rectOf(rise).origin.y);
            EXPECT_NEAR(maxY(line), top + 15, 1.0);
            EXPECT_NEAR(line.origin.y, bottom - 15, 1.0);
        } else {
            EXPECT_NEAR(gap, 9, 0.01);
            EXPECT_TRUE(lines.empty());
        }
    }
    tearDown(results);
}

TEST(FontEffectRecipes, TwoPartsGetThreeDotsAndTheWordsAlternateCase)
{
    auto dotted = resultsOfRecipe(kDots, sunRiseInput());
    ASSERT_EQ(dotted.size(), 2u);
    for (const auto& result : dotted) {
        expectSoundResult(result, "dots");
        const auto groups = objectsOfStyleGroup(result, MNTypographyStyleHint::TextArtwork);
        // The dots are gathered in one group, so the artwork counts as a single object and the
        // dots are counted inside it.
        ASSERT_EQ(groups.size(), 1u);
        auto dots = std::dynamic_pointer_cast<MNGroupObject>(groups.front());
        ASSERT_TRUE(dots);
        EXPECT_EQ(dots->subObjects().size(), 3u) << "one before the first part, one after each";
        for (const auto& dot : dots->subObjects())
            EXPECT_TRUE(std::dynamic_pointer_cast<MNEllipseObject>(dot));
    }
    // Three words show that the case really alternates and returns at the third. Result 0 starts
    // with lower case and result 1 with capitals.
    auto cases = resultsOfRecipe(kCases, inputWith(u"Sun Rise Top", u"", u""));
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_TRUE(textShowing(cases[0], u"sun") && textShowing(cases[0], u"RISE") && textShowing(cases[0], u"top"));
    EXPECT_TRUE(textShowing(cases[1], u"SUN") && textShowing(cases[1], u"rise") && textShowing(cases[1], u"TOP"));
    EXPECT_EQ(fontNameOf(textShowing(cases[0], u"RISE")), "AppleSDGothicNeo-Heavy");
    EXPECT_EQ(fontSizeOf(textShowing(cases[0], u"RISE")), 68);
    tearDown(dotted);
    tearDown(cases);
}

// For a person to look at: every font-effect layout for "Sun Rise".
TEST(FontEffectRecipes, PicturesOfEveryLayoutForSunRise)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    ResultList all;
    for (const auto& recipe : {kFaces, kDots, kCases, kBoldLight})
        for (auto& result : resultsOfRecipe(recipe, sunRiseInput())) {
            // The canvas is taken before the result is moved into the list, since a moved-from
            // result can no longer be asked for it.
            canvases.push_back(result->resultObjectsContainer());
            all.push_back(std::move(result));
        }
    // The sum of the four recipes for this name: 25 faces, 2 with dots, 2 with alternating case
    // and 18 bold and light.
    EXPECT_EQ(all.size(), 47u);
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 6, 0.35, 12), picturePath("typography-font-effects.png"));
    // Torn down only after the sheet is drawn, because the canvases on it belong to these results.
    tearDown(all);
}

TEST(FontEffectRecipes, DocumentsMadeFromTheCheckerboardFontAndLetterEffectLayoutsSaveAndReopenEqual)
{
    // The four recipes of the constants above and five more given by their full names, which are
    // used only here. All get the same input, so a failure points to the recipe and not to the
    // name.
    const std::string_view recipes[] = {kFaces, kDots, kCases, kBoldLight, "MNObjectsContainerNameTypographCheckerboardNameGenerator1",
                                        "MNObjectsContainerNameTypographCrossNameGenerator1",
                                        "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15",
                                        "MNObjectsContainerNameTypographyLetterOffsetNameGenerator1",
                                        "MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1"};
    for (const auto& recipe : recipes)
        expectEveryLayoutSavesAndReopensEqual(recipe, sunRiseInput());
}

