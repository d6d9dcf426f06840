// The frame layouts: names inside boxes, ovals, rings and badges, between bands and rules, and
// stencilled out of plates: how many layouts each offers for which input, their category, and
// the geometry their descriptions promise.

#include "LayoutRecipeTestHelpers.h"

#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/paths_text/MNPathObject.h"

#include <cmath>

using namespace typographytest;

namespace {

constexpr std::string_view kRotated = "MNObjectsContainerNameTypographyRotatedFramedNameComponentsGenerator1";
constexpr std::string_view kOval = "MNObjectsContainerNameTypographyNameComponentsOvalGenerator1";
constexpr std::string_view kRoundedRect = "MNObjectsContainerNameTypographySpecialRoundedRectNameGenerator1";
constexpr std::string_view kRing = "MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1";
constexpr std::string_view kBordered = "MNObjectsContainerNameTypographyBorderedNameGenerator1";
constexpr std::string_view kInEllipse = "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1";
constexpr std::string_view kBadge = "MNObjectsContainerNameTypographyFramedNameBadgeGenerator1";
constexpr std::string_view kUpright = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator13";
constexpr std::string_view kBands = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator10";
constexpr std::string_view kStencil = "MNObjectsContainerNameTypographyStenciledNameGenerator1";
constexpr std::string_view kRules = "MNObjectsContainerNameTypographyTopBottomLineNameGenerator1";

} // namespace

// Each row holds name, initials, tagline and the number of layouts expected. Rows for one recipe
// mostly sit on both sides of a limit, so moving the limit by one letter breaks a row.
TEST(FramesRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // The rotated recipe takes parts from spaces or from camel case, but "Sun R" fails because a
    // part has a single letter. The oval recipe is stricter: exactly two parts parted by a space,
    // so "SunRise" and "Sun Rise Co" both give 0. Tagline limits count the space: "Studio 8" has 8
    // characters and passes where "Studios" and "Studio7", with 7, do not. The badge needs six
    // letters in the name: "Moonsu" passes and "Moons" fails, even with a long tagline.
    expectCounts({
        {kRotated, u"Sun", u"", u"", 0},
        {kRotated, u"SunRise", u"", u"", 1},
        {kRotated, u"Sun Rise Co", u"", u"", 1},
        {kRotated, u"Sun R", u"", u"", 0},
        {kOval, u"Sun Rise", u"", u"", 2},
        {kOval, u"Sun Rise Co", u"", u"", 0},
        {kOval, u"Sun R", u"", u"", 0},
        {kOval, u"SunRise", u"", u"", 0},
        {kRoundedRect, u"Moon", u"", u"", 2},
        {kRoundedRect, u"Moo", u"", u"", 0},
        {kRing, u"M", u"", u"", 2},
        {kRing, u"", u"MR", u"Studio", 0},
        {kBordered, u"Moon", u"", u"Studios", 0},
        {kBordered, u"Moon", u"", u"Studio 8", 1},
        {kBordered, u"", u"", u"Design Studio", 0},
        {kInEllipse, u"I", u"", u"", 2},
        {kBadge, u"Moonsu", u"", u"", 2},
        {kBadge, u"Moons", u"", u"Design Studio", 0},
        {kUpright, u"Moon", u"", u"", 2},
        {kUpright, u"Moo", u"", u"", 0},
        {kUpright, u"Sun Rise", u"", u"", 0},
        {kBands, u"Sun", u"", u"", 4},
        {kBands, u"Su", u"", u"", 0},
        {kStencil, u"Sun", u"", u"Studio 8", 2},
        {kStencil, u"Sun", u"", u"Studio7", 0},
        {kRules, u"S", u"", u"", 3},
        {kRules, u"", u"", u"Design Studio", 0},
    });
}

TEST(FramesRecipes, EveryLayoutIsFiledUnderFrames)
{
    // A new frame recipe has to be added to this list as well as to the constants, or its category
    // goes unchecked.
    for (const auto& recipe : {kRotated, kOval, kRoundedRect, kRing, kBordered, kInEllipse, kBadge, kUpright, kBands, kStencil, kRules}) {
        // The upright recipe refuses a name of two parts, so it gets one word; the others share
        // "Sun Rise". The long tagline satisfies the recipes that need one.
        auto results = resultsOfRecipe(recipe, inputWith(recipe == kUpright ? u"Sunrise" : u"Sun Rise", u"SR", u"Design Studio"));
        // Without this check a recipe that offers nothing would pass, because the loop below would
        // have no result to look at.
        EXPECT_FALSE(results.empty()) << recipe;
        for (const auto& result : results) {
            expectSoundResult(result, std::string(recipe));
            EXPECT_EQ(categoryOf(result), "Frames") << recipe;
        }
        tearDown(results);
    }
}

