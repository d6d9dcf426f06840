/*
 * Lays out a string in a frame: build, run once by the constructor, fills the letters, lines,
 * glyphs and fonts that the other methods read. It splits the text into letters and paragraphs,
 * picks a font for each letter, shapes runs of one font with HarfBuzz, fills lines greedily and
 * places them downwards from the top of the frame. Text positions are UTF-16 indices throughout,
 * and glyphs refer to fonts and lines by index. Outlines are made on request from the stored glyph
 * positions.
 */
#include "platform/text/TextLayout.h"

#include "platform/foundation/ThreadKept.h"
#include "platform/graphics/Path.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"

#include <harfbuzz/hb.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// Slack for rounding, so that a line exactly as wide as the frame is not wrapped over the last
// digits of a sum.
constexpr double kFitTolerance = 1e-6;

// ICU break iterators are expensive to make and not thread-safe: one of each per thread.
icu::BreakIterator* characterIterator()
{
    struct Kept {
        std::unique_ptr<icu::BreakIterator> it = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            // A failed creation leaves null, and build then treats each UTF-16 unit as a letter.
            return U_SUCCESS(status) ? std::move(b) : nullptr;
        }();
    };
    return platform::ThreadKept<Kept>::mine().it.get();
}

icu::BreakIterator* lineIterator()
{
    struct Kept {
        std::unique_ptr<icu::BreakIterator> it = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> b(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
            // When this is null, build has no word breaks to offer and wraps between letters
            // instead.
            return U_SUCCESS(status) ? std::move(b) : nullptr;
        }();
    };
    return platform::ThreadKept<Kept>::mine().it.get();
}

bool isHardBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C || c == 0x85;
}

// White space here includes the no-break space, so it too is left out of a line's width at the end
// of the line.
bool isBlank(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

// Code points that need no glyph of their own: a font lacking them is still the right font
// for the letter they belong to.
bool needsNoGlyph(char32_t c)
{
    return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)
        || (c >= 0xE0100 && c <= 0xE01EF) || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

char32_t codePointAt(const std::u16string& text, uint32_t index)
{
    UChar32 c;
    int32_t i = static_cast<int32_t>(index);
    U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
    return static_cast<char32_t>(c);
}

struct ShapedGlyph {
    uint32_t glyph;
    uint16_t fontIndex;
    bool visible;
    bool blank;
    uint32_t cluster;
    double advance;  // tracking included
    double xOffset, yOffset;
};

} // namespace

struct TextLayout::Shaped {
    std::vector<ShapedGlyph> glyphs;
};

// Maps a UTF-16 index to its letter. An index at or past the end gives the number of letters, one
// past the last, and empty text gives 0.
uint32_t TextLayout::letterIndexForStringIndex(uint32_t index) const
{
    if (letterOfUnit_.empty())
        return 0;
    if (index >= letterOfUnit_.size())
        return static_cast<uint32_t>(letters_.size());
    return letterOfUnit_[index];
}

TextLayout::TextLayout(const std::u16string& text, const TextStyle& style, const Rect& frame) : text_(text), frame_(frame)
{
    build(style);
}

// Lays the text out in a trial frame and returns the space it used. A constraint that is zero,
// negative or not finite counts as no limit: 1e9 is the value from which build stops treating the
// width as bounded.
Size TextLayout::suggestFrameSize(const std::u16string& text, const TextStyle& style, Size constraints)
{
    double w = std::isfinite(constraints.width) && constraints.width > 0 ? constraints.width : 1e9;
    double h = std::isfinite(constraints.height) && constraints.height > 0 ? constraints.height : 1e9;
    TextLayout layout(text, style, Rect(0, 0, w, h));
    return layout.usedSize();
}

