#include "platform/graphics/Path.h"
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace platform;

namespace {

Font font(const char* name, double size)
{
    auto f = Font::withName(name, size);
    EXPECT_TRUE(f) << name;
    return f ? *f : Font::defaultFont(size);
}

const Rect kWide(0, 0, 10000, 10000);

} // namespace

TEST(TextLayout, FixedStringGivesOneOutlinePerLetterLeftToRight)
{
    TextStyle style(font("LiberationSans", 40));
    TextLayout layout(u"Mondrel", style, kWide);
    ASSERT_EQ(layout.lines().size(), 1u);
    ASSERT_EQ(layout.glyphs().size(), 7u);
    double previousX = -1;
    for (size_t i = 0; i < layout.glyphs().size(); ++i) {
        const LaidOutGlyph& g = layout.glyphs()[i];
        EXPECT_EQ(g.stringIndex, i);
        EXPECT_EQ(g.letterIndex, i);
        Point o = layout.glyphOrigin(i);
        EXPECT_GT(o.x, previousX);
        previousX = o.x;
        Path outline = layout.glyphOutline(i);
        ASSERT_FALSE(outline.isEmpty());
        // The outline sits at its glyph's origin: its box starts near the pen position.
        EXPECT_NEAR(outline.pathBoundingBox().origin.x, o.x, 10);
    }
    // The whole-string outline holds every glyph.
    EXPECT_EQ(layout.allGlyphOutlines().elementCount(), [&] {
        size_t n = 0;
        for (size_t i = 0; i < 7; ++i)
            n += layout.glyphOutline(i).elementCount();
        return n;
    }());
}

// Each glyph moves by the tracking of every glyph before it; the last glyph of a line carries
// none, so the line is (n - 1) * tracking wider.
TEST(TextLayout, TrackingMovesEachFollowingGlyph)
{
    const std::u16string text = u"Tracking";
    TextStyle plain(font("LiberationSans", 30));
    TextLayout base(text, plain, kWide);
    for (double tracking : {12.5, -3.0}) {
        SCOPED_TRACE(tracking);
        TextStyle tracked = plain;
        tracked.tracking = tracking;
        TextLayout layout(text, tracked, kWide);
        ASSERT_EQ(layout.glyphs().size(), base.glyphs().size());
        for (size_t i = 0; i < layout.glyphs().size(); ++i)
            EXPECT_NEAR(layout.glyphOrigin(i).x - base.glyphOrigin(i).x, static_cast<double>(i) * tracking, 1e-9);
        EXPECT_NEAR(layout.lines()[0].width - base.lines()[0].width, (text.size() - 1) * tracking, 1e-9);
    }
}

TEST(TextLayout, LigaturesOffKeepsEveryCharacterItsGlyph)
{
    TextStyle style(font("DejaVuSans", 30));  // has an "fi" ligature
    TextLayout ligated(u"fi", style, kWide);
    EXPECT_EQ(ligated.glyphs().size(), 1u);
    style.ligatures = false;
    TextLayout separate(u"fi", style, kWide);
    ASSERT_EQ(separate.glyphs().size(), 2u);
    EXPECT_EQ(separate.glyphs()[0].stringIndex, 0u);
    EXPECT_EQ(separate.glyphs()[1].stringIndex, 1u);
    EXPECT_GT(separate.glyphOrigin(1).x, separate.glyphOrigin(0).x);
}

