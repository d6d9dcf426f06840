#include "platform/graphics/GraphicsContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Ink {
    int minX = 1 << 30, maxX = -1, minRow = 1 << 30, maxRow = -1;
    int redPixels = 0;
};

// Inked pixels of a bitmap (rows as in memory: row 0 is the top).
Ink inkOf(GraphicsContext& ctx)
{
    Ink ink;
    const uint8_t* data = ctx.data();
    for (int row = 0; row < ctx.height(); ++row)
        for (int x = 0; x < ctx.width(); ++x) {
            const uint8_t* p = data + row * ctx.bytesPerRow() + x * 4;  // B G R A
            if (p[3] > 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minRow = std::min(ink.minRow, row);
                ink.maxRow = std::max(ink.maxRow, row);
                if (p[2] > 200 && p[1] < 50 && p[0] < 50)
                    ink.redPixels++;
            }
        }
    return ink;
}

Font sans(double size) { return *Font::withName("LiberationSans", size); }

} // namespace

TEST(TextDrawing, DrawsAlignedTextFromTheTopOfTheRect)
{
    struct Case {
        TextAlignment alignment;
        bool inkLeft;   // ink within the first 20 pixels
        bool inkRight;  // ink within the last 20 pixels
    };
    for (Case c : {Case{TextAlignment::Left, true, false}, Case{TextAlignment::Right, false, true},
             Case{TextAlignment::Center, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto ctx = GraphicsContext::createBitmap(Size(300, 100));
        ASSERT_TRUE(ctx);
        TextDrawing::drawString(*ctx, u"Mondrel", Rect(0, 0, 300, 100), sans(20), Color::rgb(1, 0, 0), c.alignment);
        Ink ink = inkOf(*ctx);
        ASSERT_GT(ink.redPixels, 50);
        EXPECT_EQ(ink.minX < 20, c.inkLeft);
        EXPECT_EQ(ink.maxX >= 280, c.inkRight);
        // The first line hangs from the top edge of the rect (y-up: the top rows in memory).
        EXPECT_LT(ink.maxRow, 30);
        if (c.alignment == TextAlignment::Center) {
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 150, 3);
        }
    }
}

TEST(TextDrawing, TextStaysInsideTheRect)
{
    auto ctx = GraphicsContext::createBitmap(Size(200, 200));
    ASSERT_TRUE(ctx);
    // Lines that do not fit the rect's height are not drawn and nothing spills out.
    TextDrawing::drawString(*ctx, u"one two three four five six seven eight nine ten", Rect(50, 100, 60, 50), sans(20));
    Ink ink = inkOf(*ctx);
    ASSERT_GE(ink.maxX, 0);
    EXPECT_GE(ink.minX, 50);
    EXPECT_LE(ink.maxX, 110);
    EXPECT_GE(ink.minRow, 50);  // rect top y = 150 -> row 50
    EXPECT_LE(ink.maxRow, 100);
    // A degenerate rect draws nothing and does not crash.
    auto empty = GraphicsContext::createBitmap(Size(10, 10));
    TextDrawing::drawString(*empty, u"x", Rect(0, 0, 0, 10), sans(10));
    TextDrawing::drawString(*empty, u"", Rect(0, 0, 10, 10), sans(10));
    EXPECT_LT(inkOf(*empty).maxX, 0);
}

TEST(TextDrawing, TruncationKeepsHeadTailOrBothEnds)
{
    Font f = sans(20);
    const std::u16string text = u"Typography suggestions";
    const double width = 120;
    struct Case {
        LineBreakMode mode;
        bool keepsStart;
        bool keepsEnd;
    };
    for (Case c : {Case{LineBreakMode::TruncateTail, true, false}, Case{LineBreakMode::TruncateHead, false, true},
             Case{LineBreakMode::TruncateMiddle, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::u16string shown = TextDrawing::truncatedText(text, f, width, c.mode);
        EXPECT_NE(shown.find(u'\u2026'), std::u16string::npos);
        EXPECT_LT(shown.size(), text.size());
        EXPECT_LE(TextDrawing::sizeOfString(shown, f).width, width);
        EXPECT_EQ(shown.front() == u'T', c.keepsStart);
        EXPECT_EQ(shown.back() == u's', c.keepsEnd);
    }
    // Text that fits and the other modes are left alone.
    EXPECT_EQ(TextDrawing::truncatedText(u"Fits", f, width, LineBreakMode::TruncateTail), u"Fits");
    EXPECT_EQ(TextDrawing::truncatedText(text, f, width, LineBreakMode::WordWrap), text);
    // No room at all: the ellipsis alone.
    EXPECT_EQ(TextDrawing::truncatedText(text, f, 1, LineBreakMode::TruncateTail), u"\u2026");
}

TEST(TextDrawing, MeasuresStrings)
{
    Font f = sans(20);
    EXPECT_EQ(TextDrawing::sizeOfString(u"", f), Size());
    Size one = TextDrawing::sizeOfString(u"Hello", f);
    EXPECT_GT(one.width, 40);
    EXPECT_NEAR(one.height, f.lineHeight(), 1e-9);
    Size two = TextDrawing::sizeOfString(u"Hello\nHello", f);
    EXPECT_DOUBLE_EQ(two.width, one.width);
    EXPECT_NEAR(two.height, 2 * f.lineHeight(), 1e-9);
    // Constrained to a width, the words wrap.
    Size wrapped = TextDrawing::sizeOfString(u"Hello Hello", f, Size(one.width + 1, 3.4028234663852886e38));
    EXPECT_DOUBLE_EQ(wrapped.width, one.width);
    EXPECT_NEAR(wrapped.height, 2 * f.lineHeight(), 1e-9);
}
