#pragma once

// Turns a string in a font into one path of all its glyph outlines, laid out with paragraph
// alignment, line-height multiple, kerning and wrapping at a maximum width. The glyph clipart
// and the letters pattern use it; the text objects have their own per-letter layout.
//
// The layout manager collects, instead of drawing, every run of laid-out glyphs into its path.
// The glyphs are "drawn" onto a flipped surface (y down, first line at the top), the way the
// text system draws into a view; the finished path is flipped back so that y grows upwards and
// its bounding box starts at the origin (up to whole-number rounding).

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Font;
class TextLayout;
} // namespace platform

class BezierNSLayoutManager {
public:
    // Height of the text container: tall enough that no text is cut off.
    static constexpr double kTextContainerHeight = 100000.0;
    // Kerning below this magnitude is laid out with kSmallKerning instead.
    static constexpr float kSmallKerningLimit = 0.1f;
    static constexpr float kSmallKerning = 0.05f;

    const std::shared_ptr<platform::MutablePath>& theBezierPath() const { return m_theBezierPath; }
    void setTheBezierPath(std::shared_ptr<platform::MutablePath> path);

    // Appends the outlines of the layout's glyphs [firstGlyph, firstGlyph + count) at their
    // places on the flipped surface, moved by `point`. Nothing without a path.
    void showPackedGlyphsGlyphRangeAtPoint(const platform::TextLayout& layout, std::size_t firstGlyph,
                                           std::size_t count, platform::Point point);
    // Every laid-out glyph, line by line.
    void drawGlyphsForLayoutAtPoint(const platform::TextLayout& layout, platform::Point point);

    // The outline of the whole string, y up, starting at (0, 0); none for a missing font, an
    // empty string or one without a visible glyph. Alignment uses the text-alignment numbers
    // (0 left, 1 right, 2 centred, 3 justified).
    static std::optional<platform::Path> bezierPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        const std::u16string& string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
        float kerning, float maximumWidth);

    // The kerning the layout uses for a requested kerning.
    static float effectiveKerning(float kerning);

private:
    std::shared_ptr<platform::MutablePath> m_theBezierPath;
};
