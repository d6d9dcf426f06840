// The typed input: letters made from what a person typed, read back, trimmed, cut into words,
// case pieces and layout runs; identifiers that survive copies; replacement by identifier; case
// conversion by the Unicode rules.

#include "TypographyTestSupport.h"

#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "platform/foundation/KeyValueObserving.h"

using namespace typographytest;

namespace {

using Range = MNTypographyLetterRange;

// Each pair is a location and a length, not a start and an end: {5, 4} covers the letters 5 to 8.
std::vector<Range> ranges(std::initializer_list<std::pair<std::int64_t, std::int64_t>> list)
{
    std::vector<Range> made;
    for (auto [location, length] : list)
        made.push_back({location, length});
    return made;
}

// Turns a list into text such as "(0, 3) (4, 4) ", so that a failed comparison prints both lists.
// An empty list gives "", which the tests also use for "no ranges".
std::string describe(const std::vector<Range>& list)
{
    std::string text;
    for (const auto& r : list)
        text += "(" + std::to_string(r.location) + ", " + std::to_string(r.length) + ") ";
    return text;
}

// "A" for a text letter, "_" for a separator, "#" for an object letter.
std::string kinds(const Component::LetterList& letters)
{
    // The cast to char keeps a single byte, so this suits ASCII input; the test with other scripts
    // reads its letters directly. What is neither text nor separator falls through to "#".
    std::string text;
    for (const auto& letter : letters)
        text += letter->asTextLetter()        ? std::string(1, char(letter->asTextLetter()->letter()))
                : letter->isSeparatorLetter() ? std::string("_")
                                              : std::string("#");
    return text;
}

// Hands out the component alone. Tests that also need the input, to copy it or tear it down, call
// inputWith themselves and keep the pointer.
std::shared_ptr<Component> componentWith(std::u16string_view typed)
{
    auto input = inputWith(typed);
    return input->nameComponent();
}

} // namespace

TEST(TypographyInputLetters, TypedTextBecomesTextAndSeparatorLettersAndReadsBack)
{
    // One letter per typed unit: two spaces stay two separators and are not merged, so the text
    // read back equals the typed text exactly.
    struct Case {
        std::u16string typed;
        std::string kinds;
    };
    const std::vector<Case> cases = {
        {u"A B", "A_B"},
        {u"", ""},
        {u"  ", "__"},
        {u"&3", "&3"},
    };
    for (const auto& c : cases) {
        auto component = componentWith(c.typed);
        EXPECT_EQ(kinds(component->letters()), c.kinds);
        EXPECT_EQ(component->completeStringOfTextLetterCharacters(), c.typed);
        for (const auto& letter : component->letters()) {
            // Letters point back to the component that holds them; the copy test relies on the
            // same link.
            EXPECT_EQ(letter->component(), component);
        }
    }
    // Any code unit becomes a letter of its own: a lone surrogate, a letter of another script.
    auto odd = componentWith(u"\xD83Dω");
    // The hex escape ends before ω, which is no hex digit, so the literal holds two units. The
    // assertion stops the test before letters 0 and 1 are indexed.
    ASSERT_EQ(odd->letters().size(), 2u);
    EXPECT_EQ(odd->letters()[0]->asTextLetter()->letter(), char16_t(0xD83D));
    // Half a surrogate pair has no case of its own, so it counts as "other", while ω is classed by
    // Unicode and not by an ASCII range.
    EXPECT_EQ(odd->letters()[0]->asTextLetter()->type(), TextLetter::kTypeOther);
    EXPECT_EQ(odd->letters()[1]->asTextLetter()->type(), TextLetter::kTypeLowercase);
}

TEST(TypographyInputLetters, TrimmingDropsSeparatorsAtBothEndsOnly)
{
    struct Case {
        std::u16string typed;
        std::string trimmed;
    };
    for (const auto& c : std::vector<Case> {{u"  A ", "A"}, {u"   ", ""}, {u" A B ", "A_B"}, {u"AB", "AB"}, {u"", ""}}) {
        auto component = componentWith(c.typed);
        // Trimming changes the component in place. Input of separators alone ends with no letters,
        // and the space inside " A B " stays.
        component->trimWhitespaces();
        EXPECT_EQ(kinds(component->letters()), c.trimmed);
    }
}

