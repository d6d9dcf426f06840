// The letter-substitution manager: which layouts can be substituted, where their letters lie on
// the canvas, the offers for a letter grouped by category, and the layout made again with the
// substitute picked (announced under "result").

#include "ProbeRecipe.h"
#include "VariantsTestSupport.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"

using namespace typographytest;

namespace {

using Probe = ProbeRecipe<7>;

// Returns the category keys in the order of display and, if asked, hands out the offers too. The
// map alone does not carry that order, so tests on the order have to use the returned list. The
// size check ensures that no group is left without a key.
std::vector<std::string> categoriesOf(const std::shared_ptr<SubstitutionManager>& manager, const LetterPointer& letter,
                                      SubstitutionManager::LettersByCategory* offers = nullptr)
{
    std::vector<std::string> keys;
    auto found = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(letter, &keys);
    if (offers)
        *offers = found;
    EXPECT_EQ(found.size(), keys.size());
    return keys;
}

// The object a substitute letter shows, as the substitution page draws it.
std::shared_ptr<MNBaseObject> shownObject(const LetterPointer& letter)
{
    // Null information is enough to get the object, as the tests look at its type and not at its
    // measures.
    return letter->objectToUseAsSubstitutionWithAdditionalLetterInformation(nullptr);
}

class LetterSubstitution : public testing::Test {
protected:
    // The probe's count and body are static and would carry over into the next test. Resetting
    // them here also covers a test that an ASSERT ends early.
    void TearDown() override { Probe::reset(); }
};

} // namespace

// What decides is whether the recipe offered its letters when it laid out the name. A result built
// by hand, no result at all, and a recipe that kept its letters back are all refused.
TEST_F(LetterSubstitution, OnlyALayoutThatOfferedItsLettersCanBeSubstituted)
{
    auto classic = classicResultOf(sunRiseInput());
    EXPECT_TRUE(SubstitutionManager::canUseTextSubstitutionInResult(classic));
    auto handmade = handmadeResult({MNTypographyStyleHint::MainText});
    EXPECT_FALSE(SubstitutionManager::canUseTextSubstitutionInResult(handmade));
    EXPECT_FALSE(SubstitutionManager::canUseTextSubstitutionInResult(nullptr));

    // A recipe laying the name out with offer NO.
    Probe::count = [](const Input&) { return std::int64_t(1); };
    // The third argument of textOfName is the offer. It is false here and true in the probe of the
    // empty regeneration further down; the rest of the call is the same.
    Probe::body = [](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        probe.textOfName(kTypographyWholeComponent, probe.fontWithNameAndSize("HelveticaNeue-Bold", 60), false,
                         MNTypographyStyleHint::MainText);
    };
    auto probe = probeWithInput<7>(sunRiseInput());
    auto unoffered = probe->generateResultAtIndex(0);
    ASSERT_TRUE(unoffered);
    EXPECT_FALSE(SubstitutionManager::canUseTextSubstitutionInResult(unoffered));
    // Results are torn down by the test that made them; dropping the pointers is not taken to be
    // enough.
    for (const auto& result : {classic, handmade, unoffered})
        result->teardown();
}

// Connects the letters of the input with the places where they are drawn. The name stands on one
// line, so reading order means that the left edges increase from letter to letter.
TEST_F(LetterSubstitution, EveryShownLetterHasItsRectangleOnTheCanvasInReadingOrder)
{
    auto classic = classicResultOf(sunRiseInput());
    auto manager = SubstitutionManager::createWithResult(classic);
    const auto informations = manager->generateAllInputVisualizationInformations();
    // "Sun Rise": seven letters shown (the space has none).
    ASSERT_EQ(informations.size(), 7u);
    const std::u16string expected = u"SunRise";
    // The container's size with the origin at 0; a rectangle in any other coordinate system would
    // fall outside it.
    const platform::Rect canvas(platform::Point(0, 0), classic->resultObjectsContainer()->size());
    // Lies left of the canvas, so that the first letter passes the strict comparison even if it
    // starts at x = 0.
    double previousX = -1;
    for (std::size_t i = 0; i < informations.size(); ++i) {
        const auto& information = informations[i];
        ASSERT_TRUE(information->letter());
        EXPECT_EQ(information->letter()->asTextLetter()->letter(), expected[i]);
        // The very component of the result's own input, compared by pointer, so that a
        // substitution made from this information reaches the right letters.
        EXPECT_EQ(information->inputComponent(), classic->resultInputForGenerator()->nameComponent());
        const platform::Rect r = information->rectInCanvas();
        EXPECT_GT(r.size.width, 0) << i;
        EXPECT_GT(r.size.height, 0) << i;
        EXPECT_TRUE(platform::rectContainsRect(canvas, r)) << i;
        EXPECT_GT(r.origin.x, previousX) << i;
        previousX = r.origin.x;
    }
    // An object that is neither a canvas object nor a text object's letter has no place.
    LogLines log;
    // An input is an object the manager can be asked about, but it is never drawn. The answer is
    // an empty rectangle and a line in the log, not a failure.
    auto stranger = Input::create();
    EXPECT_EQ(manager->rectOfObjectOnCanvas(stranger), platform::Rect());
    bool logged = false;
    for (const auto& line : log.lines())
        logged = logged || line.rfind("CANNOT GET POSITION ON CANVAS FOR ", 0) == 0;
    EXPECT_TRUE(logged);
    classic->teardown();
}

