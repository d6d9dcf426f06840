// The classic layouts and the C-letter emblem: how many layouts each offers for which input,
// their places and categories, and the geometry their descriptions promise.

#include "TypographyTestSupport.h"

#include "core/filters/paths/MNOffsetPathDistorterFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNLineObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"

using namespace typographytest;

namespace {

// These strings are handed as they stand to resultsOfRecipe and numberOfResultsOfRecipe to pick
// one recipe, so the spelling is part of the key: the last one reads Typograph, without the y of
// the other three.
constexpr std::string_view kNameTagline1 = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1";
constexpr std::string_view kNameTagline3 = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3";
constexpr std::string_view kFirstLast = "MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1";
constexpr std::string_view kCLetter = "MNObjectsContainerNameTypographCLetterEffectGenerator1";

} // namespace

// The orders fall into blocks of a hundred, each counting up from its first result. The block of
// seven at 500 is the first-and-last-letter recipe with a tagline, and the two blocks of three are
// the two name-and-tagline recipes, which makes 3 + 7 + 3 = 13. The C emblem adds nothing because
// the name starts with S.
TEST(ClassicRecipes, SunRiseGivesThirteenClassicResultsInTheirPlaces)
{
    auto run = Generator::createWithInput(sunRiseInput());
    auto working = run->workingInputForRun();
    auto results = run->resultsOfRunOverGeneratorClassesWithWorkingInputAndRunSeed(classicRecipes(), working, kTestRunSeed);
    // Comparing whole vectors pins the number of results and their sequence as well as the values,
    // so an extra result or a swapped pair fails here.
    EXPECT_EQ(ordersOf(results),
              (std::vector<std::int64_t> {100, 101, 102, 500, 501, 502, 503, 504, 505, 506, 1300, 1301, 1302}));
    for (const auto& result : results) {
        expectSoundResult(result, std::to_string(result->sortingOrder()));
        // The key is optional; value_or turns a missing one into a failed comparison instead of a
        // read of an empty optional.
        EXPECT_EQ(result->categoryNameLocalizationKey().value_or(""), "_TypographySuggestions_GeneratorCategory_Classic");
    }
    const auto groups = Generator::orderedResultDictionaryByCategoryName(results);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].categoryName, "Classic");
    EXPECT_EQ(groups[0].results.size(), 13u);
    // The results go down before the working input they were built from.
    tearDown(results);
    working->teardown();
}

TEST(ClassicRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    struct Case {
        std::string_view recipe;
        std::u16string name, tagline;
        std::int64_t count;
    };
    // The rows sit on both sides of each limit. For the recipe with the tagline between rules, a
    // name needs five letters (Moon fails, Moons passes) and a tagline six (Studi fails, Studio
    // passes); "  Moon " has seven characters and still fails, so outer spaces do not count. For
    // the first-and-last-letter recipe a tagline is no condition but adds two layouts, 5 becoming
    // 7. The C emblem takes either case of the letter, needs more than "Co", and does not accept Ç
    // as a C.
    const std::vector<Case> cases = {
        {kNameTagline1, u"Sun Rise", u"Design Studio", 3},
        {kNameTagline1, u"Sun Rise", u"", 0},
        {kNameTagline1, u"", u"Design", 0},
        {kNameTagline1, u"A", u"B", 3},
        {kNameTagline3, u"Moon", u"Design Studio", 0},
        {kNameTagline3, u"Moons", u"Studi", 0},
        {kNameTagline3, u"Moons", u"Studio", 3},
        {kNameTagline3, u"  Moon ", u"Studio", 0},
        {kFirstLast, u"Moons", u"", 5},
        {kFirstLast, u"Moons", u"Studio", 7},
        {kFirstLast, u"Moon", u"Studio", 0},
        // The middle letters must lay out: spaces alone do not.
        {kFirstLast, u"M   s", u"Studio", 0},
        {kCLetter, u"Cosmo", u"", 1},
        {kCLetter, u"cosmo", u"Lab", 1},
        {kCLetter, u"Co", u"", 0},
        {kCLetter, u"Sun Rise", u"Design", 0},
        {kCLetter, u"Ç Lab", u"", 0},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch. Narrowing the
        // name to char affects only the failure message, not the input.
        EXPECT_EQ(numberOfResultsOfRecipe(c.recipe, inputWith(c.name, u"", c.tagline)), c.count)
            << c.recipe << " " << std::string(c.name.begin(), c.name.end());
    }
}

