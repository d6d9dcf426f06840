// The futuristic layouts: exclusive-or shapes, stripes and bands cut through the name, letters
// in monospaced cells, a name split between a light and a bold cut, outlines without top and
// bottom, parts with slanted ends, and parts knocked out of boxes.

#include "LayoutRecipeTestHelpers.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNTriangleObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainerLetter.h"

#include <algorithm>

using namespace typographytest;

namespace {

// The tests below look up each layout's expected numbers by its result index and measure them on
// the finished objects. Two combine modes recur: 1 cuts an object out of what lies under it in its
// group, and 3 inverts where the two overlap.
constexpr std::string_view kXor = "MNObjectsContainerNameTypographyXORNameGenerator1";
constexpr std::string_view kStripes = "MNObjectsContainerNameTypographyNameComponentsWithStrokesGenerator1";
constexpr std::string_view kSlanted = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator4";
constexpr std::string_view kBand = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator5";
constexpr std::string_view kDigital = "MNObjectsContainerNameTypographyDigitalTypeNameGenerator1";
constexpr std::string_view kOutline = "MNObjectsContainerNameTypographyTopBottomSubstractOutlineNameTaglineGenerator1";
constexpr std::string_view kMirrored = "MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1";
constexpr std::string_view kTaglineBand = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator2";
constexpr std::string_view kInverted = "MNObjectsContainerNameTypographyInvertedNameGenerator1";

} // namespace

// Most of these recipes accept a single letter, so the rows concentrate on the ones with limits.
TEST(FuturisticRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // The outline recipe needs six letters in the name. The tagline band needs a tagline, however
    // long the name is. The boxed recipe needs a name of two parts, from a space or from camel
    // case, and its tagline decides the number: "Studio 999" with ten characters gives 8 layouts,
    // and "Studio 9999" with eleven gives 16.
    expectCounts({
        {kXor, u"S", u"", u"", 3},
        {kStripes, u"S", u"", u"", 4},
        {kSlanted, u"S", u"", u"", 1},
        {kBand, u"S", u"", u"", 2},
        {kDigital, u"S", u"", u"", 2},
        {kOutline, u"Sunris", u"", u"", 1},
        {kOutline, u"Sunri", u"", u"", 0},
        {kMirrored, u"S", u"", u"", 3},
        {kTaglineBand, u"S", u"", u"D", 3},
        {kTaglineBand, u"A very long name of a company", u"", u"", 0},
        {kInverted, u"Sun Rise", u"", u"Studio 999", 8},
        {kInverted, u"SunRise", u"", u"Studio 9999", 16},
        {kInverted, u"Sunrise", u"", u"Studio 9999", 0},
    });
    // A name without letters gets nothing from any of them.
    for (const auto& recipe : {kXor, kStripes, kSlanted, kBand, kDigital, kOutline, kMirrored, kTaglineBand, kInverted})
        expectCounts({{recipe, u"", u"SR", u"Design Studio", 0}});
}

// Two recipes spread their layouts over several categories and are checked by index; the rest file
// everything under one.
TEST(FuturisticRecipes, CategoriesFollowTheResultIndex)
{
    auto results = resultsOfRecipe(kInverted, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 16u);
    for (const auto& result : results) {
        expectSoundResult(result, "inverted");
        const std::int64_t index = result->resultIndexInGenerator();
        // The upper eight layouts repeat the categories of the lower eight: 10 and 11 follow 2 and
        // 3.
        EXPECT_EQ(categoryOf(result), index == 2 || index == 3 || index == 10 || index == 11 ? "Futuristic" : "Frames") << index;
    }
    tearDown(results);
    results = resultsOfRecipe(kTaglineBand, sunRiseInput());
    // The categories are joined in the order of the results, so this also fixes that the
    // futuristic one comes last.
    EXPECT_EQ(categoriesOf(results), "Classic Classic Futuristic");
    tearDown(results);
    for (const auto& recipe : {kXor, kStripes, kSlanted, kBand, kDigital, kOutline, kMirrored}) {
        results = resultsOfRecipe(recipe, sunRiseInput());
        // An empty list would skip the loop below and pass without having checked a category.
        EXPECT_FALSE(results.empty());
        for (const auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            EXPECT_EQ(categoryOf(result), "Futuristic") << recipe;
        }
        tearDown(results);
    }
}

