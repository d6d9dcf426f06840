// The distorted layouts: the name in a box and ring bent by a path distorter, a carousel of
// letters, the name (and a long tagline) waved or pinched, and letters fitted into a triangle.

#include "DecorationRecipeTestHelpers.h"

#include "core/filters/paths/MNEdgePinchPathDistorterFilter.h"
#include "core/filters/paths/MNPinchPathDistorterFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"

#include <algorithm>
#include <cmath>

using namespace typographytest;

namespace {

constexpr std::string_view kBentBox = "MNObjectsContainerNameTypographyNameDistortTaglineGenerator1";
constexpr std::string_view kCoverflow = "MNObjectsContainerNameTypographCoverflowNameGenerator1";
constexpr std::string_view kWaved = "MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1";
constexpr std::string_view kTriangle = "MNObjectsContainerNameTypographyTriangleNameTaglineGenerator1";

} // namespace

TEST(DistortedRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    expectCounts({
        {kBentBox, u"Su", u"", u"", 0},
        {kBentBox, u"Sun", u"", u"", 6},
        {kCoverflow, u"Sunri", u"", u"", 0},
        {kCoverflow, u"Sunris", u"", u"", 6},
        {kWaved, u"Sunri", u"", u"Design Studio", 0},
        {kWaved, u"Sunris", u"", u"", 2},
        {kTriangle, u"Su", u"", u"", 0},
        {kTriangle, u"Sun", u"", u"", 1},
    });
}

TEST(DistortedRecipes, TheCarouselPullsInPinchesAndStretchesTheOuterLettersAndStacksTheMiddleOnTop)
{
    // Six different letters, also in capitals.
    ResultList results = resultsOfRecipe(kCoverflow, inputWith(u"Planet", u"", u""));
    ASSERT_EQ(results.size(), 6u);
    struct Parameters {
        double gap, s, b;
    };
    const Parameters parameters[] = {{40, 0.3f, 1.5}, {4, 0.2f, 1}, {4, 0.2f, 2}};
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "coverflow");
        EXPECT_EQ(categoryOf(result), "Distorted");
        const Parameters& p = parameters[index / 2];
        const std::u16string letters = index % 2 == 1 ? u"PLANET" : u"Planet";
        std::vector<std::shared_ptr<MNTextObject>> texts;
        for (char16_t c : letters) {
            auto text = letterShowing(result, std::u16string(1, c));
            ASSERT_TRUE(text);
            texts.push_back(text);
        }
        // One group: the letters and the copies of all but the last letter.
        auto group = texts.front()->enclosingGroupObject();
        ASSERT_TRUE(group);
        const auto& members = group->subObjects();
        ASSERT_EQ(members.size(), 11u) << "the last letter's copy is gone";
        // Top to bottom: letters 3, 4, 2, 5, 1, 6 (each over its copy), the sixth at the bottom.
        EXPECT_EQ(members.back(), texts[2]) << "the third letter on top";
        EXPECT_EQ(members.front(), texts[5]) << "the sixth letter at the bottom";
        EXPECT_EQ(members[members.size() - 3], texts[3]);
        EXPECT_EQ(members[members.size() - 2]->enclosingGroupObjectCombineMode(), 1) << "each copy cuts the letters below";
        // The outer letters: t = -1 and +1, pinched by s on their outer side and scaled by
        // (1 - s b, 1 + b); the measured heights grow by 1 + b.
        for (std::size_t i : {std::size_t(0), std::size_t(5)}) {
            const auto pinches = filtersOf<MNPinchPathDistorterFilter>(texts[i]);
            ASSERT_EQ(pinches.size(), 1u);
            EXPECT_FLOAT_EQ(pinches.front()->strength(), float(p.s));
            EXPECT_EQ(pinches.front()->side(), i == 0 ? 2 : 3);
        }
        // The letters keep their order from left to right, and the outer ones are pulled in.
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_LT(platform::rectMidX(rectOf(texts[i - 1])), platform::rectMidX(rectOf(texts[i])));
    }
    tearDown(results);
}