TEST(ClassicRecipes, NameAboveTaglineSetsARuleBetweenThem)
{
    auto results = resultsOfRecipe(kNameTagline1, sunRiseInput());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto texts = objectsOfClass<MNTextObject>(result);
        auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(lines.size(), 1u);
        // The test does not rely on the order in which the two texts are found. If neither showed
        // "Sun Rise", the second would be taken as the name, and the check of the tagline's text
        // or the geometry has to catch it.
        auto name = texts[0]->textContainer()->text() == u"Sun Rise" ? texts[0] : texts[1];
        auto tagline = name == texts[0] ? texts[1] : texts[0];
        EXPECT_EQ(tagline->textContainer()->text(), u"Design Studio");
        EXPECT_DOUBLE_EQ(name->textContainer()->font()->pointSize(), 90);
        EXPECT_DOUBLE_EQ(tagline->textContainer()->font()->pointSize(), 36);
        // Both rectangles are measured after the objects' own transforms, which makes them
        // comparable with the end points of the rule. The y axis points up: origin.y is the lower
        // edge, and origin.y plus the height is the upper one.
        const platform::Rect n = name->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect t = tagline->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const auto& line = lines[0];
        // Name 15 above the rule, tagline 15 below it, both centred on it.
        EXPECT_NEAR(n.origin.y - line->fromPoint().y, 15, 1e-6);
        EXPECT_NEAR(line->fromPoint().y - (t.origin.y + t.size.height), 15, 1e-6);
        const double middle = (line->fromPoint().x + line->toPoint().x) / 2;
        EXPECT_NEAR(platform::rectMidX(n), middle, 1e-6);
        EXPECT_NEAR(platform::rectMidX(t), middle, 1e-6);
        // Both texts are centred on the rule, so this span equals the width of the wider one. With
        // 500, the rule is 400 long in results 0 and 1, and 550 in result 2, where it reaches 25
        // past the text on each side.
        const double unionWidth = std::max(n.origin.x + n.size.width, t.origin.x + t.size.width) - std::min(n.origin.x, t.origin.x);
        EXPECT_NEAR(line->toPoint().x - line->fromPoint().x, (index == 2 ? 1.1 : 0.8) * unionWidth, 1e-6);
        EXPECT_FLOAT_EQ(line->width(), index == 2 ? 9.0f : 3.0f);
        EXPECT_EQ(line->lineCap(), index == 2 ? 1 : 0);
        // Results 0 and 1 set name and tagline in two different faces; result 2 uses one face for
        // both.
        EXPECT_EQ(name->textContainer()->font()->facePostScriptName() ==
                      tagline->textContainer()->font()->facePostScriptName(),
                  index != 0 && index != 1);
        // Style roles: the name main text and offered, the tagline, the rule as text artwork.
        std::vector<std::uint32_t> hints;
        for (const auto& group : result->filterGroups())
            hints.push_back(group->styleHints());
        // Each group carries a single role bit, and the vector comparison fixes the order of the
        // groups too.
        EXPECT_EQ(hints, (std::vector<std::uint32_t> {1, 4, 2048, 16}));
        // "Sun Rise" has eight characters but seven letters: the space gets no object, and the
        // tagline's letters are not counted.
        EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), 7u);
    }
    tearDown(results);
}