// Recomputes the rectangle by hand from the letter's box and the transform of its text object.
// Mapping two opposite corners would do for an upright text, but a turned box needs all four.
TEST_F(LetterSubstitution, TheRectangleOfALetterOfARotatedTextObjectBoundsItsFourMappedCorners)
{
    auto classic = classicResultOf(sunRiseInput());
    auto manager = SubstitutionManager::createWithResult(classic);
    auto letter = std::dynamic_pointer_cast<MNTextContainerLetter>(classic->allObjectsWithInputComponentLetters().front());
    ASSERT_TRUE(letter);
    auto text = std::dynamic_pointer_cast<MNTextObject>(letter->textContainer()->textContainerDelegate());
    ASSERT_TRUE(text);
    // Turned after the manager was made: the rectangle has to come from the transform at the time
    // of the call, not from one stored earlier.
    text->rotateByDelta(30);
    const platform::AffineTransform t = text->maskTransform();
    // Makes sure that the rotation has reached the transform; otherwise the comparison below would
    // hold for an upright box and prove nothing about turned ones.
    ASSERT_NE(t.b, 0.0);
    const platform::Rect box = letter->transformedLetterBoundingBox();
    const platform::Rect r = manager->rectOfObjectOnCanvas(letter);
    // Starting values beyond any coordinate on the canvas, so that the first corner replaces all
    // four.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const platform::Point corner : {platform::Point(platform::rectMinX(box), platform::rectMinY(box)),
                                         platform::Point(platform::rectMaxX(box), platform::rectMinY(box)),
                                         platform::Point(platform::rectMinX(box), platform::rectMaxY(box)),
                                         platform::Point(platform::rectMaxX(box), platform::rectMaxY(box))}) {
        const platform::Point mapped = platform::pointApplyTransform(corner, t);
        minX = std::min(minX, mapped.x), maxX = std::max(maxX, mapped.x);
        minY = std::min(minY, mapped.y), maxY = std::max(maxY, mapped.y);
    }
    EXPECT_NEAR(r.origin.x, minX, 1e-9);
    EXPECT_NEAR(r.origin.y, minY, 1e-9);
    EXPECT_NEAR(platform::rectMaxX(r), maxX, 1e-9);
    EXPECT_NEAR(platform::rectMaxY(r), maxY, 1e-9);
    // Wider than the letter's own box: the corners of a turned box reach out.
    EXPECT_GT(r.size.width, box.size.width);
    classic->teardown();
}

