#pragma once

// Measuring and drawing interface strings: the text is laid out from the top of a rectangle in
// a y-up context, aligned, wrapped or truncated, and filled as glyph outlines.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/TextStyle.h"

#include <optional>
#include <string>

namespace platform {

class GraphicsContext;

class TextDrawing {
public:
    // The size of the laid-out string within the constraints (lines wrap at the width).
    static Size sizeOfString(const std::u16string& text, const Font& font, Size constraints);
    // One line each paragraph, no wrapping.
    static Size sizeOfString(const std::u16string& text, const Font& font);

    // Draws the string in the rectangle: the first line at the top, aligned within the
    // rectangle's width, wrapped, clipped or truncated as the mode says, clipped to the
    // rectangle. Without a colour the text is black.
    static void drawString(GraphicsContext& context, const std::u16string& text, const Rect& rect, const Font& font,
        const std::optional<Color>& color = std::nullopt, TextAlignment alignment = TextAlignment::Left,
        LineBreakMode mode = LineBreakMode::WordWrap, double tracking = 0);

    // The text as a truncating mode shows it in the width: each paragraph that is too wide
    // loses letters at its head, tail or middle in favour of an ellipsis. Other modes give
    // the text unchanged.
    static std::u16string truncatedText(const std::u16string& text, const Font& font, double width, LineBreakMode mode,
        double tracking = 0);
};

} // namespace platform