// Fills the members in passes: letters, allowed breaks, then paragraph by paragraph shaping and
// line filling into pending, and last the vertical and horizontal placement. Placement has to wait
// until all lines are known, because an unbounded frame aligns to the widest of them.
void TextLayout::build(const TextStyle& style)
{
    const uint32_t n = static_cast<uint32_t>(text_.size());
    fonts_.push_back(style.font);

    // Letters: grapheme clusters.
    letterOfUnit_.assign(n, 0);
    if (n > 0) {
        // This constructor makes a read-only alias of text_, not a copy, so text_ must stay
        // unchanged while the iterator works.
        icu::UnicodeString ustr(false, reinterpret_cast<const UChar*>(text_.data()), static_cast<int32_t>(n));
        icu::BreakIterator* chars = characterIterator();
        std::vector<uint32_t> bounds;
        if (chars) {
            chars->setText(ustr);
            for (int32_t b = chars->first(); b != icu::BreakIterator::DONE; b = chars->next())
                bounds.push_back(static_cast<uint32_t>(b));
        }
        if (bounds.size() < 2) {
            bounds.clear();
            for (uint32_t i = 0; i <= n; ++i)
                bounds.push_back(i);
        }
        // For "e", a combining acute and "x" the bounds 0, 2, 3 give letters {0, 2} and {2, 1},
        // and letterOfUnit_ becomes 0, 0, 1.
        for (size_t i = 0; i + 1 < bounds.size(); ++i) {
            letters_.push_back({bounds[i], bounds[i + 1] - bounds[i]});
            for (uint32_t u = bounds[i]; u < bounds[i + 1]; ++u)
                letterOfUnit_[u] = static_cast<uint32_t>(i);
        }
    }

    // Break opportunities (line ends allowed after these positions).
    std::vector<uint32_t> lineBreaks;
    const bool wraps = style.lineBreakMode == LineBreakMode::WordWrap || style.lineBreakMode == LineBreakMode::CharWrap;
    if (n > 0 && wraps) {
        if (style.lineBreakMode == LineBreakMode::CharWrap) {
            for (const TextRange& l : letters_)
                lineBreaks.push_back(l.end());
        } else if (icu::BreakIterator* lines = lineIterator()) {
            icu::UnicodeString ustr(false, reinterpret_cast<const UChar*>(text_.data()), static_cast<int32_t>(n));
            lines->setText(ustr);
            // setText leaves the iterator at 0, so the first next() skips the start of the text.
            // The positions come in ascending order, which the binary search below relies on.
            for (int32_t b = lines->next(); b != icu::BreakIterator::DONE; b = lines->next())
                lineBreaks.push_back(static_cast<uint32_t>(b));
        }
    }

    const double tracking = std::isfinite(style.tracking) ? style.tracking : 0.0;
    const double multiple = std::isfinite(style.lineHeightMultiple) && style.lineHeightMultiple > 0 ? style.lineHeightMultiple : 1.0;
    const double frameWidth = frame_.size.width;
    const bool boundedWidth = std::isfinite(frameWidth) && frameWidth > 0 && frameWidth < 1e9;
    const double wrapWidth = wraps && boundedWidth ? frameWidth : INFINITY;
    std::vector<std::shared_ptr<const FontFace>> fallbacks;
    bool fallbacksLoaded = false;

    // Value 0 turns standard and contextual ligatures off over the whole buffer; shapeRun passes
    // these only when the style wants no ligatures.
    hb_feature_t features[2] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, ~0u}, {HB_TAG('c', 'l', 'i', 'g'), 0, 0, ~0u}};
    hb_buffer_t* buffer = hb_buffer_create();

    struct PendingLine {
        LaidOutLine line;
        std::vector<ShapedGlyph> glyphs;
        // True when wrapping ended the line, false when the paragraph did.
        bool soft = false;
    };
    std::vector<PendingLine> pending;

    // Fonts per letter: the requested font when it has every glyph, else the first fallback
    // that has them all, else the requested font (which then shows its missing-glyph box).
    auto fontForLetter = [&](const TextRange& letter) -> uint16_t {
        auto covered = [&](const FontFace& face) {
            for (uint32_t i = letter.location; i < letter.end();) {
                char32_t c = codePointAt(text_, i);
                i += c > 0xFFFF ? 2 : 1;
                if (!needsNoGlyph(c) && face.glyphForCharacter(c) == 0)
                    return false;
            }
            return true;
        };
        if (covered(*style.font.face()))
            return 0;
        if (!fallbacksLoaded) {
            fallbacks = FontLibrary::shared().characterFallbackFaces();
            fallbacksLoaded = true;
        }
        for (const auto& face : fallbacks) {
            if (!covered(*face))
                continue;
            // A face already in use keeps its index, so neighbouring letters in it stay one run.
            // fonts_ can grow just below, so a reference into it must not be held across calls.
            for (size_t i = 0; i < fonts_.size(); ++i)
                if (fonts_[i].face() == face)
                    return static_cast<uint16_t>(i);
            fonts_.push_back(Font::fromFace(face, style.font.pointSize()));
            return static_cast<uint16_t>(fonts_.size() - 1);
        }
        return 0;
    };

    // Shapes [start, end) with one font and appends the glyphs to out. HarfBuzz gets the whole
    // text with an offset, so it sees the neighbouring characters as context and its clusters are
    // indices into text_.
    auto shapeRun = [&](uint32_t start, uint32_t end, uint16_t fontIndex, std::vector<ShapedGlyph>& out) {
        const Font& font = fonts_[fontIndex];
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text_.data()), static_cast<int>(n), start,
            static_cast<int>(end - start));
        // Left-to-right order keeps clusters ascending, which glyphAt's binary search needs. It is
        // set before the guess, which only fills in properties still unset.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font.face()->shapingFont(), buffer, style.ligatures ? nullptr : features, style.ligatures ? 0 : 2);
        unsigned count = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        const double s = font.scale();
        for (unsigned i = 0; i < count; ++i) {
            char32_t c = codePointAt(text_, info[i].cluster);
            bool control = u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR;
            // Advances turn from font units into the font's size here, with tracking added to each
            // glyph: 500 units at scale 0.012 with tracking 0.5 give 6.5. Control characters take
            // no width and no tracking.
            ShapedGlyph g{info[i].codepoint, fontIndex, !control && !isBlank(c), isBlank(c) || control, info[i].cluster,
                control ? 0.0 : pos[i].x_advance * s + tracking, pos[i].x_offset * s, pos[i].y_offset * s};
            out.push_back(g);
        }
    };

    uint32_t paragraphStart = 0;
    while (paragraphStart < n) {
        uint32_t contentEnd = paragraphStart;
        while (contentEnd < n && !isHardBreak(text_[contentEnd]))
            ++contentEnd;
        uint32_t paragraphEnd = contentEnd;
        // "\r\n" counts as one break: in "ab\r\ncd" the content ends at 2 and the next paragraph
        // starts at 4. A break at the very end of the text opens no further line.
        if (paragraphEnd < n)
            paragraphEnd += (text_[paragraphEnd] == u'\r' && paragraphEnd + 1 < n && text_[paragraphEnd + 1] == u'\n') ? 2 : 1;

        // Shape the paragraph content font run by font run.
        std::vector<ShapedGlyph> glyphs;
        {
            uint32_t runStart = paragraphStart;
            uint16_t runFont = 0;
            bool open = false;
            uint32_t li = paragraphStart < n ? letterOfUnit_[paragraphStart] : 0;
            // Letters with fonts 0, 0, 1, 0 become three runs. An empty paragraph opens no run and
            // has no glyphs.
            for (; li < letters_.size() && letters_[li].location < contentEnd; ++li) {
                uint16_t f = fontForLetter(letters_[li]);
                if (!open) {
                    runStart = letters_[li].location;
                    runFont = f;
                    open = true;
                } else if (f != runFont) {
                    shapeRun(runStart, letters_[li].location, runFont, glyphs);
                    runStart = letters_[li].location;
                    runFont = f;
                }
            }
            if (open)
                shapeRun(runStart, contentEnd, runFont, glyphs);
        }

        // Pen position before each glyph, and the first glyph at or after each text position.
        std::vector<double> penX(glyphs.size() + 1, 0.0);
        // Advances 5, 7, 6 give 0, 5, 12, 18, so the width of a glyph range is one subtraction.
        for (size_t i = 0; i < glyphs.size(); ++i)
            penX[i + 1] = penX[i] + glyphs[i].advance;
        // A position inside a ligature has no glyph of its own and gives the glyph after the
        // ligature.
        auto glyphAt = [&](uint32_t textPos) {
            auto it = std::lower_bound(glyphs.begin(), glyphs.end(), textPos,
                [](const ShapedGlyph& g, uint32_t p) { return g.cluster < p; });
            return static_cast<size_t>(it - glyphs.begin());
        };
        // Width of glyphs [g0, g1): up to the last glyph that is not blank, without that
        // glyph's tracking.
        auto widthOf = [&](size_t g0, size_t g1) {
            size_t last = g1;
            while (last > g0 && glyphs[last - 1].blank)
                --last;
            if (last == g0)
                return 0.0;
            // With advances 5, 7, 6 and tracking 1 included in them, glyphs [1, 3) measure 18 - 5
            // - 1 = 12.
            return penX[last] - penX[g0] - tracking;
        };

        // Greedy line filling.
        auto breakIt = std::upper_bound(lineBreaks.begin(), lineBreaks.end(), paragraphStart);
        uint32_t lineStart = paragraphStart;
        // Runs at least once, so an empty paragraph still gets a line of its own.
        while (true) {
            size_t g0 = glyphAt(lineStart);
            uint32_t lineEnd = contentEnd;
            bool soft = false;
            if (std::isfinite(wrapWidth) && widthOf(g0, glyphs.size()) > wrapWidth + kFitTolerance) {
                // 0 stands for no break found; a real one lies after lineStart and so is never 0.
                uint32_t lastFit = 0;
                for (auto it = breakIt; it != lineBreaks.end() && *it < contentEnd; ++it) {
                    if (*it <= lineStart)
                        continue;
                    // widthOf drops trailing blanks, so a space before the break may hang past the
                    // edge without pushing its word to the next line.
                    if (widthOf(g0, glyphAt(*it)) <= wrapWidth + kFitTolerance)
                        lastFit = *it;
                    else
                        break;
                }
                if (lastFit == 0) {
                    // A word wider than the line: break it between letters, at least one letter.
                    uint32_t li = letterOfUnit_[lineStart];
                    // The first letter is taken even when it is too wide, since a line without
                    // text would leave lineStart where it is and never end the loop.
                    lastFit = letters_[li].end();
                    for (++li; li < letters_.size() && letters_[li].end() <= contentEnd; ++li) {
                        if (widthOf(g0, glyphAt(letters_[li].end())) <= wrapWidth + kFitTolerance)
                            lastFit = letters_[li].end();
                        else
                            break;
                    }
                    // Blanks after the break stay on this line.
                    while (lastFit < contentEnd && isBlank(codePointAt(text_, lastFit)))
                        ++lastFit;
                }
                if (lastFit < contentEnd) {
                    lineEnd = lastFit;
                    soft = true;
                }
            }
            PendingLine pl;
            size_t g1 = soft ? glyphAt(lineEnd) : glyphs.size();
            pl.glyphs.assign(glyphs.begin() + static_cast<long>(g0), glyphs.begin() + static_cast<long>(g1));
            pl.line.width = widthOf(g0, g1);
            // A hard line's range takes in its break characters, so the ranges join without gaps:
            // "ab\ncd" gives {0, 3} and {3, 2}.
            pl.line.stringRange = {lineStart, (soft ? lineEnd : paragraphEnd) - lineStart};
            pl.soft = soft;
            // Font index 0 also gives an empty paragraph the requested font's line height, and
            // "\r\n" gets one such glyph for the pair.
            if (!soft && paragraphEnd > contentEnd) {
                // The break character keeps a glyph of its own, invisible and without advance,
                // so every character of the text has a place in the layout.
                pl.glyphs.push_back({0, 0, false, true, contentEnd, 0.0, 0.0, 0.0});
            }
            pending.push_back(std::move(pl));
            if (!soft)
                break;
            lineStart = lineEnd;
        }
        paragraphStart = paragraphEnd;
    }
    hb_buffer_destroy(buffer);

    // Widest line, for alignment in an unbounded frame.
    double widest = 0;
    for (const auto& pl : pending)
        widest = std::max(widest, pl.line.width);
    const double alignWidth = boundedWidth ? frameWidth : widest;

    // Vertical placement from the top of the frame; lines that do not fit are left out.
    const double frameHeight = std::isfinite(frame_.size.height) ? frame_.size.height : 1e9;
    double used = 0;
    for (auto& pl : pending) {
        // The line takes the largest ascent, descent and leading among its glyphs' fonts. The
        // descender's sign is turned so that d adds to the height.
        double a = 0, d = 0, l = 0;
        bool any = false;
        for (const ShapedGlyph& g : pl.glyphs) {
            const Font& f = fonts_[g.fontIndex];
            a = any ? std::max(a, f.ascender()) : f.ascender();
            d = any ? std::max(d, -f.descender()) : -f.descender();
            l = any ? std::max(l, f.leading()) : f.leading();
            any = true;
        }
        if (!any) {
            a = style.font.ascender();
            d = -style.font.descender();
            l = style.font.leading();
        }
        // The multiple scales the whole height, but the extra goes above the baseline: with a 9, d
        // 3, l 0 and multiple 1.5, h is 18, the ascent 15 and the descent still 3.
        double h = (a + d + l) * multiple;
        // The slack grows with the frame's height. The first line that does not fit ends the
        // placement, so no later, shorter line can slip in: lines of 14 in a height of 30 leave
        // two.
        if (used + h > frameHeight + kFitTolerance * std::max(1.0, frameHeight))
            break;
        LaidOutLine line = pl.line;
        line.descent = d;
        line.leading = l;
        line.ascent = h - d - l;
        double baselineFromTop = used + line.ascent;
        used += h;

        double x = 0;
        double extraPerBlank = 0;
        switch (style.alignment) {
        case TextAlignment::Right: x = alignWidth - line.width; break;
        case TextAlignment::Center: x = (alignWidth - line.width) / 2; break;
        case TextAlignment::Justified:
            // A paragraph's last line keeps its natural spacing, and an unbounded frame has no
            // edge to stretch to.
            if (pl.soft && boundedWidth) {
                size_t last = pl.glyphs.size();
                while (last > 0 && pl.glyphs[last - 1].blank)
                    --last;
                size_t blanks = 0;
                for (size_t i = 0; i < last; ++i)
                    blanks += pl.glyphs[i].blank && pl.glyphs[i].cluster < text_.size() && text_[pl.glyphs[i].cluster] != u'\t' ? 1 : 0;
                if (blanks > 0 && alignWidth > line.width)
                    extraPerBlank = (alignWidth - line.width) / static_cast<double>(blanks);
                if (extraPerBlank > 0)
                    line.width = alignWidth;
            }
            break;
        default: break;
        }
        // The frame's origin is its bottom edge, as y points up: with origin 0, height 100 and
        // ascent 12 the first baseline is at 88.
        line.origin = Point(frame_.origin.x + x, frame_.origin.y + frameHeight - baselineFromTop);
        line.firstGlyph = static_cast<uint32_t>(glyphs_.size());
        line.glyphCount = static_cast<uint32_t>(pl.glyphs.size());
        const uint32_t lineIndex = static_cast<uint32_t>(lines_.size());
        double pen = 0;
        size_t lastInk = pl.glyphs.size();
        while (lastInk > 0 && pl.glyphs[lastInk - 1].blank)
            --lastInk;
        for (size_t i = 0; i < pl.glyphs.size(); ++i) {
            const ShapedGlyph& g = pl.glyphs[i];
            LaidOutGlyph out;
            out.glyph = g.glyph;
            out.fontIndex = g.fontIndex;
            out.isVisible = g.visible;
            out.position = Point(pen + g.xOffset, g.yOffset);
            out.advance = g.advance;
            if (extraPerBlank > 0 && g.blank && i < lastInk)
                out.advance += extraPerBlank;
            out.stringIndex = g.cluster;
            out.letterIndex = g.cluster < letterOfUnit_.size() ? letterOfUnit_[g.cluster] : 0;
            out.lineIndex = lineIndex;
            pen += out.advance;
            glyphs_.push_back(out);
        }
        lines_.push_back(line);
    }
    usedSize_ = Size(lines_.empty() ? 0 : widest, used);
    if (!lines_.empty()) {
        // Measured again from the placed lines only, since a line left out may have been the
        // widest and justified lines may have grown.
        widest = 0;
        for (const auto& l : lines_)
            widest = std::max(widest, l.width);
        usedSize_.width = widest;
    }
}

