// The recipe base: the margin and the fitted canvas, the text layout of letters on one baseline,
// style groups by hint, grouping, collapsing, fonts by PostScript name, pleasant colours and
// palettes, and the utilities handed nothing.

#include "ProbeRecipe.h"
#include "TypographyTestSupport.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/objects/MNLineObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "platform/text/FontLibrary.h"

#include <mutex>

using namespace typographytest;

namespace {

using Probe = ProbeRecipe<1>;
using platform::Rect;

// One space's advance in the font.
double spaceAdvance(const platform::Font& font)
{
    // The advance is already scaled to the font's point size, so the tests can add it straight to
    // pen positions measured in canvas units.
    return font.advanceOfGlyph(font.glyphForCharacter(U' '));
}

// Probe's hooks are static members shared by every probe with this tag, and the tests fill them
// with lambdas that capture their locals by reference. Clearing them after each test keeps a later
// one from calling a layout whose locals are gone.
class RecipeBase : public testing::Test {
protected:
    // The framework also runs this when an ASSERT has left the test early, so a failing test
    // cannot pass its hooks on to the next.
    void TearDown() override { Probe::reset(); }

    // One result of the probe whose layout `build` makes.
    ResultPointer resultOf(const std::function<void(Probe&)>& build, const std::shared_ptr<Input>& input = inputWith(u"AB"))
    {
        // The lambda refers to the parameter `build`, so this hook is valid only until resultOf
        // returns. A test that generates on a probe of its own must set Probe::body first, as the
        // category test does.
        Probe::body = [&](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) { build(probe); };
        // The count hook stays unset and would answer 0. That does not matter here, because a
        // result is asked for directly by index.
        auto probe = probeWithInput<1>(input);
        return probe->generateResultAtIndex(0);
    }

    // A missing face is recorded as a failure, yet the default font is returned, so the test runs
    // on without dereferencing an empty optional. Being static, the helper can be called from
    // layout lambdas that do not capture `this`.
    static platform::Font font(const char* name, double size)
    {
        auto made = platform::Font::withName(name, size);
        EXPECT_TRUE(made) << name;
        return made ? *made : platform::Font::defaultFont(size);
    }
};

} // namespace

TEST_F(RecipeBase, TheLogoIsFittedWithATenthOfItsLongerSideAsMargin)
{
    // The margin is written out for each case instead of being recomputed. A tenth of 305 is 30.5
    // but 30 is expected, so the half is not rounded up to 31. In the last case the height of 90
    // is the longer side and gives 9.
    struct Case {
        Rect frame;
        double margin;
    };
    for (const auto& c : std::vector<Case> {{{12, -40, 300, 60}, 30}, {{0, 0, 305, 61}, 30}, {{-7.5, 3.25, 20, 90}, 9}}) {
        ResultPointer result = resultOf([&](Probe& probe) { probe.newRectObjectWithFrame(c.frame, MNRectObject::EdgeModeNone); });
        ASSERT_TRUE(result);
        expectSoundResult(result, "frame");
        const auto& canvas = result->resultObjectsContainer();
        // The margin counts on both sides: 305 x 61 with margin 30 makes a canvas of 365 x 121.
        // The cast to float repeats single-precision arithmetic before rounding, so the exact
        // comparison can hold.
        EXPECT_DOUBLE_EQ(canvas->size().width, std::round(float(c.frame.size.width + 2 * c.margin)));
        EXPECT_DOUBLE_EQ(canvas->size().height, std::round(float(c.frame.size.height + 2 * c.margin)));
        const Rect placed = canvas->rectOfAllObjects();
        // The shift is rounded, not the final position, so a fractional origin keeps a fraction.
        // For x = -7.5 and margin 9 the shift is 16.5, rounded to 17, and the object lands at 9.5.
        // For y = 3.25 the shift is 5.75, rounded to 6, which gives 9.25.
        EXPECT_NEAR(placed.origin.x, c.frame.origin.x + std::round(float(c.margin - c.frame.origin.x)), 1e-9);
        EXPECT_NEAR(placed.origin.y, c.frame.origin.y + std::round(float(c.margin - c.frame.origin.y)), 1e-9);
        EXPECT_EQ(result->resultIndexInGenerator(), 0);
        EXPECT_TRUE(result->resultInputForGenerator());
        // The result shares the generator's own input object. Tests that look up letters therefore
        // have to take them from here and not from the input they passed in.
        EXPECT_EQ(result->resultInputForGenerator(), result->generator()->input());
        // The working container is available only while a layout is being built, which is why the
        // other tests use it inside the body.
        EXPECT_FALSE(result->generator()->objectsContainerDuringGenerate());
        result->teardown();
    }
    // The example of the margin rule: 300 x 60 at (12, -40) ends at (30, 30) in 360 x 120.
    ResultPointer example = resultOf([](Probe& probe) { probe.newRectObjectWithFrame({12, -40, 300, 60}, MNRectObject::EdgeModeNone); });
    EXPECT_EQ(example->resultObjectsContainer()->size(), platform::Size(360, 120));
    EXPECT_EQ(example->resultObjectsContainer()->rectOfAllObjects(), Rect(30, 30, 300, 60));
    example->teardown();
}