TEST(TypographyInputLetters, WordAndCaseRangesCutWhereTheTextSays)
{
    // In " AB  C" the letters A and B are at 1 and 2, the spaces at 0, 3 and 4, and C at 5.
    // Neither the leading space nor the double one yields an empty range.
    EXPECT_EQ(describe(componentWith(u" AB  C")->rangesOfLettersSeparatedWithSpaces()), describe(ranges({{1, 2}, {5, 1}})));
    EXPECT_EQ(describe(componentWith(u"")->rangesOfLettersSeparatedWithSpaces()), "");
    EXPECT_EQ(describe(componentWith(u"Sun Rise")->rangesOfLettersSeparatedWithSpaces()), describe(ranges({{0, 3}, {4, 4}})));

    struct Case {
        std::u16string typed;
        bool spaces, lowerUpper, upperLower;
        std::vector<Range> expected;
    };
    // The flags work one by one. "camelCase" is cut between l (4) and C (5), giving {0, 5} and {5,
    // 4}; the change from C to a is ignored because upperLower is off. "ABcd" with upperLower is
    // cut between B and c, so the capital before the change stays in the left piece. With no flag
    // set even the space is no cut, and "Sun Rise" is one range of 8.
    const std::vector<Case> cases = {
        {u"camelCase", true, true, false, ranges({{0, 5}, {5, 4}})},
        {u"ABcd", false, false, true, ranges({{0, 2}, {2, 2}})},
        {u"ABcd", false, true, false, ranges({{0, 4}})},
        {u"Sun Rise", true, false, false, ranges({{0, 3}, {4, 4}})},
        {u"Sun Rise", false, false, false, ranges({{0, 8}})},
        // A digit carries the comparison on: after it no case change is seen.
        {u"a1B", false, true, false, ranges({{0, 3}})},
        {u"aB", false, true, false, ranges({{0, 1}, {1, 1}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(componentWith(c.typed)->rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(
                      c.spaces, c.lowerUpper, c.upperLower)),
                  describe(c.expected))
            << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST(TypographyInputLetters, LayoutRunsKeepObjectLettersApart)
{
    // The typed letters are A, B, a separator and C. The object goes in at 3, before C, and a
    // second separator at 4, between the object and C, which makes AB_#_C.
    auto component = componentWith(u"AB C");
    auto letters = component->letters();
    letters.insert(letters.begin() + 3, objectLetter(component));
    letters.insert(letters.begin() + 4, SeparatorLetter::createWithComponent(component));
    // The inserts above changed a local copy of the list; the component sees the new letters from
    // here on.
    component->setLetters(letters);
    ASSERT_EQ(kinds(component->letters()), "AB_#_C");

    auto describeRuns = [](const std::vector<Component::LetterList>& runs) {
        std::string text;
        for (const auto& run : runs)
            text += "[" + kinds(run) + "]";
        return text;
    };
    // The range {0, 0} stands for the whole list, not for nothing. The object letter gets a run of
    // its own, and a separator stays in the run of the text beside it.
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({0, 0}, false)), "[AB_][#][_C]");
    // With the extra run, the separator after AB gets its own run and an empty run follows it,
    // before the object. The separator after the object still shares its run with C.
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({0, 0}, true)), "[AB][_][][#][_C]");
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({1, 2}, false)), "[B_]");
    // A range past the end lays out what is there; an empty or negative one nothing.
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({4, 10}, false)), "[_C]");
    // Index 6 is just past the last of the six letters. A length of 0 takes the whole list at
    // location 0, but not here.
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({6, 0}, false)), "");
    EXPECT_EQ(describeRuns(component->twoDimensionalLetterRunsFromRangeExtraRunForSpace({1, -3}, false)), "");

}

