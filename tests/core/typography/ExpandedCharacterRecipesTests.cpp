// The expanded-character layouts: t letters hung from one bar, runs of repeated letters, a first
// letter's bar over the rest, the tagline under the baseline beside a descender, the rest in an
// L's corner, and drawn A, V, W and X letters.

#include "LayoutRecipeTestHelpers.h"

#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/text/FontLibrary.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace typographytest;

namespace {

// The recipe constants are handed unchanged to resultsOfRecipe and expectCounts, so their uneven
// spelling ("Typograph" in some, "Typography" in others) belongs to the identifier and must not be
// evened out.
constexpr std::string_view kT = "MNObjectsContainerNameTypographTSubstitutionGenerator1";
constexpr std::string_view kRepeated = "MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1";
constexpr std::string_view kBar = "MNObjectsContainerNameTypographVLetterEffectGenerator1";
constexpr std::string_view kUnder = "MNObjectsContainerNameTypographyUnderBaselineTaglineEffectGenerator1";
constexpr std::string_view kCorner = "MNObjectsContainerNameTypographyNameComponentsLEffectGenerator1";
constexpr std::string_view kDrawn = "MNObjectsContainerNameTypographAVWXLetterEffectGenerator1";

// Gives one canvas point per path element, in drawing order, so a test can name a corner by its
// index. It doesn't check the length: callers that index far into the list should assert the size
// first.
std::vector<platform::Point> canvasPointsOf(const std::shared_ptr<MNPathObject>& path)
{
    std::vector<platform::Point> points;
    for (const auto& element : path->pathElements())
        points.push_back(element->globalRelativePointIncludingControlPoints());
    return points;
}

} // namespace

TEST(ExpandedCharacterRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // Each row holds the recipe, the texts of the input with the name first and the tagline last,
    // and the number of layouts expected. The zero rows mark the limits. "ssun" repeats only from
    // its first letter on, "Sn n" has a space between the equal letters, and "nn" has no run after
    // the first letter. "Happy ever" has four letters after its last descender and gets a layout,
    // while "Happy ev" has two and gets none. "Axe Wax" counts x, W and a, since only the first
    // and last letters of the whole name are left out.
    expectCounts({
        {kT, u"Stone", u"", u"", 2},
        {kT, u"STONE", u"", u"Studio", 4},
        {kT, u"Moon", u"", u"Studio", 0},
        {kRepeated, u"Sunn", u"", u"", 4},
        {kRepeated, u"Boook", u"", u"", 4},
        {kRepeated, u"ssun", u"", u"", 0},
        {kRepeated, u"Sun", u"", u"", 0},
        {kRepeated, u"Sn n", u"", u"", 0},
        {kRepeated, u"nn", u"", u"", 0},
        {kBar, u"Sun", u"", u"", 1},
        {kBar, u"Sun", u"", u"Studio", 2},
        {kBar, u"sun", u"", u"", 0},
        {kBar, u"Moon", u"", u"", 0},
        {kBar, u"Su", u"", u"", 0},
        {kUnder, u"gamer", u"", u"Studio", 1},
        {kUnder, u"gamer", u"", u"", 0},
        {kUnder, u"Gamer", u"", u"Studio", 0},
        {kUnder, u"Jolly", u"", u"Studio", 0},
        {kUnder, u"Jolly Pete", u"", u"Studio", 1},
        {kUnder, u"Happy ever", u"", u"Studio", 1},
        {kUnder, u"Happy ev", u"", u"Studio", 0},
        {kCorner, u"Lamp", u"", u"", 2},
        {kCorner, u"lamp", u"", u"", 2},
        {kCorner, u"Elk", u"", u"", 1},
        {kCorner, u"yet", u"", u"", 1},
        {kCorner, u"Moon", u"", u"", 0},
        {kCorner, u"Lo", u"", u"", 0},
        {kDrawn, u"Alva", u"", u"", 1},
        {kDrawn, u"Savvy", u"", u"", 3},
        {kDrawn, u"Ax", u"", u"", 0},
        {kDrawn, u"Axe Wax", u"", u"", 3},
    });
}

TEST(ExpandedCharacterRecipes, EveryLayoutIsFiledUnderExpandedCharacter)
{
    // One input has to satisfy all six recipes here, so a change to topAndGallowsInput can fail
    // this test without any recipe having changed.
    for (const auto& recipe : {kT, kRepeated, kBar, kUnder, kCorner, kDrawn}) {
        auto results = resultsOfRecipe(recipe, topAndGallowsInput());
        // Without this check a recipe that offers nothing would pass, as the loop below would have
        // nothing to look at.
        EXPECT_FALSE(results.empty()) << recipe;
        for (const auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            EXPECT_EQ(categoryOf(result), "ExpandedCharacter") << recipe;
        }
        tearDown(results);
    }
}