TEST_F(RecipeBase, ALayoutWithoutWidthOrHeightGivesNoResult)
{
    // Each layout lacks extent in at least one direction. The line is 100 wide but has no height,
    // and the text range starts at letter 5 of a two-letter name, so it selects nothing.
    const std::vector<std::pair<std::string, std::function<void(Probe&)>>> layouts = {
        {"nothing", [](Probe&) {}},
        {"a point", [](Probe& probe) { probe.newLineObjectFromPointToPoint({5, 5}, {5, 5}, 0, 0); }},
        {"a line", [](Probe& probe) { probe.newLineObjectFromPointToPoint({0, 5}, {100, 5}, 0, 0); }},
        {"empty text", [](Probe& probe) { probe.textOfName({5, 3}, platform::Font::defaultFont(40), true, 1); }},
    };
    for (const auto& [name, layout] : layouts) {
        EXPECT_FALSE(resultOf(layout)) << name;
    }
}

TEST_F(RecipeBase, ResultsCarryTheirCategoryTheLogoRootAndCollapsedDeepGroups)
{
    // The hook answers by index so that one body can serve both outcomes: index 0 must produce a
    // category key and index 1 must produce none.
    Probe::category = [](std::int64_t index) -> std::optional<std::string> {
        return index == 0 ? std::optional<std::string>("Classic") : std::optional<std::string>("");
    };
    // The body assigns these on every run. The second generation further down overwrites them, so
    // the checks on the first result's groups have to come before it.
    std::shared_ptr<MNGroupObject> outer, middle, inner;
    Probe::body = [&](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        auto a = probe.newRectObjectWithFrame({0, 0, 10, 10}, 4);
        auto b = probe.newRectObjectWithFrame({20, 0, 10, 10}, 4);
        auto c = probe.newRectObjectWithFrame({40, 0, 10, 10}, 4);
        inner = probe.groupFromObjects({a, b});
        middle = probe.groupFromObjects({inner, c});
        // groupFromObjects wraps even a single object, which gives the extra level needed here:
        // root, outer, middle, inner.
        outer = probe.groupFromObjects({middle});
        // This rectangle stays outside the groups, so the root has two members and their order can
        // be checked.
        probe.newRectObjectWithFrame({0, 40, 10, 10}, 4);
    };
    auto probe = probeWithInput<1>(inputWith(u"AB"));
    auto categorised = probe->generateResultAtIndex(0);
    ASSERT_TRUE(categorised);
    expectSoundResult(categorised, "categorised");
    // The hook supplies only the suffix; the base puts the fixed prefix in front of it.
    EXPECT_EQ(categorised->categoryNameLocalizationKey().value_or(""), "_TypographySuggestions_GeneratorCategory_Classic");
    // The root is level 1: the outer group (level 2) stays open, the two inside it collapse.
    EXPECT_FALSE(outer->isCollapsed());
    EXPECT_TRUE(middle->isCollapsed());
    EXPECT_TRUE(inner->isCollapsed());
    // The logo's members: the list's first ends on top.
    auto logo = std::dynamic_pointer_cast<MNGroupObject>(categorised->logoRootObject());
    // The two members are the outer group and the loose rectangle. The group was made first and is
    // expected at the back, so creation order is reversed in the member list.
    ASSERT_EQ(logo->subObjects().size(), 2u);
    EXPECT_EQ(logo->subObjects().back(), outer);

    auto uncategorised = probeWithInput<1>(inputWith(u"AB"))->generateResultAtIndex(1);
    ASSERT_TRUE(uncategorised);
    EXPECT_FALSE(uncategorised->categoryNameLocalizationKey());
    categorised->teardown();
    uncategorised->teardown();
}

