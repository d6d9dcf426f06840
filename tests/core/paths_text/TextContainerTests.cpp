// The text container: settings, batching, undo of text changes, copies, archives, and the
// layout that keeps letter objects (and their transforms) by position.

#include "TextTestSupport.h"

#include "core/helpers/HVPathsHelper.h"
#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/objects/ObjectsTestSupport.h"

#include <cmath>

namespace {
using namespace texttest;
using platform::Point;

// GoogleTest builds this fixture anew for each test, so undo counts, layout counts and recorded
// reports never carry over. The recorder is attached before the test body builds a container on
// the owner.
class TextContainerTest : public ::testing::Test
{
protected:
    void SetUp() override { owner->changes->addDelegate(reports); }
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<objectstest::Reports> reports = std::make_shared<objectstest::Reports>();
};

TEST_F(TextContainerTest, FontSizeIsClampedAndAnEqualSizeRegistersNoUndo)
{
    auto c = containerWithText(owner, u"Abc");
    // The helper's container is at 80 already, so this call is the equal-size case: it may leave
    // neither an undo step nor a report.
    c->setFontSize(80);
    EXPECT_EQ(owner->undo->undoCount(), 0u);
    c->setFontSize(1);
    EXPECT_FLOAT_EQ(c->fontSize(), 2);
    c->setFontSize(500);
    EXPECT_FLOAT_EQ(c->fontSize(), 400);
    // NaN compares false with both limits, so a clamp built from plain comparisons could let it
    // through. It has to land on the lower limit, 2, like a size that is too small.
    c->setFontSize(NAN);
    EXPECT_FLOAT_EQ(c->fontSize(), 2);
    // Three reports for four calls: 80 to 2, 2 to 400 and 400 to 2. The undo below takes back only
    // the last of them, so each change is a step of its own.
    EXPECT_EQ(reports->count("did fontSize"), 3u);
    owner->undo->undo();
    EXPECT_FLOAT_EQ(c->fontSize(), 400);
}

TEST_F(TextContainerTest, SettingTheSameTextChangesNothing)
{
    auto c = containerWithText(owner, u"Same");
    const int layouts = owner->didChangeCount;
    c->setText(u"Same");
    EXPECT_EQ(owner->undo->undoCount(), 0u);
    EXPECT_EQ(owner->didChangeCount, layouts);
}

TEST_F(TextContainerTest, MaximumWidthRelayoutsWithoutUndoOrReport)
{
    auto c = containerWithText(owner, u"one two three four");
    const std::size_t seen = reports->seen.size();
    // At this font size the four words need more than 150, so the text has to wrap. The line count
    // proves that a layout ran, since this setter leaves neither an undo step nor a report.
    c->setMaximumWidth(150);
    EXPECT_EQ(owner->undo->undoCount(), 0u);
    EXPECT_EQ(reports->count("did maximumWidth"), 0u);
    EXPECT_GT(c->lineOriginPositions().size(), 1u);
    (void)seen;
}

TEST_F(TextContainerTest, OmittedBreaksLayTwoLinesOutAsOneWithABlank)
{
    auto c = containerWithText(owner, u"AB\nCD");
    EXPECT_EQ(c->lineOriginPositions().size(), 2u);
    // Breaks now become blanks before the layout, so A, B, blank, C and D make five letters on one
    // line, with the blank at index 2. As a real break the same character starts a second line,
    // hence the count of 2 above.
    c->setOmitBreakCharacters(true);
    EXPECT_EQ(c->trimmedText(), u"AB CD");
    EXPECT_EQ(c->lineOriginPositions().size(), 1u);
    ASSERT_EQ(c->letters().size(), 5u);
    EXPECT_EQ(c->letters()[2]->letter(), u" ");
    EXPECT_TRUE(c->letters()[2]->isEmptyLetter());
}

TEST_F(TextContainerTest, LeadingAndTrailingControlCharactersMakeNoLetters)
{
    auto c = containerWithText(owner, u"\n\t\r AB \n\x01");
    // The blanks inside the control characters stay: one each side.
    EXPECT_EQ(c->trimmedText(), u" AB ");
    // Of nine characters four are left: blank, A, B, blank. Trimming takes control characters from
    // each end and stops at the first other character; a blank is such a character, so blanks at
    // the edge still get letters.
    EXPECT_EQ(c->letters().size(), 4u);
    c->setText(u"\n\nAB\n\n");
    EXPECT_EQ(c->letters().size(), 2u);
    EXPECT_EQ(c->lineOriginPositions().size(), 1u);
}

TEST_F(TextContainerTest, OneEndChangesRunsOneLayout)
{
    auto c = containerWithText(owner, u"Abc");
    const int before = owner->didChangeCount;
    c->beginChanges();
    // Batches nest: two begins need two ends. After the first end one batch is still open, so the
    // letters keep showing A although the text was set to Xyz; the second end runs a single layout
    // for all three setters.
    c->beginChanges();
    c->setText(u"Xyz");
    c->setKerning(4);
    c->setLineHeightMultiple(2);
    c->endChanges();
    EXPECT_EQ(owner->didChangeCount, before);
    EXPECT_EQ(c->letters()[0]->letter(), u"A");
    c->endChanges();
    EXPECT_EQ(owner->didChangeCount, before + 1);
    EXPECT_EQ(c->letters()[0]->letter(), u"X");
    // An unpaired end does not switch layout off for good.
    c->endChanges();
    c->setText(u"Q");
    EXPECT_EQ(c->letters().size(), 1u);
}

TEST_F(TextContainerTest, UndoingATextChangeBringsBackTheLettersAndTheirTransforms)
{
    auto c = containerWithText(owner, u"Abc");
    // A copy of the list, not a reference: its shared pointers keep the three letter objects alive
    // while the container shows a single letter, so the pointer comparisons at the end cannot
    // match a new object at a reused address.
    const auto before = c->letters();
    before[1]->setRotation(30);
    before[2]->setOffset(Point(5, 6));
    // Setting the transforms can register undo steps of its own. They are cleared so that the one
    // undo below takes back the text change and not a rotation or an offset.
    owner->undo->removeAllActions();
    owner->undo->beginUndoGrouping();
    c->setText(u"Q");
    owner->undo->endUndoGrouping();
    ASSERT_EQ(c->letters().size(), 1u);
    owner->undo->undo();
    ASSERT_EQ(c->letters().size(), 3u);
    EXPECT_EQ(c->text(), u"Abc");
    owner->undo->redo();
    ASSERT_EQ(c->letters().size(), 1u);
    EXPECT_EQ(c->letters()[0]->letter(), u"Q");
    // The letters have now left and returned twice. They must still be the objects from the start,
    // not new letters with equal values, or whoever holds one would act on a letter that is no
    // longer shown.
    owner->undo->undo();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(c->letters()[i], before[i]) << i;
    EXPECT_FLOAT_EQ(c->letters()[1]->rotation(), 30);
    EXPECT_EQ(c->letters()[2]->offset(), Point(5, 6));
    EXPECT_EQ(c->letters()[2]->letter(), u"c");
}

TEST_F(TextContainerTest, ACopyKeepsEveryLetterTransform)
{
    auto c = containerWithText(owner, u"Copy");
    auto l = c->letters();
    l[0]->setOffset(Point(1, 2));
    l[1]->setRotation(45);
    l[2]->setScalingX(2);
    l[2]->setScalingY(0.5f);
    l[3]->setShearX(0.25f);
    l[3]->setShearY(-0.5f);
    l[0]->setEnabled(false);
    l[1]->setPathOffset(3);
    l[1]->setPathOffsetJoinMode(1);
    c->setKerning(7);
    auto copy = platform::copyAs<MNTextContainer>(c);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->textContainerDelegate(), nullptr);
    EXPECT_EQ(copy->text(), u"Copy");
    EXPECT_FLOAT_EQ(copy->kerning(), 7);
    ASSERT_EQ(copy->letters().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& a = l[i];
        const auto& b = copy->letters()[i];
        // Different objects with equal values: shared letters would make a change to the copy show
        // in the original.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->offset(), b->offset());
        EXPECT_EQ(a->rotation(), b->rotation());
        EXPECT_EQ(a->scalingX(), b->scalingX());
        EXPECT_EQ(a->scalingY(), b->scalingY());
        EXPECT_EQ(a->shearX(), b->shearX());
        EXPECT_EQ(a->shearY(), b->shearY());
        EXPECT_EQ(a->enabled(), b->enabled());
        EXPECT_EQ(a->pathOffset(), b->pathOffset());
        EXPECT_EQ(a->pathOffsetJoinMode(), b->pathOffsetJoinMode());
    }
}