TEST(TypographyInputLetters, CopiesKeepIdentifiersAndReplacementKeepsTheFirstOriginal)
{
    auto input = inputWith(u"Sun", u"S", u"Day");
    auto copy = platform::copyAs<Input>(input);
    ASSERT_TRUE(copy);
    // The copied component must belong to the copied input; a link left on the source would tie
    // the two together.
    ASSERT_EQ(copy->nameComponent()->input(), copy);
    const auto& originals = input->nameComponent()->letters();
    const auto& copies = copy->nameComponent()->letters();
    ASSERT_EQ(copies.size(), originals.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // The letters are new objects with the old identifiers, so a letter of one input can be
        // matched to its counterpart in the other.
        EXPECT_NE(copies[i], originals[i]);
        EXPECT_EQ(copies[i]->identifier(), originals[i]->identifier());
        EXPECT_EQ(copies[i]->component(), copy->nameComponent());
    }
    // Identifiers differ between letters.
    EXPECT_NE(originals[0]->identifier(), originals[1]->identifier());

    // An object letter standing in for the copied "u", found by identifier through the components.
    auto uLetter = copies[1];
    std::shared_ptr<BaseLetter> replacement = objectLetter(copy->nameComponent());
    // The replacement is looked up by identifier, so it must carry that of the "u" before the
    // call. With its own fresh identifier it would find nothing, as the check with a new object
    // letter below shows.
    replacement->setIdentifier(uLetter->identifier());
    ASSERT_TRUE(copy->replaceLetterWithSameIdentifierWithLetterInInputComponents(replacement));
    EXPECT_EQ(copy->nameComponent()->letters()[1], replacement);
    EXPECT_EQ(replacement->originalLetterIfLetterHasBeenReplaced(), uLetter);

    // A second replacement keeps the first letter as the original.
    auto second = platform::copyAs<BaseLetter>(replacement);
    // The copy has the replacement's identifier and so takes its place. Its original is the typed
    // "u", not the object letter it pushed out, so replacements do not build a chain.
    ASSERT_TRUE(copy->nameComponent()->replaceLetterWithSameIdentifierWithLetter(second));
    EXPECT_EQ(second->originalLetterIfLetterHasBeenReplaced(), uLetter);

    // The tagline is asked after the name and the initials; an unknown identifier finds nothing.
    auto tagLetter = platform::copyAs<BaseLetter>(copy->taglineComponent()->letters()[2]);
    // The letter is the "y" of "Day". Its identifier is in neither the name nor the initials, so
    // the search has to go on to the tagline.
    EXPECT_TRUE(copy->replaceLetterWithSameIdentifierWithLetterInInputComponents(tagLetter));
    EXPECT_EQ(copy->taglineComponent()->letters()[2], tagLetter);
    EXPECT_FALSE(copy->replaceLetterWithSameIdentifierWithLetterInInputComponents(objectLetter(copy->nameComponent())));
    // Null is accepted and reported as not replaced.
    EXPECT_FALSE(copy->nameComponent()->replaceLetterWithSameIdentifierWithLetter(nullptr));

    // Letters found by character count with their original when they are no text letter.
    auto object = objectLetter(copy->nameComponent());
    object->setOriginalLetterIfLetterHasBeenReplaced(copies[0]);
    auto letters = copy->nameComponent()->letters();
    letters.push_back(object);
    copy->nameComponent()->setLetters(letters);
    // The name now holds S, an object for "u", n, and an object whose original is S. Against the
    // set "Sn" the first, third and fourth match; the second is judged by its original "u" and
    // left out.
    EXPECT_EQ(copy->nameComponent()->lettersWithCharactersInSet(u"Sn").size(), 3u);

    input->teardown();
    copy->teardown();
}

TEST(TypographyInputLetters, CaseConversionTakesTheFirstUnitOfTheUnicodeForm)
{
    // A letter holds one UTF-16 unit, so a longer conversion is cut to its first: ß becomes "SS"
    // in Unicode upper case and is stored as S. Units without case, such as digits and lone
    // surrogates, come back unchanged.
    struct Case {
        char16_t letter;
        std::int32_t type;
        char16_t upper, lower;
    };
    const std::vector<Case> cases = {
        {u'ß', TextLetter::kTypeLowercase, u'S', u'ß'},
        {u'a', TextLetter::kTypeLowercase, u'A', u'a'},
        {u'Q', TextLetter::kTypeUppercase, u'Q', u'q'},
        {u'ǅ', TextLetter::kTypeUppercase, u'Ǆ', u'ǆ'},  // title case counts as upper case
        {u'Ω', TextLetter::kTypeUppercase, u'Ω', u'ω'},
        {u'7', TextLetter::kTypeOther, u'7', u'7'},
        {u'&', TextLetter::kTypeOther, u'&', u'&'},
        {char16_t(0xD800), TextLetter::kTypeOther, char16_t(0xD800), char16_t(0xD800)},
    };
    for (const auto& c : cases) {
        // A letter may be made without a component; type and conversion depend on the unit alone.
        auto letter = TextLetter::createWithComponentAndLetter(nullptr, c.letter);
        EXPECT_EQ(letter->type(), c.type) << int(c.letter);
        letter->convertToUppercase();
        EXPECT_EQ(letter->letter(), c.upper) << int(c.letter);
        // Conversion overwrites the letter, so the lower case needs a fresh one: ß that had
        // already become S would give s and not ß.
        auto lower = TextLetter::createWithComponentAndLetter(nullptr, c.letter);
        lower->convertToLowercase();
        EXPECT_EQ(lower->letter(), c.lower) << int(c.letter);
    }
    // A component converts its letters and leaves separators and objects alone.
    auto component = componentWith(u"ßa b");
    component->convertToUppercase();
    // Four letters stay four: ß gives a single S, and the separator is read back as a space.
    EXPECT_EQ(component->completeStringOfTextLetterCharacters(), u"SA B");
}