TEST(ClassicRecipes, TaglineBetweenRulesHangsBelowTheNameAtSixTenthsOfItsWidth)
{
    auto results = resultsOfRecipe(kNameTagline3, sunRiseInput());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& result : results) {
        auto texts = objectsOfClass<MNTextObject>(result);
        auto lines = objectsOfClass<MNLineObject>(result);
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(lines.size(), 2u);
        auto name = texts[0]->textContainer()->text() == u"Sun Rise" ? texts[0] : texts[1];
        auto tagline = name == texts[0] ? texts[1] : texts[0];
        const platform::Rect n = name->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect t = tagline->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // The width may be off by one percent of the name's width, while the positions below are
        // held to 1e-6.
        EXPECT_NEAR(t.size.width, 0.6 * n.size.width, 0.01 * n.size.width);
        EXPECT_NEAR(platform::rectMidX(t), platform::rectMidX(n), 1e-6);
        EXPECT_NEAR(n.origin.y - (t.origin.y + t.size.height), double(0.2f) * t.size.height, 1e-6);
        for (const auto& line : lines) {
            EXPECT_FLOAT_EQ(line->width(), 2.5f);
            EXPECT_NEAR(line->fromPoint().y, platform::rectMidY(t), 1e-6);
            // Each rule runs from its outer end to its inner end, so the right one points
            // leftwards. For a name 500 wide the tagline is about 300, the outer ends lie 100 from
            // it and the inner ends 10, giving rules 90 long. Tagline and rules together span
            // about the width of the name: 0.2 + 0.6 + 0.2.
            const bool left = line->fromPoint().x < t.origin.x;
            EXPECT_NEAR(line->fromPoint().x, left ? t.origin.x - 0.2 * n.size.width : t.origin.x + t.size.width + 0.2 * n.size.width,
                        1e-6);
            EXPECT_NEAR(line->toPoint().x, left ? t.origin.x - 10 : t.origin.x + t.size.width + 10, 1e-6);
        }
        // The two rules form one text-artwork group.
        auto artwork = result->filterGroupsWithStyleHints(2048);
        // The lookup result is tested before it is dereferenced, so a missing role ends the test
        // cleanly instead of crashing it.
        ASSERT_TRUE(artwork);
        ASSERT_EQ(artwork->size(), 1u);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(artwork->front()->objects().front());
        ASSERT_TRUE(group);
        EXPECT_EQ(group->subObjects().size(), 2u);
    }
    tearDown(results);
}