// The name and the shape over it share a group of their own, apart from other lettering, so the
// inversion acts on the name alone.
TEST(FuturisticRecipes, TheShapeOnTopInvertsTheNameWhereItCoversIt)
{
    auto results = resultsOfRecipe(kXor, sunRiseInput());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto name = textShowing(result, index == 0 ? u"Sun Rise" : u"SUN RISE");
        ASSERT_TRUE(name);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(name->enclosingGroupObject());
        ASSERT_TRUE(group);
        ASSERT_EQ(group->subObjects().size(), 2u);
        // The last member of a group is drawn on top. The shape has to come after the name,
        // because a combine mode acts on what was drawn before it.
        const auto& shape = group->subObjects().back();
        EXPECT_EQ(shape->enclosingGroupObjectCombineMode(), 3);
        const platform::Rect n = rectOf(name), s = rectOf(shape);
        EXPECT_NEAR(s.origin.x, n.origin.x, 1e-6);
        EXPECT_NEAR(s.size.width, n.size.width, 1e-6);
        // Result 0 covers half of the name's height with a shape that is not a path; the others
        // lay a path over its whole height. With a name 80 high the shape is 40 high in result 0
        // and 80 otherwise.
        EXPECT_NEAR(s.size.height, index == 0 ? n.size.height / 2 : n.size.height, 1e-6);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<MNPathObject>(shape)), index != 0);
    }
    tearDown(results);
}

// The number of stripes is the result index plus one. They are cut through the name as one group,
// and the tagline is then aligned to the name as if nothing had been cut.
TEST(FuturisticRecipes, ResultThreeCutsFourStripesTenApart)
{
    auto results = resultsOfRecipe(kStripes, sunRiseInput());
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(lines.size(), std::size_t(index + 1));
        std::vector<double> ys;
        for (const auto& line : lines) {
            EXPECT_FLOAT_EQ(line->width(), 5);
            ys.push_back(line->fromPoint().y);
        }
        // The heights are sorted first, since the order in which the lines are found is not
        // assumed. Result 0 has a single line, so for it the loop below has nothing to compare.
        std::sort(ys.begin(), ys.end());
        for (std::size_t i = 1; i < ys.size(); ++i)
            EXPECT_NEAR(ys[i] - ys[i - 1], 10, 1e-6);
        auto name = textShowing(result, u"SUN RISE");
        ASSERT_TRUE(name);
        // The stripes are 40 longer than the name, so one 200 wide gets lines of 240. The spare
        // length makes the cut go right through the outer letters.
        EXPECT_NEAR(lines[0]->toPoint().x - lines[0]->fromPoint().x, rectOf(name).size.width + 40, 1e-6);
        auto stripes = std::dynamic_pointer_cast<MNGroupObject>(lines[0]->enclosingGroupObject());
        ASSERT_TRUE(stripes);
        // The combine mode sits on the group around the lines and not on each line, so all stripes
        // are subtracted in one step.
        EXPECT_EQ(stripes->enclosingGroupObjectCombineMode(), 1);
        auto tagline = textShowing(result, u"Design Studio");
        ASSERT_TRUE(tagline);
        // Right-aligned with the cut name (a subtracted member adds nothing to a group's rectangle).
        EXPECT_NEAR(maxX(rectOf(tagline)), maxX(rectOf(name)), 1e-6);
    }
    tearDown(results);
}

// The limit is relative to the name: "Sun Rise" has 8 characters with its space, so "Studio 9"
// with 8 is left out and "Studio 99" with 9 is drawn.
TEST(FuturisticRecipes, TheTaglineOfSlantedPartsAppearsWithOneLetterMoreThanTheNameAtEightyPercent)
{
    for (const std::u16string tagline : {u"Studio 9", u"Studio 99"}) {
        auto results = resultsOfRecipe(kSlanted, inputWith(u"Sun Rise", u"", tagline));
        ASSERT_EQ(results.size(), 1u);
        auto sun = textShowing(results[0], u"Sun");
        auto rise = textShowing(results[0], u"Rise");
        ASSERT_TRUE(sun && rise);
        EXPECT_EQ(objectsOfClass<MNTriangleObject>(results[0]).size(), 4u);
        // Edge to edge, no gap.
        EXPECT_NEAR(rectOf(rise).origin.x, maxX(rectOf(sun)), 1e-6);
        auto shown = textShowing(results[0], tagline);
        EXPECT_EQ(bool(shown), tagline.size() > 8);
        if (shown) {
            // The tagline is measured against the rectangle around both parts, since no single
            // object spans the whole name. Parts 300 wide together give a tagline 240 wide.
            const platform::Rect q = platform::rectUnion(rectOf(sun), rectOf(rise));
            EXPECT_NEAR(rectOf(shown).size.width, 0.8 * q.size.width, 1e-6);
            EXPECT_NEAR(q.origin.y - maxY(rectOf(shown)), 10, 1e-6);
        }
        tearDown(results);
    }
}