TEST(TextLayout, AlignmentPlacesLinesInTheFrame)
{
    const double W = 400;
    struct Case {
        TextAlignment alignment;
        double expectedOffset;  // of the line's width, as a fraction of the free space
    };
    for (Case c : {Case{TextAlignment::Left, 0.0}, Case{TextAlignment::Natural, 0.0}, Case{TextAlignment::Center, 0.5},
             Case{TextAlignment::Right, 1.0}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextStyle style(font("LiberationSans", 20));
        style.alignment = c.alignment;
        style.tracking = 5;  // must not shift right or centred lines
        TextLayout layout(u"Short\nA much longer line", style, Rect(10, 0, W, 300));
        ASSERT_EQ(layout.lines().size(), 2u);
        for (const LaidOutLine& line : layout.lines()) {
            EXPECT_NEAR(line.origin.x, 10 + c.expectedOffset * (W - line.width), 1e-9);
        }
        EXPECT_GT(layout.lines()[0].origin.y, layout.lines()[1].origin.y);
    }
}

TEST(TextLayout, VerticalPlacementFollowsLineHeightMultiple)
{
    Font f = font("LiberationSans", 20);
    for (double multiple : {1.0, 1.5, 0.8}) {
        TextStyle style(f);
        style.lineHeightMultiple = multiple;
        TextLayout layout(u"One\nTwo\nThree", style, Rect(0, 0, 500, 500));
        ASSERT_EQ(layout.lines().size(), 3u);
        const double h = f.lineHeight() * multiple;
        EXPECT_NEAR(layout.lines()[0].origin.y - layout.lines()[1].origin.y, h, 1e-9);
        EXPECT_NEAR(layout.lines()[1].origin.y - layout.lines()[2].origin.y, h, 1e-9);
        // The last line's descent ends exactly at the used height.
        EXPECT_NEAR(layout.usedSize().height, 3 * h, 1e-9);
        EXPECT_NEAR(500 - layout.lines()[0].origin.y, h - f.lineHeight() + f.ascender(), 1e-9);
    }
}

TEST(TextLayout, WrappingBreaksAtSpacesAndSplitsOverlongWords)
{
    Font f = font("LiberationSans", 20);
    TextStyle style(f);
    const std::u16string text = u"alpha beta gamma";
    TextLayout one(u"alpha beta", style, kWide);
    const double width = one.lines()[0].width + 1;  // room for two words only
    TextLayout layout(text, style, Rect(0, 0, width, 1000));
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[0].stringRange, (TextRange{0, 11}));   // "alpha beta " (blank kept on the line)
    EXPECT_EQ(layout.lines()[1].stringRange, (TextRange{11, 5}));  // "gamma"
    for (const LaidOutLine& line : layout.lines())
        EXPECT_LE(line.width, width);
    // Every character still has its glyph, the blank at the break too.
    EXPECT_EQ(layout.glyphs().size(), text.size());
    EXPECT_EQ(layout.glyphs()[11].lineIndex, 1u);
    EXPECT_DOUBLE_EQ(layout.glyphOrigin(11).x, 0);

    // A word wider than the frame breaks between letters.
    TextLayout narrow(u"abcdefghij", style, Rect(0, 0, 35, 1000));
    ASSERT_GT(narrow.lines().size(), 2u);
    for (const LaidOutLine& line : narrow.lines()) {
        EXPECT_LE(line.width, 35);
        EXPECT_GE(line.stringRange.length, 1u);
    }
    // Not even one letter fits: still one letter per line, never an endless loop.
    TextLayout tiny(u"abc", style, Rect(0, 0, 1, 1000));
    EXPECT_EQ(tiny.lines().size(), 3u);
}

TEST(TextLayout, JustifiedLinesFillTheFrameExceptTheLast)
{
    TextStyle style(font("LiberationSans", 20));
    style.alignment = TextAlignment::Justified;
    TextLayout layout(u"one two three four five six seven", style, Rect(0, 0, 150, 1000));
    ASSERT_GE(layout.lines().size(), 2u);
    for (size_t i = 0; i + 1 < layout.lines().size(); ++i) {
        const LaidOutLine& line = layout.lines()[i];
        // The last visible glyph ends at the right edge.
        size_t last = line.firstGlyph + line.glyphCount - 1;
        while (!layout.glyphs()[last].isVisible)
            --last;
        const LaidOutGlyph& g = layout.glyphs()[last];
        EXPECT_NEAR(g.position.x + g.advance - style.tracking, 150, 1e-6);
    }
    EXPECT_LT(layout.lines().back().width, 150);
}

TEST(TextLayout, LineBreaksBlanksAndIndices)
{
    TextStyle style(font("LiberationSans", 20));
    // Two lines and an empty one between them; CR LF is one break.
    const std::u16string text = u"ab\r\n\ncd";
    TextLayout layout(text, style, kWide);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_EQ(layout.lines()[0].stringRange, (TextRange{0, 4}));
    EXPECT_EQ(layout.lines()[1].stringRange, (TextRange{4, 1}));
    EXPECT_EQ(layout.lines()[2].stringRange, (TextRange{5, 2}));
    // One glyph per letter: a, b, CRLF, LF, c, d.
    ASSERT_EQ(layout.glyphs().size(), 6u);
    EXPECT_FALSE(layout.glyphs()[2].isVisible);
    EXPECT_TRUE(layout.glyphOutline(2).isEmpty());
    EXPECT_EQ(layout.glyphs()[2].advance, 0);
    EXPECT_EQ(layout.letters().size(), 6u);

    // UTF-16 indices and letters: an emoji is two units, e + combining acute is one letter.
    TextLayout indices(u"a\U0001F600e\u0301b", style, kWide);
    ASSERT_EQ(indices.letters().size(), 4u);
    EXPECT_EQ(indices.letters()[1], (TextRange{1, 2}));
    EXPECT_EQ(indices.letters()[2], (TextRange{3, 2}));
    EXPECT_EQ(indices.letterIndexForStringIndex(4), 2u);
    EXPECT_EQ(indices.glyphs().front().stringIndex, 0u);
    EXPECT_EQ(indices.glyphs().back().stringIndex, 5u);
    EXPECT_EQ(indices.glyphs().back().letterIndex, 3u);
}