TEST(ClassicRecipes, FirstAndLastLettersFrameTheMiddleWithBars)
{
    auto withoutTagline = resultsOfRecipe(kFirstLast, inputWith(u"Moons"));
    ASSERT_EQ(withoutTagline.size(), 5u);
    for (std::size_t i = 0; i < withoutTagline.size(); ++i) {
        EXPECT_EQ(withoutTagline[i]->resultIndexInGenerator(), std::int64_t(i));
    }

    for (const auto& result : withoutTagline) {
        const std::int64_t index = result->resultIndexInGenerator();
        auto texts = objectsOfClass<MNTextObject>(result);
        ASSERT_EQ(texts.size(), 3u);
        // Capitals; first and last equally high.
        std::shared_ptr<MNTextObject> first, last, middle;
        // The pieces are recognised by their capital text, M, OON and S for "Moons". A layout that
        // kept the small letters would leave a pointer null and stop at the assertion after the
        // loop.
        for (const auto& text : texts) {
            const std::u16string shown = text->textContainer()->text();
            if (shown == u"M")
                first = text;
            else if (shown == u"S")
                last = text;
            else if (shown == u"OON")
                middle = text;
        }
        ASSERT_TRUE(first && last && middle) << index;
        const platform::Rect f = first->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect l = last->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect m = middle->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // With equal height and equal lower edge, the first letter alone can stand for the frame
        // in all vertical checks below.
        EXPECT_NEAR(l.size.height, f.size.height, 1e-6);
        EXPECT_NEAR(l.origin.y, f.origin.y, 1e-6);
        EXPECT_NEAR(m.origin.x - (f.origin.x + f.size.width), 18, 1e-6);
        EXPECT_NEAR(l.origin.x - (m.origin.x + m.size.width), 18, 1e-3);
        // The middle leaves room for its bar. Results 0 and 3 push it to the upper edge with the
        // bar at the bottom, results 1 and 4 to the lower edge with the bar at the top, and result
        // 2 centres it between two bars.
        if (index == 2) {
            EXPECT_NEAR(platform::rectMidY(m), platform::rectMidY(f), 1e-6);
        }
        else if (index == 0 || index == 3) {
            EXPECT_NEAR(m.origin.y + m.size.height, f.origin.y + f.size.height, 1e-6);
        }
        else {
            EXPECT_NEAR(m.origin.y, f.origin.y, 1e-6);
        }

        auto bars = objectsOfClass<MNRectObject>(result);
        ASSERT_EQ(bars.size(), index == 2 ? 2u : 1u) << index;
        // The flags gather over all bars of one result. Together with the count above, they prove
        // that the two bars of result 2 lie one at each edge and not both at the same one.
        bool atTop = false, atBottom = false;
        for (const auto& bar : bars) {
            const platform::Rect b = bar->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
            EXPECT_EQ(bar->edgeMode(), MNRectObject::EdgeModeNone);
            EXPECT_NEAR(b.size.height, 3, 1e-6);
            // Results 3 and 4 repeat the arrangement of 0 and 1 with a bar three quarters as wide,
            // still centred: a middle of 200 gets a bar of 150 with 25 free on each side.
            EXPECT_NEAR(b.size.width, (index >= 3 ? 0.75 : 1) * m.size.width, 1e-6);
            EXPECT_NEAR(platform::rectMidX(b), platform::rectMidX(m), 1e-6);
            // The bars lie inside the height of the letters, flush with an edge. For letters from
            // 0 to 100, the top bar covers 97 to 100 and the bottom one 0 to 3.
            atTop = atTop || std::abs(b.origin.y + 3 - (f.origin.y + f.size.height)) < 1e-6;
            atBottom = atBottom || std::abs(b.origin.y - f.origin.y) < 1e-6;
        }
        const bool expectTop = index == 1 || index == 2 || index == 4;
        const bool expectBottom = index == 0 || index == 2 || index == 3;
        EXPECT_EQ(atTop, expectTop) << index;
        EXPECT_EQ(atBottom, expectBottom) << index;
    }
    tearDown(withoutTagline);

    // With a tagline the plate of results 5 and 6 has the tagline cut out of it.
    auto withTagline = resultsOfRecipe(kFirstLast, sunRiseInput());
    ASSERT_EQ(withTagline.size(), 7u);
    for (const auto& result : {withTagline[5], withTagline[6]}) {
        auto plates = objectsOfClass<MNRectObject>(result);
        // The plate is the only rectangle here, so these two layouts have no separate bars.
        ASSERT_EQ(plates.size(), 1u);
        EXPECT_EQ(plates[0]->edgeMode(), MNRectObject::EdgeModeRound);
        EXPECT_DOUBLE_EQ(plates[0]->edgeRadius_leftTop(), 5);
        EXPECT_DOUBLE_EQ(plates[0]->edgeRadius_rightBottom(), 5);
        const platform::Rect plate = plates[0]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        std::shared_ptr<MNTextObject> tagline;
        for (const auto& text : objectsOfClass<MNTextObject>(result))
            if (text->textContainer()->text() == u"DESIGN STUDIO")
                tagline = text;
        ASSERT_TRUE(tagline);
        EXPECT_EQ(tagline->enclosingGroupObjectCombineMode(), 1);
        // The combine mode works within the enclosing group, so the tagline has to be a sibling of
        // the plate to cut it.
        EXPECT_EQ(tagline->enclosingGroupObject(), plates[0]->enclosingGroupObject());
        const platform::Rect t = tagline->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        EXPECT_NEAR(platform::rectMidX(t), platform::rectMidX(plate), 1e-6);
        EXPECT_NEAR(platform::rectMidY(t), platform::rectMidY(plate), 1e-6);
        // As the tagline is centred, these limits leave at least 10 free on the left and right and
        // at least 1 above and below.
        EXPECT_LE(t.size.width, plate.size.width - 20 + 1e-6);
        EXPECT_LE(t.size.height, plate.size.height - 2 + 1e-6);
        // The point size stays at 50 whatever the plate measures, so any fitting shows in the
        // transformed rectangle and not in the font.
        EXPECT_DOUBLE_EQ(tagline->textContainer()->font()->pointSize(), 50);
    }
    tearDown(withTagline);
}

