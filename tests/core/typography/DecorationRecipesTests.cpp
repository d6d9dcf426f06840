// The decoration layouts: a wave-shaped band and a crescent with the name, name parts on filler
// blocks or raised over sheared underlines, an ornament between name and tagline, the name knocked
// out of paint splashes, writing-paper lines and a block rising from the tagline.

#include "DecorationRecipeTestHelpers.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNPathObject.h"
#include "tests/support/ClipartLibraryOfItsOwn.h"

#include <algorithm>
#include <cmath>

using namespace typographytest;

namespace {

// These strings select the recipe under test in resultsOfRecipe and expectCounts, so the exact
// spelling counts. Some contain "Typography" and others "Typograph", so copy them character by
// character rather than evening them out.
constexpr std::string_view kSine = "MNObjectsContainerNameTypographyNameComponentsSineGenerator1";
constexpr std::string_view kCrescent = "MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator2";
constexpr std::string_view kParts = "MNObjectsContainerNameTypographNamePartsGenerator1";
constexpr std::string_view kUnderlined = "MNObjectsContainerNameTypographNamePartsUnderlinedGenerator1";
constexpr std::string_view kOrnament = "MNObjectsContainerNameTypographyTopBottomNameTaglineClipartSeparatorGenerator1";
constexpr std::string_view kSplashes = "MNObjectsContainerNameTypographySplashesNameGenerator1";
constexpr std::string_view kWriter = "MNObjectsContainerNameTypographyWriterLineNameGenerator1";
constexpr std::string_view kBlock = "MNObjectsContainerNameTypographLeftBlockGenerator1";

// The texts of the layout in canvas order, as they show.
std::vector<std::u16string> textsOf(const ResultPointer& result)
{
    // No outline copies are filtered out here, unlike in lettersShowing, so a copy would count as
    // one more text. The count of six in the name parts test depends on that: it also shows that
    // no part has a copy beside it.
    std::vector<std::u16string> texts;
    for (const auto& text : objectsOfClass<MNTextObject>(result))
        texts.push_back(shownText(text));
    return texts;
}

} // namespace

TEST(DecorationRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // A row holds the recipe, the three inputs in inputWith's order (name first, tagline last) and
    // the expected number of layouts. Several rows sit right at a limit: "Su" gives no splash
    // layout and "Sun" gives three, while the ornament accepts a five-letter name with a
    // seven-letter tagline but refuses "Suns" or "Design". For the part recipes a one-letter word
    // ("Sun R", "A Sun") or a single word rules the layouts out.
    expectCounts({
        {kSine, u"S", u"", u"", 6},
        {kSine, u"", u"SR", u"Design", 0},
        {kCrescent, u"S", u"", u"", 2},
        {kParts, u"Sun Rise", u"", u"", 2},
        {kParts, u"SunRise", u"", u"", 0},
        {kParts, u"Sun R", u"", u"", 0},
        {kParts, u"A Sun", u"", u"", 0},
        {kUnderlined, u"Sun Rise", u"", u"", 2},
        {kUnderlined, u"Sunrise", u"", u"", 0},
        {kUnderlined, u"Sun R", u"", u"", 0},
        {kOrnament, u"Suns", u"", u"Design Studio", 0},
        {kOrnament, u"Sun Rise", u"", u"Design", 0},
        {kOrnament, u"Sunny", u"", u"Designs", 3},
        {kSplashes, u"Su", u"", u"", 0},
        {kSplashes, u"Sun", u"", u"", 3},
        {kWriter, u"S", u"", u"", 1},
        {kWriter, u"", u"", u"Design Studio", 0},
        {kBlock, u"Sun Rise", u"", u"", 0},
        {kBlock, u"", u"", u"Design", 0},
        {kBlock, u"S", u"", u"D", 3},
    });
}