// Checks how the offers of seven generators become groups: the order of the categories, the order
// inside the letters group, and the number of offers in each.
TEST_F(LetterSubstitution, TheOffersForALetterComeInCategoryOrderWithLookAlikesLast)
{
    // The name contains all five characters of the table, in both cases where case matters.
    auto result = classicResultOf(inputWith(u"East Sixes", u"ES", u"Design Studio"));
    auto manager = SubstitutionManager::createWithResult(result);
    struct Case {
        char16_t character;
        std::vector<std::string> categories;
        // Size of the letters group: 4 stencils and 36 decorative fonts make 40, and a look-alike
        // character makes 41.
        std::size_t letters;
        // Empty if the character has no look-alike; the group then ends with a decorative letter.
        std::optional<char16_t> lastLetter;
    };
    const Case cases[] = {
        // E is not in the clipart letter map.
        {u'E', {kOriginalCategory, kLettersCategory, kFiltersCategory, kTransformedCategory}, 4 + 36 + 1, 0x20AC},
        {u'S', {kOriginalCategory, kLettersCategory, kClipartCategory, kFiltersCategory, kTransformedCategory}, 41, u'$'},
        {u's', {kOriginalCategory, kLettersCategory, kClipartCategory, kFiltersCategory, kTransformedCategory}, 41, u'$'},
        {u'x', {kOriginalCategory, kLettersCategory, kClipartCategory, kFiltersCategory, kTransformedCategory}, 40, std::nullopt},
        {u'e', {kOriginalCategory, kLettersCategory, kFiltersCategory, kTransformedCategory}, 41, 0x20AC},
    };
    for (const auto& c : cases) {
        auto letter = mappedLetterWithCharacter(result, c.character);
        ASSERT_TRUE(letter) << char(c.character);
        SubstitutionManager::LettersByCategory offers;
        EXPECT_EQ(categoriesOf(manager, letter, &offers), c.categories) << char(c.character);
        const auto& letters = offers[kLettersCategory];
        // Has to stop the test on a wrong size, because the loops below index the list up to 39.
        ASSERT_EQ(letters.size(), c.letters) << char(c.character);
        // Four stencils (a group of a shape and the letter), then the decorative fonts (a text
        // object each), then the look-alike character.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(std::dynamic_pointer_cast<MNGroupObject>(shownObject(letters[i]))) << i;
        for (std::size_t i = 4; i < 40; ++i)
            EXPECT_TRUE(std::dynamic_pointer_cast<MNTextObject>(shownObject(letters[i]))) << i;
        if (c.lastLetter) {
            ASSERT_TRUE(letters.back()->asTextLetter());
            EXPECT_EQ(letters.back()->asTextLetter()->letter(), *c.lastLetter);
        } else {
            // A decorative letter is an object letter, so it has no text letter to give.
            EXPECT_FALSE(letters.back()->asTextLetter());
        }
        // Original, filters and transforms have the same number of offers whatever the character,
        // unlike the letters and clipart groups.
        EXPECT_EQ(offers[kOriginalCategory].size(), 1u);
        EXPECT_EQ(offers[kFiltersCategory].size(), 6u);
        EXPECT_EQ(offers[kTransformedCategory].size(), 5u);
        // Every substitute can take the letter's place.
        for (const auto& [category, substitutes] : offers)
            for (const auto& substitute : substitutes)
                EXPECT_EQ(substitute->identifier(), letter->identifier()) << category;
    }
    result->teardown();
}