// The name has no space, so the two parts come from the capital in the middle. The first part sets
// the measure: its size is fixed at 120, and the second is checked by its height against the first
// rather than by a font size.
TEST(FramesRecipes, CamelCasePartsTurnUpwardThinAndDownwardBoldSideBySideInAStrokedBox)
{
    auto results = resultsOfRecipe(kRotated, inputWith(u"SunRise"));
    ASSERT_EQ(results.size(), 1u);
    auto sun = textShowing(results[0], u"Sun");
    auto rise = textShowing(results[0], u"Rise");
    ASSERT_TRUE(sun && rise);
    EXPECT_EQ(fontNameOf(sun), "HelveticaNeue-Thin");
    EXPECT_EQ(fontNameOf(rise), "HelveticaNeue-Bold");
    EXPECT_DOUBLE_EQ(fontSizeOf(sun), 120);
    EXPECT_NEAR(sun->rotation(), 90, 1e-4);
    // A turn of -90 may also be stored as 270. Adding 90 gives 0 or 360, and the remainder by 360
    // is 0 for both, so either form passes.
    EXPECT_NEAR(std::remainder(double(rise->rotation()) + 90, 360), 0, 1e-4);
    const platform::Rect s = rectOf(sun), r = rectOf(rise);
    // The second part as high as the first, beside it from a whole-numbered x 10 further on.
    EXPECT_NEAR(r.size.height, s.size.height, 1e-6);
    EXPECT_NEAR(r.origin.y, s.origin.y, 1e-6);
    // The tolerance is a whole unit because the second part's x is made whole. If the first part
    // ends at 103.4, the exact place would be 113.4; at 113 the gap is 9.6 and at 114 it is 10.6.
    EXPECT_NEAR(r.origin.x - maxX(s), 10, 1.0);
    auto boxes = objectsOfClass<MNRectObject>(results[0]);
    ASSERT_EQ(boxes.size(), 1u);
    // Path mode 1 is the stroked form; the filled plates and ellipses further down have mode 0.
    EXPECT_EQ(boxes[0]->pathMode(), 1);
    EXPECT_FLOAT_EQ(boxes[0]->strokeLineWidth(), 5);
    const platform::Rect b = rectOf(boxes[0]);
    // The box reaches 25 beyond the lettering on the left and on the right. Its left edge is taken
    // from the first part and its right edge from the second, so a wrong order of the parts shows
    // up here too.
    EXPECT_NEAR(b.origin.x, s.origin.x - 25, 1e-6);
    EXPECT_NEAR(maxX(b), maxX(r) + 25, 1e-6);
    // The hints are compared as an ordered list, so a changed order fails as well as a changed
    // value.
    EXPECT_EQ(styleHintsOf(results[0]), (std::vector<std::uint32_t> {1, 2048}));
    tearDown(results);
}

