// The emphasized-letter layouts: a large first letter in brackets, letters in dots of changing
// size, a first letter in a double frame, and the first letter of every name part stencilled.

#include "LayoutRecipeTestHelpers.h"
#include "ReopenedLayouts.h"

#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace typographytest;

namespace {

// Recipes are looked up by these strings, so each spelling has to stay exactly as it is: both
// "Typograph" and "Typography" occur and cannot be swapped for one another.
constexpr std::string_view kBrackets = "MNObjectsContainerNameTypographyFirstCharacterBracketsNameGenerator1";
constexpr std::string_view kDots = "MNObjectsContainerNameTypographDotsNameGenerator1";
constexpr std::string_view kFramed = "MNObjectsContainerNameTypographyFramedFirstLetterEffectGenerator1";
constexpr std::string_view kExchange = "MNObjectsContainerNameTypographyLetterExchangeNameTaglineGenerator1";

// Takes the vector by value and sorts that copy by the left edge of each drawn rectangle, so a
// caller can pair the i-th shape with the i-th letter without relying on the order in the
// container.
template <class T> std::vector<std::shared_ptr<T>> sortedByX(std::vector<std::shared_ptr<T>> objects)
{
    std::sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) { return rectOf(a).origin.x < rectOf(b).origin.x; });
    return objects;
}

double midY(const platform::Rect& r)
{
    return r.origin.y + r.size.height / 2;
}

double midX(const platform::Rect& r)
{
    return r.origin.x + r.size.width / 2;
}

// The frame a shape was given (its unit square through its transform); the drawn rectangle of an
// outline also holds its line.
platform::Rect frameOf(const std::shared_ptr<MNBaseObject>& shape)
{
    // Reads only the translation and the two scale terms, so the result is the frame only for a
    // shape that is neither turned nor sheared. With tx = 10 and a = 30 the frame runs from x = 10
    // to 40. The framed-letter test works on the transform itself for this reason.
    const auto t = shape->maskTransform();
    return platform::Rect(t.tx, t.ty, t.a, t.d);
}

// The outline copies of the layout: objects carrying an offset outline filter, with its strength.
std::vector<std::pair<std::shared_ptr<MNBaseObject>, float>> outlineCopiesOf(const ResultPointer& result)
{
    // Searches nested groups as well, since the copies sit inside them, and skips objects without
    // a filter collection. An object is listed once per offset filter, so a size of one means one
    // such filter in the whole layout.
    std::vector<std::pair<std::shared_ptr<MNBaseObject>, float>> copies;
    for (const auto& object : result->resultObjectsContainer()->allObjectsIncludingSubObjects())
        if (object->filterCollection())
            for (const auto& filter : object->filterCollection()->filters())
                if (auto offset = std::dynamic_pointer_cast<MNOffsetPathDistorterFilter>(filter))
                    copies.emplace_back(object, offset->strength());
    return copies;
}

} // namespace

TEST(EmphasizedLetterRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    // Each recipe is tried on both sides of its shortest name: three letters give no brackets,
    // four give two layouts. A tagline does not make up for a short name ("Sun" with "Design
    // Studio" gives no framed letter), nor do initials stand in for an empty one in the exchange.
    expectCounts({
        {kBrackets, u"Sun", u"", u"", 0},
        {kBrackets, u"Suns", u"", u"", 2},
        {kDots, u"Su", u"", u"", 0},
        {kDots, u"Sun", u"", u"", 8},
        {kFramed, u"Sun", u"", u"Design Studio", 0},
        {kFramed, u"Suns", u"", u"", 4},
        {kExchange, u"S", u"", u"", 0},
        {kExchange, u"Su", u"", u"", 3},
        {kExchange, u"", u"SR", u"Design", 0},
    });
    for (const auto& recipe : {kBrackets, kDots, kFramed, kExchange}) {
        auto results = resultsOfRecipe(recipe, sunRiseInput());
        // Without this check a recipe that returned nothing would pass, because the category loop
        // below would have nothing to compare.
        ASSERT_FALSE(results.empty()) << recipe;
        for (const auto& result : results)
            EXPECT_EQ(categoryOf(result), "EmphasizedLetters") << recipe;
        tearDown(results);
    }
}