TEST(DecorationRecipes, NamePartsAreCutAtCaseChangesOnBlocksEndingAtOneBottomWhileTheUnderlinedWordsStayWhole)
{
    // "SunRise" inside a two-word name: cut where the typed case changes by the first recipe.
    ResultList parts = resultsOfRecipe(kParts, inputWith(u"SunRise Top", u"", u""));
    // Two layouts are expected because the alternation of sizes can start with either size. The
    // input needs its second word: "SunRise" alone yields nothing, as the counts test shows,
    // although it has a case change to cut at.
    ASSERT_EQ(parts.size(), 2u);
    for (const auto& result : parts) {
        SCOPED_TRACE(result->resultIndexInGenerator());
        expectSoundResult(result, "parts");
        EXPECT_EQ(categoryOf(result), "Decorations");
        // Cutting "SunRise Top" gives S|UN|R|ISE and T|OP, so the cut falls between a capital and
        // the lower-case run after it as well as before the next capital. The letters are then
        // shown in capitals.
        EXPECT_EQ(textsOf(result).size(), 6u) << "S UN R ISE T OP";
        for (const auto* shown : {u"S", u"UN", u"R", u"ISE", u"T", u"OP"})
            EXPECT_TRUE(letterShowing(result, shown)) << std::string(shown, shown + std::char_traits<char16_t>::length(shown));
        // Small and large parts alternate, starting small in result 0.
        const bool firstSmall = result->resultIndexInGenerator() == 0;
        const double sHeight = rectOf(letterShowing(result, u"S")).size.height;
        const double unHeight = rectOf(letterShowing(result, u"UN")).size.height;
        // S and UN are neighbours, so they have opposite sizes and comparing them tells which size
        // the row starts with: S is the lower one in result 0, UN in result 1.
        EXPECT_EQ(sHeight < unHeight, firstSmall);
        // Every small part stands on a block; blocks and large parts end at one bottom.
        const auto blocks = objectsOfClass<MNRectObject>(result);
        // Six alternating parts leave three small ones whichever size comes first, hence three
        // blocks in both results.
        EXPECT_EQ(blocks.size(), 3u);
        // The y axis points up, so origin.y is an object's bottom and maxY its top. The reference
        // is taken from a large part, which stands on no block: UN in result 0, S in result 1.
        const double bottom = rectOf(letterShowing(result, firstSmall ? u"UN" : u"S")).origin.y;
        for (const auto& block : blocks) {
            EXPECT_NEAR(rectOf(block).origin.y, bottom, 0.01);
            auto group = block->enclosingGroupObject();
            ASSERT_TRUE(group);
            ASSERT_EQ(group->subObjects().size(), 2u) << "a block is grouped with its part";
            // Takes whichever of the two members is not the block, so the check does not depend on
            // their order in the group. This works only because the size was asserted to be 2 just
            // before.
            const auto part = group->subObjects().front() == block ? group->subObjects().back() : group->subObjects().front();
            EXPECT_NEAR(rectOf(part).origin.y - maxY(rectOf(block)), 5, 0.01) << "the part stands 5 above its block";
            EXPECT_NEAR(rectOf(part).size.width, rectOf(block).size.width, 0.01);
        }
        // The parts follow each other 5 apart.
        EXPECT_NEAR(rectOf(letterShowing(result, u"UN")).origin.x - maxX(rectOf(letterShowing(result, u"S"))), 5, 0.01);
    }
    tearDown(parts);

    // The underlined words keep "SunRise" whole, capitalised as one word.
    ResultList underlined = resultsOfRecipe(kUnderlined, inputWith(u"SunRise Top", u"", u""));
    ASSERT_EQ(underlined.size(), 2u);
    for (const auto& result : underlined) {
        SCOPED_TRACE(result->resultIndexInGenerator());
        expectSoundResult(result, "underlined");
        EXPECT_EQ(categoryOf(result), "Decorations");
        const auto sunrise = letterShowing(result, u"Sunrise");
        const auto top = letterShowing(result, u"Top");
        ASSERT_TRUE(sunrise && top);
        // The flagged word is raised 16 over its underline and followed 4 later by the next.
        const bool firstRaised = result->resultIndexInGenerator() == 0;
        // Result 0 raises the first word and result 1 the second, so between them the two results
        // cover both words. The gap of 4 is measured from Sunrise to Top in both cases, whichever
        // of them is raised.
        const auto raised = firstRaised ? sunrise : top;
        const auto plain = firstRaised ? top : sunrise;
        EXPECT_NEAR(rectOf(top).origin.x - maxX(rectOf(sunrise)), 4, 0.01);
        const auto underlines = objectsOfClass<MNPathObject>(result);
        ASSERT_EQ(underlines.size(), 1u);
        const platform::Rect u = rectOf(underlines.front());
        const platform::Rect w = rectOf(raised);
        // A band 12 high from just left of the raised word, as wide as it and leaning with the
        // face; the word raised 16 (compared by the capitals' tops, which both words start with).
        EXPECT_NEAR(u.size.height, 12, 0.01);
        // Both offsets come from one lean of about 0.1846 sideways per unit of height. The band
        // starts 16 lower than the raised word, so its left edge shifts by 16 × 0.1846 = 2.954,
        // and being 12 high it gets 12 × 0.1846 = 2.215 wider than the word.
        EXPECT_NEAR(u.origin.x, w.origin.x - 2.9538462405233012, 0.01);
        EXPECT_NEAR(u.size.width, w.size.width + 2.215384680392476, 0.01);
        // The tolerance is 2 instead of 0.01 because the tops of two different letters, S and T,
        // are compared, and these need not end at quite the same height.
        EXPECT_NEAR(maxY(w) - maxY(rectOf(plain)), 16, 2);
        auto group = raised->enclosingGroupObject();
        ASSERT_TRUE(group);
        ASSERT_EQ(group->subObjects().size(), 3u);
        // The outline copy between word and underline cuts the underline free of the letters.
        EXPECT_EQ(group->subObjects()[1]->enclosingGroupObjectCombineMode(), 1);
    }
    tearDown(underlined);
}

