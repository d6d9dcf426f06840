#pragma once

// The attributes of one run of text, as the text objects and interface strings set them.

#include "platform/text/Font.h"

namespace platform {

// Numbering of documents and of the alignment pop-ups.
enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode : int { WordWrap = 0, CharWrap = 1, Clip = 2, TruncateHead = 3, TruncateTail = 4, TruncateMiddle = 5 };

struct TextStyle {
    Font font;
    // Extra space after each glyph, in points (may be negative). The last glyph of a line
    // carries none, so that aligned lines line up with their ink.
    double tracking = 0;
    TextAlignment alignment = TextAlignment::Left;
    double lineHeightMultiple = 1.0;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    // Standard and contextual ligatures; letter-by-letter text turns them off so every
    // character keeps its own glyph.
    bool ligatures = true;

    explicit TextStyle(Font f) : font(std::move(f)) {}
};

} // namespace platform