TEST_F(RecipeBase, TextLayoutPlacesRunsOneAfterAnotherInFontsCountedBySpaces)
{
    auto input = inputWith(u"AB CD");
    auto name = input->nameComponent();
    auto letters = name->letters();
    // The order of the two inserts matters. The object goes in front of C at index 3, and the new
    // space then goes to index 4, counted with the object already in place. begin() is fetched
    // again because an insert may invalidate iterators.
    letters.insert(letters.begin() + 3, objectLetter(name, {40, 50}));
    letters.insert(letters.begin() + 4, SeparatorLetter::createWithComponent(name));
    name->setLetters(letters);  // A, B, space, object, space, C, D

    // Two clearly different faces make it visible which font measured which space: the one after B
    // uses the first, the one before C uses the second.
    const platform::Font first = font("NimbusSans-Bold", 40), second = font("LiberationSerif", 40);
    const double space = spaceAdvance(first);
    const double secondSpace = spaceAdvance(second);
    ASSERT_GT(space, 0);

    std::vector<std::shared_ptr<MNBaseObject>> produced;
    std::vector<Rect> rects;
    ResultPointer result = resultOf(
        [&](Probe& probe) {
            auto made = probe.objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
                probe.input()->nameComponent(), kTypographyWholeComponent, {first, second}, probe.resultDuringGenerate(), true, 1);
            auto group = std::dynamic_pointer_cast<MNGroupObject>(made);
            // A failed ASSERT inside the lambda leaves only the lambda, not the test. The size
            // check on `produced` after the run is what then stops the test.
            ASSERT_TRUE(group);
            // Grouped in order, so the first ends on top.
            produced.assign(group->subObjects().rbegin(), group->subObjects().rend());
            // The rectangles have to be measured inside the body. Once it returns, the layout is
            // moved to its margin and the first text no longer starts at x = 0.
            for (const auto& object : produced)
                rects.push_back(probe.rectOfObject(object));
        },
        input);
    ASSERT_TRUE(result);
    ASSERT_EQ(produced.size(), 3u);
    auto ab = std::dynamic_pointer_cast<MNTextObject>(produced[0]);
    auto substitute = std::dynamic_pointer_cast<MNRectObject>(produced[1]);
    auto cd = std::dynamic_pointer_cast<MNTextObject>(produced[2]);
    ASSERT_TRUE(ab && substitute && cd);
    // A trailing space stays in the string of its run, while a leading space is dropped from the
    // string and only moves the pen. Hence "AB " but "CD".
    EXPECT_EQ(ab->textContainer()->text(), u"AB ");
    EXPECT_EQ(cd->textContainer()->text(), u"CD");
    EXPECT_EQ(ab->textContainer()->font()->facePostScriptName(), "NimbusSans-Bold");
    // C and D follow two spaces while the list holds just two fonts, and they are still set in the
    // second.
    EXPECT_EQ(cd->textContainer()->font()->facePostScriptName(), second.facePostScriptName());
    // The first text starts at x = 0; its trailing space advances the pen after it; the leading
    // space of the last run advances it before.
    EXPECT_NEAR(rects[0].origin.x, 0, 1e-9);
    // The measured width of "AB " does not include its trailing space, so the space has to be
    // added separately.
    EXPECT_NEAR(rects[1].origin.x, rects[0].size.width + space, 1e-9);
    EXPECT_NEAR(rects[1].origin.y, 0, 1e-9);
    EXPECT_NEAR(rects[1].size.width, 40, 1e-9);
    EXPECT_NEAR(rects[2].origin.x, rects[1].origin.x + 40 + secondSpace, 1e-9);
    // Text sits with its alignment point on y = 0: both texts share the baseline.
    EXPECT_NEAR(ab->anchorPointToAlignWithOtherTextObjects().y, cd->anchorPointToAlignWithOtherTextObjects().y, 1e-6);

    // Style groups: one per object, the substitute with emphasis added.
    std::vector<std::uint32_t> hints;
    for (const auto& group : result->filterGroups())
        hints.push_back(group->styleHints());
    // The substitute's 3 is the requested hint 1 with bit 2 added. The closing 16 does not come
    // from the requested hint; it also appears when the hint is 0, as the hint test shows.
    EXPECT_EQ(hints, (std::vector<std::uint32_t> {1, 3, 1, 16}));

    // Every letter is mapped: text letters to their container letters, the object letter to
    // the substitute, each with its font.
    const auto& copied = result->resultInputForGenerator()->nameComponent()->letters();
    // These are the letters of the probe's own copy, the ones the result's mapping is keyed by.
    // Separators are skipped because they have no object of their own.
    for (const auto& letter : copied) {
        if (letter->isSeparatorLetter())
            continue;
        auto shown = result->objectForInputComponentLetter(letter);
        ASSERT_TRUE(shown);
        if (const auto* text = letter->asTextLetter()) {
            auto containerLetter = std::dynamic_pointer_cast<MNTextContainerLetter>(shown);
            ASSERT_TRUE(containerLetter);
            EXPECT_EQ(containerLetter->letter(), text->letterString());
        } else {
            EXPECT_EQ(shown, produced[1]);
        }
        // The mapping has to work in both directions: the object found for a letter must lead back
        // to that same letter.
        EXPECT_EQ(result->inputComponentLetterForObject(shown), letter);
        ASSERT_TRUE(result->additionalLetterInformationForInputComponentLetter(letter));
        EXPECT_TRUE(result->additionalLetterInformationForInputComponentLetter(letter)->platformFont());
    }
    result->teardown();
}