TEST(ClassicRecipes, TheCEmblemCarriesNoCategoryAndItsRestIsCutFreeByAnOutline)
{
    // One name has a second word and a capital, the other is a single word in small letters; the
    // emblem must keep the letter's case as typed.
    for (const auto& name : {std::u16string(u"Cosmo Lab"), std::u16string(u"cosmo")}) {
        auto results = resultsOfRecipe(kCLetter, inputWith(name, u"", u"Space Studio"));
        ASSERT_EQ(results.size(), 1u);
        const auto& result = results[0];
        expectSoundResult(result, "C emblem");
        EXPECT_FALSE(result->categoryNameLocalizationKey());
        EXPECT_EQ(result->sortingOrder(), 5400);

        // The outline copy of the rest: strength 1.5, mitred, cutting (combine mode 1).
        std::shared_ptr<MNBaseObject> outline;
        std::shared_ptr<MNOffsetPathDistorterFilter> offset;
        // The outline is found by its filter, as it shows the same letters as the rest. Object and
        // filter are set together, so the assertion on the filter after the loop covers both.
        for (const auto& object : result->resultObjectsContainer()->allObjectsIncludingSubObjects())
            for (const auto& filter : object->filterCollection()->filters())
                if (auto found = std::dynamic_pointer_cast<MNOffsetPathDistorterFilter>(filter)) {
                    outline = object;
                    offset = found;
                }
        ASSERT_TRUE(offset);
        EXPECT_FLOAT_EQ(offset->strength(), 1.5f);
        EXPECT_EQ(offset->pathJoinMode(), 2);
        EXPECT_EQ(outline->enclosingGroupObjectCombineMode(), 1);

        // The emblem group: the arm on top, the cut subtracting from the C below it.
        auto emblems = result->filterGroupsWithStyleHints(2);
        ASSERT_TRUE(emblems);
        auto emblem = std::dynamic_pointer_cast<MNGroupObject>(emblems->front()->objects().front());
        ASSERT_TRUE(emblem);
        // The children are read by position, so the count is asserted first and the casts then
        // confirm the kind of each one.
        ASSERT_EQ(emblem->subObjects().size(), 3u);
        auto c = std::dynamic_pointer_cast<MNTextObject>(emblem->subObjects()[0]);
        auto cut = std::dynamic_pointer_cast<MNRectObject>(emblem->subObjects()[1]);
        auto arm = std::dynamic_pointer_cast<MNRectObject>(emblem->subObjects()[2]);
        ASSERT_TRUE(c && cut && arm);
        EXPECT_EQ(c->textContainer()->text(), name.substr(0, 1));
        EXPECT_EQ(cut->enclosingGroupObjectCombineMode(), 1);
        const platform::Rect cr = c->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect armRect = arm->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        // Widened from float, 9.1f is about 9.1000004; a plain 9.1 would use up over a third of
        // the 1e-6 tolerance.
        EXPECT_NEAR(armRect.size.height, double(9.1f), 1e-6);
        EXPECT_NEAR(armRect.origin.y, cr.origin.y, 1e-6);
        EXPECT_NEAR(armRect.origin.x, platform::rectMidX(cr) + 3.5, 1e-6);

        // The rest sits on the arm's level + 12, from the C's middle, and its letters are mapped.
        auto mains = result->filterGroupsWithStyleHints(1);
        ASSERT_TRUE(mains);
        auto rest = mains->front()->objects().front();
        const platform::Rect r = rest->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        EXPECT_NEAR(r.origin.x, platform::rectMidX(cr), 1e-6);
        // The arm is 9.1 high from the C's lower edge and the rest starts at 12, which leaves a
        // gap of 2.9 between them.
        EXPECT_NEAR(r.origin.y, cr.origin.y + 12, 1e-6);
        // Arm and rest end at the same right edge. With the C's middle at 50 and a rest 200 wide,
        // the rest covers 50 to 250, and the arm starts at 53.5, is 196.5 wide and ends at 250.
        EXPECT_NEAR(armRect.size.width, r.size.width - 3.5, 1e-6);
        // The C itself is not counted here, nor is the space: "cosmo" leaves the four letters
        // osmo, and "Cosmo Lab" leaves osmo and Lab, seven.
        EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), name == u"cosmo" ? 4u : 7u);
        // The outline cuts only within its own group, so it must share that group with the rest.
        EXPECT_EQ(outline->enclosingGroupObject(), rest->enclosingGroupObject());

        // The tagline hangs 9.1 below, right-aligned, no wider than the emblem.
        auto taglines = result->filterGroupsWithStyleHints(4);
        ASSERT_TRUE(taglines);
        auto tagline = taglines->front()->objects().front();
        auto top = std::dynamic_pointer_cast<MNGroupObject>(tagline->enclosingGroupObject());
        ASSERT_TRUE(top);
        EXPECT_EQ(top->subObjects().back(), tagline);
        // The first child of the top group holds the joined emblem, and the tagline is measured
        // against it as a whole rather than against the C alone.
        const platform::Rect joined = top->subObjects().front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect t = tagline->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        EXPECT_NEAR(t.origin.x + t.size.width, joined.origin.x + joined.size.width, 1e-6);
        EXPECT_NEAR(joined.origin.y - (t.origin.y + t.size.height), double(9.1f), 1e-6);
        EXPECT_LE(t.size.width, joined.size.width + 1e-6);
        tearDown(results);
    }
}
