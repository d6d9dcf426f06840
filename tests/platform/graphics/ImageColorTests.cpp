/*
 * Checks image creation, pixel sharing, layout conversion and cropping, then colour conversion.
 * Images are built from a few known bytes, so each expected byte can be computed by hand.
 * Conversion targets premultiplied B, G, R, A, and the component rounding rules behind such values
 * are tested on their own. The colour tests cover clamping, hue and blending.
 */
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

TEST(Image, CreationValidatesLayoutAndSize)
{
    const std::uint8_t px[16] = {};
    EXPECT_TRUE(Image::createBGRAFromBytes(px, 2, 2));
    EXPECT_FALSE(Image::createBGRAFromBytes(px, 0, 2));
    EXPECT_FALSE(Image::createBGRAFromBytes(nullptr, 2, 2));
    EXPECT_FALSE(Image::createByCopyingBytes(px, 4, 1, 8, ImageFormat::bgraPremultiplied())); // row too short
    ImageFormat grayWithAlpha = ImageFormat::gray8();
    grayWithAlpha.alphaInfo = AlphaInfo::PremultipliedLast;
    // The buffer and row length would fit 2 x 2 gray pixels; the alpha setting alone makes this
    // format invalid.
    EXPECT_FALSE(Image::createByCopyingBytes(px, 2, 2, 2, grayWithAlpha));
    // Rows may be longer than their pixels: 3 bytes used, 4 per row, and the padding is kept.
    Image gray = Image::createGrayFromBytes(px, 3, 2, 4);
    ASSERT_TRUE(gray);
    EXPECT_TRUE(gray.isGray());
    EXPECT_EQ(gray.bytesPerRow(), 4u);
    EXPECT_EQ(gray.colorSpace(), ColorSpace::Gray);
}

TEST(Image, SharesPixelsAndTakesOverBytes)
{
    auto* raw = static_cast<std::uint8_t*>(std::calloc(8, 1));
    static int freed = 0;
    // The counter is static so the deleter can use it without a capture, and is reset so that a
    // repeated run starts from 0.
    freed = 0;
    {
        Image a = Image::createWithBytes(2, 1, 8, ImageFormat::bgraPremultiplied(),
                                         std::shared_ptr<const std::uint8_t>(raw, [](const std::uint8_t* p) {
                                             ++freed;
                                             std::free(const_cast<std::uint8_t*>(p));
                                         }));
        Image b = a;
        EXPECT_EQ(b.data(), raw);
        EXPECT_TRUE(a.isSameStorage(b));
        EXPECT_EQ(a.convertedToBGRA().data(), raw); // already our layout: no copy
    }
    // The deleter must run exactly once, after both images sharing the bytes are gone.
    EXPECT_EQ(freed, 1);
}

TEST(Image, ConversionsToTheSystemLayout)
{
    // The pixel bytes are in memory order, read as the format says; bgra is the expected result.
    struct Case {
        ImageFormat format;
        std::vector<std::uint8_t> pixel;
        std::array<std::uint8_t, 4> bgra;
    };
    auto fmt = [](int bpp, AlphaInfo a, ByteOrder o) { return ImageFormat{8, bpp, a, o, ColorSpace::GenericRGB}; };
    // In the first case straight colour is multiplied by alpha: 200 * 128 / 255 = 100, 100 gives
    // 50 and 50 gives 25. The premultiplied cases only reorder bytes, and formats without alpha
    // become opaque.
    const Case cases[] = {
        {fmt(32, AlphaInfo::Last, ByteOrder::Default), {200, 100, 50, 128}, {25, 50, 100, 128}},
        {fmt(32, AlphaInfo::PremultipliedLast, ByteOrder::Default), {100, 50, 25, 128}, {25, 50, 100, 128}},
        {fmt(32, AlphaInfo::PremultipliedFirst, ByteOrder::Default), {128, 100, 50, 25}, {25, 50, 100, 128}},
        {fmt(32, AlphaInfo::NoneSkipFirst, ByteOrder::Little32), {25, 50, 100, 0}, {25, 50, 100, 255}},
        {fmt(24, AlphaInfo::None, ByteOrder::Default), {100, 50, 25}, {25, 50, 100, 255}},
        {ImageFormat::gray8(), {77}, {77, 77, 77, 255}},
        // Damaged premultiplied colour above alpha is clamped to alpha.
        {fmt(32, AlphaInfo::PremultipliedFirst, ByteOrder::Default), {100, 10, 10, 200}, {100, 10, 10, 100}},
    };
    for (const Case& c : cases) {
        Image img = Image::createByCopyingBytes(c.pixel.data(), 1, 1, c.pixel.size(), c.format);
        ASSERT_TRUE(img);
        Image out = img.convertedToBGRA();
        ASSERT_TRUE(out.isBGRAPremultiplied());
        EXPECT_EQ((std::array<std::uint8_t, 4>{out.data()[0], out.data()[1], out.data()[2], out.data()[3]}), c.bgra)
            << c.format.bitmapInfo();
    }
}