// Follows one letter through three regenerations: E to euro sign, to a stencil, and back to E. The
// identifier stays the same throughout, and the manager remembers the letter first typed, not the
// one replaced last.
TEST_F(LetterSubstitution, SubstitutingTwiceAndChoosingTheOriginalBringsTheFirstLetterBack)
{
    auto result = classicResultOf(inputWith(u"East Side", u"ES", u"Design Studio"));
    auto manager = SubstitutionManager::createWithResult(result);
    int announced = 0;
    // The callback counts into a local variable by reference, so the observer has to be removed
    // before the test ends.
    auto token = manager->addObserver({}, "result", platform::ObservingOptions::None, [&](const platform::ObservedChange&) { ++announced; });
    const LetterPointer first = mappedLetterWithCharacter(result, u'E');
    ASSERT_TRUE(first);
    // The handle for the whole test: the letter objects are replaced with every new layout, while
    // this string still finds the letter in the next one.
    const std::string identifier = first->identifier();

    // E -> euro sign.
    SubstitutionManager::LettersByCategory offers;
    categoriesOf(manager, first, &offers);
    ASSERT_TRUE(manager->substituteLetterWithSameIdentifierInInputWithLetter(offers[kLettersCategory].back()));
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(manager->result());
    // A new layout takes the place of the old one in the manager, but the old one stays intact.
    // Both are torn down at the end, and the old one serves for comparison.
    EXPECT_NE(manager->result(), result);
    auto euro = inputLetterWithIdentifier(manager->result(), identifier);
    ASSERT_TRUE(euro && euro->asTextLetter());
    EXPECT_EQ(euro->asTextLetter()->letter(), 0x20AC);
    // One character of the name has changed; the others keep their place and text.
    EXPECT_EQ(manager->result()->resultInputForGenerator()->nameComponent()->completeStringOfTextLetterCharacters(), u"\u20ACast Side");

    // Euro sign -> a stencil: the offers still come from the E first typed there.
    auto shown = mappedLetterWithCharacter(manager->result(), 0x20AC);
    ASSERT_TRUE(shown);
    categoriesOf(manager, shown, &offers);
    // The euro sign has no look-alike of its own that would explain this offer. It appears because
    // the generators are asked about the E behind it.
    EXPECT_EQ(offers[kLettersCategory].back()->asTextLetter()->letter(), 0x20AC);
    ASSERT_TRUE(manager->substituteLetterWithSameIdentifierInInputWithLetter(offers[kLettersCategory].front()));
    EXPECT_EQ(announced, 2);
    auto stencil = inputLetterWithIdentifier(manager->result(), identifier);
    ASSERT_TRUE(stencil);
    EXPECT_TRUE(stencil->isObjectSubstitutionLetter());
    ASSERT_TRUE(stencil->originalLetterIfLetterHasBeenReplaced());
    // After two exchanges the remembered original is still the E and not the euro sign that the
    // stencil directly replaced.
    EXPECT_EQ(stencil->originalLetterIfLetterHasBeenReplaced()->asTextLetter()->letter(), u'E');

    // Stencil -> the original.
    LetterPointer stencilShown;
    // The stencil is not a text letter, so it cannot be looked up by its character as the others
    // were; the identifier finds it among the letters shown.
    for (const auto& letter : manager->result()->allInputComponentLettersWithObjects())
        if (letter->identifier() == identifier)
            stencilShown = letter;
    ASSERT_TRUE(stencilShown);
    EXPECT_EQ(categoriesOf(manager, stencilShown, &offers).front(), kOriginalCategory);
    ASSERT_TRUE(manager->substituteLetterWithSameIdentifierInInputWithLetter(offers[kOriginalCategory].front()));
    EXPECT_EQ(announced, 3);
    auto restored = inputLetterWithIdentifier(manager->result(), identifier);
    ASSERT_TRUE(restored && restored->asTextLetter());
    EXPECT_EQ(restored->asTextLetter()->letter(), u'E');
    EXPECT_EQ(restored->identifier(), identifier);
    EXPECT_EQ(manager->result()->resultInputForGenerator()->nameComponent()->completeStringOfTextLetterCharacters(), u"East Side");
    // The layout with its first letter back is the layout first made.
    EXPECT_EQ(canonicalarchive::canonicalArchiveOf(manager->result()->resultObjectsContainer()),
              canonicalarchive::canonicalArchiveOf(result->resultObjectsContainer()));
    manager->removeObserver(token);
    manager->result()->teardown();
    result->teardown();
}

// The letter to replace is found by identifier. A substitute with an unknown one, and a null
// substitute, are refused before anything happens: same result, same name, no announcement.
TEST_F(LetterSubstitution, ASubstituteOfNoLetterOfTheInputChangesNothing)
{
    auto result = classicResultOf(sunRiseInput());
    auto manager = SubstitutionManager::createWithResult(result);
    int announced = 0;
    auto token = manager->addObserver({}, "result", platform::ObservingOptions::None, [&](const platform::ObservedChange&) { ++announced; });
    // Made for no component and never derived from a letter of the input, so its identifier
    // matches none there.
    auto stranger = TextLetter::createWithComponentAndLetter(nullptr, u'Q');
    EXPECT_FALSE(manager->substituteLetterWithSameIdentifierInInputWithLetter(stranger));
    EXPECT_FALSE(manager->substituteLetterWithSameIdentifierInInputWithLetter(nullptr));
    EXPECT_EQ(manager->result(), result);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(result->resultInputForGenerator()->nameComponent()->completeStringOfTextLetterCharacters(), u"Sun Rise");
    manager->removeObserver(token);
    result->teardown();
}

