#include "core/paths_text/MNTextContainerTextInputState.h"

#include <gtest/gtest.h>

namespace {

using Direction = MNTextContainerTextInputState::CaretDirection;
using State = MNTextContainerTextInputState;

TEST(TextInputState, CaretMovesAlongLinesAndLetters)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::size_t lettersEnd;
        std::size_t from;
        Direction direction;
        bool moves;
        std::size_t to;
    };
    const std::u16string two = u"abc\ndef";
    const Case cases[] = {
        {"up from the middle of line 2 goes to the end of line 1", two, 7, 5, Direction::Up, true, 3},
        {"up from the end of line 1 goes to 0", two, 7, 3, Direction::Up, true, 0},
        {"up at 0 does not move", two, 7, 0, Direction::Up, false, 0},
        {"down from the middle of line 1 goes to its end", two, 7, 1, Direction::Down, true, 3},
        {"down from the end of line 1 goes to the end of line 2", two, 7, 3, Direction::Down, true, 7},
        {"down at the end does not move", two, 7, 7, Direction::Down, false, 7},
        {"right at the end does not move", two, 7, 7, Direction::Right, false, 7},
        {"right", two, 7, 2, Direction::Right, true, 3},
        {"left at 0 does not move", two, 7, 0, Direction::Left, false, 0},
        {"left", two, 7, 4, Direction::Left, true, 3},
        // A trailing break has no letter: right stops before it, left steps back over it.
        {"right stops at the last letter", u"ab\n", 2, 2, Direction::Right, false, 2},
        {"left from beyond a trailing break", u"ab\n", 2, 3, Direction::Left, true, 2},
        {"down on the last line ends at the last letter", u"ab\n", 2, 0, Direction::Down, true, 2},
        // Whole characters: a surrogate pair, a flag (two pairs), a letter with a combining mark.
        {"right over an emoji", u"a\U0001F600b", 4, 1, Direction::Right, true, 3},
        {"left over an emoji", u"a\U0001F600b", 4, 3, Direction::Left, true, 1},
        {"right over a flag", u"\U0001F1E9\U0001F1EAx", 5, 0, Direction::Right, true, 4},
        {"left over a combining sequence", u"xe\u0301y", 4, 3, Direction::Left, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State state;
        state.setCaretLocation(c.from);
        EXPECT_EQ(state.moveCaret(c.direction, c.text, c.lettersEnd), c.moves);
        EXPECT_EQ(state.caretLocation(), c.to);
    }
}

TEST(TextInputState, DirectionsFromTheCanvasVectors)
{
    EXPECT_EQ(State::directionForNormalizedVector(-1, 0), Direction::Left);
    EXPECT_EQ(State::directionForNormalizedVector(1, 0), Direction::Right);
    EXPECT_EQ(State::directionForNormalizedVector(0, -1), Direction::Down);
    EXPECT_EQ(State::directionForNormalizedVector(0, 1), Direction::Up);
    EXPECT_FALSE(State::directionForNormalizedVector(1, 1));
}

TEST(TextInputState, ReturnInsertsOneBreakAtTheCaret)
{
    State state;
    state.enterWithLettersEnd(3);
    EXPECT_FALSE(state.insertLineBreak(u"abc", u"x"));
    EXPECT_FALSE(state.insertLineBreak(u"abc", u"\r\n"));
    EXPECT_EQ(state.insertLineBreak(u"abc", u"\r"), u"abc\r");
    EXPECT_EQ(state.caretLocation(), 4u);
    state.setCaretLocation(1);
    EXPECT_EQ(state.insertLineBreak(u"abc", u"\n"), u"a\nbc");
    EXPECT_EQ(state.caretLocation(), 2u);
    // A caret beyond the end appends and comes to stand after the break.
    state.setCaretLocation(9);
    EXPECT_EQ(state.insertLineBreak(u"abc", u"\n"), u"abc\n");
    EXPECT_EQ(state.caretLocation(), 4u);
}

