// The letter-effect layouts: fanned letters, raised (and tilted) letters, letters squeezed into
// each other, shrinking letters.

#include "LayoutRecipeTestHelpers.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/support/PictureTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace typographytest;

namespace {

// The recipes are asked for by these strings, so they must match letter for letter.
constexpr std::string_view kFan = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15";
constexpr std::string_view kOffset = "MNObjectsContainerNameTypographyLetterOffsetNameGenerator1";
// "Typograph" has no final y here, unlike the other three names; correcting it would ask for a
// different recipe.
constexpr std::string_view kSqueeze = "MNObjectsContainerNameTypographSqueezeNameGenerator1";
constexpr std::string_view kShrinking = "MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1";

// Reads the rotation in degrees, from -180 to 180, out of the transform's first row. For a plain
// turn a is the cosine and b the sine, so a = 0.866 and b = 0.5 give 30. A uniform positive scale
// cancels out, and the translation plays no part.
double turnOf(const std::shared_ptr<MNBaseObject>& object)
{
    const auto t = object->maskTransform();
    return std::atan2(t.b, t.a) * 180 / std::numbers::pi;
}

} // namespace

TEST(LetterEffectRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // Rows sit on both sides of each limit. The fan needs three letters, the raised layout five,
    // and the shrinking one six plus a tagline as long as "Design St", nine characters with the
    // space. The squeeze gives two layouts, and four with a tagline, but none as soon as one word
    // has a single letter; initials do not stand in for a missing name.
    expectCounts({
        {kFan, u"Su", u"", u"", 0},
        {kFan, u"Sun", u"", u"", 4},
        {kOffset, u"Sunr", u"", u"", 0},
        {kOffset, u"Sunri", u"", u"", 2},
        {kShrinking, u"Sunris", u"", u"Design St", 1},
        {kShrinking, u"Sunri", u"", u"Design St", 0},
        {kShrinking, u"Sunris", u"", u"Design S", 0},
        {kSqueeze, u"Sun Rise", u"", u"Design", 4},
        {kSqueeze, u"Sun Rise", u"", u"", 2},
        {kSqueeze, u"Su", u"", u"", 2},
        {kSqueeze, u"Sun R", u"", u"Design", 0},
        {kSqueeze, u"A Sun", u"", u"Design", 0},
        {kSqueeze, u"Sun A Rise", u"", u"Design", 0},
        {kSqueeze, u"", u"SR", u"Design", 0},
    });
}

TEST(LetterEffectRecipes, TheFanTurnsTheOuterLettersByHalfItsAngleAndLeavesTheMiddleOneUpright)
{
    // Five equal letters: the middle one's centre is the span's middle.
    auto results = resultsOfRecipe(kFan, inputWith(u"OOOOO", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        // The expected angle and direction follow the index the recipe gave the result, not its
        // place in the list.
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "fan");
        EXPECT_EQ(categoryOf(result), "LetterEffects");
        auto letters = textsShowing(result, u"O");
        ASSERT_EQ(letters.size(), 5u);
        // The text objects come in canvas order, so they are sorted by their left edge to make
        // first, middle and last mean what a reader sees.
        std::sort(letters.begin(), letters.end(), [](auto& a, auto& b) { return rectOf(a).origin.x < rectOf(b).origin.x; });
        auto first = letters.front(), middle = letters[2], last = letters.back();
        // Results 0 and 1 fan over 20 degrees in all, results 2 and 3 over 45; each end takes
        // half.
        const double half = index <= 1 ? 10 : 22.5;
        const double sign = index % 2 == 1 ? 1 : -1;
        EXPECT_NEAR(std::abs(turnOf(first)), half, 0.05);
        EXPECT_NEAR(std::abs(turnOf(last)), half, 0.05);
        EXPECT_NEAR(turnOf(first), -turnOf(last), 0.05);
        // The product is positive when the last letter turns the expected way. For result 0 the
        // sign is -1 and the turn -10, which gives 10 and therefore 1; a wrong direction gives -1
        // and fails.
        EXPECT_NEAR(turnOf(last) * sign > 0 ? 1 : -1, 1, 0) << "odd results turn by +a, even by -a";
        EXPECT_NEAR(turnOf(middle), 0, 0.05) << "the middle letter is not turned";
        EXPECT_FALSE(objectsOfStyleGroup(result, MNTypographyStyleHint::Tagline).empty());
    }
    tearDown(results);
}

