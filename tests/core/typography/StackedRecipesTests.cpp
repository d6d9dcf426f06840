// The stacked layouts: name parts in rows with a knocked-out column of initials, letters one
// below the other beside the tagline, two words split by a rule, overlapping initials, and the
// two sides of an ampersand beside a large "&".

#include "LayoutRecipeTestHelpers.h"

#include "core/model/MNFilterCollection.h"
#include "core/objects/MNLineObject.h"

#include <algorithm>

using namespace typographytest;

namespace {

// Recipes are picked by class name at run time, so a renamed class has to be renamed here as well;
// the compiler will not notice a mismatch.
constexpr std::string_view kStacked = "MNObjectsContainerNameTypographyStackedNameGenerator1";
constexpr std::string_view kVertical = "MNObjectsContainerNameTypographyVerticalNameTaglineGenerator1";
constexpr std::string_view kSplit = "MNObjectsContainerNameTypographyNameComponentsGenerator2";
constexpr std::string_view kOverlapping = "MNObjectsContainerNameTypographOverlappingNamesGenerator1";
constexpr std::string_view kAmpersand = "MNObjectsContainerNameTypographyAndSymbolEffectGenerator1";

} // namespace

// Rows hold recipe, name, initials, tagline and the expected number of layouts. Many sit in pairs
// on either side of a limit, so a shifted threshold shows up as a wrong count.
TEST(StackedRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // A capital inside a word starts a new part for the stacked recipe: "SunRiseCo" gives 4,
    // "Sunrise" none. The overlapping recipe refuses "SunRise". The vertical one takes 6 letters
    // with a 9-character tagline, but not 5 letters, nor 8 characters. The split recipe refuses
    // three words. For the ampersand, "AB&C" works and "A&BC" does not; with nothing after it,
    // "ABC&" works and "AB&" does not; a second "&" or none gives no layout.
    expectCounts({
        {kStacked, u"Sun Rise", u"", u"", 4},
        {kStacked, u"SunRiseCo", u"", u"", 4},
        {kStacked, u"Sunrise", u"", u"", 0},
        {kStacked, u"Sun R", u"", u"", 0},
        {kVertical, u"Sunris", u"", u"Studio 99", 1},
        {kVertical, u"Sunris", u"", u"Studio 8", 0},
        {kVertical, u"Sunri", u"", u"Design Studio", 0},
        {kSplit, u"Sun Rise", u"", u"", 2},
        {kSplit, u"S Rise", u"", u"", 0},
        {kSplit, u"Sun Rise Co", u"", u"", 0},
        {kOverlapping, u"Sun Rise Co", u"", u"", 6},
        {kOverlapping, u"S Rise", u"", u"", 0},
        {kOverlapping, u"SunRise", u"", u"", 0},
        {kAmpersand, u"AB&C", u"", u"", 2},
        {kAmpersand, u"AB&", u"", u"", 0},
        {kAmpersand, u"ABC&", u"", u"", 2},
        {kAmpersand, u"A&BC", u"", u"", 0},
        {kAmpersand, u"AB&C&D", u"", u"", 0},
        {kAmpersand, u"ABCD", u"", u"", 0},
    });
}

TEST(StackedRecipes, EveryLayoutIsFiledUnderStacked)
{
    for (const auto& recipe : {kStacked, kVertical, kSplit, kOverlapping, kAmpersand}) {
        // One input has to suit all the recipes: two words, initials and a 13-character tagline.
        // The ampersand recipe alone needs a name with "&" in it.
        auto results = resultsOfRecipe(recipe, inputWith(recipe == kAmpersand ? u"Sun & Rise" : u"Sun Rise", u"SR", u"Design Studio"));
        // An empty list would skip the loop and pass unnoticed, so it is ruled out first.
        EXPECT_FALSE(results.empty()) << recipe;
        for (const auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            EXPECT_EQ(categoryOf(result), "Stacked") << recipe;
        }
        tearDown(results);
    }
}