TEST_F(RecipeBase, LettersAfterASpaceAreMappedAndKeepTheirTransforms)
{
    auto input = inputWith(u"Sun Rise");
    // Index 4 is R, because the space at index 3 counts as a letter too. asTextLetter gives a
    // const pointer, hence the casts. The transforms must be set before the run, since the probe
    // works on a copy of the input taken when it is created.
    auto r = input->nameComponent()->letters()[4]->asTextLetter();
    ASSERT_TRUE(r);
    const_cast<TextLetter*>(r)->setRotation(12);
    const_cast<TextLetter*>(r)->setScalingY(2);
    ResultPointer result = resultOf(
        [&](Probe& probe) { probe.textOfName(kTypographyWholeComponent, font("NimbusSans-Bold", 60), true, 1); }, input);
    ASSERT_TRUE(result);
    // "Sun Rise" has eight letters including the separator, which is not mapped, so seven remain.
    EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), 7u);
    const auto& copied = result->resultInputForGenerator()->nameComponent()->letters();
    auto shownR = std::dynamic_pointer_cast<MNTextContainerLetter>(result->objectForInputComponentLetter(copied[4]));
    ASSERT_TRUE(shownR);
    EXPECT_EQ(shownR->letter(), u"R");
    EXPECT_FLOAT_EQ(shownR->rotation(), 12);
    EXPECT_FLOAT_EQ(shownR->scalingY(), 2);
    result->teardown();

    // Not offered: nothing mapped, transforms still folded in.
    ResultPointer plain = resultOf(
        [&](Probe& probe) { probe.textOfName(kTypographyWholeComponent, font("NimbusSans-Bold", 60), false, 1); }, input);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->allInputComponentLettersWithObjects().empty());
    auto text = std::dynamic_pointer_cast<MNTextObject>(plain->filterGroups().front()->objects().front());
    ASSERT_TRUE(text);
    // The text container counts the space as well, so R has index 4 here just as in the component.
    EXPECT_FLOAT_EQ(text->textContainer()->letters()[4]->rotation(), 12);
    plain->teardown();
}