Point TextLayout::glyphOrigin(size_t glyphIndex) const
{
    const LaidOutGlyph& g = glyphs_.at(glyphIndex);
    const LaidOutLine& line = lines_[g.lineIndex];
    return Point(line.origin.x + g.position.x, line.origin.y + g.position.y);
}

Path TextLayout::glyphOutlineAtOrigin(size_t glyphIndex) const
{
    const LaidOutGlyph& g = glyphs_.at(glyphIndex);
    if (!g.isVisible)
        return Path();
    return fonts_[g.fontIndex].outlineOfGlyph(g.glyph);
}

Path TextLayout::glyphOutline(size_t glyphIndex, const AffineTransform* transform) const
{
    const LaidOutGlyph& g = glyphs_.at(glyphIndex);
    if (!g.isVisible)
        return Path();
    Point o = glyphOrigin(glyphIndex);
    // The glyph moves to its place in the layout first, so the caller's transform acts on the
    // laid-out text as a whole.
    AffineTransform t = transformMakeTranslation(o.x, o.y);
    if (transform)
        t = transformConcat(t, *transform);
    return fonts_[g.fontIndex].outlineOfGlyph(g.glyph, &t);
}

// Gathers the visible glyphs in one path, so that a single fill draws the text.
Path TextLayout::allGlyphOutlines(const AffineTransform* transform) const
{
    MutablePath path;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const LaidOutGlyph& g = glyphs_[i];
        if (!g.isVisible)
            continue;
        Point o = glyphOrigin(i);
        AffineTransform t = transformMakeTranslation(o.x, o.y);
        if (transform)
            t = transformConcat(t, *transform);
        fonts_[g.fontIndex].appendOutlineOfGlyph(path, g.glyph, &t);
    }
    return path.path();
}

} // namespace platform