TEST_F(TextContainerTest, FramesOfBlanksAreNullAndOfNothingZero)
{
    auto c = containerWithText(owner, u"a   b");
    c->setText(u"   ");
    EXPECT_EQ(c->letters().size(), 3u);
    // Three blanks are letters without ink, so there is nothing to enclose and the frame is the
    // null rectangle. Having no letters at all gives the zero rectangle instead, and code that
    // reads these frames has to expect both.
    EXPECT_TRUE(c->frameForUntransformedLetters().isNull());
    EXPECT_TRUE(c->frameForTransformedLetters().isNull());
    c->setText(u"");
    EXPECT_TRUE(c->letters().empty());
    EXPECT_EQ(c->frameForUntransformedLetters(), platform::Rect());
    EXPECT_EQ(c->frameForTransformedLetters(), platform::Rect());
    EXPECT_TRUE(c->createPathForAllLetters().isEmpty());
}

TEST_F(TextContainerTest, TimelineNameOfAGroupedPropertyFallsBack)
{
    auto c = containerWithText(owner, u"T");
    // The qualified call bypasses any override in the container and asks the base class directly,
    // so equal answers mean that the container adds no name of its own for this key.
    EXPECT_EQ(c->displayNameInTimelineForPropertyKey("fontSize"),
              c->MNTimelineAnimateableObject::displayNameInTimelineForPropertyKey("fontSize"));
    objectstest::expectEveryTextIsLocalized(c->customPropertyEditDictionaries(), "MNTextContainer");
}