TEST(LetterEffectRecipes, EverySecondLetterIsRaisedThirtyAndTheTiltsStayBelowTwentyDegrees)
{
    auto results = resultsOfRecipe(kOffset, inputWith(u"Sunrise", u"", u""));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "offset");
        auto text = textShowing(result, u"SUNRISE");
        // The name was typed as "Sunrise", so finding it in capitals shows that the recipe
        // converted it.
        ASSERT_TRUE(text) << "in capitals";
        const auto& letters = text->textContainer()->letters();
        ASSERT_EQ(letters.size(), 7u);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Counting starts at 0, so U, R and S at 1, 3 and 5 are raised, and the others stay
            // exactly on the baseline.
            EXPECT_EQ(letters[i]->offset().y, i % 2 == 1 ? 30 : 0) << i;
            if (index == 0) {
                EXPECT_EQ(letters[i]->rotation(), 0.0f);
            } else {
                // The small addition allows for float rounding at the limit itself.
                EXPECT_LE(std::abs(letters[i]->rotation()), 19.8f + 1e-4f);
                // A letter without tilt passes; otherwise the raised ones must be negative and the
                // rest positive, for instance letter 1 below zero and letter 2 above.
                EXPECT_TRUE(letters[i]->rotation() == 0.0f || (letters[i]->rotation() < 0) == (i % 2 == 1)) << "raised letters tilt the other way";
            }
        }
    }
    tearDown(results);
}