TEST_F(RecipeBase, HintsDecideTheStyleGroupsAndAnEmptyFontListUsesTheDefaultFont)
{
    auto input = inputWith(u"A B");
    auto name = input->nameComponent();
    auto letters = name->letters();
    letters.push_back(objectLetter(name));
    name->setLetters(letters);
    struct Case {
        std::uint32_t hint;
        std::vector<std::uint32_t> groups;
    };
    // Hint 0 makes no group for the text or the substitute. Hint 1 gives the substitute 1 | 2 = 3,
    // and 1025 gives 1027 in the same way, so the higher bit survives. Hint 4 adds no emphasis, so
    // both groups carry 4.
    for (const auto& c : std::vector<Case> {{0, {16}}, {1, {1, 3, 16}}, {4, {4, 4, 16}}, {1024 | 1, {1025, 1027, 16}}}) {
        std::shared_ptr<MNTextObject> text;
        ResultPointer result = resultOf(
            [&](Probe& probe) {
                auto made = probe.objectResemblingTextInInputComponentForRangeWithFontsInResultAndOfferPossibleTextSubstitutionsWithFilterGroupStyleHint(
                    probe.input()->nameComponent(), kTypographyWholeComponent, {}, probe.resultDuringGenerate(), false, c.hint);
                auto group = std::dynamic_pointer_cast<MNGroupObject>(made);
                ASSERT_TRUE(group);
                // Members are stored in reverse, so the back one is the first produced, the text
                // "A B".
                text = std::dynamic_pointer_cast<MNTextObject>(group->subObjects().back());
            },
            input);
        ASSERT_TRUE(result);
        std::vector<std::uint32_t> hints;
        for (const auto& group : result->filterGroups())
            hints.push_back(group->styleHints());
        EXPECT_EQ(hints, c.groups) << c.hint;
        ASSERT_TRUE(text);
        EXPECT_DOUBLE_EQ(text->textContainer()->font()->pointSize(), 20);
        EXPECT_EQ(text->textContainer()->font()->facePostScriptName(),
                  HVFontsHelper::defaultPlattformFontOfSize(20).facePostScriptName());
        result->teardown();
    }
    // The layout promises an object exactly when the range holds a text or object letter.
    EXPECT_TRUE(BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(name, {0, 0}));
    // Ranges are location and length over the letters A, space, B, object. {3, 1} selects just the
    // object letter and {1, 1} just the space; {9, 2} lies past the end. {0, 0} above counts as
    // valid despite its zero length.
    EXPECT_TRUE(BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(name, {3, 1}));
    EXPECT_FALSE(BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(name, {1, 1}));
    EXPECT_FALSE(BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(name, {9, 2}));
    EXPECT_FALSE(BaseGenerator::objectResemblingTextInInputComponentWillReturnValidObjectForInputComponentForRange(nullptr, {0, 0}));
}

TEST_F(RecipeBase, SeparatorsAdvanceByTheirWidthFactorTimesOneSpace)
{
    auto probe = probeWithInput<1>(inputWith(u"a  b"));
    const platform::Font f = font("NimbusSans-Bold", 50);
    const double space = spaceAdvance(f);
    // A space of this face is 278 thousandths of an em.
    EXPECT_NEAR(space, 0.278 * 50, 0.01);
    const auto& letters = probe->input()->nameComponent()->letters();
    // The probe's copy is changed directly, because changing the original input after the probe
    // was made would not reach it.
    auto wide = std::dynamic_pointer_cast<SeparatorLetter>(letters[2]);
    wide->setWidthFactor(2.5);
    // The untouched space counts with factor 1 and the widened one with 2.5, together 3.5 spaces,
    // or about 48.65 at 13.9 each.
    EXPECT_NEAR(probe->widthOfSeparatorLettersWithFont({letters[1], letters[2]}, f), 3.5 * space, 1e-9);
    EXPECT_EQ(probe->widthOfSeparatorLettersWithFont({}, f), 0);
    // A letter that is not a separator adds no width and is not an error.
    EXPECT_EQ(probe->widthOfSeparatorLettersWithFont({letters[0]}, f), 0);
}