TEST(TypographyInputLetters, ListOperationsAnnounceLettersAndConversionsDoNot)
{
    auto input = inputWith(u"AB");
    auto component = input->nameComponent();
    int announcements = 0;
    auto observer = std::make_shared<int>(0);
    // The shared int serves merely as the observer's identity, for adding and later removing it;
    // the counting is done by the callback, through a reference to the local counter.
    component->addObserver(observer, "letters", platform::ObservingOptions::None,
                           [&](const platform::ObservedChange&) { ++announcements; });

    component->addLetter(SeparatorLetter::createWithComponent(component));
    component->addLetterAtIndex(TextLetter::createWithComponentAndLetter(component, u'Z'), 0);
    // An index past the end appends. "AB" has grown to "ZAB " by now, so Y lands at 4.
    component->addLetterAtIndex(TextLetter::createWithComponentAndLetter(component, u'Y'), 99);
    EXPECT_EQ(announcements, 3);
    EXPECT_EQ(component->completeStringOfTextLetterCharacters(), u"ZAB Y");
    component->removeLettersInRange({1, 2});
    // The list has three letters here, so a range that starts at 10 removes nothing and does no
    // harm.
    component->removeLettersInRange({10, 5});
    EXPECT_EQ(component->completeStringOfTextLetterCharacters(), u"Z Y");
    component->removeLetter(component->lastLetter());
    // The three removal calls, the one that took nothing out included, bring the count from 3 to
    // 6.
    EXPECT_EQ(announcements, 6);
    component->convertToLowercase();
    component->trimWhitespaces();
    // Conversion and trimming do change the letters, from "Z " to "z", yet an observer of
    // "letters" hears nothing of it.
    EXPECT_EQ(announcements, 6);
    EXPECT_EQ(component->completeStringOfTextLetterCharacters(), u"z");
    component->forceSetCompleteString(u"Sun");
    // One for clearing, one per letter.
    EXPECT_EQ(announcements, 10);
    // The old "z" is gone: setting the string replaces the letters and does not append to them.
    EXPECT_EQ(component->firstLetter()->asTextLetter()->letter(), u'S');
    component->removeAllLetters();
    // An empty component answers with null letters and an empty string, even for a range of four,
    // so callers must test firstLetter and lastLetter before using them.
    EXPECT_FALSE(component->hasAnyLetters());
    EXPECT_FALSE(component->firstLetter());
    EXPECT_FALSE(component->lastLetter());
    EXPECT_EQ(component->stringOfTextLetterCharactersInRange({0, 4}), u"");
    component->removeObserver(observer);
    input->teardown();
    // After teardown the input no longer hands out its name component, even though this test still
    // holds a pointer to it.
    EXPECT_FALSE(input->nameComponent());
}

TEST(TypographyInputLetters, ATextLetterStandsForItselfAsATextObjectWithItsTransform)
{
    auto letter = TextLetter::createWithComponentAndLetter(nullptr, u'R');
    // The two scalings differ, so a mix-up of the axes on the way into the text object would show.
    letter->setRotation(15);
    letter->setScalingX(1.5f);
    letter->setScalingY(0.5f);
    auto font = platform::Font::withName("NimbusSans-Bold", 60);
    // The font is dereferenced below, so the test must stop here if it cannot be found.
    ASSERT_TRUE(font);
    auto information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation::createWithLetterAndPlatformFont(
        letter, *font);
    auto object = std::dynamic_pointer_cast<MNTextObject>(letter->objectToUseAsSubstitutionWithAdditionalLetterInformation(information));
    ASSERT_TRUE(object);
    // The substitute is free-standing: it belongs to no canvas until someone adds it.
    EXPECT_FALSE(object->objectsContainer());
    ASSERT_EQ(object->textContainer()->letters().size(), 1u);
    EXPECT_EQ(object->textContainer()->text(), u"R");
    EXPECT_EQ(object->textContainer()->font()->facePostScriptName(), "NimbusSans-Bold");
    // The transform is carried by the single letter inside the text container, which is where it
    // has to be read.
    EXPECT_FLOAT_EQ(object->textContainer()->letters()[0]->rotation(), 15);
    EXPECT_FLOAT_EQ(object->textContainer()->letters()[0]->scalingX(), 1.5f);
    EXPECT_FLOAT_EQ(object->textContainer()->letters()[0]->scalingY(), 0.5f);
    const platform::Rect bounds = letter->boundsOfLetterInPlatformFont(*font);
    EXPECT_GT(bounds.size.height, 30);
    // The copy keeps every field.
    auto copy = platform::copyAs<TextLetter>(std::shared_ptr<TextLetter>(letter));
    EXPECT_EQ(copy->letter(), u'R');
    EXPECT_FLOAT_EQ(copy->rotation(), 15);
    EXPECT_FLOAT_EQ(copy->scalingX(), 1.5f);
    // A letter copied by itself keeps its identifier too, just as one copied along with its input
    // does.
    EXPECT_EQ(copy->identifier(), letter->identifier());
}