TEST(DistortedRecipes, AnOddCarouselLeavesTheMiddleLetterUnchangedAndTheOuterOnesPulledInByATenthOfTheirSpan)
{
    // Seven letters of one face and width so that the fourth lies exactly in the middle.
    ResultList results = resultsOfRecipe(kCoverflow, inputWith(u"OOOOOOO", u"", u""));
    ASSERT_EQ(results.size(), 6u);
    // The same letters unbent for the measure: the straight letters of the triangle's first step
    // are not comparable, so compare against the carousel's own copy in result 2 and 4 (same gap).
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        const auto texts = lettersShowing(result, u"O");
        ASSERT_EQ(texts.size(), 7u);
        std::vector<std::shared_ptr<MNTextObject>> sorted = texts;
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return platform::rectMidX(rectOf(a)) < platform::rectMidX(rectOf(b)); });
        const auto middle = sorted[3];
        const auto pinches = filtersOf<MNPinchPathDistorterFilter>(middle);
        ASSERT_EQ(pinches.size(), 1u);
        EXPECT_FLOAT_EQ(pinches.front()->strength(), 0.0f) << "t = 0: no pinch";
        // Its size is its own; the outer ones are narrower and taller.
        const platform::Rect m = rectOf(middle), first = rectOf(sorted.front()), last = rectOf(sorted.back());
        const double b = index <= 1 ? 1.5 : index <= 3 ? 1 : 2;
        const double s = index <= 1 ? double(0.3f) : double(0.2f);
        EXPECT_NEAR(first.size.height, m.size.height * (1 + b), 0.01);
        EXPECT_NEAR(first.size.width, m.size.width * (1 - s * b), 0.01);
        EXPECT_NEAR(last.size.height, m.size.height * (1 + b), 0.01);
        // Symmetric about the middle letter, pulled in by a tenth of the span D = 6 (w + gap).
        const double gap = index <= 1 ? 40 : 4;
        const double d = 6 * (m.size.width + gap);
        EXPECT_NEAR(platform::rectMidX(m) - platform::rectMidX(first), d / 2 - double(0.1f) * d, 0.01);
        EXPECT_NEAR(platform::rectMidX(last) - platform::rectMidX(m), d / 2 - double(0.1f) * d, 0.01);
    }
    tearDown(results);
}

TEST(DistortedRecipes, TheWavedNameTakesTheTaglineAlongFromElevenLetters)
{
    for (const auto& [tagline, joined] : {std::pair{u"Design Stu", false}, std::pair{u"Design Stud", true}}) {
        ResultList results = resultsOfRecipe(kWaved, inputWith(u"Sunrise", u"", tagline));
        ASSERT_EQ(results.size(), 2u);
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            SCOPED_TRACE(index);
            expectSoundResult(result, "waved");
            EXPECT_EQ(categoryOf(result), "Distorted");
            const auto name = letterShowing(result, u"Sunrise");
            ASSERT_TRUE(name);
            const auto t = firstTagline(result);
            EXPECT_EQ(bool(t), joined);
            // The filter sits on the name alone, or on the group of name and tagline.
            const std::shared_ptr<MNBaseObject> target = joined ? std::shared_ptr<MNBaseObject>(name->enclosingGroupObject())
                                                                : std::shared_ptr<MNBaseObject>(name);
            ASSERT_TRUE(target);
            if (joined) {
                EXPECT_EQ(t->enclosingGroupObject(), name->enclosingGroupObject());
                EXPECT_NEAR(rectOf(t).size.width, rectOf(name).size.width, 0.01);
                EXPECT_NEAR(maxY(rectOf(t)), rectOf(name).origin.y - 10, 0.01);
            }
            if (index == 0) {
                const auto waves = filtersOf<MNWavePathDistorterFilter>(target);
                ASSERT_EQ(waves.size(), 1u);
                EXPECT_FLOAT_EQ(waves.front()->strength(), 20.0f);
                EXPECT_FLOAT_EQ(waves.front()->length(), float(0.0025 * rectOf(name).size.width));
            } else {
                const auto pinches = filtersOf<MNPinchPathDistorterFilter>(target);
                ASSERT_EQ(pinches.size(), 1u);
                EXPECT_FLOAT_EQ(pinches.front()->strength(), 0.35f);
            }
        }
        tearDown(results);
    }
}