// --- Layout -----------------------------------------------------------------------------------

TEST_F(TextContainerTest, TypingAtTheEndKeepsEveryLetterObject)
{
    auto c = containerWithText(owner, u"Type");
    const auto before = c->letters();
    before[3]->setRotation(12);
    c->setText(u"Typed");
    ASSERT_EQ(c->letters().size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(c->letters()[i], before[i]);
    EXPECT_FLOAT_EQ(c->letters()[3]->rotation(), 12);
    EXPECT_FLOAT_EQ(c->letters()[4]->rotation(), 0);
    EXPECT_EQ(c->letters()[4]->offset(), Point());
}

TEST_F(TextContainerTest, DeletingTheFirstCharacterShiftsGlyphsNotTransforms)
{
    auto c = containerWithText(owner, u"ABC");
    const auto before = c->letters();
    before[0]->setOffset(Point(10, 0));
    before[1]->setRotation(20);
    // Transforms belong to the place, not to the character. Place 0 held A with offset (10, 0) and
    // now shows B with that offset; place 1 held B turned by 20 and now shows C turned by 20.
    c->setText(u"BC");
    ASSERT_EQ(c->letters().size(), 2u);
    EXPECT_EQ(c->letters()[0], before[0]);
    EXPECT_EQ(c->letters()[0]->letter(), u"B");
    EXPECT_EQ(c->letters()[0]->offset(), Point(10, 0));
    EXPECT_EQ(c->letters()[1]->letter(), u"C");
    EXPECT_FLOAT_EQ(c->letters()[1]->rotation(), 20);
    // The surplus third letter is let go with its link to the container cleared. It can still be
    // asked because the copied list holds it.
    EXPECT_EQ(before[2]->textContainer(), nullptr);
}

TEST_F(TextContainerTest, InkIsCentredAndLineOriginsMoveWithTheLetters)
{
    auto c = containerWithText(owner, u"Wide line\nab");
    const platform::Rect ink = c->frameForUntransformedLetters();
    EXPECT_NEAR(center(ink).x, 0, 1e-9);
    EXPECT_NEAR(center(ink).y, 0, 1e-9);
    ASSERT_EQ(c->lineOriginPositions().size(), 2u);
    EXPECT_GT(c->lineOriginPositions()[0].y, c->lineOriginPositions()[1].y);

    // The same T moves the raw layout's origins and glyphs.
    const std::u16string text = c->trimmedText();
    const platform::Font font = shippedFont();
    std::vector<Point> origins;
    // The numbers after text and font are alignment 2, line height multiple 1, kerning 0 and
    // maximum width 10000. They have to give the layout the container made, or the results would
    // differ by more than one shift. The final false keeps the blanks.
    auto raw = HVPathsHelper::
        separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
            &text, &font, 2, 1, 0, 10000, nullptr, nullptr, &origins, nullptr, nullptr, nullptr, false);
    ASSERT_TRUE(raw);
    // T is read off the first glyph: if its raw box starts at x 5 and the container's at x -195, T
    // is -200 in x. Both line origins must have moved by the same amount to stay with their
    // glyphs.
    const Point t(c->letters()[0]->letterPath()->boundingBox().origin.x - (*raw)[0].boundingBox().origin.x,
                  c->letters()[0]->letterPath()->boundingBox().origin.y - (*raw)[0].boundingBox().origin.y);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(c->lineOriginPositions()[i].x, origins[i].x + t.x, 1e-9);
        EXPECT_NEAR(c->lineOriginPositions()[i].y, origins[i].y + t.y, 1e-9);
    }
    // Changing the alignment moves the short line; the ink stays centred.
    const double before = c->letters().back()->letterOffsetToFirst().x;
    // The offset compared below is measured from the first letter, so the shift that recentres the
    // ink drops out of it. Left alignment brings the short second line under the start of the
    // first, which makes the last letter's distance smaller.
    c->setTextAlignment(MNTextContainer::kAlignmentLeft);
    EXPECT_LT(c->letters().back()->letterOffsetToFirst().x, before);
    EXPECT_NEAR(center(c->frameForUntransformedLetters()).x, 0, 1e-9);
}