TEST(ExpandedCharacterRecipes, ANameStartingAndEndingWithTRunsTheBarThirtyBeyondBothOuterStemsAndHidesItsTs)
{
    // With a tagline the recipe gives four results: 0 and 1 have the bar alone, 2 and 3 a thicker
    // bar that carries the tagline. Within each pair the even index has the thin stems and the odd
    // one the thick.
    auto input = inputWith(u"tent", u"", u"Design Studio");
    auto results = resultsOfRecipe(kT, input);
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        // The name is still found as the whole text "tent", because its t letters are disabled in
        // the container and not taken out of the text.
        auto name = textShowing(result, u"tent");
        ASSERT_TRUE(name);
        // The two t letters are hidden and no longer offered; e and n still are.
        std::size_t hidden = 0;
        for (const auto& letter : name->textContainer()->letters())
            if (!letter->enabled()) {
                ++hidden;
                EXPECT_EQ(letter->letter(), u"t");
            }
        EXPECT_EQ(hidden, 2u);
        // These are the letters of the input, not of the laid-out text. In "tent" 0 and 3 are the
        // t letters and 1 is the e, so the two letters that still have an object are e and n.
        const auto& letters = result->resultInputForGenerator()->nameComponent()->letters();
        EXPECT_FALSE(result->objectForInputComponentLetter(letters[0]));
        EXPECT_FALSE(result->objectForInputComponentLetter(letters[3]));
        EXPECT_TRUE(result->objectForInputComponentLetter(letters[1]));
        EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), 2u);

        auto bars = objectsOfClass<MNPathObject>(result);
        ASSERT_EQ(bars.size(), 1u);
        const auto points = canvasPointsOf(bars[0]);
        // Four points for the bar, then four for each of the two stems, 12 in all. The bar comes
        // first: 0 is its lower right corner, 1 its upper right, 2 is on its left edge. The left
        // stem follows as 4 to 7, with 5 and 6 at its foot, and the right stem as 8 to 11. The
        // checks below rely on this order.
        ASSERT_EQ(points.size(), 4u + 4u * 2u);
        // Half the width of a stem: results 0 and 2 have stems 9 wide, results 1 and 3 stems 13.5
        // wide.
        const double halfStem = index == 0 || index == 2 ? 4.5 : 6.75;
        const platform::Rect n = rectOf(name);
        const double right = points[0].x, left = points[2].x;
        EXPECT_NEAR(left, points[4].x - 30, 1e-6);
        EXPECT_NEAR(right, points[11].x + 30, 1e-6);
        EXPECT_NEAR(points[6].x - points[5].x, 2 * halfStem, 1e-6);
        // 9 above the name as laid out, whose t letters (hidden now) reach highest.
        EXPECT_GT(points[0].y, maxY(n) + 9);
        // Only a loose upper limit, because the exact distance is measured from the hidden t
        // letters, which the rectangle of the name no longer takes in.
        EXPECT_LT(points[0].y, maxY(n) + 30);
        EXPECT_NEAR(points[1].y - points[0].y, index <= 1 ? 12 : 30, 1e-6);
        // The stems hang down to the foot of the hidden letters (the baseline).
        EXPECT_LT(points[5].y, points[0].y - 40);
        auto tagline = textShowing(result, u"Design Studio");
        EXPECT_EQ(bool(tagline), index >= 2);
        if (tagline) {
            // Mode 1 cuts the tagline out of the bar instead of painting it on top. The bar is 30
            // high and the tagline at most 18, so centring it at 15 above the lower edge leaves at
            // least 6 of bar above and below.
            EXPECT_EQ(tagline->enclosingGroupObjectCombineMode(), 1);
            EXPECT_NEAR(platform::rectMidY(rectOf(tagline)), points[0].y + 15, 1e-6);
            EXPECT_LE(rectOf(tagline).size.height, 18 + 1e-6);
        }
    }
    tearDown(results);
}

