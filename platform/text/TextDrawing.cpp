/*
 * Measures strings by laying them out and draws them by filling their glyph outlines. drawString
 * first lets truncatedText shorten each paragraph that is too wide, then lays out the result in
 * the rectangle and fills it under a clip. Truncation works by measuring too: each candidate
 * string gets a full TextLayout, so a long paragraph costs several layouts.
 */
#include "platform/text/TextDrawing.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"
#include "platform/text/TextLayout.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr char16_t kEllipsis = 0x2026;

double lineWidth(const std::u16string& text, const TextStyle& style)
{
    // With no bound on the width nothing wraps, so the result is the widest line of the text.
    TextLayout layout(text, style, Rect(0, 0, INFINITY, INFINITY));
    return layout.usedSize().width;
}

std::u16string truncateParagraph(const std::u16string& paragraph, const TextStyle& style, double width, LineBreakMode mode)
{
    if (lineWidth(paragraph, style) <= width + 1e-6)
        return paragraph;
    TextLayout letters(paragraph, style, Rect(0, 0, INFINITY, INFINITY));
    const auto& ranges = letters.letters();
    const size_t count = ranges.size();
    auto build = [&](size_t keep) {
        std::u16string r;
        size_t head = 0, tail = 0;
        if (mode == LineBreakMode::TruncateTail)
            head = keep;
        else if (mode == LineBreakMode::TruncateHead)
            tail = keep;
        else {
            // In the middle mode the head takes the odd letter: keeping 5 gives 3 letters before
            // the ellipsis and 2 after.
            head = (keep + 1) / 2;
            tail = keep - head;
        }
        // Cuts fall on the layout's letter boundaries, so a letter of several code units is kept
        // or dropped whole.
        if (head > 0)
            r.append(paragraph, 0, ranges[head - 1].end());
        r.push_back(kEllipsis);
        if (tail > 0)
            r.append(paragraph, ranges[count - tail].location, std::u16string::npos);
        return r;
    };
    // The most letters that still fit with the ellipsis; at least the ellipsis alone.
    size_t lo = 0, hi = count;
    while (lo < hi) {
        // Rounding up makes the search end: with lo 3 and hi 4, mid is 4, so either lo or hi
        // moves. Rounding down would give 3 and repeat for ever when that fits.
        size_t mid = (lo + hi + 1) / 2;
        if (lineWidth(build(mid), style) <= width + 1e-6)
            lo = mid;
        else
            hi = mid - 1;
    }
    return build(lo);
}

} // namespace

Size TextDrawing::sizeOfString(const std::u16string& text, const Font& font, Size constraints)
{
    if (text.empty())
        return Size();
    TextStyle style(font);
    return TextLayout::suggestFrameSize(text, style, constraints);
}

Size TextDrawing::sizeOfString(const std::u16string& text, const Font& font)
{
    if (text.empty())
        return Size();
    TextStyle style(font);
    style.lineBreakMode = LineBreakMode::Clip;
    return TextLayout::suggestFrameSize(text, style, Size(INFINITY, INFINITY));
}

std::u16string TextDrawing::truncatedText(const std::u16string& text, const Font& font, double width, LineBreakMode mode,
    double tracking)
{
    if (mode != LineBreakMode::TruncateHead && mode != LineBreakMode::TruncateTail && mode != LineBreakMode::TruncateMiddle)
        return text;
    if (!std::isfinite(width))
        return text;
    TextStyle style(font);
    style.lineBreakMode = LineBreakMode::Clip;
    style.tracking = tracking;
    std::u16string result;
    size_t start = 0;
    // Each separator is copied back as it was. "\r\n" is seen as two separators with an empty
    // paragraph between them, which adds nothing at a width of zero or more.
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\n\r\u2028\u2029", start);
        if (end == std::u16string::npos)
            end = text.size();
        result += truncateParagraph(text.substr(start, end - start), style, width, mode);
        if (end == text.size())
            break;
        result.push_back(text[end]);
        start = end + 1;
    }
    return result;
}

void TextDrawing::drawString(GraphicsContext& context, const std::u16string& text, const Rect& rect, const Font& font,
    const std::optional<Color>& color, TextAlignment alignment, LineBreakMode mode, double tracking)
{
    // The negated tests also turn away NaN sizes.
    if (text.empty() || !(rect.size.width > 0) || !(rect.size.height > 0))
        return;
    TextStyle style(font);
    style.alignment = alignment;
    style.lineBreakMode = mode;
    style.tracking = tracking;
    std::u16string shown = truncatedText(text, font, rect.size.width, mode, tracking);
    TextLayout layout(shown, style, rect);
    Path outlines = layout.allGlyphOutlines();
    if (outlines.isEmpty())
        return;
    context.saveGState();
    // The clip is set inside the saved state, so the caller's clip and fill colour come back
    // afterwards.
    context.clipToRect(rect);
    context.setFillColor(color.value_or(Color::rgb(0, 0, 0, 1)));
    context.fillPath(outlines);
    context.restoreGState();
}

} // namespace platform