// Measures rows and column from the shown texts, then derives the expected spacing from those
// sizes, so the test does not depend on exact font metrics.
TEST(StackedRecipes, ThreePartsMakeThreeRowsEachTopRowHeightBelowThePreviousWithAKnockedOutColumn)
{
    auto results = resultsOfRecipe(kStacked, inputWith(u"Sun Rise Co"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        // The index sets two choices. Even indexes use the bold font and odd ones the thin; 0 and
        // 1 put the block behind the first letters with radius 15, 2 and 3 behind the rests with
        // radius 6.
        const std::int64_t index = result->resultIndexInGenerator();
        const std::vector<std::u16string> firsts = {u"S", u"R", u"C"}, rests = {u"un", u"ise", u"o"};
        std::vector<platform::Rect> f, r;
        for (std::size_t i = 0; i < 3; ++i) {
            auto first = textShowing(result, firsts[i]);
            auto rest = textShowing(result, rests[i]);
            ASSERT_TRUE(first && rest) << index;
            EXPECT_EQ(fontNameOf(first), index == 0 || index == 2 ? "HelveticaNeue-Bold" : "HelveticaNeue-Thin");
            f.push_back(rectOf(first));
            r.push_back(rectOf(rest));
        }
        // The column is as wide as the widest first letter, and s starts as the tallest text of
        // all rows. Both need all three rows, so they are complete before any position is checked.
        double column = 0, s = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            column = std::max(column, f[i].size.width);
            s = std::max({s, f[i].size.height, r[i].size.height});
        }
        // Rows step by the tallest text plus 2: a tallest height of 40 would put the row tops 42
        // apart, even where a row itself is lower.
        s += 2;
        for (std::size_t i = 0; i < 3; ++i) {
            const platform::Rect row = platform::rectUnion(f[i], r[i]);
            if (i > 0) {
                const platform::Rect previous = platform::rectUnion(f[i - 1], r[i - 1]);
                // Y grows upward, so the previous row has the larger top and the difference is
                // positive.
                EXPECT_NEAR(maxY(previous) - maxY(row), s, 1e-6);
            }
            // The first letters centred in one column, the rests 18 after it.
            EXPECT_NEAR(platform::rectMidX(f[i]), platform::rectMidX(f[0]), 1e-6);
            // Half the column width left of the shared centre is the column's left edge. With a
            // column 30 wide centred on 15, the edge is 0 and the rests start at 48, whatever the
            // width of their own first letter.
            EXPECT_NEAR(r[i].origin.x - (platform::rectMidX(f[0]) - column / 2), column + 18, 1e-6);
        }
        auto blocks = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0]->enclosingGroupObjectCombineMode(), 3);
        EXPECT_DOUBLE_EQ(blocks[0]->edgeRadius_leftTop(), index <= 1 ? 15 : 6);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(blocks[0]->enclosingGroupObject());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->subObjects().back(), blocks[0]) << "the block is the group's top member";
        // Rebuilds the area the block has to cover: the union of the three first letters or of the
        // three rests. The block is 24 wider than that in all.
        const platform::Rect behind = index <= 1 ? platform::rectUnion(platform::rectUnion(f[0], f[1]), f[2])
                                                 : platform::rectUnion(platform::rectUnion(r[0], r[1]), r[2]);
        EXPECT_NEAR(rectOf(blocks[0]).size.width, behind.size.width + 24, 1e-6);
    }
    tearDown(results);
}