TEST(DecorationRecipes, TheWritingPaperLinesReachTenBeyondTheNameAndALongTaglineGoesAbove)
{
    // The two taglines sit on either side of the limit: nine characters including the space are
    // shown, eight are not. std::pair deduces a plain pointer from the literals, which gives both
    // entries the same type although the strings differ in length; a braced list needs that.
    for (const auto& [tagline, shown] : {std::pair{u"Design St", true}, std::pair{u"Design S", false}}) {
        ResultList results = resultsOfRecipe(kWriter, inputWith(u"Sun Rise", u"", tagline));
        ASSERT_EQ(results.size(), 1u);
        const auto& result = results.front();
        expectSoundResult(result, "writer");
        EXPECT_EQ(categoryOf(result), "Decorations");
        const platform::Rect n = rectOf(letterShowing(result, u"Sun Rise"));
        const auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(lines.size(), 4u);
        std::vector<double> ys;
        for (const auto& line : lines) {
            // A line may run in either direction, so the smaller x is taken as its left end and
            // the larger as its right end.
            EXPECT_NEAR(std::min(line->fromPoint().x, line->toPoint().x), n.origin.x - 10, 0.01);
            EXPECT_NEAR(std::max(line->fromPoint().x, line->toPoint().x), maxX(n) + 10, 0.01);
            ys.push_back(line->fromPoint().y);
        }
        // After sorting, ys[0] is the bottom line and ys[3] the top one, so the checks below do
        // not depend on the order in which the lines were added.
        std::sort(ys.begin(), ys.end());
        EXPECT_NEAR(ys.back(), maxY(n) - 2, 0.01) << "the top line just under the name's top";
        // The bottom line 8 under the baseline: the baseline lies where the top line's distance
        // to the name's top says (the lines are spaced a third of that apart).
        EXPECT_NEAR(ys[1] - ys[0], ys[2] - ys[1], 0.01);
        EXPECT_NEAR(ys[2] - ys[1], ys[3] - ys[2], 0.01);
        const auto t = firstTagline(result);
        EXPECT_EQ(bool(t), shown);
        if (t) {
            // The tagline's bottom is 12.5 above the name's top. As the top line lies 2 below that
            // same top, 14.5 separates the tagline from the nearest writing line.
            EXPECT_NEAR(rectOf(t).origin.y, maxY(n) + 12.5, 0.01);
            EXPECT_NEAR(platform::rectMidX(rectOf(t)), platform::rectMidX(n), 0.01);
        }
        tearDown(results);
    }
}

