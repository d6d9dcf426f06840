// The letter-effect layouts built so far: the fanned letters and the raised (and tilted) letters.

#include "LayoutRecipeTestHelpers.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/support/PictureTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace typographytest;

namespace {

constexpr std::string_view kFan = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15";
constexpr std::string_view kOffset = "MNObjectsContainerNameTypographyLetterOffsetNameGenerator1";

double turnOf(const std::shared_ptr<MNBaseObject>& object)
{
    const auto t = object->maskTransform();
    return std::atan2(t.b, t.a) * 180 / std::numbers::pi;
}

} // namespace

TEST(LetterEffectRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    expectCounts({
        {kFan, u"Su", u"", u"", 0},
        {kFan, u"Sun", u"", u"", 4},
        {kOffset, u"Sunr", u"", u"", 0},
        {kOffset, u"Sunri", u"", u"", 2},
    });
}

TEST(LetterEffectRecipes, TheFanTurnsTheOuterLettersByHalfItsAngleAndLeavesTheMiddleOneUpright)
{
    // Five equal letters: the middle one's centre is the span's middle.
    auto results = resultsOfRecipe(kFan, inputWith(u"OOOOO", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "fan");
        EXPECT_EQ(categoryOf(result), "LetterEffects");
        auto letters = textsShowing(result, u"O");
        ASSERT_EQ(letters.size(), 5u);
        std::sort(letters.begin(), letters.end(), [](auto& a, auto& b) { return rectOf(a).origin.x < rectOf(b).origin.x; });
        auto first = letters.front(), middle = letters[2], last = letters.back();
        const double half = index <= 1 ? 10 : 22.5;
        const double sign = index % 2 == 1 ? 1 : -1;
        EXPECT_NEAR(std::abs(turnOf(first)), half, 0.05);
        EXPECT_NEAR(std::abs(turnOf(last)), half, 0.05);
        EXPECT_NEAR(turnOf(first), -turnOf(last), 0.05);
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
        ASSERT_TRUE(text) << "in capitals";
        const auto& letters = text->textContainer()->letters();
        ASSERT_EQ(letters.size(), 7u);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(letters[i]->offset().y, i % 2 == 1 ? 30 : 0) << i;
            if (index == 0) {
                EXPECT_EQ(letters[i]->rotation(), 0.0f);
            } else {
                EXPECT_LE(std::abs(letters[i]->rotation()), 19.8f + 1e-4f);
                EXPECT_TRUE(letters[i]->rotation() == 0.0f || (letters[i]->rotation() < 0) == (i % 2 == 1)) << "raised letters tilt the other way";
            }
        }
    }
    tearDown(results);
}

// For a person to look at: the fanned and raised layouts for "Sun Rise" / "Design Studio".
TEST(LetterEffectRecipes, PicturesOfTheFannedAndRaisedLayoutsForSunRise)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    ResultList all;
    for (const auto& recipe : {kFan, kOffset})
        for (auto& result : resultsOfRecipe(recipe, sunRiseInput())) {
            canvases.push_back(result->resultObjectsContainer());
            all.push_back(std::move(result));
        }
    EXPECT_EQ(all.size(), 6u);
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 3, 0.5, 12), picturePath("typography-letter-effects.png"));
    tearDown(all);
}