// The return value tells that a letter was exchanged, not that a layout came of it. Observers have
// to be told as well, and must be ready to find the result empty.
TEST_F(LetterSubstitution, ARegenerationThatYieldsNothingLeavesNoResultAndStillAnnouncesIt)
{
    // A recipe that lays out only the text letters of the name: a name of one object letter
    // turned into a space gives an empty layout.
    Probe::count = [](const Input&) { return std::int64_t(1); };
    Probe::body = [](Probe& probe, std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&) {
        probe.textOfName(kTypographyWholeComponent, probe.fontWithNameAndSize("HelveticaNeue-Bold", 60), true,
                         MNTypographyStyleHint::MainText);
    };
    auto probe = probeWithInput<7>(inputWith(u"A"));
    auto result = probe->generateResultAtIndex(0);
    ASSERT_TRUE(result);
    auto manager = SubstitutionManager::createWithResult(result);
    int announced = 0;
    auto token = manager->addObserver({}, "result", platform::ObservingOptions::None, [&](const platform::ObservedChange&) { ++announced; });
    auto letter = mappedLetterWithCharacter(result, u'A');
    ASSERT_TRUE(letter);
    // The copy keeps the identifier, which lets it take the letter's place. Changing the copy
    // leaves the letter in the first result untouched.
    auto blank = platform::copyAs<TextLetter>(letter);
    blank->setLetter(u' ');
    // True because the A was found and replaced, even though the name is now a lone space and the
    // recipe has nothing to draw.
    EXPECT_TRUE(manager->substituteLetterWithSameIdentifierInInputWithLetter(blank));
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(manager->result());
    manager->removeObserver(token);
    // The first result is the one left to tear down, since the manager holds none.
    result->teardown();
}

// A separator has no glyph to replace, and an object letter without a remembered character has
// nothing to derive offers from. Both still get the original category, so the list of categories
// is not empty.
TEST_F(LetterSubstitution, SeparatorsAndObjectLettersAreOfferedOnlyTheirRestoration)
{
    auto input = sunRiseInput();
    auto name = input->nameComponent();
    auto letters = name->letters();
    // Index 1 is the "u" of "Sun Rise". The list is a local copy, so it has to be set on the
    // component again, and that before the layout is made.
    letters[1] = objectLetter(name);
    name->setLetters(letters);
    auto result = classicResultOf(input);
    auto manager = SubstitutionManager::createWithResult(result);
    LetterPointer separator, object;
    // Searches the input held by the result, since those are the letters the manager works with.
    for (const auto& letter : result->resultInputForGenerator()->nameComponent()->letters()) {
        if (letter->isSeparatorLetter())
            separator = letter;
        if (letter->isObjectSubstitutionLetter())
            object = letter;
    }
    ASSERT_TRUE(separator && object);
    for (const auto& letter : {separator, object}) {
        SubstitutionManager::LettersByCategory offers;
        EXPECT_EQ(categoriesOf(manager, letter, &offers), std::vector<std::string> {kOriginalCategory});
        ASSERT_EQ(offers[kOriginalCategory].size(), 1u);
        // Restoring gives back the same kind of letter under the same identifier: a separator
        // stays a separator, and an object letter an object letter.
        EXPECT_EQ(offers[kOriginalCategory].front()->className(), letter->className());
        EXPECT_EQ(offers[kOriginalCategory].front()->identifier(), letter->identifier());
    }
    result->teardown();
}

// The order of this table agrees with what the user sees: categories appear in the order of their
// first generator, and inside the letters group the stencils come before the decorative fonts and
// the look-alikes. Moving an entry changes both.
TEST_F(LetterSubstitution, TheGeneratorTableListsTheSevenKindsInOrder)
{
    std::vector<std::string> names;
    for (const auto* generatorClass : SubstitutionManager::allAvailableGeneratorClasses())
        names.push_back(generatorClass->name());
    const std::string prefix = "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager";
    EXPECT_EQ(names, (std::vector<std::string> {
                         prefix + "RestoreOriginalLetterGenerator",
                         prefix + "StenciledLetterSubstitutionGenerator",
                         prefix + "ReplaceWithClipartSubstitutionGenerator",
                         prefix + "FiltersSubstitutionGenerator",
                         prefix + "TransformedSubstitutionGenerator",
                         prefix + "SpecialFontsSubstitutionGenerator",
                         prefix + "CharacterSubstitutionGenerator",
                     }));
}