// The middle of the letters is worked out from the font's cap height and not from the rectangle of
// the name, which depends on the letters that happen to be in it.
TEST(FuturisticRecipes, TheBandRunsThroughTheMiddleOfTheCapitals)
{
    auto results = resultsOfRecipe(kBand, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const bool first = result->resultIndexInGenerator() == 0;
        auto name = textShowing(result, u"SUN RISE");
        auto bands = objectsOfClass<MNRectObject>(result);
        auto tagline = textShowing(result, u"DESIGN STUDIO");
        ASSERT_TRUE(name && tagline && bands.size() == 1);
        const double capHeight = HVFontsHelper::capHeightOfPlatformFont(*name->textContainer()->font());
        const platform::Rect b = rectOf(bands[0]);
        // The baseline is where the capitals stand: the band's middle half a cap height above.
        EXPECT_NEAR(b.size.height, first ? 15 : 10, 1e-6);
        // The lower edge of the name's rectangle stands in for the baseline. Round letters such as
        // S and U dip a little below it, and the tolerance of 3 allows for that.
        EXPECT_NEAR(platform::rectMidY(b) - rectOf(name).origin.y, capHeight / 2, 3.0);
        EXPECT_EQ(bands[0]->enclosingGroupObjectCombineMode(), 1);
        EXPECT_FLOAT_EQ(tagline->textContainer()->kerning(), 14);
    }
    tearDown(results);
}

TEST(FuturisticRecipes, DigitalCellsAreTheWidestLetterPlusThirtyAndASpaceLeavesOneEmptyCell)
{
    auto results = resultsOfRecipe(kDigital, inputWith(u"Ab Ci"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        std::vector<std::shared_ptr<MNTextObject>> letters;
        for (const char16_t* letter : {u"A", u"B", u"C", u"I"}) {
            auto shown = textShowing(result, letter);
            ASSERT_TRUE(shown);
            letters.push_back(shown);
        }
        // The cell width comes from the letters themselves, so it has to be found before any
        // distance can be checked.
        double widest = 0;
        for (const auto& letter : letters)
            widest = std::max(widest, rectOf(letter).size.width);
        const double cell = widest + 30;
        // Centres are compared because the letters stand in the middle of their cells; the gaps
        // between their edges differ with each letter's width.
        auto centre = [&](std::size_t i) { return platform::rectMidX(rectOf(letters[i])); };
        EXPECT_NEAR(centre(1) - centre(0), cell, 1e-6);
        // The space adds the widest letter's width without the 30. If the widest letter is 50, a
        // cell is 80 and the centres lie at 0, 80, 210 and 290.
        EXPECT_NEAR(centre(2) - centre(1), cell + widest, 1e-6);
        EXPECT_NEAR(centre(3) - centre(2), cell, 1e-6);
        auto dashes = objectsOfClass<MNLineObject>(result);
        // There is one dash for each letter in the first layout and two in the second. The space
        // gets none, or the counts would be 5 and 10.
        ASSERT_EQ(dashes.size(), result->resultIndexInGenerator() == 0 ? 4u : 8u);
        for (const auto& dash : dashes) {
            EXPECT_NEAR(dash->toPoint().x - dash->fromPoint().x, widest, 1e-6);
            EXPECT_EQ(dash->lineCap(), 1);
        }
    }
    tearDown(results);
}

// The first half checks the normal case, where two flat rectangles are subtracted from the stroked
// name. The second half checks that the step is left out when the name is no longer a single text.
TEST(FuturisticRecipes, TheOutlineLosesItsTopAndBottomEdges)
{
    auto results = resultsOfRecipe(kOutline, inputWith(u"Sunrise"));
    ASSERT_EQ(results.size(), 1u);
    auto name = textShowing(results[0], u"SUNRISE");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->pathMode(), 1);
    EXPECT_FLOAT_EQ(name->strokeLineWidth(), 3);
    EXPECT_FLOAT_EQ(name->textContainer()->kerning(), 5);
    auto cuts = objectsOfClass<MNRectObject>(results[0]);
    ASSERT_EQ(cuts.size(), 2u);
    const platform::Rect n = rectOf(name);
    for (const auto& cut : cuts) {
        EXPECT_EQ(cut->enclosingGroupObjectCombineMode(), 1);
        const platform::Rect c = rectOf(cut);
        EXPECT_NEAR(c.size.height, 10, 1e-6);
        // Each cut is 10 high and straddles an edge of the name. The lower one runs from 4 below
        // the edge to 6 above it, the upper one from 6 below the top to 4 beyond it, so the whole
        // thickness of the outline goes.
        EXPECT_TRUE(std::abs(c.origin.y - (n.origin.y - 4)) < 1e-6 || std::abs(c.origin.y - (maxY(n) - 6)) < 1e-6);
    }
    tearDown(results);
    // A substitute letter makes the name a group of pieces: the outline step is skipped.
    auto input = inputWith(u"Sunrise");
    auto letters = input->nameComponent()->letters();
    // The third letter is replaced in a local list, and the list is then handed back with
    // setLetters before the recipe runs.
    letters[2] = objectLetter(input->nameComponent());
    input->nameComponent()->setLetters(letters);
    results = resultsOfRecipe(kOutline, input);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(objectsOfClass<MNRectObject>(results[0]).size() == 1u);  // only the substitute
    tearDown(results);
}