// The layouts differ in which word gets the oval: result 0 takes the first, result 1 the second.
// The heavy face goes with the oval and the light one with the word beside it, so both follow the
// choice and not the reading order.
TEST(FramesRecipes, TheOvalWordIsKnockedOutOfAnOvalWhoseLeftEdgeIsWhereTheWordBegins)
{
    auto results = resultsOfRecipe(kOval, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const bool firstInOval = result->resultIndexInGenerator() == 0;
        auto sun = textShowing(result, u"SUN");
        auto rise = textShowing(result, u"RISE");
        ASSERT_TRUE(sun && rise);
        auto inOval = firstInOval ? sun : rise;
        auto beside = firstInOval ? rise : sun;
        EXPECT_EQ(fontNameOf(inOval), "AppleSDGothicNeo-Heavy");
        EXPECT_EQ(fontNameOf(beside), "AppleSDGothicNeo-Light");
        // Combine mode 1 subtracts an object from what its group has drawn before, which is what
        // makes the word a hole in the oval.
        EXPECT_EQ(inOval->enclosingGroupObjectCombineMode(), 1);
        auto ovals = objectsOfClass<MNEllipseObject>(result);
        ASSERT_EQ(ovals.size(), 1u);
        const platform::Rect o = rectOf(ovals[0]), w = rectOf(inOval);
        // The oval's width is the diagonal of the word's rectangle plus 70. A word 240 wide and 70
        // high has a diagonal of 250, so the oval is 320 wide and 96 high.
        const double a = std::sqrt(w.size.width * w.size.width + w.size.height * w.size.height) + 70;
        EXPECT_NEAR(o.size.width, a, 1e-6);
        // The factor must be the float 0.3f widened to double. It is about 1.2e-8 larger than 0.3,
        // which at a width of 320 makes a difference of about 4e-6, more than the tolerance
        // allows.
        EXPECT_NEAR(o.size.height, double(0.3f) * a, 1e-6);
        // Word and oval moved together: the oval stays centred on its word.
        EXPECT_NEAR(platform::rectMidY(o), platform::rectMidY(w), 1e-6);
        EXPECT_NEAR(platform::rectMidX(o), platform::rectMidX(w), 1e-6);
        // The next piece starts 8 after the previous one's width (the oval's for the oval word).
        const platform::Rect first = firstInOval ? o : rectOf(sun);
        // When the oval comes second, the gap of 8 ends at the oval's edge and not at its word.
        // With an oval 320 wide around a word 240 wide, the word itself starts 40 further right,
        // 48 after the first word.
        const platform::Rect second = firstInOval ? rectOf(rise) : o;
        EXPECT_NEAR(second.origin.x - maxX(first), 8, 1e-6);
    }
    tearDown(results);
}

// Both layouts share the plate and its margins; the face is pinned for result 0 alone.
TEST(FramesRecipes, TheTwoCorneredPlateKeepsTwoSharpCornersAndTwoOfRadiusSixty)
{
    auto results = resultsOfRecipe(kRoundedRect, inputWith(u"Moon"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto plates = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(plates.size(), 1u);
        const auto& plate = plates[0];
        // The four radii can differ only while the lock that ties them together is off.
        EXPECT_FALSE(plate->lockEdgesToSameValue());
        // The round corners lie on one diagonal, left top to right bottom, and the sharp ones on
        // the other.
        EXPECT_DOUBLE_EQ(plate->edgeRadius_leftTop(), 60);
        EXPECT_DOUBLE_EQ(plate->edgeRadius_rightBottom(), 60);
        EXPECT_DOUBLE_EQ(plate->edgeRadius_leftBottom(), 0);
        EXPECT_DOUBLE_EQ(plate->edgeRadius_rightTop(), 0);
        auto name = textShowing(result, u"MOON");
        ASSERT_TRUE(name);
        if (result->resultIndexInGenerator() == 0) {
            EXPECT_EQ(fontNameOf(name), "Stilu-Bold");
        }
        EXPECT_EQ(name->enclosingGroupObjectCombineMode(), 1);
        const platform::Rect n = rectOf(name), p = rectOf(plate);
        // The margins are checked as totals over both sides: a name 200 wide and 60 high needs a
        // plate of 300 by 110. The name's place within the plate is not checked here.
        EXPECT_NEAR(p.size.width - n.size.width, 100, 1e-6);
        EXPECT_NEAR(p.size.height - n.size.height, 50, 1e-6);
        // The name is not offered for letter substitution.
        EXPECT_TRUE(result->allInputComponentLettersWithObjects().empty());
    }
    tearDown(results);
}

// One signed angle a drives each layout, and both turns follow from it, so the two results tilt
// opposite ways.
TEST(FramesRecipes, TheRingIsTiltedAgainstItsThickerSideEachWay)
{
    auto results = resultsOfRecipe(kRing, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        // With a = -2 the outer ellipse ends at 1 + 2a = -3 degrees, and with a = 2 at 5 degrees.
        // The two are therefore not mirror images of each other.
        const double a = result->resultIndexInGenerator() == 0 ? -2 : 2;
        auto ellipses = objectsOfClass<MNEllipseObject>(result);
        ASSERT_EQ(ellipses.size(), 2u);
        // Inner and outer ellipse, turned by a and by -1 - 2a together.
        const auto& inner = ellipses[0]->enclosingGroupObjectCombineMode() == 1 ? ellipses[0] : ellipses[1];
        const auto& outer = inner == ellipses[0] ? ellipses[1] : ellipses[0];
        // The ring turned by -1 - 2a through the group utility, which turns a group the other way
        // round (1 + 2a on the canvas); the inner ellipse further by a.
        EXPECT_NEAR(std::remainder(double(outer->rotation()) - (1 + 2 * a), 360), 0, 1e-3);
        // The product is positive when the inner ellipse is turned further in the direction of a:
        // for a = -2 the difference has to be negative too. The exact size of that further turn is
        // not pinned.
        EXPECT_GT((double(inner->rotation()) - double(outer->rotation())) * a, 0);
        // Centred on the name.
        auto name = textShowing(result, u"Sun Rise");
        ASSERT_TRUE(name);
        // The centre is measured on the group that holds the inner ellipse, since it is the ring
        // as a whole that is placed on the name.
        auto ring = std::dynamic_pointer_cast<MNGroupObject>(inner->enclosingGroupObject());
        ASSERT_TRUE(ring);
        EXPECT_NEAR(platform::rectMidX(rectOf(ring)), platform::rectMidX(rectOf(name)), 1e-6);
        EXPECT_NEAR(platform::rectMidY(rectOf(ring)), platform::rectMidY(rectOf(name)), 1e-6);
        EXPECT_EQ(styleHintsOf(result), (std::vector<std::uint32_t> {1, 2}));
    }
    tearDown(results);
}

// The box is the measure for the tagline: its width is halved for the tagline and its middle gives
// the tagline's middle. "Studio 8" is used because it is just long enough for the recipe to offer
// its layout.
TEST(FramesRecipes, TheBorderedNameHasTheTaglineAtHalfTheBoxWidthTenBelow)
{
    auto results = resultsOfRecipe(kBordered, inputWith(u"Moon", u"", u"Studio 8"));
    ASSERT_EQ(results.size(), 1u);
    auto boxes = objectsOfClass<MNRectObject>(results[0]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0]->edgeRadius_rightTop(), 10);
    EXPECT_FLOAT_EQ(boxes[0]->strokeLineWidth(), 2);
    auto tagline = textShowing(results[0], u"Studio 8");
    ASSERT_TRUE(tagline);
    const platform::Rect f = rectOf(boxes[0]), t = rectOf(tagline);
    // A box 200 wide asks for a tagline 100 wide, scaled to fit whatever its letters are.
    EXPECT_NEAR(t.size.width, f.size.width / 2, 1e-6);
    EXPECT_NEAR(f.origin.y - maxY(t), 10, 1e-6);
    EXPECT_NEAR(platform::rectMidX(t), platform::rectMidX(f), 1e-6);
    tearDown(results);
}