TEST_F(RecipeBase, GroupingAndTheUtilitiesHandedNothing)
{
    LogLines log;
    ResultPointer result = resultOf([&](Probe& probe) {
        auto only = probe.newRectObjectWithFrame({0, 0, 10, 10}, 4);
        auto count = probe.objectsContainerDuringGenerate()->objects().size();
        // A lone object is returned as it is. The unchanged object count shows that no wrapping
        // group was added to the container on the side.
        EXPECT_EQ(probe.groupFromObjectsOrObjectIfOnlyOneObject({only}), only);
        EXPECT_EQ(probe.objectsContainerDuringGenerate()->objects().size(), count);
        EXPECT_FALSE(probe.groupFromObjectsOrObjectIfOnlyOneObject({}));
        EXPECT_FALSE(probe.groupFromObjects({}));

        EXPECT_EQ(probe.rectOfObject(nullptr), Rect());
        EXPECT_EQ(probe.rectOfObjects({}), Rect());
        probe.moveObjectByDelta(nullptr, {1, 1});
        probe.moveObjectsByDelta({}, {1, 1});
        EXPECT_EQ(probe.moveObjectToPointWithAnchorPointOnObject(nullptr, {1, 1}, {0, 0}), Rect());
        probe.setFrameOfAffineTransformRectObject({0, 0, 5, 5}, nullptr);
        EXPECT_FALSE(probe.newObjectOfClass(nullptr));
        probe.addObjectToObjectContainerAndSetStandards(nullptr);
        probe.removeObject(nullptr);
        EXPECT_FALSE(probe.addGroupOfObjectsFromFileInTypographySuggestionFilesWithName("NoSuchFile.mondrel"));
        // A path leading out of the suggestion folder ends like a missing file: no group, and a
        // log line with the name as given.
        EXPECT_FALSE(probe.addGroupOfObjectsFromFileInTypographySuggestionFilesWithName("../FontAliases.plist"));

        // The anchor moves the rectangle's fraction onto the point; the union skips a zero start.
        auto other = probe.newRectObjectWithFrame({100, 50, 20, 40}, 4);
        // The anchor (0.5, 1) lies 10 across and 40 down in the 20 x 40 rectangle. Putting that
        // point on (0, 0) leaves the origin at (-10, -40).
        EXPECT_EQ(probe.moveObjectToPointWithAnchorPointOnObject(other, {0, 0}, {0.5, 1}), Rect(-10, -40, 20, 40));
        // The union runs from -10 to 10 across and from -40 to 10 down, so it is 20 x 50. The next
        // steps rotate the objects, so this has to be checked before them.
        EXPECT_EQ(probe.rectOfObjects({only, other}), Rect(-10, -40, 20, 50));
        // A group turns the other way round, so both turn the same way on the canvas.
        auto group = probe.groupFromObjects({other});
        probe.rotateObjectByDelta(only, 90);
        probe.rotateObjectByDelta(group, 90);
        // Turning the 10 wide square by 90 degrees moves its width from the transform's a into b.
        // The positive sign fixes the direction of the turn.
        EXPECT_NEAR(only->maskTransform().b, 10, 1e-9);
    });
    ASSERT_TRUE(result);
    for (const char* line : {"NULL passed to rectOfObject:", "NULL or empty array passed to rectOfObjects:", "NULL moveObject:byDelta:",
                             "NULL or empty array passed to moveObjects:byDelta:", "NULL moveObject:toPoint:withAnchorPointOnObject:",
                             "NULL setFrame:ofAffineTransformRectObject:", "NULL passed to newObjectOfClass:",
                             "NULL passed to addObjectToObjectContainerAndSetStandards:", "NULL passed to removeObject:",
                             "NULL or empty array passed to groupFromObjects:", "Failed to add groupObject from file: NoSuchFile.mondrel",
                             "Failed to add groupObject from file: ../FontAliases.plist"})
        EXPECT_TRUE(log.contains(line)) << line;
    result->teardown();
}