TEST(LetterEffectRecipes, SixLettersShrinkByEighthsToAQuarterWithALineToTheTagline)
{
    auto results = resultsOfRecipe(kShrinking, inputWith(u"Sunris", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 1u);
    expectSoundResult(results.front(), "shrinking");
    auto text = textShowing(results.front(), u"SUNRIS");
    ASSERT_TRUE(text);
    const auto& letters = text->textContainer()->letters();
    ASSERT_EQ(letters.size(), 6u);
    // Letter i is scaled by 1 - (i + 1) / 8: the first already loses an eighth, and the sixth is
    // left with 0.25.
    const float expected[] = {0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(letters[i]->scalingX(), expected[i]) << i;
        EXPECT_FLOAT_EQ(letters[i]->scalingY(), expected[i]) << i;
    }
    const auto line = objectsOfStyleGroup(results.front(), MNTypographyStyleHint::TextArtwork);
    const auto tagline = objectsOfStyleGroup(results.front(), MNTypographyStyleHint::Tagline);
    // Each group must hold exactly one object, because the checks below look at its front alone.
    ASSERT_EQ(line.size(), 1u);
    ASSERT_EQ(tagline.size(), 1u);
    EXPECT_NEAR(maxX(rectOf(line.front())), rectOf(tagline.front()).origin.x - 10, 2.0) << "the line ends 10 before the tagline";
    // The tagline ends where the shrinking name ends, so line, gap and tagline together fill the
    // space up to that right edge.
    EXPECT_NEAR(maxX(rectOf(tagline.front())), maxX(rectOf(text)), 0.5);
    tearDown(results);
}

TEST(LetterEffectRecipes, SqueezedLettersOverlapTheirNeighbourAndCutAGapExceptAroundNarrowLetters)
{
    auto results = resultsOfRecipe(kSqueeze, inputWith(u"Kilo Dome", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "squeeze");
        // The index codes two choices: 0 and 1 keep the typed case, 2 and 3 use capitals, and the
        // odd ones add the tagline.
        const bool capitals = index >= 2;
        // The letters in reading order and their outline copies, told apart by the filter.
        std::vector<std::shared_ptr<MNTextObject>> letters, copies;
        for (const auto& text : objectsOfClass<MNTextObject>(result)) {
            // Letters and copies are text objects of one character each; this skips the tagline.
            if (shownText(text).size() != 1)
                continue;
            bool outlined = false;
            for (const auto& filter : text->filterCollection()->filters())
                if (auto offset = std::dynamic_pointer_cast<MNOffsetPathDistorterFilter>(filter)) {
                    outlined = true;
                    // The offset filter marks a text as the copy that cuts the gap, and its
                    // strength sets how far the outline is widened.
                    EXPECT_EQ(offset->strength(), 4.0f);
                }
            (outlined ? copies : letters).push_back(text);
        }
        // The sort is needed because the group stores earlier letters later, so canvas order is
        // not reading order.
        std::stable_sort(letters.begin(), letters.end(), [](auto& a, auto& b) { return rectOf(a).origin.x < rectOf(b).origin.x; });
        ASSERT_EQ(letters.size(), 8u);
        std::u16string read;
        for (const auto& letter : letters)
            read += shownText(letter);
        EXPECT_EQ(read, capitals ? u"KILODOME" : u"KiloDome");
        // Gaps: every letter but a word's last and the narrow i and l ("I" in capitals is narrow,
        // "L" is not).
        std::vector<std::u16string> outlined;
        for (const auto& copy : copies) {
            outlined.push_back(shownText(copy));
            EXPECT_EQ(copy->enclosingGroupObjectCombineMode(), 1);
        }
        // Sorted by code unit, capitals come before small letters, as in the expected lists.
        std::sort(outlined.begin(), outlined.end());
        // "KILO DOME" loses the last letters O and E and the narrow I, which leaves K, L, D, O and
        // M. "Kilo Dome" loses o and e as well as i and l, which leaves K, D, o and m.
        const std::vector<std::u16string> expectedCopies =
            capitals ? std::vector<std::u16string> {u"D", u"K", u"L", u"M", u"O"} : std::vector<std::u16string> {u"D", u"K", u"m", u"o"};
        EXPECT_EQ(outlined, expectedCopies);
        // Where each letter starts: 3 into its left neighbour, 4 after a narrow letter or the
        // letter after one; the second word 13 after the first.
        auto start = [&](int i) { return rectOf(letters[std::size_t(i)]).origin.x; };
        auto end = [&](int i) { return maxX(rectOf(letters[std::size_t(i)])); };
        EXPECT_NEAR(start(1), end(0) + 4, 1e-6) << "the i does not overlap";
        EXPECT_NEAR(start(2), end(1) + 4, 1e-6) << "nor the l";
        // In capitals the L is of normal width, so the O moves 3 into it; after the small l the o
        // stays 4 away.
        EXPECT_NEAR(start(3), end(2) + (capitals ? -3 : 4), 1e-6) << "the letter after the l keeps clear of it";
        // The step between the words is a space of 20 less 7, so D starts 13 after the end of the
        // first word.
        EXPECT_NEAR(start(4), end(3) + 20 - 7, 1e-6);
        // Starts at 5 because letter 4 opens the second word and has no neighbour to overlap. None
        // of D, o, m, e is narrow, so the same overlap of 3 holds for both cases.
        for (int i = 5; i < 8; ++i)
            EXPECT_NEAR(start(i), end(i - 1) - 3, 1e-6) << i;
        // Each letter lies over the next: earlier letters are later in the group (nearer the top).
        auto group = letters[4]->enclosingGroupObject();
        ASSERT_TRUE(group);
        const auto& members = group->subObjects();
        // A letter missing from the group would get the position after the last member. The
        // falling order checked below therefore also shows that letters 5 and 6 are in it.
        auto place = [&](const std::shared_ptr<MNBaseObject>& o) { return std::find(members.begin(), members.end(), o) - members.begin(); };
        EXPECT_GT(place(letters[4]), place(letters[5]));
        EXPECT_GT(place(letters[5]), place(letters[6]));
        // The tagline only in results 1 and 3, centred 10 below the name.
        auto tagline = textShowing(result, u"Design Studio");
        EXPECT_EQ(bool(tagline), index % 2 == 1);
        if (tagline) {
            const platform::Rect g = rectOf(group);
            EXPECT_NEAR(platform::rectMidX(rectOf(tagline)), platform::rectMidX(g), 1e-6);
            // The y axis points up: the tagline's upper edge, its maxY, lies 10 under the group's
            // lower edge, its origin.
            EXPECT_NEAR(maxY(rectOf(tagline)), g.origin.y - 10, 1e-6);
        }
    }
    tearDown(results);
}

// For a person to look at: the fanned, raised, squeezed and shrinking layouts for "Sun Rise" / "Design Studio".
TEST(LetterEffectRecipes, PicturesOfTheFannedAndRaisedLayoutsForSunRise)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    ResultList all;
    for (const auto& recipe : {kFan, kOffset, kSqueeze, kShrinking})
        for (auto& result : resultsOfRecipe(recipe, sunRiseInput())) {
            // The canvas has to be taken first, since the next line moves the result away and
            // leaves the pointer empty.
            canvases.push_back(result->resultObjectsContainer());
            all.push_back(std::move(result));
        }
    // Four fanned, two raised, four squeezed and one shrinking layout.
    EXPECT_EQ(all.size(), 11u);
    // The sheet is drawn while the results are still whole; tearing them down comes last.
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 3, 0.5, 12), picturePath("typography-letter-effects.png"));
    tearDown(all);
}