TEST_F(TextContainerTest, KerningWidensEveryNeighbourDistanceByExactlyItsValue)
{
    auto c = containerWithText(owner, u"Kerning");
    std::vector<double> plain;
    for (const auto& l : c->letters())
        plain.push_back(l->letterOffsetToFirst().x);
    c->setKerning(10);
    ASSERT_EQ(c->letters().size(), plain.size());
    // Offsets to the first letter grow by 10 for each gap passed, so letter 2 moves by 20 and
    // letter 3 by 30. The distance between neighbours is what must grow by 10, so the loop starts
    // at 1.
    for (std::size_t i = 1; i < plain.size(); ++i) {
        const double wider =
            c->letters()[i]->letterOffsetToFirst().x - c->letters()[i - 1]->letterOffsetToFirst().x;
        EXPECT_NEAR(wider - (plain[i] - plain[i - 1]), 10.0, 1e-6) << i;
    }
}

TEST_F(TextContainerTest, ABlankIsAnEmptyLetter)
{
    auto c = containerWithText(owner, u"a b");
    ASSERT_EQ(c->letters().size(), 3u);
    const auto& blank = c->letters()[1];
    EXPECT_TRUE(blank->isEmptyLetter());
    EXPECT_FALSE(blank->canEditLetterProperties());
    EXPECT_EQ(blank->letter(), u" ");
    EXPECT_TRUE(blank->createTransformedLetterPath().isEmpty());
    // The same lack of ink is answered in two ways: a zero rectangle here, and no value at all
    // from the call that takes an additional transform.
    EXPECT_EQ(blank->transformedLetterBoundingBox(), platform::Rect());
    EXPECT_FALSE(blank->transformedLetterBoxWithAdditionalTransform(std::nullopt).has_value());
}

// --- Archives ---------------------------------------------------------------------------------

TEST_F(TextContainerTest, ArchiveKeepsTextFontSettingsAndLetterTransforms)
{
    auto c = containerWithText(owner, u"Arch\nive");
    c->setKerning(3);
    c->setLineHeightMultiple(1.5f);
    c->setTextAlignment(MNTextContainer::kAlignmentRight);
    c->letters()[2]->setRotation(33);
    c->letters()[5]->setOffset(Point(-4, 9));
    c->letters()[6]->setEnabled(false);
    auto read = archive_test::roundTrip(c);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(), c->text());
    ASSERT_TRUE(read->font());
    EXPECT_EQ(read->font()->facePostScriptName(), c->font()->facePostScriptName());
    EXPECT_FLOAT_EQ(read->fontSize(), 80);
    EXPECT_FLOAT_EQ(read->kerning(), 3);
    EXPECT_FLOAT_EQ(read->lineHeightMultiple(), 1.5f);
    EXPECT_EQ(read->textAlignment(), MNTextContainer::kAlignmentRight);
    ASSERT_EQ(read->letters().size(), c->letters().size());
    EXPECT_FLOAT_EQ(read->letters()[2]->rotation(), 33);
    EXPECT_EQ(read->letters()[5]->offset(), Point(-4, 9));
    EXPECT_FALSE(read->letters()[6]->enabled());
    EXPECT_EQ(read->letters()[5]->textContainer(), read);
    EXPECT_FALSE(read->isCurrentlyDecoding());
}