TEST_F(RecipeBase, FontsComeByPostScriptNameAndAMissingOneGivesTheSystemFontOfTheSize)
{
    LogLines log;
    auto probe = probeWithInput<1>(inputWith(u"A"));
    // Every font the classic layouts name comes from its own alias entry: the face that came
    // back is the first installed candidate of the table, never a silent substitute.
    auto& library = platform::FontLibrary::shared();
    for (const char* name : {"HelveticaNeue-Thin", "HelveticaNeue-Bold", "HelveticaNeue-CondensedBlack", "HelveticaNeue",
                             "JosefinSans-Light", "JosefinSans-Bold", "Roboto-Black", "Roboto-Light", "Tangerine-Bold", "GujaratiMT",
                             "Avenir", "Avenir-Heavy"}) {
        const platform::Font found = probe->fontWithNameAndSize(name, 33);
        EXPECT_FALSE(found.isSubstitute()) << name;
        EXPECT_DOUBLE_EQ(probe->sizeOfFont(found), 33);
        std::string expected;
        // Candidates are tried in the table's order and the search stops at the first installed
        // one, so the expected face depends on the machine's fonts and not on a fixed name.
        for (const auto& candidate : library.aliasCandidates(name))
            if (library.faceWithPostScriptName(candidate)) {
                expected = candidate;
                break;
            }
        EXPECT_FALSE(expected.empty()) << name << " has no installed candidate";
        EXPECT_EQ(found.facePostScriptName(), expected) << name;
        EXPECT_EQ(found.familyName(), library.faceWithPostScriptName(expected)->family) << name;
        EXPECT_FALSE(log.contains(std::string("Font not found: ") + name));
    }
    const platform::Font missing = probe->fontWithNameAndSize("NoSuchFace-Regular", 27);
    EXPECT_TRUE(log.contains("Font not found: NoSuchFace-Regular"));
    // The fallback keeps the requested 27 points, unlike the empty font list in a text layout,
    // which settles on 20.
    EXPECT_DOUBLE_EQ(missing.pointSize(), 27);
    EXPECT_EQ(missing.facePostScriptName(), HVFontsHelper::defaultPlattformFontOfSize(27).facePostScriptName());
}

TEST_F(RecipeBase, PleasantColoursAreNeverDarkBrownsAndPalettesHaveTheirCount)
{
    auto probe = probeWithInput<1>(inputWith(u"A"));
    // The probe is seeded with 7, so the 10000 draws are the same in each run and a failure can be
    // repeated.
    for (int i = 0; i < 10000; ++i) {
        // The starting values lie outside the valid range, so a hue or saturation that was never
        // written fails the lower bounds below.
        double hue = -1, brightness = -1, saturation = -1;
        probe->generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
            &hue, &brightness, &saturation, 0, 1, 0.2, 0.9);
        // Between hues 0.07 and 0.15 the brightness must reach 0.75, and between 0.15 and 0.2 it
        // must reach 0.5. Brightness 0.6 is therefore refused at hue 0.10 but allowed at 0.18.
        ASSERT_FALSE(brightness < 0.75 && hue > 0.07 && hue < 0.15) << hue << " " << brightness;
        ASSERT_FALSE(brightness < 0.5 && hue > 0.15 && hue < 0.2) << hue << " " << brightness;
        ASSERT_GE(hue, 0);
        ASSERT_LT(hue, 1);
        ASSERT_GE(saturation, 0.2 - 1e-12);
        ASSERT_LE(saturation, 0.9);
        // Every value is a hundredth formed in single precision.
        const double hundredths = std::round(hue * 100);
        // Exact equality is intended. The float product of 37 and 0.01f, widened to double, is not
        // the double 0.37, so forming the hue in double precision would fail here.
        ASSERT_EQ(hue, double(float(hundredths) * 0.01f));
    }
    // Out-pointers may be left out.
    probe->generatePleasantHueAndBrightnessAndSaturationWithMinBrightnessAndMaxBrightnessAndMinSaturationAndMaxSaturation(
        nullptr, nullptr, nullptr, 0, 1, 0, 1);

    // Both ways of choosing colours must keep the same contract: a count of zero or below gives an
    // empty palette, and 5 gives exactly five opaque colours.
    for (bool hardCuts : {false, true}) {
        EXPECT_TRUE(probe->generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                             0, hardCuts, 0.3, 0.9, 0.4, 0.8)
                        .empty());
        EXPECT_TRUE(probe->generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                             -3, hardCuts, 0.3, 0.9, 0.4, 0.8)
                        .empty());
        const auto palette =
            probe->generatePaletteRandomColorsWithRandomHardColorCutsWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(
                5, hardCuts, 0.3, 0.9, 0.4, 0.8);
        ASSERT_EQ(palette.size(), 5u);
        for (const auto& colour : palette) {
            EXPECT_TRUE(std::isfinite(colour.red()) && std::isfinite(colour.green()) && std::isfinite(colour.blue()));
            EXPECT_DOUBLE_EQ(colour.alpha(), 1);
        }
    }
    // Equal minimum and maximum leave brightness and saturation no room, so both can be checked
    // while the hue stays random. The getter below writes brightness before saturation, matching
    // the order of these arguments.
    const platform::Color random = probe->randomColorWithMinBrightnessMaxBrightnessAndMinSaturationMaxSaturation(0.5, 0.5, 1, 1);
    float h = 0, b = 0, s = 0, a = 0;
    HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&h, &b, &s, &a, random);
    EXPECT_NEAR(b, 0.5, 1e-6);
    EXPECT_NEAR(s, 1, 1e-6);
    EXPECT_EQ(probe->colorWithRedGreenBlue(0.25f, 0.5f, 1), platform::Color::rgb(0.25, 0.5, 1, 1));
}

