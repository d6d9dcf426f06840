#pragma once

// The geometry and drawing of the text editing mode over the canvas: which letter the pointer
// is over, where the caret stands, the letters' box for the input method's candidate window,
// and the overlay with the hover outline and the caret.
//
// It works on a snapshot of the letters in letter coordinates (each letter's outline and box
// after its own transform) and the letters transform T that maps them onto the canvas, so it
// knows nothing of how the container lays its letters out.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class MNBaseDrawingContext;

class MNTextContainerEditingOverlay {
public:
    struct Letter {
        // The outline after the letter's own transform; empty for blanks and breaks.
        platform::Path transformedPath;
        // Its bounding box; the zero rectangle for an empty outline.
        platform::Rect transformedBox;
        // The untransformed box's corners through the letter's own transform, in the order
        // bottom-left, bottom-right, top-right, top-left.
        platform::Point corners[4];
        bool isEmptyLetter = false;
        // The glyph origin in letter coordinates.
        platform::Point letterOffsetToFirst;
    };

    static constexpr double kHoverLineWidth = 1.0;
    static constexpr double kCaretLineWidth = 3.0;
    static constexpr double kCaretHeightPerFontSize = 0.7;
    // A caret after a blank at the end stands this far (times the font size) right of it.
    static constexpr double kTrailingBlankCaretAdvance = 0.4;
    static constexpr double kDimCaretAlpha = 0.25;

    // The first letter whose box and outline (even-odd) hold the point in letter coordinates.
    static std::optional<std::size_t> letterIndexAtPoint(const std::vector<Letter>& letters, platform::Point point);

    // The caret for letter index c (0 ... n): the left edge of letter c, the right edge of the
    // last letter at c = n, a line 0.7 font sizes high at the origin of an empty letter. None
    // without letters, beyond n, for a line of no length or one that is not a number.
    static std::optional<std::pair<platform::Point, platform::Point>>
    caretLineForLetterIndex(const std::vector<Letter>& letters, std::size_t caret, double fontSize);

    // The union of the boxes of the letters with an outline in [location, location + length)
    // (length 0 counts as 1; a range reaching past the end is moved back to end there); the
    // zero rectangle when there is none.
    static platform::Rect boxOfLettersInRange(const std::vector<Letter>& letters, std::size_t location,
                                              std::size_t length);

    // Hover outline (unless it is the picked letter) and caret (only without a picked letter).
    static void drawInContext(MNBaseDrawingContext& context, const platform::AffineTransform& lettersTransform,
                              const std::vector<Letter>& letters, std::optional<std::size_t> hovered,
                              std::optional<std::size_t> picked, std::optional<std::size_t> caret, double fontSize,
                              bool brightPhase);
};
