/*
 * Turns a string into glyph outlines by way of the platform's text layout. One entry point returns
 * a separate path for each glyph, with the text centred on the origin, and fills whichever
 * optional lists the caller passes; the other returns all outlines as one path in the coordinates
 * of the layout frame. Both get their style from the same helper, but the first lays out without
 * ligatures and the second with them. In the first, a glyph's place is the sum of its position in
 * the line, the line's origin and the centring offset.
 */
#include "core/helpers/HVPathsHelper.h"

#include "platform/text/Font.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"

using platform::Point;
using platform::Rect;

namespace {

// Height of the frame the text is laid out in: tall enough for any text the tools make.
constexpr double kLayoutHeight = 10000.0;

// An alignment outside 0 to 4, such as -1 or 7, becomes Left, so the cast never makes a value
// outside that range.
platform::TextStyle styleFor(const platform::Font& font, std::int32_t alignment, float lineHeightMultiple,
                             float kerning, bool ligatures)
{
    platform::TextStyle style(font);
    style.tracking = kerning;
    style.alignment = (alignment >= 0 && alignment <= 4) ? static_cast<platform::TextAlignment>(alignment)
                                                         : platform::TextAlignment::Left;
    style.lineHeightMultiple = lineHeightMultiple;
    style.ligatures = ligatures;
    return style;
}

// The character a glyph shows: one UTF-16 unit, or a surrogate pair.
void appendCharacterAt(const std::u16string& text, std::uint32_t index, std::u16string& out)
{
    // An index past the end appends nothing.
    if (index >= text.size())
        return;
    const char16_t unit = text[index];
    out.push_back(unit);
    // A high surrogate takes its low partner along, so D83D DE00 adds two units for one glyph and
    // the output can hold more units than there are paths. An unpaired surrogate is appended
    // alone.
    if (unit >= 0xD800 && unit <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00
        && text[index + 1] <= 0xDFFF)
        out.push_back(text[index + 1]);
}

} // namespace

// A null string or font gives nullopt and leaves the outputs untouched; otherwise each output
// passed is cleared first. Positions, baseline offsets and string indices get one entry per
// returned path, in the same order, while the offsets between letters get one fewer.
std::optional<std::vector<platform::Path>> HVPathsHelper::
    separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
        const std::u16string* string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
        float kerning, float maximumWidth, std::u16string* usedCharacters, Rect* completeTextFrame,
        std::vector<Point>* lineOrigins, std::vector<double>* letterBaselineOffsets,
        std::vector<Point>* pathOffsetsBetweenLetterPathOrigins, std::vector<Point>* pathPositions,
        bool skipEmptyCharacters, std::vector<std::uint32_t>* usedCharacterStringIndices)
{
    if (!string || !font)
        return std::nullopt;
    // Ligatures are off because a joined glyph would put several letters into a single path.
    const platform::TextStyle style = styleFor(*font, alignment, lineHeightMultiple, kerning, false);
    const platform::Size suggested =
        platform::TextLayout::suggestFrameSize(*string, style, platform::Size(maximumWidth, kLayoutHeight));
    const double w = suggested.width, h = suggested.height;
    // The frame is the measured size, not the maximum width, so that centring by half of w and h
    // fits the text itself.
    const platform::TextLayout layout(*string, style, Rect(0, 0, w, h));
    // The text is centred on the origin.
    const Point offset(-w / 2.0, -h / 2.0);

    // A measured size of 200 by 40 is reported as (-100, -20, 200, 40).
    if (completeTextFrame)
        *completeTextFrame = Rect(offset.x, offset.y, w, h);
    // Every line is listed, even one whose glyphs are all skipped below.
    if (lineOrigins) {
        lineOrigins->clear();
        for (const platform::LaidOutLine& line : layout.lines())
            lineOrigins->emplace_back(line.origin.x + offset.x, line.origin.y + offset.y);
    }
    if (usedCharacters)
        usedCharacters->clear();
    if (letterBaselineOffsets)
        letterBaselineOffsets->clear();
    if (pathOffsetsBetweenLetterPathOrigins)
        pathOffsetsBetweenLetterPathOrigins->clear();
    if (pathPositions)
        pathPositions->clear();
    if (usedCharacterStringIndices)
        usedCharacterStringIndices->clear();

    std::vector<platform::Path> paths;
    const bool wantsBoxes = letterBaselineOffsets || pathOffsetsBetweenLetterPathOrigins;
    Point previousMaximum(0, 0);
    bool placedAny = false;
    const auto& glyphs = layout.glyphs();
    for (const platform::LaidOutLine& line : layout.lines()) {
        // g counts through the whole layout, not the line, so the same index serves glyphs and
        // glyphOutlineAtOrigin.
        for (std::uint32_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount && g < glyphs.size(); ++g) {
            const platform::LaidOutGlyph& glyph = glyphs[g];
            const platform::Path outline = layout.glyphOutlineAtOrigin(g);
            // Skipping comes before any output is written, which keeps the lists in step with the
            // paths.
            if (skipEmptyCharacters && outline.isEmpty())
                continue;
            const Point t(glyph.position.x + line.origin.x + offset.x, glyph.position.y + line.origin.y + offset.y);
            if (wantsBoxes) {
                const Rect box = outline.isEmpty() ? Rect() : outline.boundingBox();
                // The box belongs to the outline before it is moved, so its minimum y is measured
                // from the glyph's own origin.
                if (letterBaselineOffsets)
                    letterBaselineOffsets->push_back(platform::rectMinY(box));
                // Measured from the previous glyph's maximum corner to this glyph's origin. With
                // the previous glyph at (10,0) and its box spanning 0 to 9 in y and 1 to 7 in x,
                // the corner is (17,9); a next origin of (18,0) gives (1,-9). The corner is
                // carried over line ends as well.
                if (placedAny && pathOffsetsBetweenLetterPathOrigins)
                    pathOffsetsBetweenLetterPathOrigins->emplace_back(t.x - previousMaximum.x, t.y - previousMaximum.y);
                previousMaximum = Point(t.x + box.origin.x + box.size.width, t.y + box.origin.y + box.size.height);
            }
            if (pathPositions)
                pathPositions->push_back(t);
            paths.push_back(outline.copyByTransforming(platform::transformMakeTranslation(t.x, t.y)));
            // The glyph's own character, found through the text index it was made from.
            if (usedCharacters)
                appendCharacterAt(*string, glyph.stringIndex, *usedCharacters);
            if (usedCharacterStringIndices)
                usedCharacterStringIndices->push_back(glyph.stringIndex);
            placedAny = true;
        }
    }
    return paths;
}

// Unlike the separate paths, this one is not centred. It gives nullopt for a null argument and
// also when the layout has no lines.
std::optional<platform::Path> HVPathsHelper::
    newPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        const std::u16string* string, const platform::Font* font, std::int32_t alignment, float lineHeightMultiple,
        float kerning, float maximumWidth)
{
    if (!string || !font)
        return std::nullopt;
    const platform::TextStyle style = styleFor(*font, alignment, lineHeightMultiple, kerning, true);
    const platform::TextLayout layout(*string, style, Rect(0, 0, maximumWidth, kLayoutHeight));
    if (layout.lines().empty())
        return std::nullopt;
    return layout.allGlyphOutlines();
}
