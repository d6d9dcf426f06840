#pragma once

// The typing state of a text container while it is edited on the canvas: the caret, the text
// an input method has marked, and the caret's blink phase, with the edits that typing, input
// methods, Return, Delete and the arrow keys make to the text.
//
// Positions are UTF-16 indices into the container's text, as input methods count. The caret
// always stands on a character boundary, so an emoji, a surrogate pair or a letter with its
// combining marks is stepped over, inserted and deleted whole; the container maps positions to
// its letters through the layout's string indices. `lettersEnd` is the index just past the
// last laid-out letter: trailing line breaks have no letter, and the caret may stand beyond
// them only after typing one.

#include "core/modelbase/MNCanvasTextInputClient.h"

#include <cstddef>
#include <optional>
#include <string>

class MNTextContainerTextInputState {
public:
    enum class CaretDirection { Left, Right, Down, Up };

    static bool isNewlineCharacter(char16_t c);
    // (−1, 0) left, (1, 0) right, (0, −1) down, (0, 1) up; none for anything else.
    static std::optional<CaretDirection> directionForNormalizedVector(double dx, double dy);

    MNTextRange insertPointRange() const { return {m_caret, 0}; }
    std::size_t caretLocation() const { return m_caret; }
    void setCaretLocation(std::size_t location) { m_caret = location; }
    MNTextRange markedRange() const { return m_markedRange; }
    bool hasMarkedRange() const { return m_hasMarkedRange; }
    void clearMarkedFlag() { m_hasMarkedRange = false; }
    bool cursorBlinkPhase() const { return m_blinkPhase; }
    void setCursorBlinkPhase(bool bright) { m_blinkPhase = bright; }
    void flipCursorBlinkPhase() { m_blinkPhase = !m_blinkPhase; }

    // Entering the mode: the caret after the last letter. Marked text is left as it was.
    void enterWithLettersEnd(std::size_t lettersEnd) { m_caret = lettersEnd; }

    // Moves the caret; false (and nothing changes) when it cannot move that way. A move clears
    // the marked-text flag.
    bool moveCaret(CaretDirection direction, const std::u16string& text, std::size_t lettersEnd);

    // Return: the text with the break inserted at the caret, or none when `characters` is not
    // exactly one newline character.
    std::optional<std::u16string> insertLineBreak(const std::u16string& text, const std::u16string& characters);
    // Delete: the text without the character before the caret (unchanged at the start or with
    // the caret beyond the end).
    std::u16string deleteBackward(const std::u16string& text);
    // Committed text of the keyboard or an input method, replacing the marked text first.
    std::u16string insertText(const std::u16string& text, const std::u16string& string, MNTextRange replacementRange);
    // Provisional text of an input method, replacing the previous provisional text; an empty
    // string only removes it.
    std::u16string setMarkedText(const std::u16string& text, const std::u16string& string);
    // The text in the range, clamped to the text.
    static std::u16string substringForRange(const std::u16string& text, MNTextRange range);

private:
    // Removes the marked text when it lies within the text; the caret moves back with it.
    void removeMarkedText(std::u16string& text);
    void removeRange(std::u16string& text, MNTextRange range);
    void placeCaretWithin(const std::u16string& text);

    std::size_t m_caret = 0;
    MNTextRange m_markedRange;
    bool m_hasMarkedRange = false;
    bool m_blinkPhase = true;
};