// Letters are shown in capitals although the name is given as "Sun Rise". Their positions are read
// back from the canvas and the rule and tagline are measured from the column they form.
TEST(StackedRecipes, TheVerticalNameStacksLettersTwentyApartBesideARuleAndTheTurnedTagline)
{
    auto results = resultsOfRecipe(kVertical, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 1u);
    const auto& result = results[0];
    std::vector<platform::Rect> letters;
    for (const char16_t* letter : {u"S", u"U", u"N", u"R", u"I", u"S", u"E"}) {
        // S occurs twice in the name, so the lookup returns a list and is only required to find
        // something; the count of 7 below catches a missing repeat.
        auto shown = textsShowing(result, letter);
        ASSERT_FALSE(shown.empty());
    }
    for (const auto& text : objectsOfClass<MNTextObject>(result))
        if (shownText(text).size() == 1)
            letters.push_back(rectOf(text));
    ASSERT_EQ(letters.size(), 7u);
    // Sorting from top to bottom makes neighbours in the list neighbours in the column, whatever
    // order the canvas holds them in.
    std::sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return a.origin.y > b.origin.y; });
    for (std::size_t i = 1; i < letters.size(); ++i) {
        const double gap = letters[i - 1].origin.y - maxY(letters[i]);
        // 20 apart (whole-numbered steps), 90 more between the words.
        EXPECT_NEAR(gap, i == 3 ? 110 : 20, 1.0) << i;
        EXPECT_NEAR(platform::rectMidX(letters[i]), platform::rectMidX(letters[0]), 1e-6);
    }
    auto tagline = textShowing(result, u"Design Studio");
    auto lines = objectsOfClass<MNLineObject>(result);
    ASSERT_TRUE(tagline && lines.size() == 1);
    // Grows from the first letter to the rectangle of the whole column, the reference for
    // everything beside it.
    platform::Rect a = letters[0];
    for (const auto& letter : letters)
        a = platform::rectUnion(a, letter);
    EXPECT_NEAR(tagline->rotation(), 90, 1e-4);
    // The turned tagline is scaled until it is exactly as high as the column of letters.
    EXPECT_NEAR(rectOf(tagline).size.height, a.size.height, 1e-6);
    EXPECT_NEAR(rectOf(tagline).origin.x, maxX(a) + 30, 1e-6);
    // The rule stands 15 from the letters and the tagline 30, so the rule is halfway across the
    // space between them.
    EXPECT_NEAR(lines[0]->fromPoint().x, maxX(a) + 15, 1e-6);
    EXPECT_FLOAT_EQ(lines[0]->width(), 3);
    EXPECT_EQ(lines[0]->lineCap(), 1);
    tearDown(results);
}

// Both layouts share their geometry and differ in the font, heavy for index 0 and ultra-light for
// index 1, so the same checks run on both.
TEST(StackedRecipes, TwoWordsAreCutBackWhereTheyMeetAroundARule)
{
    auto results = resultsOfRecipe(kSplit, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto sun = textShowing(result, u"Sun");
        auto rise = textShowing(result, u"Rise");
        ASSERT_TRUE(sun && rise);
        EXPECT_EQ(fontNameOf(sun), result->resultIndexInGenerator() == 0 ? "AppleSDGothicNeo-Heavy" : "AppleSDGothicNeo-UltraLight");
        EXPECT_NEAR(platform::rectMidX(rectOf(rise)), platform::rectMidX(rectOf(sun)), 1e-6);
        auto cuts = objectsOfClass<MNRectObject>(result);
        // Two rectangles with the same combine mode do the cutting. An additional plain rectangle
        // in the layout would break this count.
        ASSERT_EQ(cuts.size(), 2u);
        for (const auto& cut : cuts)
            EXPECT_EQ(cut->enclosingGroupObjectCombineMode(), 1);
        auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(lines.size(), 1u);
        // The rule 5 above the top of "Rise" less 10, in the gap the cuts leave.
        EXPECT_NEAR(maxY(rectOf(rise)) - 10 + 5, lines[0]->fromPoint().y, 1e-6);
        // The rule is 80 longer than the two words together are wide, so words spanning 200 get a
        // rule of 280.
        EXPECT_NEAR(lines[0]->toPoint().x - lines[0]->fromPoint().x, platform::rectUnion(rectOf(sun), rectOf(rise)).size.width + 80, 1e-6);
    }
    tearDown(results);
}