TEST(DecorationRecipes, TheSineBandAddsATaglineFromFourLettersAndNeverEnlargesIt)
{
    struct Case {
        const char16_t* tagline;
        bool shown;
        // True when the tagline's natural width is more than half the name's, so that the layout
        // has to shrink it. It has no bearing on whether the tagline appears; that is the field
        // above.
        bool long_;
    };
    // Three letters are dropped and four are kept, which pins the limit. The third case is long
    // enough to force the scaling, while "Desi" shows that a narrow tagline is not stretched to
    // the same width.
    for (const Case c : {Case {u"Des", false, false}, Case {u"Desi", true, false}, Case {u"Design Studio International", true, true}}) {
        ResultList results = resultsOfRecipe(kSine, inputWith(u"Sun Rise", u"", c.tagline));
        ASSERT_EQ(results.size(), 6u);
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            SCOPED_TRACE(index);
            expectSoundResult(result, "sine");
            EXPECT_EQ(categoryOf(result), "Decorations");
            const auto name = letterShowing(result, u"SUN RISE");
            ASSERT_TRUE(name);
            const platform::Rect n = rectOf(name);
            const auto bands = objectsOfStyleGroup(result, MNTypographyStyleHint::Artwork);
            ASSERT_EQ(bands.size(), 1u);
            auto band = std::dynamic_pointer_cast<MNPathObject>(bands.front());
            ASSERT_TRUE(band);
            EXPECT_EQ(band->pathMode(), index % 2 == 0 ? 1 : 0) << "stroked in the even results";
            // The band's ends lie half the name's height beyond it, below left and above right.
            const platform::Rect b = rectOf(band);
            // These bounds are one-sided: the band's box may reach further out but must not stop
            // short. With a name 40 high starting at x = 100, the band has to begin at 100 - 20 +
            // 1 = 81 or further left.
            EXPECT_LE(b.origin.x, n.origin.x - n.size.height / 2 + 1);
            EXPECT_GE(maxX(b), maxX(n) + n.size.height / 2 - 1);
            EXPECT_LE(b.origin.y, n.origin.y - n.size.height / 2 + 1);
            // The gap cutter: the name's outline in 0, 1, 4, its box otherwise.
            auto group = name->enclosingGroupObject();
            ASSERT_TRUE(group);
            ASSERT_EQ(group->subObjects().size(), 3u);
            const auto& cutter = group->subObjects()[1];
            EXPECT_EQ(cutter->enclosingGroupObjectCombineMode(), 1);
            // The middle member of the group is the one that cuts. It must be a rectangle in
            // results 2, 3 and 5 and must not be one in 0, 1 and 4.
            EXPECT_EQ(bool(std::dynamic_pointer_cast<MNRectObject>(cutter)), !(index == 0 || index == 1 || index == 4));
            const auto t = firstTagline(result);
            EXPECT_EQ(bool(t), c.shown);
            if (!t)
                continue;
            const platform::Rect r = rectOf(t);
            // The tagline lines up with the name's right edge whether or not it was scaled, so any
            // shrinking has to be settled before it is placed.
            EXPECT_NEAR(maxX(r), maxX(n), 0.01);
            if (c.long_) {
                EXPECT_NEAR(r.size.width, n.size.width / 2, 0.01) << "a long tagline is brought to half the name";
            } else {
                // The margin of 1 keeps a tagline that was enlarged to half the name's width from
                // passing as a short one.
                EXPECT_LT(r.size.width, n.size.width / 2 - 1) << "a short one keeps its size";
            }
        }
        tearDown(results);
    }
}