TEST_F(RecipeBase, RandomNumbersFollowTheInstanceSeedAlone)
{
    auto one = probeWithInput<1>(inputWith(u"A"));
    auto two = probeWithInput<1>(inputWith(u"A"));
    // This replaces the seed 7 that probeWithInput sets.
    one->setRandomSeed(99);
    two->setRandomSeed(99);
    RepeatableRandom reference(99);
    // The two probes draw in turn, so a shared state would make their sequences diverge from the
    // reference. Each must consume exactly one number per call to stay in step with it.
    for (int i = 0; i < 100; ++i) {
        const std::int32_t drawn = one->randomNumber();
        EXPECT_EQ(drawn, two->randomNumber());
        EXPECT_EQ(drawn, reference.next());
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 2147483646);
    }
    // An instance nobody seeded draws its seed once from the process-wide source.
    auto unseeded = std::make_shared<Probe>();
    // The probe is made directly because probeWithInput would already have seeded it. The first
    // draw is what fixes the seed.
    EXPECT_FALSE(unseeded->hasRandomSeed());
    unseeded->randomNumber();
    EXPECT_TRUE(unseeded->hasRandomSeed());
}

TEST_F(RecipeBase, AnObjectLetterWithoutObjectIsReportedAndLeftOut)
{
    LogLines log;
    auto input = inputWith(u"AB");
    auto name = input->nameComponent();
    auto letters = name->letters();
    // The letter itself is valid and sits between A and B; only its substitute object is null.
    letters.insert(letters.begin() + 1, ObjectLetter::createWithComponentAndSubstituteObject(name, nullptr));
    name->setLetters(letters);
    std::shared_ptr<MNBaseObject> made;
    ResultPointer result = resultOf(
        [&](Probe& probe) {
            made = probe.textOfName(kTypographyWholeComponent, font("NimbusSans-Bold", 40), true, 1);
        },
        input);
    ASSERT_TRUE(result);
    EXPECT_TRUE(log.contains("No object returned from objectToUseAsSubstitution!"));
    // The two text runs around it remain.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(made);
    ASSERT_TRUE(group);
    // A and B are not joined into one run across the gap, so there are still two texts and a group
    // around them.
    EXPECT_EQ(group->subObjects().size(), 2u);
    EXPECT_EQ(result->allInputComponentLettersWithObjects().size(), 2u);
    result->teardown();
}

TEST_F(RecipeBase, ACopyAndAnOutlineCopyLieOverTheirOriginalAtItsSize)
{
    ResultPointer result = resultOf([](Probe& probe) {
        auto plate = probe.newRectObjectWithFrame({10, 20, 120, 40}, MNRectObject::EdgeModeNone);
        auto text = probe.textOfName(kTypographyWholeComponent, *platform::Font::withName("HelveticaNeue-Bold", 90), false, 0);
        // The scaling gives the text a transform of its own, so a copy made from the font size
        // alone would come out twice as large.
        text->scaleByDelta(0.5, 0.5);
        // The plate is converted to the base pointer explicitly because a braced list needs one
        // common element type.
        for (const auto& original : {std::shared_ptr<MNBaseObject>(plate), text}) {
            const Rect before = original->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
            auto copy = probe.copyOfObject(original);
            auto outline = probe.outlineCopyOfObjectWithStrength(original, 2);
            ASSERT_TRUE(copy && outline);
            EXPECT_EQ(copy->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), before);
            EXPECT_EQ(outline->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), before);
            // The copy must also be registered in the container being built, where its own
            // identifier finds it.
            EXPECT_EQ(probe.objectsContainerDuringGenerate()->objectWithUniqueIdentifier(copy->uniqueIdentifier()), copy);
        }
    });
    ASSERT_TRUE(result);
    result->teardown();
}