TEST(DistortedRecipes, TheTriangleScalesTheApexLetterToNineTenthsOfTheWidthAndTheOthersToTheEdgeHeight)
{
    ResultList results = resultsOfRecipe(kTriangle, inputWith(u"Sun", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 1u);
    const auto& result = results.front();
    expectSoundResult(result, "triangle");
    EXPECT_EQ(categoryOf(result), "Distorted");
    auto s = letterShowing(result, u"S"), u = letterShowing(result, u"U"), n = letterShowing(result, u"N");
    ASSERT_TRUE(s && u && n);
    const platform::Rect rs = rectOf(s), ru = rectOf(u), rn = rectOf(n);
    // On one base; the letters 12 apart.
    EXPECT_NEAR(rs.origin.y, ru.origin.y, 0.01);
    EXPECT_NEAR(rn.origin.y, ru.origin.y, 0.01);
    EXPECT_NEAR(ru.origin.x - maxX(rs), 12, 0.01);
    const double w = maxX(rn) - rs.origin.x;
    const double apex = rs.origin.x + w / 2;
    ASSERT_TRUE(ru.origin.x < apex && maxX(ru) > apex) << "U holds the apex";
    EXPECT_NEAR(ru.size.height, double(0.9f) * w, 0.01);
    // S stands left of the apex: as high as the triangle at its right edge, its left edge pinched.
    const double slope = double(float(6.0 / 7)) * w / (w / 2 - double(float(-3.0 / 14)) * w);
    const double hR = (maxX(rs) - (rs.origin.x + double(float(-3.0 / 14)) * w)) * slope;
    EXPECT_NEAR(rs.size.height, hR, 0.05);
    const auto pinchS = filtersOf<MNEdgePinchPathDistorterFilter>(s);
    ASSERT_EQ(pinchS.size(), 1u);
    EXPECT_EQ(pinchS.front()->edge(), 0);
    const auto pinchN = filtersOf<MNEdgePinchPathDistorterFilter>(n);
    ASSERT_EQ(pinchN.size(), 1u);
    EXPECT_EQ(pinchN.front()->edge(), 1);
    // The letters are knocked out of the filled triangle, with the outline around it.
    auto letters = s->enclosingGroupObject();
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->enclosingGroupObjectCombineMode(), 1);
    auto emblem = letters->enclosingGroupObject();
    ASSERT_TRUE(emblem);
    ASSERT_EQ(emblem->subObjects().size(), 3u);
    auto outline = std::dynamic_pointer_cast<MNPathObject>(emblem->subObjects().back());
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->pathMode(), 1);
    EXPECT_FLOAT_EQ(outline->strokeLineWidth(), float(w) / 70.0f);
    // The tagline as wide as the emblem, 16 under it.
    const auto t = firstTagline(result);
    ASSERT_TRUE(t);
    const platform::Rect e = rectOf(emblem);
    EXPECT_NEAR(rectOf(t).size.width, e.size.width, 0.01);
    EXPECT_NEAR(maxY(rectOf(t)), e.origin.y - 16, 0.01);
    tearDown(results);
}

TEST(DistortedRecipes, TheBentBoxAddsATaglineFromSixLettersAsWideAsTheBentShape)
{
    for (const auto& [tagline, shown] : {std::pair{u"Desig", false}, std::pair{u"Design", true}}) {
        ResultList results = resultsOfRecipe(kBentBox, inputWith(u"Sun Rise", u"", tagline));
        ASSERT_EQ(results.size(), 6u);
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            SCOPED_TRACE(index);
            expectSoundResult(result, "bent box");
            EXPECT_EQ(categoryOf(result), "Distorted");
            const auto shapes = objectsOfStyleGroup(result, MNTypographyStyleHint::MainText);
            ASSERT_EQ(shapes.size(), 1u);
            auto shape = std::dynamic_pointer_cast<MNGroupObject>(shapes.front());
            ASSERT_TRUE(shape);
            // Two bent parts in 0 and 1, one in the others.
            ASSERT_EQ(shape->subObjects().size(), index <= 1 ? 2u : 1u);
            for (const auto& part : shape->subObjects())
                EXPECT_EQ(part->filterCollection()->filters().size(), 1u);
            const auto t = firstTagline(result);
            EXPECT_EQ(bool(t), shown);
            if (!t)
                continue;
            const platform::Rect q = shape->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
            EXPECT_NEAR(rectOf(t).size.width, q.size.width, 0.01);
            EXPECT_NEAR(maxX(rectOf(t)), maxX(q), 0.01);
            EXPECT_NEAR(maxY(rectOf(t)), q.origin.y - 16, 0.01);
        }
        tearDown(results);
    }
}