TEST(EmphasizedLetterRecipes, TheBracketsAreCentredOnTheFirstLetterAndTheRestStartsTwentyAfterTheClosingOne)
{
    auto results = resultsOfRecipe(kBrackets, sunRiseInput());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "brackets");
        auto first = textShowing(result, u"S"), open = textShowing(result, u"["), close = textShowing(result, u"]");
        // The whole name minus its first letter is one text object, so the space between the words
        // stays inside it.
        auto rest = textShowing(result, u"UN RISE");
        ASSERT_TRUE(first && open && close && rest) << "the name in capitals, its first letter apart";
        EXPECT_EQ(fontNameOf(first), "HelveticaNeue-Bold");
        EXPECT_EQ(fontSizeOf(first), 160);
        EXPECT_EQ(fontNameOf(open), index == 0 ? "HelveticaNeue-Bold" : "HelveticaNeue-Light");
        EXPECT_EQ(fontSizeOf(close), 200);
        EXPECT_EQ(fontNameOf(rest), index == 0 ? "HelveticaNeue" : "HelveticaNeue-Light");
        EXPECT_EQ(fontSizeOf(rest), index == 0 ? 90 : 120);
        const platform::Rect f = rectOf(first), o = rectOf(open), c = rectOf(close), r = rectOf(rest);
        EXPECT_NEAR(midY(o), midY(f), 1e-6);
        EXPECT_NEAR(midY(c), midY(f), 1e-6);
        // The row is chained from left to right, each piece placed against the edge before it. If
        // the first letter spans x = 100 to 180 and the closing bracket is 50 wide, "[" ends at
        // 100, "]" starts at 180 and the rest starts at 180 + 50 + 20 = 250.
        EXPECT_NEAR(maxX(o), f.origin.x, 1e-6);
        EXPECT_NEAR(c.origin.x, maxX(f), 1e-6);
        EXPECT_NEAR(r.origin.x, maxX(c) + 20, 1e-6);
        EXPECT_NEAR(midY(r), midY(c), 1e-6);
        // The brackets and the letter are one main-text group; the rest is styled as the tagline.
        const auto main = objectsOfStyleGroup(result, MNTypographyStyleHint::MainText);
        ASSERT_EQ(main.size(), 1u);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(main.front());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->subObjects().size(), 3u);
        EXPECT_TRUE(group->checkIfObjectIsSubObjectRecursively(open) && group->checkIfObjectIsSubObjectRecursively(first));
        const auto tagline = objectsOfStyleGroup(result, MNTypographyStyleHint::Tagline);
        // Membership is tested rather than the position or the size of the list, since other
        // objects may carry the tagline style too.
        EXPECT_TRUE(std::find(tagline.begin(), tagline.end(), rest) != tagline.end());
    }
    tearDown(results);
}