// The same name is set twice, light and bold, with each copy cut by its own mask along a shared
// line. The letters of both have to line up at their right edges, or the halves would not meet
// where the line passes.
TEST(FuturisticRecipes, TheLightLettersEndWhereTheBoldOnesEndAndTheCutsMeetAlongTheLine)
{
    auto results = resultsOfRecipe(kMirrored, sunRiseInput());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto texts = textsShowing(result, u"Sun Rise");
        ASSERT_EQ(texts.size(), 2u);
        // The order of the two texts is not assumed, so the light one is found by its face and the
        // other must then prove to be the bold one.
        auto light = fontNameOf(texts[0]) == "HelveticaNeue-Light" ? texts[0] : texts[1];
        auto bold = light == texts[0] ? texts[1] : texts[0];
        EXPECT_EQ(fontNameOf(bold), "HelveticaNeue-Bold");
        const auto lightLetters = light->textContainer()->letters();
        const auto boldLetters = bold->textContainer()->letters();
        // Equal lengths make it valid to compare the letters pair by pair with one index.
        ASSERT_EQ(lightLetters.size(), boldLetters.size());
        // Every light letter ends where its bold letter ends, all moved together by one amount
        // when the light text is placed on the bold one's corner.
        std::optional<double> shift;
        for (std::size_t i = 0; i < lightLetters.size(); ++i) {
            // A space draws nothing, so its box says nothing about where a letter ends.
            if (lightLetters[i]->letter() == u" ")
                continue;
            // The letter boxes are taken through each text's mask transform, so both texts are
            // measured in the same space.
            const platform::Rect l = lightLetters[i]->transformedLetterBoundingBoxWithAdditionalTransform(light->maskTransform());
            const platform::Rect b = boldLetters[i]->transformedLetterBoundingBoxWithAdditionalTransform(bold->maskTransform());
            if (!shift)
                shift = maxX(b) - maxX(l);
            EXPECT_NEAR(maxX(b) - maxX(l), *shift, 0.01) << i;
        }
        auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(lines.size(), 1u);
        const double rise = lines[0]->toPoint().y - lines[0]->fromPoint().y;
        // Result 0 has a level line; the other two rise or fall by 0.8 of the bold text's height.
        // A bold text 100 high gives a rise of 80 in result 1 and of -80 in result 2.
        const double expected = index == 0 ? 0 : (index == 1 ? 0.8 : -0.8) * rectOf(bold).size.height;
        EXPECT_NEAR(rise, expected, 1e-6);
        // The line is longer than the light text by 140 in all, so it runs out beyond the
        // lettering.
        EXPECT_NEAR(lines[0]->toPoint().x - lines[0]->fromPoint().x, rectOf(light).size.width + 140, 1.0);
        auto masks = objectsOfClass<MNPathObject>(result);
        ASSERT_EQ(masks.size(), 2u);
        for (const auto& mask : masks)
            EXPECT_EQ(mask->enclosingGroupObjectCombineMode(), 1);
        EXPECT_EQ(styleHintsOf(result), (std::vector<std::uint32_t> {1, 4, 2048}));
    }
    tearDown(results);
}