TEST(TextLayout, MissingCharactersComeFromTheFallbackChain)
{
    TextStyle style(font("LiberationSans", 20));
    TextLayout layout(u"A\u2603\u2192", style, kWide);  // snowman and arrow: not in Liberation Sans?
    ASSERT_EQ(layout.glyphs().size(), 3u);
    EXPECT_EQ(layout.glyphs()[0].fontIndex, 0);
    for (size_t i = 1; i < 3; ++i) {
        const LaidOutGlyph& g = layout.glyphs()[i];
        EXPECT_NE(g.glyph, 0u) << i;  // never the missing-glyph box when a fallback has it
        EXPECT_TRUE(layout.fonts()[g.fontIndex].coversCharacter(i == 1 ? U'\u2603' : U'\u2192'));
    }
}

TEST(TextLayout, SuggestedFrameSizeAndHeightLimit)
{
    Font f = font("LiberationSans", 20);
    TextStyle style(f);
    style.alignment = TextAlignment::Center;
    const std::u16string text = u"one\ntwo two\nthree";
    Size size = TextLayout::suggestFrameSize(text, style, Size(10000, 10000));
    TextLayout wide(u"two two", style, kWide);
    EXPECT_DOUBLE_EQ(size.width, wide.lines()[0].width);
    EXPECT_NEAR(size.height, 3 * f.lineHeight(), 1e-9);

    // Laid out in exactly that frame: all lines fit and stay put.
    TextLayout fitted(text, style, Rect(Point(0, 0), size));
    EXPECT_EQ(fitted.lines().size(), 3u);
    EXPECT_NEAR(fitted.lines()[1].origin.x, 0, 1e-9);  // the widest line fills the frame

    // A frame two lines high keeps two lines.
    TextLayout cut(text, style, Rect(0, 0, size.width, 2 * f.lineHeight() + 0.5));
    EXPECT_EQ(cut.lines().size(), 2u);

    EXPECT_EQ(TextLayout::suggestFrameSize(u"", style, Size(100, 100)), Size());
    TextLayout empty(u"", style, kWide);
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_TRUE(empty.glyphs().empty());
    EXPECT_TRUE(empty.allGlyphOutlines().isEmpty());
}

TEST(TextLayout, SameLayoutFromEightThreadsIsIdentical)
{
    const std::u16string text =
        u"The quick brown fox jumps over the lazy dog. \u00C9t\u00E9 \u2603 fi fl\nSecond paragraph with words";
    auto run = [&](std::vector<double>& out) {
        // Fonts are created on the worker too, as typography suggestions do.
        auto f = Font::withName("Helvetica Bold", 36);
        TextStyle style(*f);
        style.tracking = 1.5;
        style.alignment = TextAlignment::Center;
        style.ligatures = false;
        for (int round = 0; round < 5; ++round) {
            TextLayout layout(text, style, Rect(0, 0, 300, 10000));
            out.clear();
            for (size_t i = 0; i < layout.glyphs().size(); ++i) {
                Point o = layout.glyphOrigin(i);
                out.push_back(o.x);
                out.push_back(o.y);
                out.push_back(layout.glyphs()[i].glyph);
                Rect box = layout.glyphOutline(i).boundingBox();
                out.push_back(box.isNull() ? -1 : box.size.width);
            }
        }
    };
    std::vector<double> expected;
    run(expected);
    ASSERT_FALSE(expected.empty());
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    for (auto& r : results)
        threads.emplace_back(run, std::ref(r));
    for (auto& t : threads)
        t.join();
    for (const auto& r : results)
        EXPECT_EQ(r, expected);
}
