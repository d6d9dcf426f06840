/*
 * Checks fonts as text, font metrics, string measuring and drawing, and UTF-8 decoding. Drawing
 * tests run a callback while a bitmap context is current, then look at the resulting pixels,
 * mostly as the range of columns that hold ink. Since glyph shapes vary, those checks use
 * tolerances rather than exact images. The decoding test is a table in which a lenient and a
 * strict decoder are fed the same bytes.
 */
#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Horizontal extent of the ink (alpha > 0) in a bitmap, in pixels: {first column, last column}.
std::pair<int, int> inkColumns(const platform::Image& image)
{
    // The range starts inverted, so a bitmap without ink returns {width, -1}. Callers can detect
    // that by checking that the last column is not negative.
    int first = image.width(), last = -1;
    // Converted first so that alpha is known to be byte 3 of each 4-byte pixel. Rows are stepped
    // by bytesPerRow because it may exceed width * 4.
    const platform::Image bgra = image.convertedToBGRA();
    for (int y = 0; y < bgra.height(); ++y)
        for (int x = 0; x < bgra.width(); ++x)
            if (bgra.data()[std::size_t(y) * bgra.bytesPerRow() + std::size_t(x) * 4 + 3] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The callback gets no context argument: beginning one makes it current, and the text helpers draw
// into whichever is current. Drawing must therefore happen between begin and release, which also
// restores the previous context.
template <class Draw>
platform::Image drawn(platform::Size size, Draw&& draw)
{
    auto context = HVContextHelper::beginCGContextWithSize(size);
    draw();
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

} // namespace

TEST(FontsHelper, FontTextRoundTrips)
{
    // 13.5 is exact in binary and fits in the six decimals of the text form, so the font read back
    // can be compared for equality.
    const auto font = platform::Font::withName("LiberationSans", 13.5);
    ASSERT_TRUE(font);
    const std::string text = HVFontsHelper::stringFromPlattformFont(*font);
    EXPECT_EQ(text, "LiberationSans;13.500000");
    const auto back = HVFontsHelper::plattformFontFromString(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *font);
    EXPECT_EQ(HVFontsHelper::stringFromPlattformFont(*back), text);
    // The number form does not follow the process locale.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // A locale-dependent format would write "13,500000" here. Where the German locale is not
    // installed, setlocale returns null, the locale stays as it was and this repeats the earlier
    // check.
    EXPECT_EQ(HVFontsHelper::stringFromPlattformFont(*font), "LiberationSans;13.500000");
    // A non-null result means the switch took place. It names the locale just set, not the one
    // before, so the reset asks for "C" by name.
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(FontsHelper, MalformedFontTextGivesNothing)
{
    // In turn: no separator, two separators, no text, a separator alone, and well-formed text
    // whose font does not exist. An unknown name gives nothing rather than a substitute font.
    for (const char* text : {"LiberationSans", "LiberationSans;12;3", "", ";", "NoSuchFontAnywhere-Bold;12"})
        EXPECT_FALSE(HVFontsHelper::plattformFontFromString(text).has_value()) << text;
    // An unreadable size reads as its leading number.
    const auto font = HVFontsHelper::plattformFontFromString("LiberationSans; 9.5pt");
    ASSERT_TRUE(font);
    EXPECT_DOUBLE_EQ(font->pointSize(), 9.5);
}

TEST(FontsHelper, NamesAndMetrics)
{
    // The hyphen becomes a space while the dot is simply removed.
    EXPECT_EQ(HVFontsHelper::cleanupFontNameOrFamilyName("Helvetica-Bold.Oblique"), "Helvetica BoldOblique");
    EXPECT_FALSE(HVFontsHelper::systemFontName().empty());
    EXPECT_FALSE(HVFontsHelper::boldSystemFontName().empty());
    const platform::Font font = HVFontsHelper::defaultPlattformFontOfSize(20);
    EXPECT_DOUBLE_EQ(HVFontsHelper::sizeOfPlattformFont(font), 20);
    EXPECT_GT(HVFontsHelper::ascenderOfPlatformFont(font), 0);
    // Descenders are measured from the baseline with up as positive, so the value is negative;
    // code that adds up a line height has to subtract it.
    EXPECT_LT(HVFontsHelper::descenderOfPlatformFont(font), 0);
    EXPECT_GT(HVFontsHelper::capHeightOfPlatformFont(font), HVFontsHelper::xHeightOfPlatformFont(font));
    EXPECT_GE(HVFontsHelper::leadingOfPlatformFont(font), 0);
    EXPECT_TRUE(HVFontsHelper::defaultBoldPlattformFontOfSize(20).isBold());
    EXPECT_DOUBLE_EQ(HVFontsHelper::convertPlattformFontToSize(font, 8).pointSize(), 8);
    // A capital H stands on the baseline and has a flat top, so its ink height should match the
    // cap height to within a unit.
    const platform::Rect h = HVFontsHelper::getBoundsOfUnicharInPlatformFont(u'H', font);
    EXPECT_NEAR(h.size.height, HVFontsHelper::capHeightOfPlatformFont(font), 1.0);
    EXPECT_FALSE(HVFontsHelper::plattformFontWithNameSize("NoSuchFontAnywhere", 12).has_value());
    EXPECT_FALSE(HVFontsHelper::humanReadableStringForFont(font).empty());
}

TEST(TextDrawingHelper, MeasuresStrings)
{
    const platform::Font font = *platform::Font::withName("LiberationSans", 20);
    EXPECT_EQ(HVTextDrawingHelper::sizeOfStringWithPlattformFont(std::nullopt, font), platform::Size(0, 0));
    const platform::Size one = HVTextDrawingHelper::sizeOfStringWithPlattformFont(u"Mondrel", font);
    const platform::Size two = HVTextDrawingHelper::sizeOfStringWithPlattformFont(u"Mondrel Mondrel", font);
    EXPECT_GT(one.width, 40);
    // Two words and a space should be a little over twice as wide; 1.8 leaves some slack.
    EXPECT_GT(two.width, one.width * 1.8);
    EXPECT_NEAR(one.height, two.height, 0.01);
    // Constrained to a width, the words wrap onto two lines.
    const platform::Size wrapped =
        HVTextDrawingHelper::sizeOfStringWithPlattformFontConstrainedToSize(u"Mondrel Mondrel", font, {one.width + 5, 1000});
    // The width holds one word plus 5 units, too little for both, and the height of 1000 imposes
    // no real limit. Two lines are about twice as high, well over the 1.5 asked for.
    EXPECT_GT(wrapped.height, one.height * 1.5);
}

TEST(TextDrawingHelper, DrawsWithAlignmentAndTruncation)
{
    const platform::Font font = *platform::Font::withName("LiberationSans", 20);
    const platform::Rect rect(0, 0, 200, 30);
    // The rectangle covers the whole bitmap, so ink columns can be read directly as positions in
    // it. Alignment 0 is left, 1 right, 2 centre and 3 justified; wrap mode 4 truncates the tail.
    auto draw = [&](std::int64_t alignment, std::int64_t wrap, const std::u16string& text) {
        return drawn({200, 30}, [&] {
            HVTextDrawingHelper::drawStringInRectWithPlattformFontWithAlignmentWithWordWrap(text, rect, font, alignment, wrap);
        });
    };
    const auto left = inkColumns(draw(0, 0, u"Mon"));
    const auto right = inkColumns(draw(1, 0, u"Mon"));
    const auto centre = inkColumns(draw(2, 0, u"Mon"));
    const auto justified = inkColumns(draw(3, 0, u"Mon"));
    // Rules out an empty bitmap first. Without it, the comparison of justified with left could
    // succeed on two drawings that both show nothing.
    ASSERT_GE(left.second, 0);
    EXPECT_LT(left.first, 5);
    EXPECT_GT(right.second, 194);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 100, 4);
    EXPECT_EQ(justified, left); // only right and centre are applied
    // Tail truncation keeps the text inside the rectangle.
    const std::u16string longText = u"Mondrel draws logos, badges and artwork";
    const auto clipped = inkColumns(draw(0, 4, longText));
    EXPECT_LE(clipped.second, 199);
    // The lower bound shows that the line still fills most of the width, so only its end was cut
    // off.
    EXPECT_GT(clipped.second, 150);
    // Without a current context nothing happens.
    HVTextDrawingHelper::drawStringInRectWithPlattformFont(u"Mon", rect, font);
}

TEST(TextDrawingHelper, EmbossedTextDrawsBothLayers)
{
    const platform::Font font = *platform::Font::withName("LiberationSans", 20);
    const platform::Image image = drawn({60, 30}, [&] {
        HVTextDrawingHelper::drawBlackEmbossedStringInRectWithPlattformFontWithAlignmentWithWordWrap(
            u"Mon", {0, 0, 60, 30}, font, 0, 0);
    });
    // The pixels are premultiplied and both layers are grey, so blue alone gives the brightness. A
    // faint white edge with alpha 100 has blue of at most 100 and counts as neither colour.
    bool white = false, black = false;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t* p = image.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            if (p[3] > 150 && p[0] > 150)
                white = true;
            // An untouched pixel also has blue 0; the alpha limit is what separates black ink from
            // empty background.
            if (p[3] > 200 && p[0] < 40)
                black = true;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
}

TEST(TextDrawingHelper, UTF8BecomesUTF16LenientlyOrOnlyWhenWellFormed)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string lenient;
        bool wellFormed;
    };
    // The lenient decoder writes one U+FFFD per bad byte, not per bad sequence: E2 82 gives two
    // and ED A0 80 gives three. The overlong C0 AF is decoded instead, since its payload bits make
    // 0x2F, the slash. The strict decoder refuses all of these.
    const Case cases[] = {
        {"ASCII", "Sun Rise", u"Sun Rise", true},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600", true},
        {"a lone continuation byte", "a\x80z", u"a\uFFFDz", false},
        {"a sequence cut short", "a\xE2\x82", u"a\uFFFD\uFFFD", false},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"an overlong slash", "\xC0\xAF", u"/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HVTextDrawingHelper::utf16StringFromUTF8String(c.bytes), c.lenient) << c.name;
        const auto strict = HVTextDrawingHelper::utf16StringFromValidUTF8String(c.bytes);
        EXPECT_EQ(strict.has_value(), c.wellFormed) << c.name;
        // Where the strict decoder accepts the input, both decoders have to agree on the text.
        if (strict) {
            EXPECT_EQ(*strict, c.lenient) << c.name;
        }
    }
}