TEST(DecorationRecipes, TheOrnamentIsAsWideAsTheNameWithTheTaglineThirtyUnderIt)
{
    ResultList results = resultsOfRecipe(kOrnament, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 3u);
    const char* fonts[] = {"LouisaCP", "CACChampagne", "Tangerine-Bold"};
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "ornament");
        EXPECT_EQ(categoryOf(result), "Decorations");
        const auto name = letterShowing(result, u"Sun Rise");
        ASSERT_TRUE(name);
        // The result's index picks the expected face, so this also pins the order in which the
        // recipe offers its three layouts.
        EXPECT_EQ(fontNameOf(name), fonts[index]);
        const platform::Rect n = rectOf(name);
        const auto ornaments = objectsOfStyleGroup(result, MNTypographyStyleHint::Artwork);
        ASSERT_EQ(ornaments.size(), 1u);
        ASSERT_TRUE(std::dynamic_pointer_cast<MNPathClipartObject>(ornaments.front()));
        const platform::Rect o = rectOf(ornaments.front());
        // (The clipart's box is a hair larger than the outline it was fitted to.)
        EXPECT_NEAR(o.size.width, n.size.width, 0.1);
        EXPECT_GT(o.size.height, 0);
        EXPECT_LT(o.size.height, o.size.width) << "in its own proportions, a divider is wider than high";
        // Going down from the name's bottom there is a gap of 10, then the ornament with its own
        // height, then a gap of 30 to the tagline's top. The tagline therefore starts 40 plus the
        // ornament's height below the name.
        EXPECT_NEAR(maxY(o), n.origin.y - 10, 0.01);
        const platform::Rect t = rectOf(firstTagline(result));
        EXPECT_NEAR(t.size.width, n.size.width, 0.01);
        EXPECT_NEAR(maxY(t), o.origin.y - 30, 0.01);
    }
    tearDown(results);
}

TEST(DecorationRecipes, AnOrnamentThatDoesNotReadDrawsNothingAndTheTaglineTakesItsPlace)
{
    // Set up before the recipe runs and kept until the test ends, so that the ornament is looked
    // up while this library is in place.
    cliparttest::ClipartLibraryOfItsOwn emptyLibrary;
    ResultList results = resultsOfRecipe(kOrnament, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        expectSoundResult(result, "no ornament");
        EXPECT_TRUE(objectsOfClass<MNPathClipartObject>(result).empty());
        const platform::Rect n = rectOf(letterShowing(result, u"Sun Rise"));
        // Both gaps remain although nothing is drawn between them: 10 above an ornament of height
        // zero and 30 below it make the 40.
        EXPECT_NEAR(maxY(rectOf(firstTagline(result))), n.origin.y - 40, 0.01);
    }
    tearDown(results);
}

TEST(DecorationRecipes, SplashesReachBeyondTheNameOnBothSidesWithTheNameKnockedOut)
{
    // Three seeds' worth of layouts: every one places a splash and ends 150 beyond the name.
    for (std::uint32_t seed : {1u, 77u, kTestRunSeed}) {
        // The seed changes the sizes of the splashes, so the checks below compare splashes with
        // each other and with the name instead of expecting fixed positions.
        ResultList results = resultsOfRecipe(kSplashes, inputWith(u"Sun Rise", u"", u""), seed);
        ASSERT_EQ(results.size(), 3u);
        for (const auto& result : results) {
            SCOPED_TRACE(result->resultIndexInGenerator());
            expectSoundResult(result, "splashes");
            EXPECT_EQ(categoryOf(result), "Decorations");
            const auto name = letterShowing(result, u"SUN RISE");
            ASSERT_TRUE(name);
            EXPECT_EQ(name->enclosingGroupObjectCombineMode(), 1) << "the name is knocked out of the splashes";
            const platform::Rect n = rectOf(name);
            // In the order they were placed: the first placed lies on top, the last of the canvas.
            auto splashes = objectsOfClass<MNPathClipartObject>(result);
            // The checks on front(), back() and neighbouring splashes below all rely on this
            // left-to-right placing order.
            std::reverse(splashes.begin(), splashes.end());
            ASSERT_GE(splashes.size(), 1u);
            EXPECT_LE(splashes.size(), 64u);
            // A splash turns about its frame's centre: its unturned frame is its size around it.
            auto centreX = [](const std::shared_ptr<MNPathClipartObject>& s) {
                // The mask transform maps the unit square onto the splash, so its centre is the
                // image of (0.5, 0.5), with x = a·0.5 + c·0.5 + tx. For a = 100, c = 20 and tx =
                // 30 that gives 90. Turning leaves this point in place, whereas the bounding box
                // grows, which is why rectOf is not used here.
                const auto t = s->maskTransform();
                return t.tx + 0.5 * (t.a + t.c);
            };
            auto unturnedLeft = [&](const std::shared_ptr<MNPathClipartObject>& s) { return centreX(s) - s->scale().width / 2; };
            auto unturnedRight = [&](const std::shared_ptr<MNPathClipartObject>& s) { return centreX(s) + s->scale().width / 2; };
            EXPECT_NEAR(unturnedLeft(splashes.front()), n.origin.x - 150, 0.01);
            // The row ends once the next start (a sixth of the last width on) plus the last
            // width reaches 150 beyond the name, and not before.
            const double end = maxX(n) + 150;
            // The next start plus the last width equals the right edge plus a sixth of the width.
            // A splash from 0 to 60 puts the next start at 10, and 10 + 60 = 70 = 60 + 60 / 6.
            auto reaches = [&](const std::shared_ptr<MNPathClipartObject>& s) { return unturnedRight(s) + s->scale().width / 6; };
            EXPECT_GE(reaches(splashes.back()), end - 0.01);
            // With a single splash there is no earlier one to test, and size() - 2 would wrap
            // around because it is unsigned.
            if (splashes.size() > 1) {
                EXPECT_LT(reaches(splashes[splashes.size() - 2]), end + 0.01);
            }
            // Each starts a sixth of the previous one's width further right.
            for (std::size_t i = 1; i < splashes.size(); ++i)
                EXPECT_NEAR(unturnedLeft(splashes[i]) - unturnedLeft(splashes[i - 1]), splashes[i - 1]->scale().width / 6, 0.01);
            // Between 1.5 and 4.5 times the name's height.
            for (const auto& s : splashes) {
                // For a name 40 high the splashes are between 60 and 180 high.
                EXPECT_GE(s->scale().height, 1.5 * n.size.height - 0.01);
                EXPECT_LE(s->scale().height, 4.5 * n.size.height);
            }
        }
        tearDown(results);
    }
}