// Substitutes bring groups, cliparts and filters into a document. Each pick goes through layout,
// saving and reopening, and the contents before and after are compared.
TEST_F(LetterSubstitution, ADocumentMadeFromASubstitutedLayoutSavesAndReopensEqual)
{
    auto result = classicResultOf(sunRiseInput());
    auto manager = SubstitutionManager::createWithResult(result);
    auto letter = mappedLetterWithCharacter(result, u'S');
    SubstitutionManager::LettersByCategory offers;
    categoriesOf(manager, letter, &offers);
    // Stencils, a clipart, every filtered letter, a transformed and a decorative letter, and the
    // dollar sign.
    std::vector<LetterPointer> picks = {offers[kLettersCategory][0], offers[kLettersCategory][2], offers[kClipartCategory][0],
                                        offers[kTransformedCategory][1], offers[kLettersCategory][5], offers[kLettersCategory].back()};
    // Adds the six filtered letters to the six picks above, so twelve documents are made.
    picks.insert(picks.end(), offers[kFiltersCategory].begin(), offers[kFiltersCategory].end());
    for (const auto& pick : picks) {
        // A manager of its own for each pick, starting from the untouched result, so that the
        // substitutions do not build on each other.
        auto substituting = SubstitutionManager::createWithResult(result);
        ASSERT_TRUE(substituting->substituteLetterWithSameIdentifierInInputWithLetter(pick));
        ASSERT_TRUE(substituting->result());
        expectSoundResult(substituting->result(), pick->className());
        // The document gets a copy of the container, so tearing it down does not take the objects
        // away from the result, which is torn down separately.
        auto document = MNDocument::configuredDocumentWithObjectsContainer(
            platform::copyAs<MNObjectsContainer>(substituting->result()->resultObjectsContainer()));
        auto reopened = picturetest::reopenedDocument(document);
        ASSERT_TRUE(reopened);
        const auto before = canonicalarchive::canonicalArchiveOf(document->primaryObjectsContainer());
        const auto after = canonicalarchive::canonicalArchiveOf(reopened->primaryObjectsContainer());
        // Both archives have to exist before they are compared; two missing ones would otherwise
        // count as equal.
        ASSERT_TRUE(before && after);
        EXPECT_EQ(*before, *after) << pick->className();
        document->teardown();
        reopened->teardown();
        substituting->result()->teardown();
    }
    result->teardown();
}

// Runs the whole path on extreme names: finite rectangles, offers for the letters shown, and one
// substitution whose layout has to stay sound.
TEST_F(LetterSubstitution, EveryLetterOfAHostileInputHasOffersAndTakesOneSafely)
{
    for (const auto& hostile : hostileInputs()) {
        ResultList results = resultsOfRecipe(kClassicRecipe, hostile.input);
        // A recipe may turn such an input down altogether; there is then no letter to substitute.
        if (results.empty())
            continue;
        auto result = results.front();
        // One layout per input is enough, so the loop starts at 1 and gives up the others at once.
        for (std::size_t i = 1; i < results.size(); ++i)
            results[i]->teardown();
        auto manager = SubstitutionManager::createWithResult(result);
        const auto informations = manager->generateAllInputVisualizationInformations();
        for (const auto& information : informations) {
            const platform::Rect r = information->rectInCanvas();
            EXPECT_TRUE(finite(r)) << hostile.name;
        }
        // Every shown letter gets its restoration at least; the last offer of the first letter
        // goes in and the layout stays sound.
        LetterPointer first;
        for (const auto& letter : result->allInputComponentLettersWithObjects()) {
            std::vector<std::string> keys;
            auto offers = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(letter, &keys);
            ASSERT_FALSE(keys.empty()) << hostile.name;
            EXPECT_EQ(keys.front(), kOriginalCategory) << hostile.name;
            // Despite its name this holds an offer, not the letter: the last one in the last
            // category of the first letter shown. Later letters leave it as it is.
            if (!first)
                first = offers[keys.back()].back();
        }
        // The order of the conditions matters. The result is looked at after the exchange, and it
        // may be empty even when the exchange succeeded, so soundness is checked if there is a
        // layout.
        if (first && manager->substituteLetterWithSameIdentifierInInputWithLetter(first) && manager->result()) {
            expectSoundResult(manager->result(), hostile.name);
            manager->result()->teardown();
        }
        // The first layout is separate from the substituted one and is torn down in either case,
        // before the input it was made from.
        result->teardown();
        hostile.input->teardown();
    }
}
