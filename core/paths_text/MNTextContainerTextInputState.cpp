/*
 * Keeps a caret and a marked range as UTF-16 indices into text that the caller owns. The edits
 * that return a string leave the caller's text alone and move the caret to suit the result, so the
 * caller has to adopt that string before the next call. New input first removes the text marked
 * earlier, so a composition replaces its previous stage. Caret moves, line breaks and backward
 * deletion drop the mark but not the text it covered.
 */
#include "core/paths_text/MNTextContainerTextInputState.h"

#include "platform/text/CharacterBoundaries.h"

#include <algorithm>

bool MNTextContainerTextInputState::isNewlineCharacter(char16_t c)
{
    // The range covers line feed, vertical tab, form feed and carriage return.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::optional<MNTextContainerTextInputState::CaretDirection>
MNTextContainerTextInputState::directionForNormalizedVector(double dx, double dy)
{
    // Only exact axis directions count; a zero vector, a diagonal or NaN gives none.
    if (dx < 0 && dy == 0)
        return CaretDirection::Left;
    if (dx > 0 && dy == 0)
        return CaretDirection::Right;
    if (dx == 0 && dy < 0)
        return CaretDirection::Down;
    if (dx == 0 && dy > 0)
        return CaretDirection::Up;
    return std::nullopt;
}

bool MNTextContainerTextInputState::moveCaret(CaretDirection direction, const std::u16string& text, std::size_t lettersEnd)
{
    // Capped so the downward scan cannot index past the text.
    lettersEnd = std::min(lettersEnd, text.size());
    const std::size_t c = m_caret;
    std::size_t moved = c;
    switch (direction) {
    case CaretDirection::Right:
        if (c >= lettersEnd)
            return false;
        moved = std::min(platform::nextCharacterBoundary(text, c), lettersEnd);
        break;
    case CaretDirection::Left:
        if (c == 0)
            return false;
        moved = platform::previousCharacterBoundary(text, std::min(c, text.size()));
        break;
    case CaretDirection::Up: {
        if (c == 0)
            return false;
        // Just before the previous line break: the end of the line above.
        moved = 0;
        // Testing before the decrement lets the unsigned index reach 0 without wrapping. In
        // "ab\ncd" a caret at 4 checks 3, then 2, and stops at 2.
        for (std::size_t i = std::min(c, text.size()); i-- > 0;)
            if (isNewlineCharacter(text[i])) {
                moved = i;
                break;
            }
        break;
    }
    case CaretDirection::Down:
        if (c >= lettersEnd)
            return false;
        moved = lettersEnd;
        // Starts after the caret, so one already standing before a break moves on: in "ab\ncd\nef"
        // it goes from 2 to 5.
        for (std::size_t i = c + 1; i < lettersEnd; ++i)
            if (isNewlineCharacter(text[i])) {
                moved = i;
                break;
            }
        break;
    }
    m_caret = moved;
    m_hasMarkedRange = false;
    return true;
}

std::optional<std::u16string> MNTextContainerTextInputState::insertLineBreak(const std::u16string& text,
                                                                         const std::u16string& characters)
{
    if (characters.size() != 1 || !isNewlineCharacter(characters.front()))
        return std::nullopt;
    std::u16string changed = text;
    if (m_caret >= changed.size())
        changed += characters;
    else
        changed.insert(m_caret, characters);
    m_hasMarkedRange = false;
    // Measured on the old text, so a caret past the end lands behind the appended break: size 3
    // and caret 9 give 4.
    m_caret = std::min(m_caret, text.size()) + 1;
    return changed;
}

std::u16string MNTextContainerTextInputState::deleteBackward(const std::u16string& text)
{
    std::u16string changed = text;
    // A caret at 0 or past the end deletes nothing, yet the mark is still dropped.
    if (m_caret >= 1 && m_caret <= text.size()) {
        const std::size_t start = platform::previousCharacterBoundary(text, m_caret);
        changed.erase(start, m_caret - start);
        m_caret = start;
    }
    m_hasMarkedRange = false;
    return changed;
}

void MNTextContainerTextInputState::removeRange(std::u16string& text, MNTextRange range)
{
    // The range must lie inside the text: erase throws when the location is past the end. Both
    // callers check this first.
    text.erase(range.location, range.length);
    // A caret after the range moves back with the text; one inside it goes to its start.
    if (m_caret >= range.location + range.length)
        m_caret -= range.length;
    else if (m_caret > range.location)
        m_caret = range.location;
}

void MNTextContainerTextInputState::removeMarkedText(std::u16string& text)
{
    if (!m_hasMarkedRange)
        return;
    const MNTextRange marked = m_markedRange;
    // Subtracting avoids the sum of location and length, which could wrap around.
    if (marked.location <= text.size() && marked.length <= text.size() - marked.location) {
        removeRange(text, marked);
        m_hasMarkedRange = false;
    }
}

void MNTextContainerTextInputState::placeCaretWithin(const std::u16string& text)
{
    if (m_caret > text.size())
        m_caret = text.size();
}

std::u16string MNTextContainerTextInputState::insertText(const std::u16string& text, const std::u16string& string,
                                                         MNTextRange replacementRange)
{
    std::u16string changed = text;
    removeMarkedText(changed);
    // An empty range or kNotFound means there is nothing to replace, and the string goes in at the
    // caret.
    if (replacementRange.length > 0 && replacementRange.location != MNCanvasTextInputClient::kNotFound
        && replacementRange.location <= changed.size() && replacementRange.length <= changed.size() - replacementRange.location)
        removeRange(changed, replacementRange);
    placeCaretWithin(changed);
    changed.insert(m_caret, string);
    m_caret += string.size();
    return changed;
}

std::u16string MNTextContainerTextInputState::setMarkedText(const std::u16string& text, const std::u16string& string)
{
    std::u16string changed = text;
    removeMarkedText(changed);
    placeCaretWithin(changed);
    changed.insert(m_caret, string);
    // An empty string ends the composition: the old marked text is already gone and no new mark is
    // set.
    if (!string.empty()) {
        m_markedRange = {m_caret, string.size()};
        m_hasMarkedRange = true;
        m_caret += string.size();
    }
    return changed;
}

std::u16string MNTextContainerTextInputState::substringForRange(const std::u16string& text, MNTextRange range)
{
    if (range.location >= text.size())
        return {};
    // The length is cut to what is left: location 3 and length 10 in a text of 5 return two units.
    return text.substr(range.location, std::min(range.length, text.size() - range.location));
}