TEST(Image, PremultiplyRoundingRules)
{
    // Unpremultiplying truncates: 64 * 255 / 128 = 127.5 gives 127.
    EXPECT_EQ(unpremultiplyComponent(64, 128), 127);
    EXPECT_EQ(unpremultiplyComponent(32, 128), 63);
    EXPECT_EQ(unpremultiplyComponent(16, 128), 31);
    // 200 * 255 / 100 = 510 is capped at 255, and zero alpha gives 0 instead of dividing by it.
    EXPECT_EQ(unpremultiplyComponent(200, 100), 255);
    EXPECT_EQ(unpremultiplyComponent(5, 0), 0);
    EXPECT_EQ(premultiplyComponent(255, 128), 128);
    // Premultiplying rounds to nearest: 127 * 128 / 255 = 63.75 gives 64.
    EXPECT_EQ(premultiplyComponent(127, 128), 64);
}

TEST(Image, CropClipsToTheImage)
{
    std::uint8_t px[4 * 3 * 2];
    for (int i = 0; i < 24; ++i) px[i] = std::uint8_t(i);
    Image img = Image::createBGRAFromBytes(px, 3, 2);
    Image c = img.croppedToRect(Rect(1, 1, 5, 5));
    ASSERT_TRUE(c);
    EXPECT_EQ(c.width(), 2);
    EXPECT_EQ(c.height(), 1);
    // The crop starts at column 1, row 1 of a 3-pixel-wide image, so its first byte is (1 * 3 + 1)
    // * 4 = 16.
    EXPECT_EQ(c.data()[0], 16);
    EXPECT_FALSE(img.croppedToRect(Rect(5, 5, 1, 1)));
    EXPECT_FALSE(img.croppedToRect(Rect::null()));
}

TEST(Color, ConversionsAndHSB)
{
    EXPECT_EQ(Color::gray(0.25, 0.5).toGenericRGB(), Color::rgb(0.25, 0.25, 0.25, 0.5));
    // Components are clamped to 0...1, and NaN becomes 0.
    EXPECT_EQ(Color::deviceRGB(2, -1, NAN, 1).toGenericRGB(), Color::rgb(1, 0, 0, 1));
    EXPECT_DOUBLE_EQ(Color::gray(0.3, 0.7).alpha(), 0.7);
    EXPECT_DOUBLE_EQ(Color::gray(0.3).withAlpha(0.2).alpha(), 0.2);
    double h, s, b, a;
    Color::rgb(0, 0.5, 1, 0.4).getHSB(&h, &s, &b, &a);
    // Blue is the largest component and red the smallest, so the hue is (4 + (0 - 0.5) / 1) * 60 =
    // 210 degrees, stored as a fraction of a turn.
    EXPECT_NEAR(h, 210.0 / 360.0, 1e-12);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(b, 1);
    EXPECT_DOUBLE_EQ(a, 0.4);
    const Color back = Color::hsb(h, s, b, a);
    EXPECT_NEAR(back.components[1], 0.5, 1e-12);
    EXPECT_EQ(Color::hsb(1.0, 1, 1), Color::rgb(1, 0, 0)); // hue wraps
    const Color mid = Color::black().blendedWithFraction(0.25, Color::white());
    // The fraction weights the argument: 0.75 * 0 + 0.25 * 1.
    EXPECT_DOUBLE_EQ(mid.components[0], 0.25);
}