// The name is given in lower case on purpose: initials must come out as capitals while the rests
// stay small.
TEST(StackedRecipes, InitialsOverlapAndTheirOutlinesCutTheInitialsBelow)
{
    auto results = resultsOfRecipe(kOverlapping, inputWith(u"sun rise co"));
    ASSERT_EQ(results.size(), 6u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        // The fractions are widened from float because 0.36f is not quite 0.36. For an initial 100
        // high the difference is about 1.4e-6, already more than the tolerance below.
        const double f = index <= 2 ? double(0.36f) : double(0.05f);
        std::vector<std::shared_ptr<MNTextObject>> initials;
        for (const char16_t* initial : {u"S", u"R", u"C"}) {
            auto shown = textsShowing(result, initial);
            ASSERT_FALSE(shown.empty()) << index;
            // An outline copy shows the same letter as its initial, so a lookup can find several
            // texts; the first one is measured.
            initials.push_back(shown.front());
        }
        for (std::size_t i = 1; i < initials.size(); ++i) {
            const platform::Rect above = rectOf(initials[i - 1]), below = rectOf(initials[i]);
            // Tops step down by the height less the overlap. An initial 100 high puts the next top
            // 64 lower with fraction 0.36 and 95 lower with 0.05.
            EXPECT_NEAR(maxY(above) - maxY(below), above.size.height * (1 - f), 1e-6) << index;
        }
        // The rests in lower case, beside their initials.
        EXPECT_TRUE(textShowing(result, u"un") && textShowing(result, u"ise") && textShowing(result, u"o"));
        // Outline copies: every initial but the last (0, 3), those of words 1 and 3 (1, 4), of
        // word 2 (2, 5).
        std::size_t copies = 0;
        for (const auto& text : objectsOfClass<MNTextObject>(result))
            if (text->enclosingGroupObjectCombineMode() == 1) {
                ++copies;
                ASSERT_TRUE(text->filterCollection());
                EXPECT_EQ(text->filterCollection()->filters().size(), 1u);
            }
        // Indexes 0 to 2 and 3 to 5 repeat the same three choices with a different overlap, hence
        // the remainder. The counts hold for three words: all but the last is 2, words 1 and 3 are
        // 2, word 2 is 1.
        const std::size_t expected[3] = {2, 2, 1};
        EXPECT_EQ(copies, expected[index % 3]) << index;
    }
    tearDown(results);
}

// Covers both shapes of the recipe: text on both sides of the ampersand, then text before it only.
TEST(StackedRecipes, TheAmpersandStandsAsHighAsBothLinesOrTheBeforeLineAlone)
{
    auto results = resultsOfRecipe(kAmpersand, inputWith(u"Sun & Rise"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const bool right = result->resultIndexInGenerator() == 0;
        // The name is cut exactly at the "&", so the line before keeps its trailing space, while
        // the line after shows none.
        auto before = textShowing(result, u"SUN ");
        auto after = textShowing(result, u"RISE");
        auto ampersand = textShowing(result, u"&");
        ASSERT_TRUE(before && after && ampersand);
        EXPECT_EQ(fontNameOf(ampersand), "STSongti-SC-Light");
        const platform::Rect b = rectOf(before), a = rectOf(after), m = rectOf(ampersand);
        const platform::Rect g = platform::rectUnion(b, a);
        EXPECT_NEAR(m.size.height, g.size.height, 1e-6);
        // Bottom of the upper line less top of the lower one; the same 7 separates the ampersand
        // from the lines.
        EXPECT_NEAR(b.origin.y - maxY(a), 7, 1e-6);
        // The lines are aligned on the side that faces the ampersand: right edges when it stands
        // to the right, left edges when it stands to the left. Its distance is taken from the
        // union, so the wider line counts.
        if (right) {
            EXPECT_NEAR(maxX(b), maxX(a), 1e-6);
            EXPECT_NEAR(m.origin.x - maxX(g), 7, 1e-6);
        } else {
            EXPECT_NEAR(b.origin.x, a.origin.x, 1e-6);
            EXPECT_NEAR(g.origin.x - maxX(m), 7, 1e-6);
        }
    }
    // The first set is torn down before the variable is reused, as the assignment would drop the
    // only list of those results.
    tearDown(results);
    results = resultsOfRecipe(kAmpersand, inputWith(u"Sun&"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto before = textShowing(result, u"SUN");
        auto ampersand = textShowing(result, u"&");
        ASSERT_TRUE(before && ampersand);
        // Exactly two texts: with nothing after the ampersand, no empty second line may be left on
        // the canvas. The ampersand then takes its height from the one line there is.
        EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), 2u);
        EXPECT_NEAR(rectOf(ampersand).size.height, rectOf(before).size.height, 1e-6);
    }
    tearDown(results);
}
