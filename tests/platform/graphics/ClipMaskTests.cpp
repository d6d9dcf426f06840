#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using graphics_test::near;
using graphics_test::pixelAt;

TEST(ClipToMask, GrayRampGivesCoverage)
{
    const std::uint8_t ramp[] = {0, 64, 128, 192, 255, 32, 96, 160};
    Image mask = Image::createGrayFromBytes(ramp, 8, 1);
    auto ctx = GraphicsContext::createBitmap(Size(8, 1));
    ctx->clipToMask(Rect(0, 0, 8, 1), mask);
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 8, 1));
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(near(pixelAt(*ctx, x, 0), {ramp[x], ramp[x], ramp[x], ramp[x]}, 1)) << x;
    }
}

TEST(ClipToMask, TopRowOfTheMaskAtTheTopAndRestoreRemovesIt)
{
    const std::uint8_t rows[] = {255, 255, 0, 0};
    Image mask = Image::createGrayFromBytes(rows, 2, 2);
    auto ctx = GraphicsContext::createBitmap(Size(2, 2));
    ctx->saveGState();
    ctx->clipToMask(Rect(0, 0, 2, 2), mask);
    ctx->setFillColor(Color::rgb(1, 0, 0));
    ctx->fillRect(Rect(0, 0, 2, 2));
    ctx->restoreGState();
    EXPECT_EQ(pixelAt(*ctx, 0, 0)[3], 255);
    EXPECT_EQ(pixelAt(*ctx, 0, 1)[3], 0);
    ctx->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(pixelAt(*ctx, 0, 1)[3], 255);
}

TEST(ClipToMask, AlphaImagesNestedMasksAndBlendModes)
{
    // Alpha coverage of a BGRA image: half transparent pixel.
    const std::uint8_t px[] = {0, 0, 0, 128, 0, 0, 0, 255};
    Image alphaMask = Image::createBGRAFromBytes(px, 2, 1);
    const std::uint8_t half[] = {128, 128};
    Image grayHalf = Image::createGrayFromBytes(half, 2, 1);
    auto ctx = GraphicsContext::createBitmap(Size(2, 1));
    ctx->setFillColor(Color::rgb(0, 0, 1));
    ctx->fillRect(Rect(0, 0, 2, 1));
    ctx->clipToMask(Rect(0, 0, 2, 1), alphaMask);
    ctx->clipToMask(Rect(0, 0, 2, 1), grayHalf);
    ctx->setBlendMode(BlendMode::Multiply);
    ctx->setFillColor(Color::rgb(0, 0, 0));
    ctx->fillRect(Rect(0, 0, 2, 1));
    // Coverage 0.25 and 0.5 of black multiplied over opaque blue.
    EXPECT_TRUE(near(pixelAt(*ctx, 0, 0), {191, 0, 0, 255}, 2));
    EXPECT_TRUE(near(pixelAt(*ctx, 1, 0), {128, 0, 0, 255}, 2));
}

TEST(ClipToMask, NullMaskClipsEverything)
{
    auto ctx = GraphicsContext::createBitmap(Size(2, 2));
    ctx->clipToMask(Rect(0, 0, 2, 2), Image());
    ctx->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(pixelAt(*ctx, 0, 0)[3], 0);
}

TEST(ClipToMask, AStretchedMaskDoesNotFadeAtItsBorder)
{
    // One opaque row stretched over four rows and eight columns: full coverage up to the
    // rect's edges, nothing beyond.
    const std::uint8_t row[] = {255, 255};
    Image mask = Image::createGrayFromBytes(row, 2, 1);
    auto ctx = GraphicsContext::createBitmap(Size(10, 4));
    ctx->clipToMask(Rect(0, 0, 8, 4), mask);
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 10, 4));
    for (int y : {0, 3})
        for (int x : {0, 7})
            EXPECT_EQ(pixelAt(*ctx, x, y)[3], 255) << x << ", " << y;
    EXPECT_EQ(pixelAt(*ctx, 8, 0)[3], 0);
}