TEST(DecorationRecipes, WithoutSplashFilesTheSplashLayoutEndsWithNoLayout)
{
    cliparttest::ClipartLibraryOfItsOwn emptyLibrary;
    ResultList results = resultsOfRecipe(kSplashes, inputWith(u"Sun Rise", u"", u""));
    // This differs from the ornament recipe, which still returns its three layouts when the
    // clipart is missing. Here the splashes are what the name is cut from, so no result is
    // returned at all.
    EXPECT_TRUE(results.empty()) << "no splash loads: nothing to knock the name out of, and the loop stops";
    tearDown(results);
}

TEST(DecorationRecipes, BothCrescentLayoutsAreTheSameAndTheCrescentIsCutByTwoLinesAndTheNameOutline)
{
    ResultList results = resultsOfRecipe(kCrescent, inputWith(u"Sun Rise", u"", u""));
    ASSERT_EQ(results.size(), 2u);
    std::vector<std::vector<platform::Rect>> rects;
    for (const auto& result : results) {
        expectSoundResult(result, "crescent");
        EXPECT_EQ(categoryOf(result), "Decorations");
        std::vector<platform::Rect> r;
        // Sub-objects are included because the crescent's ellipses, lines and outline sit inside a
        // group. Without them, a difference within the crescent could go unnoticed in the
        // comparison at the end.
        for (const auto& object : result->resultObjectsContainer()->allObjectsIncludingSubObjects())
            r.push_back(rectOf(object));
        rects.push_back(r);
        const auto crescent = objectsOfStyleGroup(result, MNTypographyStyleHint::Emphasis);
        ASSERT_EQ(crescent.size(), 1u);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(crescent.front());
        ASSERT_TRUE(group);
        // The size is asserted because the members are read by position below. The order matters
        // too: the bottom member is the shape being cut, and the four above it cut into it.
        ASSERT_EQ(group->subObjects().size(), 5u);
        // Bottom to top: outer ellipse, the two lines, the inner ellipse and the outline, all but
        // the bottom one cutting.
        EXPECT_TRUE(std::dynamic_pointer_cast<MNEllipseObject>(group->subObjects()[0]));
        EXPECT_TRUE(std::dynamic_pointer_cast<MNLineObject>(group->subObjects()[1]));
        EXPECT_TRUE(std::dynamic_pointer_cast<MNLineObject>(group->subObjects()[2]));
        EXPECT_TRUE(std::dynamic_pointer_cast<MNEllipseObject>(group->subObjects()[3]));
        for (std::size_t i = 1; i < 5; ++i)
            EXPECT_EQ(group->subObjects()[i]->enclosingGroupObjectCombineMode(), 1);
        const platform::Rect n = rectOf(letterShowing(result, u"SUN RISE"));
        const platform::Rect outer = rectOf(group->subObjects()[0]);
        const platform::Rect inner = rectOf(group->subObjects()[3]);
        EXPECT_NEAR(maxY(outer), maxY(inner), 0.01) << "both tops meet";
        // For a name 100 wide the inner ellipse is 130 wide and the outer one 130 + 24 = 154.
        EXPECT_NEAR(inner.size.width, 1.3 * n.size.width, 0.01);
        EXPECT_NEAR(outer.size.width - inner.size.width, 0.24 * n.size.width, 0.01);
    }
    // Different counts must stop the test here, since the loop uses the first list's length to
    // index both.
    ASSERT_EQ(rects[0].size(), rects[1].size());
    for (std::size_t i = 0; i < rects[0].size(); ++i) {
        // The tolerance is far tighter than the 0.01 used elsewhere, because the two layouts are
        // meant to be identical and not merely close.
        EXPECT_NEAR(rects[0][i].origin.x, rects[1][i].origin.x, 1e-9);
        EXPECT_NEAR(rects[0][i].origin.y, rects[1][i].origin.y, 1e-9);
        EXPECT_NEAR(rects[0][i].size.width, rects[1][i].size.width, 1e-9);
        EXPECT_NEAR(rects[0][i].size.height, rects[1][i].size.height, 1e-9);
    }
    tearDown(results);
}