// The band hangs just below the name and has a fixed height, so the tagline has to be scaled down
// until it fits both the width and the height that the inset leaves.
TEST(FuturisticRecipes, TheTaglineBandNeedsATaglineAndHoldsItWithAnInset)
{
    auto results = resultsOfRecipe(kTaglineBand, sunRiseInput());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto name = textShowing(result, u"Sun Rise");
        auto tagline = textShowing(result, u"Design Studio");
        auto bands = objectsOfClass<MNRectObject>(result);
        ASSERT_TRUE(name && tagline && bands.size() == 1);
        const platform::Rect n = rectOf(name), t = rectOf(tagline), b = rectOf(bands[0]);
        EXPECT_NEAR(b.size.height, 30, 1e-6);
        EXPECT_NEAR(n.origin.y - maxY(b), 2, 1e-6);
        EXPECT_NEAR(platform::rectMidY(t), platform::rectMidY(b), 1e-6);
        // The inset is taken off once for both sides together. With 10 the tagline may be 20 high
        // in the band of 30, with 18 only 12.
        const double inset = index == 2 ? 18 : 10;
        // Both limits are upper ones: the text keeps its proportions, so it may touch one of them
        // and stay under the other.
        EXPECT_LE(t.size.width, n.size.width - inset + 1e-6);
        EXPECT_LE(t.size.height, 30 - inset + 1e-6);
        // In results 0 and 1 the tagline is cut out of a filled band. In result 2 the band is only
        // a stroke, so there is nothing to cut from and the tagline is drawn normally.
        EXPECT_EQ(tagline->enclosingGroupObjectCombineMode(), index == 2 ? 0 : 1);
        EXPECT_EQ(bands[0]->pathMode(), index == 2 ? 1 : 0);
        EXPECT_DOUBLE_EQ(bands[0]->edgeRadius_leftTop(), index == 0 ? 0 : 12);
    }
    tearDown(results);
}

// Even and odd indexes swap the boxed part, and steps of the index change inset, corner and depth.
// The upper eight add room at the bottom of the box, and these are the ones that show the tagline.
TEST(FuturisticRecipes, BoxedPartsAlternateAndTheDeeperEightCarryTheTagline)
{
    auto results = resultsOfRecipe(kInverted, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 16u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto boxes = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(boxes.size(), 1u) << index;
        // Part k is boxed when k + index is odd: "Rise" in even results, "Sun " in odd ones.
        auto boxed = textShowing(result, index % 2 == 0 ? u"Rise" : u"Sun");
        ASSERT_TRUE(boxed) << index;
        EXPECT_EQ(boxed->enclosingGroupObjectCombineMode(), 1);
        // The inset counts on each side: a part 100 wide gets a box of 110 in results 0 and 1, 130
        // in results 2 and 3, and 140 from result 4 on.
        const double inset = index <= 1 ? 5 : index <= 3 ? 15 : 20;
        const double depth = index <= 7 ? 0 : 40;
        const platform::Rect b = rectOf(boxes[0]), t = rectOf(boxed);
        EXPECT_NEAR(b.size.width, t.size.width + 2 * inset, 1e-6) << index;
        // The extra depth is added below the text alone. Result 2 leaves 15 under the part, and
        // result 8 leaves 20 + 40 = 60.
        EXPECT_NEAR(t.origin.y - b.origin.y, inset + depth, 1e-6) << index;
        EXPECT_DOUBLE_EQ(boxes[0]->edgeRadius_rightTop(), index <= 3 ? 10 : index <= 7 ? 20 : 0);
        auto tagline = textShowing(result, u"DESIGN STUDIO");
        EXPECT_EQ(bool(tagline), index >= 8) << index;
    }
    tearDown(results);
}