TEST(TextInputState, DeleteRemovesWholeCharacters)
{
    struct Case {
        std::u16string text;
        std::size_t caret;
        std::u16string result;
        std::size_t caretAfter;
    };
    const Case cases[] = {
        {u"abc", 0, u"abc", 0},                        // at the start: nothing, still handled
        {u"abc", 2, u"ac", 1},
        {u"abc", 9, u"abc", 9},                        // beyond the end: nothing
        {u"a\U0001F600", 3, u"a", 1},                   // both halves of the pair
        {u"xe\u0301", 3, u"x", 1},                      // the letter with its mark
        {u"\U0001F468\u200D\U0001F469", 5, u"", 0},     // a joined emoji sequence
    };
    for (const Case& c : cases) {
        State state;
        state.setCaretLocation(c.caret);
        EXPECT_EQ(state.deleteBackward(c.text), c.result);
        EXPECT_EQ(state.caretLocation(), c.caretAfter);
    }
}

TEST(TextInputState, ProvisionalTextReplacesItselfUntilCommitted)
{
    State state;
    std::u16string text = u"ab";
    state.enterWithLettersEnd(2);
    text = state.setMarkedText(text, u"k");
    EXPECT_EQ(text, u"abk");
    EXPECT_TRUE(state.hasMarkedRange());
    EXPECT_EQ(state.markedRange(), (MNTextRange{2, 1}));
    text = state.setMarkedText(text, u"ka");
    EXPECT_EQ(text, u"abka");
    text = state.setMarkedText(text, u"\u304B");
    EXPECT_EQ(text, u"ab\u304B");
    EXPECT_EQ(state.caretLocation(), 3u);
    // Commit replaces the provisional text with the final one.
    text = state.insertText(text, u"\u6F22\u5B57", {MNCanvasTextInputClient::kNotFound, 0});
    EXPECT_EQ(text, u"ab\u6F22\u5B57");
    EXPECT_FALSE(state.hasMarkedRange());
    EXPECT_EQ(state.caretLocation(), 4u);
    // An empty provisional string removes the provisional text.
    text = state.setMarkedText(text, u"zz");
    text = state.setMarkedText(text, u"");
    EXPECT_EQ(text, u"ab\u6F22\u5B57");
    EXPECT_FALSE(state.hasMarkedRange());
    EXPECT_EQ(state.caretLocation(), 4u);
    // Unmarking keeps the text as committed text.
    text = state.setMarkedText(text, u"q");
    state.clearMarkedFlag();
    text = state.insertText(text, u"!", {MNCanvasTextInputClient::kNotFound, 0});
    EXPECT_EQ(text, u"ab\u6F22\u5B57q!");
}

TEST(TextInputState, ReplacementRangesAndStaleRangesStayInsideTheText)
{
    State state;
    state.setCaretLocation(5);
    EXPECT_EQ(state.insertText(u"hello", u"J", {0, 1}), u"elloJ");
    EXPECT_EQ(state.caretLocation(), 5u);
    // A range past the end is ignored; a caret past the end is put at the end.
    state.setCaretLocation(40);
    EXPECT_EQ(state.insertText(u"abc", u"d", {2, 5}), u"abcd");
    EXPECT_EQ(state.caretLocation(), 4u);
    // Marked text whose range no longer fits (the text shrank by undo) is left alone.
    state.setCaretLocation(0);
    std::u16string text = state.setMarkedText(u"", u"xyz");
    EXPECT_EQ(text, u"xyz");
    text = u"x";
    text = state.insertText(text, u"!", {MNCanvasTextInputClient::kNotFound, 0});
    EXPECT_EQ(text, u"x!");
    // A caret inside the replaced range goes to its start.
    State fresh;
    fresh.setCaretLocation(2);
    EXPECT_EQ(fresh.insertText(u"abcd", u"-", {1, 3}), u"a-");
    EXPECT_EQ(State::substringForRange(u"abcd", {2, 10}), u"cd");
    EXPECT_EQ(State::substringForRange(u"abcd", {7, 1}), u"");
}

} // namespace
