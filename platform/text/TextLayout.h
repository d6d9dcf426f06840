#pragma once

// Lays out one run of text (one font with per-character fallback, tracking, alignment,
// line-height multiple, wrapping) into lines of positioned glyphs.
//
// Coordinates are y-up. A layout is made for a frame: line origins (baselines) are placed from
// the top of the frame downwards and aligned within the frame's width; lines that do not fit
// the frame's height are left out. Text indices are UTF-16 code units; letters are the
// user-perceived characters (grapheme clusters).

#include "platform/graphics/Geometry.h"
#include "platform/text/TextStyle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class MutablePath;
class Path;

struct TextRange {
    uint32_t location = 0;
    uint32_t length = 0;
    uint32_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct LaidOutGlyph {
    uint32_t glyph = 0;        // glyph id in its font
    uint16_t fontIndex = 0;    // index into TextLayout::fonts()
    bool isVisible = true;     // false for line breaks and other control characters
    Point position;            // pen position relative to the line origin
    double advance = 0;        // including tracking where the glyph carries it
    uint32_t stringIndex = 0;  // first UTF-16 unit of the characters the glyph shows
    uint32_t letterIndex = 0;  // the letter (grapheme cluster) the glyph belongs to
    uint32_t lineIndex = 0;
};

struct LaidOutLine {
    Point origin;           // baseline start in frame coordinates
    TextRange stringRange;  // the characters of the line, its break character included
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
    double width = 0;       // typographic width without trailing blanks and break
    double ascent = 0;      // positive, scaled by the line-height multiple
    double descent = 0;     // positive
    double leading = 0;
};

class TextLayout {
public:
    // Lays the text out in the frame: wraps at the frame's width (unless the line-break mode
    // does not wrap) and keeps the lines that fit its height.
    TextLayout(const std::u16string& text, const TextStyle& style, const Rect& frame);

    // The size a frame needs for the text within the constraints: the widest line and the
    // height of the lines that fit.
    static Size suggestFrameSize(const std::u16string& text, const TextStyle& style, Size constraints);

    const std::u16string& text() const { return text_; }
    const Rect& frame() const { return frame_; }
    const std::vector<Font>& fonts() const { return fonts_; }
    const std::vector<LaidOutLine>& lines() const { return lines_; }
    const std::vector<LaidOutGlyph>& glyphs() const { return glyphs_; }
    // Every letter of the text, laid out or not, in order.
    const std::vector<TextRange>& letters() const { return letters_; }
    uint32_t letterIndexForStringIndex(uint32_t index) const;
    // The size the laid-out lines use: widest line, total line height.
    Size usedSize() const { return usedSize_; }

    // The glyph's pen position in frame coordinates.
    Point glyphOrigin(size_t glyphIndex) const;
    // The glyph's outline in frame coordinates (empty for blanks and breaks).
    Path glyphOutline(size_t glyphIndex, const AffineTransform* transform = nullptr) const;
    // The glyph's outline at its own origin (font size applied, not moved).
    Path glyphOutlineAtOrigin(size_t glyphIndex) const;
    // Every glyph outline in one path, in frame coordinates.
    Path allGlyphOutlines(const AffineTransform* transform = nullptr) const;

private:
    struct Shaped;
    void build(const TextStyle& style);

    std::u16string text_;
    Rect frame_;
    std::vector<Font> fonts_;
    std::vector<LaidOutLine> lines_;
    std::vector<LaidOutGlyph> glyphs_;
    std::vector<TextRange> letters_;
    std::vector<uint32_t> letterOfUnit_;
    Size usedSize_;
};

} // namespace platform