TEST(EmphasizedLetterRecipes, DotsChangeTheirSizeAlongTheNameAndFilledDotsHaveTheLettersCutOut)
{
    // A three-letter name: c = 1, the middle letter at t = 0 and the ends at t = -1, +1.
    const double expected[4][3] = {{90, 30, 90}, {30, 90, 30}, {70, 35, 70}, {35, 70, 35}};
    auto results = resultsOfRecipe(kDots, inputWith(u"Sun", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 8u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "dots");
        // Sorted so that dots[i] belongs to the i-th letter of the name in every check below.
        const auto dots = sortedByX(objectsOfClass<MNEllipseObject>(result));
        ASSERT_EQ(dots.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Uses the given frame because the drawn rectangle of an outlined dot also includes
            // its line and would come out larger than the expected diameter.
            const platform::Rect d = frameOf(dots[i]);
            EXPECT_NEAR(d.size.width, expected[index % 4][i], 1e-4) << i;
            EXPECT_NEAR(d.size.height, d.size.width, 1e-9);
            EXPECT_NEAR(midY(d), midY(frameOf(dots[0])), 1e-9) << "centred on one line";
            // Neighbouring dots keep a gap of 5 whatever their sizes: with diameters 90, 30 and 90
            // starting at x = 0, the second begins at 95 and the third at 130.
            if (i > 0) {
                EXPECT_NEAR(d.origin.x, maxX(frameOf(dots[i - 1])) + 5, 1e-6);
            }
            EXPECT_EQ(dots[i]->pathMode(), index < 4 ? 1 : 0);
            EXPECT_EQ(dots[i]->strokeLineWidth(), 2.0f);
        }
        const char16_t* shown[] = {u"S", u"U", u"N"};
        for (std::size_t i = 0; i < 3; ++i) {
            auto letter = textShowing(result, shown[i]);
            ASSERT_TRUE(letter) << "in capitals";
            EXPECT_NEAR(midX(rectOf(letter)), midX(frameOf(dots[i])), 1e-6) << i;
            // The combine mode is read from the group around the letter, not from the letter: the
            // letters cut the dots as one group.
            auto letters = letter->enclosingGroupObject();
            ASSERT_TRUE(letters);
            EXPECT_EQ(letters->enclosingGroupObjectCombineMode(), index >= 4 ? 1 : 0) << "knocked out of filled dots only";
        }
        // The tagline under a rule 37 below the dots, at most as wide as they are.
        auto tagline = textShowing(result, u"Design Studio");
        const auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_TRUE(tagline);
        ASSERT_EQ(lines.size(), 1u);
        // Y grows upwards, so the lowest edge is the smallest origin. All dots must be looked at
        // because the largest one hangs lowest, and it is in the middle in some layouts and at the
        // ends in others: diameters 90, 30, 90 on one centre line reach 45, 15 and 45 below it.
        double bottom = rectOf(dots[0]).origin.y;
        for (const auto& dot : dots)
            bottom = std::min(bottom, rectOf(dot).origin.y);
        EXPECT_NEAR(lines.front()->fromPoint().y, bottom - 37, 1.5) << "37 below the dots as drawn";
        EXPECT_NEAR(maxY(rectOf(tagline)), rectOf(lines.front()).origin.y - 32, 1e-6);
        EXPECT_LE(rectOf(tagline).size.width, maxX(rectOf(dots[2])) - rectOf(dots[0]).origin.x + 4);
        EXPECT_NEAR(midX(rectOf(tagline)), midX(rectOf(dots[1])), 1.5);
        EXPECT_EQ(styleHintsOf(result).back(), MNTypographyStyleHint::Emphasis) << "the rule is styled as emphasis";
    }
    tearDown(results);

    // With an even number of letters no dot takes the middle value.
    auto even = resultsOfRecipe(kDots, inputWith(u"Suns", u"", u""));
    ASSERT_EQ(even.size(), 8u);
    // With t spread evenly from -1 to +1, four letters fall at -1, -1/3, 1/3 and 1. None is at 0,
    // where the first pattern shrinks to 30, so every dot must be clearly wider than that.
    for (const auto& dot : objectsOfClass<MNEllipseObject>(even[0]))
        EXPECT_GT(frameOf(dot).size.width, 30.5);
    tearDown(even);
}