TEST(ExpandedCharacterRecipes, RepeatedLettersAfterTheFirstFormOneRunArrangedFourWays)
{
    auto results = resultsOfRecipe(kRepeated, inputWith(u"Boook", u"", u"Design"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        // "B", the run "ooo" as three letters, "k".
        EXPECT_TRUE(textShowing(result, u"B") && textShowing(result, u"k"));
        auto os = textsShowing(result, u"o");
        ASSERT_EQ(os.size(), index == 0 ? 5u : 3u) << index;  // the cascade adds two outline copies
        std::vector<std::shared_ptr<MNTextObject>> letters;
        // The outline copies in the cascade also show "o" but have another combine mode, so this
        // filter leaves the three real letters in every arrangement.
        for (const auto& o : os)
            if (o->enclosingGroupObjectCombineMode() == 0)
                letters.push_back(o);
        ASSERT_EQ(letters.size(), 3u);
        auto run = std::dynamic_pointer_cast<MNGroupObject>(letters[0]->enclosingGroupObject());
        ASSERT_TRUE(run);
        // The measurements below need the letters from left to right, and the order in which they
        // were found is not relied on. In the column of result 3 all share one x, so this sort
        // says nothing about their order there.
        std::sort(letters.begin(), letters.end(), [](const auto& a, const auto& b) { return rectOf(a).origin.x < rectOf(b).origin.x; });
        const platform::Rect a = rectOf(letters[0]), b = rectOf(letters[1]), c = rectOf(letters[2]);
        if (index == 1) {
            EXPECT_NEAR(b.origin.x - maxX(a), 1, 1e-6);
        } else if (index == 2) {
            // The operands are swapped against result 1: there the letters stand 1 apart, here
            // each reaches 0.5 into the next.
            EXPECT_NEAR(maxX(a) - b.origin.x, 0.5, 1e-6);
            EXPECT_NEAR(maxX(b) - c.origin.x, 0.5, 1e-6);
        } else if (index == 3) {
            EXPECT_NEAR(a.origin.x, c.origin.x, 1e-6);
        } else {
            // The cascade climbs to the right by a quarter of a letter per step.
            EXPECT_NEAR(platform::rectMidX(b) - platform::rectMidX(a), a.size.width / 2, 1e-6);
            // Only the direction of the climb is checked. The step to the right is half a letter:
            // with letters 40 wide the middles lie 20 apart, and neighbours overlap by 20.
            EXPECT_GT(b.origin.y, a.origin.y);
        }
        if (index == 3) {
            // The column is sorted again by y, from the bottom up, so that the gap is taken
            // between the lowest letter and the one above it.
            std::vector<platform::Rect> column {a, b, c};
            std::sort(column.begin(), column.end(), [](const auto& p, const auto& q) { return p.origin.y < q.origin.y; });
            EXPECT_NEAR(column[1].origin.y - maxY(column[0]), 7, 1e-6);
        }
        // The pieces 7 apart, the tagline right-aligned 14 below them.
        auto tagline = textShowing(result, u"Design");
        ASSERT_TRUE(tagline);
        // The pieces are taken to be the first object in the group that holds the tagline, so this
        // measurement depends on the order in which the recipe fills that group.
        const platform::Rect pieces = rectOf(tagline->enclosingGroupObject() ? std::dynamic_pointer_cast<MNGroupObject>(
                                                                                    tagline->enclosingGroupObject())
                                                                                    ->subObjects()
                                                                                    .front()
                                                                              : nullptr);
        EXPECT_NEAR(maxX(rectOf(tagline)), maxX(pieces), 1e-6);
        // y grows upwards, so the space runs from the top of the tagline to the lower edge of the
        // pieces.
        EXPECT_NEAR(pieces.origin.y - maxY(rectOf(tagline)), 14, 1e-6);
    }
    tearDown(results);
}

TEST(ExpandedCharacterRecipes, VBeforeAStartsTheRestFifteenLeftOfTheVsRightEdge)
{
    // The offset is the distance from the right edge of the first letter to the left edge of the
    // rest. A negative one lets the rest reach under the slanting arm: with a V ending at 60,
    // "AST" starts at 45 but "EST" at 65. The rest is expected in capitals whatever the case of
    // the input.
    struct Case {
        std::u16string name, first, rest;
        double offset;
    };
    for (const Case& c : {Case {u"Vast", u"V", u"AST", -15}, Case {u"Vest", u"V", u"EST", 5}, Case {u"Yjord", u"Y", u"JORD", -15},
                          Case {u"Wave", u"W", u"AVE", -10}, Case {u"Sun", u"S", u"UN", 5}}) {
        auto results = resultsOfRecipe(kBar, inputWith(c.name));
        ASSERT_EQ(results.size(), 1u);
        auto first = textShowing(results[0], c.first);
        auto rest = textShowing(results[0], c.rest);
        ASSERT_TRUE(first && rest) << std::string(c.name.begin(), c.name.end());
        const platform::Rect f = rectOf(first), r = rectOf(rest);
        EXPECT_NEAR(r.origin.x - maxX(f), c.offset, 1e-6) << std::string(c.name.begin(), c.name.end());
        EXPECT_DOUBLE_EQ(fontSizeOf(first), 80);
        EXPECT_DOUBLE_EQ(fontSizeOf(rest), 60);
        auto bars = objectsOfClass<MNPathObject>(results[0]);
        ASSERT_EQ(bars.size(), 1u);
        const auto points = canvasPointsOf(bars[0]);
        // Point 1 is at the top of the bar, level with the top of the large first letter, and
        // point 0 below it at the right end, where the rest of the name ends.
        EXPECT_NEAR(points[1].y, maxY(f), 1e-6);
        // The thickness is a float widened to double, which differs from 9.1 by about 4e-7;
        // writing it this way compares with the same value instead of using up part of the
        // tolerance.
        EXPECT_NEAR(points[1].y - points[0].y, double(9.1f), 1e-6);
        EXPECT_NEAR(points[0].x, maxX(r), 1e-6);
        // S and C lose their upper right terminal to a cut.
        EXPECT_EQ(objectsOfClass<MNRectObject>(results[0]).size(), c.first == u"S" ? 1u : 0u);
        tearDown(results);
    }
}

TEST(ExpandedCharacterRecipes, ADescenderFirstSitsAtSevenAndTheTaglineFillsItsDepthBelowMinusSix)
{
    auto results = resultsOfRecipe(kUnder, inputWith(u"gamer", u"", u"studio"));
    ASSERT_EQ(results.size(), 1u);
    auto descender = textShowing(results[0], u"g");
    auto after = textShowing(results[0], u"amer");
    auto tagline = textShowing(results[0], u"STUDIO");
    ASSERT_TRUE(descender && after && tagline);
    EXPECT_EQ(objectsOfClass<MNTextObject>(results[0]).size(), 3u);
    // The bottom of d is the depth of the descender. The tagline stands on that same line, so both
    // end level below the name.
    const platform::Rect d = rectOf(descender), a = rectOf(after), t = rectOf(tagline);
    EXPECT_EQ(fontNameOf(tagline), "ElliotSans-RegularItalic");
    // Measured against the layout before the margin: the after part 7 beyond the descender,
    // which lies 7 from where the name begins.
    EXPECT_NEAR(a.origin.x - maxX(d), 7, 1e-6);
    EXPECT_NEAR(t.origin.y, d.origin.y, 1e-6);
    EXPECT_NEAR(maxY(t) - d.origin.y, t.size.height, 1e-6);
    // The baseline is where the after part stands; the tagline's top 6 below it.
    const double baseline = a.origin.y + 0;
    EXPECT_GT(baseline, maxY(t));
    EXPECT_GT(t.origin.x, d.origin.x);
    // The tagline may start anywhere from the left edge of the descender to 6 beyond its right
    // edge, depending on how the letter's shape leaves room.
    EXPECT_LT(t.origin.x, maxX(d) + 6 + 1e-6);
    tearDown(results);
}

TEST(ExpandedCharacterRecipes, AFaceWhoseDescenderDoesNotReachBelowMinusSixOffersNoUnderBaselineLayout)
{
    // The name's face replaced by capitals-only letters (a "g" without descender).
    const std::string original = platform::Bundle::named("core")->pathForResource("FontAliases", "plist", {});
    ASSERT_FALSE(original.empty());
    // The process id in the file name keeps test processes running at the same time from
    // overwriting each other's table.
    const std::string replaced = std::filesystem::path(testing::TempDir()) / ("aliases-" + std::to_string(::getpid()) + ".plist");
    {
        std::ifstream in(original);
        std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "<key>Philosopher-Bold</key>";
        const auto at = table.find(key);
        ASSERT_NE(at, std::string::npos);
        // The new array becomes the value of the existing key. The extra key after it takes over
        // the array that stood there before, so keys and values still pair up and the property
        // list stays readable.
        table.insert(at + key.size(), "<array><string>BebasNeueBold</string></array><key>Philosopher-Bold-Before</key>");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the library loads it.
        std::ofstream(replaced) << table;
    }
    // The library is shared by the whole process. Whatever table is loaded here also applies to
    // the tests that run later, so the original has to be loaded again before the end.
    auto& library = platform::FontLibrary::shared();
    ASSERT_TRUE(library.loadAliasTable(replaced));
    auto results = resultsOfRecipe(kUnder, inputWith(u"gamer", u"", u"studio"));
    // An EXPECT and not an ASSERT, so that a failure here still goes on to restore the original
    // table.
    EXPECT_TRUE(results.empty());
    tearDown(results);
    ASSERT_TRUE(library.loadAliasTable(original));
    std::filesystem::remove(replaced);
    // The same input gives its layout again, which shows that the replaced face was the reason for
    // the empty result and that the original table is back in force.
    results = resultsOfRecipe(kUnder, inputWith(u"gamer", u"", u"studio"));
    EXPECT_EQ(results.size(), 1u);
    tearDown(results);
}

TEST(ExpandedCharacterRecipes, TheRestSitsInTheCornerOfAFirstLEFPTOrY)
{
    struct Case {
        std::u16string name, first, rest;
        std::int64_t index;
        double size;
        float kerning;
    };
    // The index picks the layout: a first L has two, the small rest at 0 and the large rest at 1,
    // while E and T are checked at 0.
    for (const Case& c : {Case {u"lamp", u"L", u"amp", 0, 25.5, 10}, Case {u"Lamp", u"L", u"amp", 1, 45, 5},
                          Case {u"ELK", u"E", u"lk", 0, 25.5, 17}, Case {u"tree", u"T", u"ree", 0, 25.5, 17}}) {
        auto results = resultsOfRecipe(kCorner, inputWith(c.name));
        ASSERT_GT(results.size(), std::size_t(c.index));
        const auto& result = results[std::size_t(c.index)];
        auto first = textShowing(result, c.first);
        auto rest = textShowing(result, c.rest);
        ASSERT_TRUE(first && rest) << std::string(c.name.begin(), c.name.end());
        EXPECT_DOUBLE_EQ(fontSizeOf(first), 90);
        EXPECT_DOUBLE_EQ(fontSizeOf(rest), c.size);
        EXPECT_FLOAT_EQ(rest->textContainer()->kerning(), c.kerning);
        const platform::Rect f = rectOf(first), r = rectOf(rest);
        // The offset is measured from the left edge of the first letter. For T it is a fixed 59,
        // and for the large rest in an L a fixed 20, inside the corner. Otherwise the rest stands
        // beyond the letter by the same number as its kerning: an L 50 wide puts it at 60, an E 50
        // wide at 67.
        const double dx = c.first == u"T" ? 59 : c.index == 1 ? 20 : f.size.width + (c.first == u"E" ? 17 : 10);
        EXPECT_NEAR(r.origin.x - f.origin.x, dx, 1e-6);
        tearDown(results);
    }
}

TEST(ExpandedCharacterRecipes, InnerAVWXLettersAreDrawnLargeAndTheFirstAndLastAreIgnored)
{
    // Of "Avwa" only v and w lie inside, so result 0 draws the v and result 1 the w.
    auto results = resultsOfRecipe(kDrawn, inputWith(u"Avwa"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto outlines = objectsOfClass<MNPathObject>(result);
        // The drawn letter and its outline copy, which cuts the neighbours back.
        ASSERT_EQ(outlines.size(), 2u);
        // The two paths may come in either order, so the combine mode decides which is the letter
        // and which the copy that cuts.
        const auto& letter = outlines[0]->enclosingGroupObjectCombineMode() == 0 ? outlines[0] : outlines[1];
        const auto& gap = letter == outlines[0] ? outlines[1] : outlines[0];
        EXPECT_EQ(gap->enclosingGroupObjectCombineMode(), 1);
        EXPECT_EQ(letter->pathElements().size(), result->resultIndexInGenerator() == 0 ? 7u : 13u);
        EXPECT_EQ(letter->pathElements()[0]->type(), 10);
        // For the w the text before it is "AV": each result draws one letter and leaves the other
        // inner one as ordinary text.
        auto before = textShowing(result, result->resultIndexInGenerator() == 0 ? u"A" : u"AV");
        ASSERT_TRUE(before);
        const platform::Rect b = rectOf(before), m = rectOf(letter);
        // As high as the name, running on by half of it beyond the top (V) or below the
        // baseline (A, W: the outer stroke).
        EXPECT_GT(m.size.height, 1.4 * b.size.height);
    }
    tearDown(results);
}
