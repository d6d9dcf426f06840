#include "core/paths_text/MNTextContainerEditingOverlay.h"

#include "platform/text/Font.h"

#include <gtest/gtest.h>

namespace {

using Letter = MNTextContainerEditingOverlay::Letter;
using platform::Point;
using platform::Rect;

// Letters of a word set side by side with their glyph outlines at 100 points.
std::vector<Letter> lettersOf(const std::u32string& word)
{
    const auto font = platform::Font::withName("LiberationSans", 100);
    EXPECT_TRUE(font);
    std::vector<Letter> letters;
    double x = 0;
    for (char32_t c : word) {
        const std::uint32_t glyph = font->glyphForCharacter(c);
        const auto move = platform::transformMakeTranslation(x, 0);
        Letter letter;
        letter.transformedPath = font->outlineOfGlyph(glyph, &move);
        letter.isEmptyLetter = letter.transformedPath.isEmpty();
        letter.transformedBox = letter.isEmptyLetter ? Rect(0, 0, 0, 0) : letter.transformedPath.pathBoundingBox();
        const Rect b = letter.transformedBox;
        letter.corners[0] = Point(b.origin.x, b.origin.y);
        letter.corners[1] = Point(b.origin.x + b.size.width, b.origin.y);
        letter.corners[2] = Point(b.origin.x + b.size.width, b.origin.y + b.size.height);
        letter.corners[3] = Point(b.origin.x, b.origin.y + b.size.height);
        letter.letterOffsetToFirst = Point(x, 0);
        letters.push_back(letter);
        x += font->advanceOfGlyph(glyph);
    }
    return letters;
}

TEST(TextEditingOverlay, TheHoleOfAnOIsNotTheLetter)
{
    const auto letters = lettersOf(U"xo");
    const Rect o = letters[1].transformedBox;
    const Point centre(o.origin.x + o.size.width / 2, o.origin.y + o.size.height / 2);
    EXPECT_FALSE(MNTextContainerEditingOverlay::letterIndexAtPoint(letters, centre));
    // On the ring, left of the hole.
    const Point ring(o.origin.x + o.size.width * 0.08, centre.y);
    EXPECT_EQ(MNTextContainerEditingOverlay::letterIndexAtPoint(letters, ring), 1u);
    EXPECT_FALSE(MNTextContainerEditingOverlay::letterIndexAtPoint(letters, Point(-50, -50)));
}

TEST(TextEditingOverlay, CaretStandsAtLetterEdgesAndAfterATrailingBlank)
{
    const auto letters = lettersOf(U"ab ");
    // Before letter 1: its left edge, bottom to top.
    auto line = MNTextContainerEditingOverlay::caretLineForLetterIndex(letters, 1, 100);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->first, letters[1].corners[0]);
    EXPECT_EQ(line->second, letters[1].corners[3]);
    // After the trailing blank: 0.4 font sizes right of the blank's origin, 0.7 high.
    line = MNTextContainerEditingOverlay::caretLineForLetterIndex(letters, 3, 100);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->first.x, letters[2].letterOffsetToFirst.x + 40);
    EXPECT_DOUBLE_EQ(line->second.y - line->first.y, 70);
    // After a last letter with an outline: its right edge.
    const auto word = lettersOf(U"ab");
    line = MNTextContainerEditingOverlay::caretLineForLetterIndex(word, 2, 100);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->first, word[1].corners[1]);
    EXPECT_EQ(line->second, word[1].corners[2]);
    EXPECT_FALSE(MNTextContainerEditingOverlay::caretLineForLetterIndex(word, 3, 100));
    EXPECT_FALSE(MNTextContainerEditingOverlay::caretLineForLetterIndex({}, 0, 100));
}

TEST(TextEditingOverlay, InputMethodBoxOfLetterRanges)
{
    const auto letters = lettersOf(U"ab c");
    // An empty range at the end is the last letter's box.
    EXPECT_EQ(MNTextContainerEditingOverlay::boxOfLettersInRange(letters, 4, 0), letters[3].transformedBox);
    EXPECT_EQ(MNTextContainerEditingOverlay::boxOfLettersInRange(letters, 0, 2),
              platform::rectUnion(letters[0].transformedBox, letters[1].transformedBox));
    // The blank adds nothing; a blank alone gives the zero rectangle.
    EXPECT_EQ(MNTextContainerEditingOverlay::boxOfLettersInRange(letters, 1, 2), letters[1].transformedBox);
    EXPECT_EQ(MNTextContainerEditingOverlay::boxOfLettersInRange(letters, 2, 1), Rect(0, 0, 0, 0));
    // Longer than the text: no letter.
    EXPECT_EQ(MNTextContainerEditingOverlay::boxOfLettersInRange(letters, 0, 9), Rect(0, 0, 0, 0));
}

} // namespace