TEST(EmphasizedLetterRecipes, TheFirstLetterIsFramedByCirclesSquaresTurnedAndShearedSquaresCutByTheRest)
{
    auto results = resultsOfRecipe(kFramed, inputWith(u"Sunrise", u"", u"Design Studio"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "framed first letter");
        auto first = textShowing(result, u"S");
        auto rest = textsShowing(result, u"unrise");
        ASSERT_TRUE(first);
        // The copy repeats the same text, so a search by text finds both; a single hit would mean
        // that the outline copy is missing.
        ASSERT_EQ(rest.size(), 2u) << "the rest and its outline copy";
        const platform::Rect f = rectOf(first);
        EXPECT_NEAR(rectOf(rest[0]).origin.x - f.origin.x, f.size.width + 7, 1e-6);
        EXPECT_EQ(fontNameOf(first), "GillSans-Light");

        std::vector<std::shared_ptr<MNBaseObject>> frames;
        if (index == 0) {
            for (const auto& e : objectsOfClass<MNEllipseObject>(result))
                frames.push_back(e);
            EXPECT_TRUE(objectsOfClass<MNRectObject>(result).empty());
        } else {
            for (const auto& r : objectsOfClass<MNRectObject>(result)) {
                EXPECT_EQ(r->edgeMode(), MNRectObject::EdgeModeNone);
                frames.push_back(r);
            }
            EXPECT_TRUE(objectsOfClass<MNEllipseObject>(result).empty());
        }
        ASSERT_EQ(frames.size(), 2u);
        std::vector<double> sides;
        for (const auto& frame : frames) {
            auto shape = std::dynamic_pointer_cast<MNBaseConfigureablePathBasedRectObject>(frame);
            ASSERT_TRUE(shape);
            EXPECT_EQ(shape->pathMode(), 1);
            EXPECT_EQ(shape->strokeLineWidth(), 2.0f);
            const auto t = frame->maskTransform();
            // The length of the transformed horizontal unit edge gives the side even when the
            // square is turned: a side of 100 at 45 degrees has a = b = 70.7, and their hypotenuse
            // is 100 again. A horizontal shear changes only c, so it leaves this length alone.
            const double side = std::hypot(t.a, t.b);
            sides.push_back(side);
            const double turn = std::atan2(t.b, t.a) * 180 / std::numbers::pi;
            // Only the size of the angle counts, so a turn of 45 degrees in either direction
            // passes.
            EXPECT_NEAR(std::abs(turn), index == 2 ? 45 : 0, 1e-6);
            // c / d is the sideways shift per unit of height: at 0.2, a square 100 high has its
            // top edge 20 to the right of its base. In a turned square the ratio comes from the
            // rotation, so layout 2 compares it with itself and leaves shear untested.
            EXPECT_NEAR(t.c / t.d, index == 3 ? 0.2 : (index == 2 ? t.c / t.d : 0), 1e-6) << "sheared in the last layout only";
            // The middle of the unit square stays the middle of the shape through turning and
            // shearing, which a corner taken from tx and ty would not.
            const auto centre = platform::pointApplyTransform({0.5, 0.5}, t);
            EXPECT_NEAR(centre.x, midX(f), 1e-6);
            EXPECT_NEAR(centre.y, midY(f), 1e-6);
        }
        // The order of the two frames in the container is not relied on; after sorting, the inner
        // one comes first.
        std::sort(sides.begin(), sides.end());
        if (index == 0) {
            // Half the diagonal is the radius of the circle through the letter's corners. A letter
            // of 60 by 80 has a = 50, giving circles of 112 and 126.
            const double a = std::hypot(f.size.width, f.size.height) / 2;
            EXPECT_NEAR(sides[0], 2 * a + 12, 1e-6);
            EXPECT_NEAR(sides[1], 2 * a + 26, 1e-6);
        } else {
            // Squares are built from the longer side of the letter instead: 60 by 80 gives 100 and
            // 114. As with the circles, the outer frame is 14 larger, which leaves 7 between the
            // two on every side.
            const double a = std::max(f.size.width, f.size.height);
            EXPECT_NEAR(sides[0], a + 20, 1e-6);
            EXPECT_NEAR(sides[1], a + 34, 1e-6);
        }
        // The rest's outline copy cuts the frames and the letter below it, 6 points around the rest.
        const auto copies = outlineCopiesOf(result);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies.front().second, 6.0f);
        EXPECT_EQ(copies.front().first->enclosingGroupObjectCombineMode(), 1);
        auto framed = copies.front().first->enclosingGroupObject();
        ASSERT_TRUE(framed);
        EXPECT_TRUE(framed->checkIfObjectIsSubObjectRecursively(first) && framed->checkIfObjectIsSubObjectRecursively(frames[0]));
        // Members are stored from bottom to top and a cutting member acts on what lies below it,
        // so the copy has to be last to cut both the frames and the first letter.
        EXPECT_EQ(framed->subObjects().back(), copies.front().first) << "on top";
        const auto emphasis = result->filterGroupsWithStyleHints(MNTypographyStyleHint::Emphasis);
        ASSERT_TRUE(emphasis);
        EXPECT_TRUE(std::any_of(emphasis->begin(), emphasis->end(), [&](const auto& g) {
            return g->objects().size() == 1 && g->objects().front() == framed;
        }));
        // The tagline in capitals under the right edge.
        auto tagline = textShowing(result, u"DESIGN STUDIO");
        ASSERT_TRUE(tagline);
        // The enclosing group is the whole name, so the tagline lines up with the right end of the
        // name and not with the framed letter.
        auto name = framed->enclosingGroupObject();
        ASSERT_TRUE(name);
        EXPECT_NEAR(maxX(rectOf(tagline)), maxX(rectOf(name)), 1e-6);
        EXPECT_NEAR(maxY(rectOf(tagline)), rectOf(name).origin.y - 6, 1e-6);
    }
    tearDown(results);
}