TEST_F(TextContainerTest, ArchiveWithLettersForVisibleGlyphsOnlyMapsThemBack)
{
    auto c = containerWithText(owner, u"A B");
    // Older files kept letters for the glyphs with ink only: "A" and "B".
    auto a = MNTextContainerLetter::create(c);
    auto b = MNTextContainerLetter::create(c);
    a->setRotation(10);
    b->setRotation(20);
    // Two letters are stored for three glyphs. Matching by plain position would give the blank the
    // rotation of 20 and leave B without one; instead the blank gets a letter with rotation 0 and
    // the second stored letter goes to B.
    c->setLetters({a, b});
    auto read = archive_test::roundTrip(c);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->letters().size(), 3u);
    EXPECT_FLOAT_EQ(read->letters()[0]->rotation(), 10);
    EXPECT_EQ(read->letters()[0]->letter(), u"A");
    EXPECT_FLOAT_EQ(read->letters()[1]->rotation(), 0);
    EXPECT_TRUE(read->letters()[1]->isEmptyLetter());
    EXPECT_FLOAT_EQ(read->letters()[2]->rotation(), 20);
    EXPECT_EQ(read->letters()[2]->letter(), u"B");
}

TEST_F(TextContainerTest, BadArchivedValuesAreMadeSafe)
{
    auto c = containerWithText(owner, u"Hi");
    // More letters than glyphs, values the setters would never store.
    MNTextContainer::LetterList many;
    for (int i = 0; i < 5; ++i)
        many.push_back(MNTextContainerLetter::create(c));
    // Passing false stores the values without limiting them, which is how they get into the
    // archive. On reading, 1e9 and -1e9 become 10000 and -10000, NaN becomes 0 and infinity
    // becomes 10000.
    many[0]->setOffsetClampToReasonableValues(Point(1e9, -1e9), false);
    many[1]->setOffsetClampToReasonableValues(Point(NAN, INFINITY), false);
    c->setLetters(many);
    auto bytes =
        platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(c)));
    ASSERT_TRUE(bytes);
    auto read = archive_test::readRoot<MNTextContainer>(*bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->letters().size(), 2u);
    EXPECT_EQ(read->letters()[0]->offset(), Point(10000, -10000));
    EXPECT_EQ(read->letters()[1]->offset(), Point(0, 10000));

    // An alignment outside 0 to 3 reads as centred.
    auto odd = archive_test::archiveWithKeys<MNTextContainer>([](platform::KeyedArchiver& coder) {
        coder.encodeString("odd", "text");
        coder.encodeInt64(17, "textAlignment");
        coder.encodeFloat(NAN, "kerning");
        platform::encodeFont(coder, shippedFont(1e7), "font");
    });
    auto oddRead = archive_test::readRoot<MNTextContainer>(odd);
    ASSERT_TRUE(oddRead);
    EXPECT_EQ(oddRead->textAlignment(), MNTextContainer::kAlignmentCenter);
    EXPECT_EQ(oddRead->letters().size(), 3u);
    // A font size no setter would store is brought within the container's range.
    EXPECT_FLOAT_EQ(oddRead->fontSize(), 400);
}

TEST_F(TextContainerTest, LetterRotationDecodedOutOfRangeIsClamped)
{
    auto bytes = archive_test::archiveWithKeys<MNTextContainerLetter>([](platform::KeyedArchiver& coder) {
        // Reading brings a value that is too large or infinite to 10000. NaN in a scale becomes 1,
        // the value that changes nothing, where 0 would flatten the letter. The enabled key is not
        // written and has to read as true.
        coder.encodeFloat(1e8f, "rotation");
        coder.encodeFloat(NAN, "scalingX");
        coder.encodeFloat(INFINITY, "shearY");
    });
    auto letter = archive_test::readRoot<MNTextContainerLetter>(bytes);
    ASSERT_TRUE(letter);
    EXPECT_FLOAT_EQ(letter->rotation(), 10000);
    EXPECT_FLOAT_EQ(letter->scalingX(), 1);
    EXPECT_FLOAT_EQ(letter->shearY(), 10000);
    EXPECT_TRUE(letter->enabled());
}

} // namespace