TEST(DecorationRecipes, TheBlockRisesFromTheTaglinesLeftEdgeAsWideAsItsFirstLetterTheTaglineOrTheName)
{
    ResultList results = resultsOfRecipe(kBlock, inputWith(u"Sun Rise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "block");
        EXPECT_EQ(categoryOf(result), "Decorations");
        const platform::Rect n = rectOf(letterShowing(result, u"SUN RISE"));
        // Looked up by its text in capitals, which is how this recipe shows a tagline typed as
        // "Design Studio".
        const auto tagline = letterShowing(result, u"DESIGN STUDIO");
        ASSERT_TRUE(tagline);
        const platform::Rect t = rectOf(tagline);
        EXPECT_NEAR(maxY(t), n.origin.y - 20, 0.01);
        EXPECT_LT(t.origin.x, n.origin.x) << "the tagline starts left of the name";
        const auto blocks = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(blocks.size(), 1u);
        const platform::Rect b = rectOf(blocks.front());
        EXPECT_NEAR(b.origin.x, t.origin.x, 0.01);
        // The block starts at the name's middle and is as high as the name, so it rises half a
        // name height above it. A name from 100 to 140 gives a block from 120 to 160.
        EXPECT_NEAR(b.origin.y, platform::rectMidY(n), 0.01);
        EXPECT_NEAR(b.size.height, n.size.height, 0.01);
        if (index == 1) {
            EXPECT_NEAR(b.size.width, t.size.width, 0.01);
        } else if (index == 2) {
            EXPECT_NEAR(b.size.width, n.size.width, 0.01);
        } else {
            // Result 0 uses the width of the tagline's first letter, which is not measured on its
            // own here. One letter out of the thirteen characters in "DESIGN STUDIO" stays well
            // under a fifth of the whole, and that bound tells it apart from the full-width block
            // of result 1.
            EXPECT_LT(b.size.width, t.size.width / 5);
        }
        // Block and tagline kept clear of the name by its outline.
        auto group = letterShowing(result, u"SUN RISE")->enclosingGroupObject();
        ASSERT_TRUE(group);
        ASSERT_EQ(group->subObjects().size(), 3u);
        EXPECT_EQ(group->subObjects()[1]->enclosingGroupObjectCombineMode(), 1);
    }
    tearDown(results);
}