TEST(EmphasizedLetterRecipes, TheExchangeStencilsOneInitialPerNamePartAndOffersToRestoreIt)
{
    struct Case {
        std::u16string name;
        std::vector<std::u16string> texts;
        // Places are indices into the letters of the full name, spaces included: in "Sun Rise" the
        // R is at 4, in "SunRise" at 3. The second case shows that a capital inside a word starts
        // a new part as well.
        std::vector<std::size_t> stencilled;
    };
    const Case cases[] = {
        // The space after a word stays with its text.
        {u"Sun Rise", {u"un ", u"ise"}, {0, 4}},
        {u"SunRise", {u"un", u"ise"}, {0, 3}},
        {u"Sunrise", {u"unrise"}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        auto results = resultsOfRecipe(kExchange, inputWith(c.name, u"", u"Design Studio"));
        ASSERT_EQ(results.size(), 3u);
        // The exchanged letters and their stencils are freed with the layouts: they do not hold
        // each other.
        std::vector<std::weak_ptr<BaseLetter>> exchanged;
        for (const auto& result : results) {
            const std::int64_t index = result->resultIndexInGenerator();
            SCOPED_TRACE(index);
            expectSoundResult(result, "exchange");
            for (const auto& text : c.texts) {
                auto shown = textShowing(result, text);
                ASSERT_TRUE(shown);
                EXPECT_EQ(fontNameOf(shown), "HelveticaNeue-Bold");
            }
            // Circles for the first two stencils, squares for the third.
            const std::size_t shapes = index <= 1 ? objectsOfClass<MNEllipseObject>(result).size() : objectsOfClass<MNRectObject>(result).size();
            EXPECT_EQ(shapes, c.stencilled.size());
            const auto& letters = result->resultInputForGenerator()->nameComponent()->letters();
            for (std::size_t place = 0; place < letters.size(); ++place) {
                const bool stencilled = std::find(c.stencilled.begin(), c.stencilled.end(), place) != c.stencilled.end();
                // Compared in both directions: a listed place must hold a stencil, and every other
                // place must still hold its own letter.
                EXPECT_EQ(letters[place]->isObjectSubstitutionLetter(), stencilled) << place;
                if (!stencilled)
                    continue;
                const auto& original = letters[place]->originalLetterIfLetterHasBeenReplaced();
                ASSERT_TRUE(original && original->asTextLetter()) << place;
                EXPECT_EQ(original->asTextLetter()->letter(), c.name[place]);
                // The stencil keeps the identifier of the letter it replaced, so both stand for
                // the same place in the name.
                EXPECT_EQ(original->identifier(), letters[place]->identifier());
                // The restore offer of the letter first typed there brings the stencil back.
                ASSERT_TRUE(original->letterToRestoreIfExchangedByGenerator());
                auto restore = std::make_shared<MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerRestoreOriginalLetterGenerator>();
                auto restored = restore->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(original, result, 0, nullptr);
                ASSERT_TRUE(restored);
                EXPECT_TRUE(restored->isObjectSubstitutionLetter());
                EXPECT_EQ(restored->identifier(), letters[place]->identifier());
                exchanged.push_back(original);
                exchanged.push_back(letters[place]);
                exchanged.push_back(original->letterToRestoreIfExchangedByGenerator());
            }
        }
        tearDown(results);
        // Has to come after the teardown, when nothing should own the letters any more. If a
        // stencil and its original held each other by shared pointers, neither count would reach
        // zero and these would not expire.
        for (const auto& letter : exchanged)
            EXPECT_TRUE(letter.expired());
    }
    // An object letter at a part's start is not exchanged.
    auto input = inputWith(u"Sun Rise", u"", u"");
    // This is a copy of the list, so the changed letters take effect only through setLetters,
    // which must run before the recipe reads the input.
    auto letters = input->nameComponent()->letters();
    letters[0] = objectLetter(input->nameComponent());
    input->nameComponent()->setLetters(letters);
    auto results = resultsOfRecipe(kExchange, input);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(objectsOfClass<MNEllipseObject>(results[0]).size(), 1u) << "only the R of Rise";
    tearDown(results);
}

TEST(EmphasizedLetterRecipes, DocumentsMadeFromTheEmphasizedLetterAndSqueezeLayoutsSaveAndReopenEqual)
{
    // The last name is wrapped in a string_view because a braced list in a range-for needs one
    // element type; a bare literal beside the constants would not compile.
    for (const auto& recipe : {kBrackets, kDots, kFramed, kExchange, std::string_view("MNObjectsContainerNameTypographSqueezeNameGenerator1")})
        expectEveryLayoutSavesAndReopensEqual(recipe, sunRiseInput());
}