// The tilt depends on the proportions of the name, so the expected angle is worked out from the
// measured rectangle. A wide name gives a slight tilt, and a narrow one reaches the limit that the
// second half of the test covers.
TEST(FramesRecipes, TheEllipseRunsThroughTheNamesCornersAndANarrowNameGetsAQuarterTurn)
{
    auto results = resultsOfRecipe(kInEllipse, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        auto ellipses = objectsOfClass<MNEllipseObject>(result);
        auto name = textShowing(result, u"SUN RISE");
        ASSERT_TRUE(name && ellipses.size() == 1);
        const platform::Rect t = rectOf(name);
        // The sine is 0.2 of the height over half the width. A name 200 wide and 50 high gives 10
        // / 100 = 0.1, about 5.7 degrees. The arithmetic is kept in float here, and only the arc
        // sine is taken in double.
        const float sine = (0.2f * float(t.size.height)) / (0.5f * float(t.size.width));
        const double degrees = std::asin(double(sine)) * 180 / M_PI;
        EXPECT_NEAR(ellipses[0]->rotation(), result->resultIndexInGenerator() == 0 ? degrees : -degrees, 1e-4);
        // Before the tilt these sizes put the name's corners on the curve. With half axes w /
        // sqrt(3) and h, the corner (w / 2, h / 2) gives 3/4 + 1/4 = 1. The scale is compared
        // instead of the rectangle because the rectangle of a tilted ellipse has other sides.
        EXPECT_NEAR(ellipses[0]->scale().width, 2 * t.size.width / std::sqrt(3.0), 1e-6);
        EXPECT_NEAR(ellipses[0]->scale().height, 2 * t.size.height, 1e-6);
    }
    tearDown(results);
    // "I" is narrower than four tenths of its height: the sine is limited to 1, a quarter turn.
    results = resultsOfRecipe(kInEllipse, inputWith(u"I"));
    // Without the limit the arc sine of a value above 1 would be not a number, and the rotation
    // would be lost.
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        expectSoundResult(result, "I");
        auto ellipses = objectsOfClass<MNEllipseObject>(result);
        ASSERT_EQ(ellipses.size(), 1u);
        // The two results turn opposite ways, so the size of the angle is compared without its
        // sign.
        EXPECT_NEAR(std::abs(double(ellipses[0]->rotation())), 90, 1e-4);
    }
    tearDown(results);
}

