// Typing through the platform's input methods: committed and provisional text at the caret,
// the text of a range, and where the candidate window goes. Positions are UTF-16 units of the
// text; the caret state keeps them on character boundaries.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerEditingOverlay.h"
#include "core/paths_text/MNTextContainerLetter.h"

#include <algorithm>

// m_textInput works out the whole new string from the current text, the typed characters and the
// range, and keeps the caret state that goes with it. The result must then go through setText so
// that the container holds the same string that state describes.
void MNTextContainer::insertText(const std::u16string& text, MNTextRange replacementRange)
{
    // While a single letter is selected, typing is ignored, and neither the text nor the input
    // state changes.
    if (!supportsTextInputOnCanvas() || m_selectedLetter)
        return;
    setText(m_textInput.insertText(m_text, text, replacementRange));
}

void MNTextContainer::setMarkedText(const std::u16string& text, MNTextRange, MNTextRange)
{
    if (!supportsTextInputOnCanvas() || m_selectedLetter)
        return;
    // Neither range reaches the input state, which decides from its own record where the
    // provisional characters go.
    setText(m_textInput.setMarkedText(m_text, text));
}

std::u16string MNTextContainer::attributedSubstringForProposedRange(MNTextRange range) const
{
    return MNTextContainerTextInputState::substringForRange(m_text, range);
}

platform::Rect MNTextContainer::firstRectForCharacterRange(MNTextRange range) const
{
    const platform::Rect zero(0, 0, 0, 0);
    auto canvas = documentCanvasViewInSingleObjectToolMode();
    const auto container = objectsContainer();
    if (!canvas || !container || range.location == kNotFound)
        return zero;
    // The range in letters: those that start inside it.
    const std::size_t first = letterIndexForTextPosition(range.location);
    // Testing the length first keeps location + length from wrapping for a huge length. With 5
    // units of text, such a range simply runs to the last letter.
    const std::size_t end = range.length > m_text.size() ? m_letters.size()
                                                         : letterIndexForTextPosition(range.location + range.length);
    std::vector<MNTextContainerEditingOverlay::Letter> letters;
    letters.reserve(m_letters.size());
    // The copies keep the order of m_letters, so first and end index both lists alike.
    for (const auto& letter : m_letters) {
        MNTextContainerEditingOverlay::Letter o;
        o.transformedBox = letter->transformedLetterBoundingBox();
        letters.push_back(std::move(o));
    }
    // A range that ends where it starts asks for 0 letters, and the test keeps the unsigned
    // difference from wrapping.
    const platform::Rect box = MNTextContainerEditingOverlay::boxOfLettersInRange(letters, first, end > first ? end - first : 0);
    if (box == zero)
        return zero;
    const platform::Rect onCanvas = platform::rectApplyTransform(box, lettersTransform());
    const platform::Point lowerLeft = canvas->convertObjectContainerSpacePointToViewBounds(
        platform::Point(onCanvas.origin.x, onCanvas.origin.y), container);
    const platform::Point upperRight = canvas->convertObjectContainerSpacePointToViewBounds(
        platform::Point(onCanvas.origin.x + onCanvas.size.width, onCanvas.origin.y + onCanvas.size.height), container);
    // The conversion may flip an axis, so the corners are sorted again. Corners (10, 80) and (60,
    // 40) give origin (10, 40) and size 50 by 40.
    return platform::Rect(std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y),
                          std::abs(upperRight.x - lowerLeft.x), std::abs(upperRight.y - lowerLeft.y));
}