// The same expectations run with and without a tagline: the ellipses must be sized from the
// lettering that is really there, with no room kept for a missing line.
TEST(FramesRecipes, TheBadgeFitsTheNameAloneWhenThereIsNoTagline)
{
    for (const std::u16string tagline : {u"", u"Design Studio"}) {
        auto results = resultsOfRecipe(kBadge, inputWith(u"Sunrise", u"", tagline));
        ASSERT_EQ(results.size(), 2u);
        for (const auto& result : results) {
            auto name = textShowing(result, u"Sunrise");
            ASSERT_TRUE(name);
            if (result->resultIndexInGenerator() == 0) {
                EXPECT_EQ(fontNameOf(name), "Tangerine-Bold");
            }
            auto ellipses = objectsOfClass<MNEllipseObject>(result);
            ASSERT_EQ(ellipses.size(), 2u);
            // Path mode tells the ellipses apart: the outer one is filled and the inner one is a
            // stroke.
            const auto& outer = ellipses[0]->pathMode() == 0 ? ellipses[0] : ellipses[1];
            const auto& inner = outer == ellipses[0] ? ellipses[1] : ellipses[0];
            EXPECT_EQ(inner->pathMode(), 1);
            // The inner stroke is subtracted, so it shows as a thin line cut out of the filled
            // badge rather than as a line drawn on it.
            EXPECT_EQ(inner->enclosingGroupObjectCombineMode(), 1);
            platform::Rect lettering = rectOf(name);
            if (!tagline.empty()) {
                auto shown = textShowing(result, tagline);
                ASSERT_TRUE(shown);
                // With a tagline the badge is measured from the rectangle around both texts,
                // whichever of them is wider.
                lettering = platform::rectUnion(lettering, rectOf(shown));
            } else {
                // A single text object proves that no empty tagline object is left in the result.
                EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), 1u);
            }
            // Lettering of 200 by 60 needs an outer ellipse of 280 by 120 and an inner one 270
            // wide, which is 5 less at each end.
            const platform::Rect o = rectOf(outer);
            // Outlines of ellipses measure a little beyond their frames (their curves' bounds).
            EXPECT_NEAR(o.size.width, 1.4 * lettering.size.width, 0.5);
            EXPECT_NEAR(o.size.height, 2 * lettering.size.height, 0.5);
            EXPECT_NEAR(rectOf(inner).size.width, o.size.width - 10, 0.5);
            EXPECT_EQ(styleHintsOf(result), (std::vector<std::uint32_t> {1024}));
        }
        tearDown(results);
    }
}

// The first letter stands upright and the rest of the word is turned beside it. The tagline
// decides only the number of texts, while the result index decides between a filled plate with
// sharp corners and a stroked box with round ones.
TEST(FramesRecipes, TheUprightNameDrawsNoTaglineOfFiveLettersAndAPlateOrABox)
{
    for (const std::u16string tagline : {u"Studi", u"Design Studio"}) {
        auto results = resultsOfRecipe(kUpright, inputWith(u"Moon", u"", tagline));
        ASSERT_EQ(results.size(), 2u);
        for (const auto& result : results) {
            auto first = textShowing(result, u"M");
            auto rest = textShowing(result, u"OON");
            ASSERT_TRUE(first && rest);
            EXPECT_NEAR(rest->rotation(), 90, 1e-4);
            const platform::Rect f = rectOf(first), r = rectOf(rest);
            // The rest is turned by 90 degrees, so the height of its rectangle is the length of
            // its line of letters. It is this length that has to match the height of the first
            // letter.
            EXPECT_NEAR(f.size.height, r.size.height, 1e-6);
            EXPECT_NEAR(r.origin.x - maxX(f), 7, 1e-6);
            // Six characters are the limit for the tagline. "Studi" has five, so only the two
            // pieces of the name remain; "Design Studio" adds a third text.
            EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), tagline.size() >= 6 ? 3u : 2u);
            auto plates = objectsOfClass<MNRectObject>(result);
            ASSERT_EQ(plates.size(), 1u);
            if (result->resultIndexInGenerator() == 0) {
                EXPECT_EQ(plates[0]->pathMode(), 0);
                EXPECT_EQ(plates[0]->edgeMode(), MNRectObject::EdgeModeNone);
                // In the plate layout the first letter is not subtracted by itself. The group
                // around it carries the combine mode, so its members are cut out of the plate
                // together.
                EXPECT_EQ(std::dynamic_pointer_cast<MNGroupObject>(first->enclosingGroupObject())->enclosingGroupObjectCombineMode(), 1);
            } else {
                EXPECT_EQ(plates[0]->pathMode(), 1);
                EXPECT_EQ(plates[0]->edgeMode(), MNRectObject::EdgeModeRound);
            }
        }
        tearDown(results);
    }
}

// Each band is a path of four points, and the result index picks its row in the tables below. The
// order of the points matters: 0 and 1 are the left and right ends of the lower edge, 2 and 3 the
// right and left ends of the upper edge.
TEST(FramesRecipes, TheBandsKeepEightFromTheNameAndLeanFlareOrNarrowByResult)
{
    auto results = resultsOfRecipe(kBands, inputWith(u"Sun"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto name = textShowing(result, u"SUN");
        auto bands = objectsOfClass<MNPathObject>(result);
        ASSERT_TRUE(name);
        ASSERT_EQ(bands.size(), 2u);
        // Without a tagline only name and bands.
        EXPECT_EQ(objectsOfClass<MNTextObject>(result).size(), 1u);
        const platform::Rect n = rectOf(name);
        // The bands are sorted by height before anything is compared, because the tables for the
        // upper and the lower one differ.
        const auto& upper = rectOf(bands[0]).origin.y > n.origin.y ? bands[0] : bands[1];
        const auto& lower = upper == bands[0] ? bands[1] : bands[0];
        EXPECT_NEAR(rectOf(upper).origin.y - maxY(n), 8, 1e-6);
        EXPECT_NEAR(n.origin.y - maxY(rectOf(lower)), 8, 1e-6);
        // The bottom edges and the shears of the table, read off the elements.
        auto points = [](const std::shared_ptr<MNPathObject>& path) {
            std::vector<platform::Point> p;
            for (const auto& element : path->pathElements())
                p.push_back(element->globalRelativePointIncludingControlPoints());
            return p;
        };
        const auto u = points(upper), l = points(lower);
        ASSERT_EQ(u.size(), 4u);
        ASSERT_EQ(l.size(), 4u);
        EXPECT_EQ(upper->pathElements()[0]->type(), 10);
        // Each pair tells how far the upper end of the left side and of the right side lies from
        // its lower end. Row 0 leans right and row 1 left; in row 2 the left side goes 16 left and
        // the right side 16 right, so the band widens upwards, and in row 3 it narrows.
        const double shearsU[4][2] = {{16, 16}, {-16, -16}, {-16, 16}, {16, -16}};
        // Rows 2 and 3 are swapped in sign against the upper band, so the lower band mirrors it:
        // both widen away from the name in row 2 and both narrow in row 3.
        const double shearsL[4][2] = {{16, 16}, {-16, -16}, {16, -16}, {-16, 16}};
        EXPECT_NEAR(u[3].x - u[0].x, shearsU[index][0], 1e-9);
        EXPECT_NEAR(u[2].x - u[1].x, shearsU[index][1], 1e-9);
        EXPECT_NEAR(l[3].x - l[0].x, shearsL[index][0], 1e-9);
        EXPECT_NEAR(l[2].x - l[1].x, shearsL[index][1], 1e-9);
        // The band is as high as the shear is wide, 16 each, so its ends slant at 45 degrees.
        EXPECT_NEAR(u[2].y - u[1].y, 16, 1e-9);
        // The inset belongs to the band's lower edge, the one away from the name. In row 2 that
        // edge starts 24 left of the name and the shear of 16 brings the edge near the name to 8
        // left; in row 3 it starts 8 inside, and the shear of -16 again leads to 8 left.
        const double lowerInset[4] = {-8, -8, -24, 8};
        EXPECT_NEAR(l[0].x - n.origin.x, lowerInset[index], 1e-6);
        EXPECT_NEAR(l[1].x - maxX(n), -lowerInset[index], 1e-6);
    }
    tearDown(results);
}

// The second layout sets the name in capitals and spaces the tagline by 10. In both the tagline
// takes its width from the plate, not from the name, so it also spans the plate's margins.
TEST(FramesRecipes, TheStencilledPlateHasATaglineAsWideAsItTenBelow)
{
    auto results = resultsOfRecipe(kStencil, inputWith(u"Sun", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const bool second = result->resultIndexInGenerator() == 1;
        auto name = textShowing(result, second ? u"SUN" : u"Sun");
        auto tagline = textShowing(result, u"Design Studio");
        auto plates = objectsOfClass<MNRectObject>(result);
        ASSERT_TRUE(name && tagline && plates.size() == 1);
        EXPECT_EQ(fontNameOf(tagline), second ? "Roboto-Thin" : "Roboto-Light");
        EXPECT_FLOAT_EQ(tagline->textContainer()->kerning(), second ? 10.0f : 0.0f);
        const platform::Rect p = rectOf(plates[0]), n = rectOf(name), t = rectOf(tagline);
        // These are the margins of both sides together: a name 100 wide gets a plate of 110 in the
        // first layout and 130 in the second.
        EXPECT_NEAR(p.size.width - n.size.width, second ? 30 : 10, 1e-6);
        EXPECT_DOUBLE_EQ(plates[0]->edgeRadius_leftBottom(), 3);
        EXPECT_NEAR(t.size.width, p.size.width, 1e-6);
        EXPECT_NEAR(p.origin.y - maxY(t), 10, 1e-6);
        EXPECT_EQ(name->enclosingGroupObjectCombineMode(), 1);
    }
    tearDown(results);
}

// The two taglines differ by one character, and the rules are checked for both, so a tagline that
// is left out must not change them. Layouts 0 and 1 have rules 10 thick, layout 2 has rules 3
// thick.
TEST(FramesRecipes, TheRulesKeepFiveFromTheNameAndATaglineNeedsNineLetters)
{
    for (const std::u16string tagline : {u"Studio 8", u"Studio 99"}) {
        auto results = resultsOfRecipe(kRules, inputWith(u"Sun", u"", tagline));
        ASSERT_EQ(results.size(), 3u);
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            const float width = index == 2 ? 3 : 10;
            auto name = textShowing(result, index == 1 ? u"SUN" : u"Sun");
            auto lines = objectsOfClass<MNLineObject>(result);
            ASSERT_TRUE(name);
            ASSERT_EQ(lines.size(), 2u);
            const platform::Rect n = rectOf(name);
            for (const auto& line : lines) {
                EXPECT_FLOAT_EQ(line->width(), width);
                EXPECT_EQ(line->lineCap(), 0);
                EXPECT_NEAR(line->fromPoint().x, n.origin.x, 1e-6);
                EXPECT_NEAR(line->toPoint().x, maxX(n), 1e-6);
                // A line's points lie in the middle of its stroke, so half the width is taken off
                // to reach the edge facing the name. At width 10 the middle lies 10 from the name
                // and the edge 5; at width 3 the middle lies 6.5 away.
                const double gap = line->fromPoint().y > n.origin.y ? line->fromPoint().y - width / 2 - maxY(n)
                                                                    : n.origin.y - (line->fromPoint().y + width / 2);
                EXPECT_NEAR(gap, 5, 1e-6);
            }
            auto shown = textShowing(result, tagline);
            // The size counts the space: "Studio 8" has eight characters and is left out, "Studio
            // 99" has nine and is drawn.
            EXPECT_EQ(bool(shown), tagline.size() >= 9);
            if (shown) {
                const platform::Rect t = rectOf(shown);
                EXPECT_NEAR(t.size.width, n.size.width, 1e-6);
                // The lower rule lies between name and tagline: 5 to the rule, its own width, then
                // 10 more. That makes 25 for the thick rules and 18 for the thin ones.
                EXPECT_NEAR(n.origin.y - maxY(t), 15 + width, 1e-6);
            }
        }
        tearDown(results);
    }
}
