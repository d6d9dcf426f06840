/*
 * Draws into small bitmaps and reads single pixels back to check transparency layers, shadows, the
 * alpha blur and tiled patterns. Drawing uses y-up coordinates, whereas pixelAt counts rows from
 * the top, so in a bitmap 40 high the y range 20 to 30 is rows 10 to 19. Pixels are premultiplied
 * bytes in the order blue, green, red, alpha.
 */
#include "GraphicsTestSupport.h"

#include "platform/graphics/ShadowBlur.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using graphics_test::near;
using graphics_test::pixelAt;
using graphics_test::premultipliedBGRA;

TEST(TransparencyLayers, CompositeAsOneWithTheirAlpha)
{
    auto ctx = GraphicsContext::createBitmap(Size(10, 10));
    ctx->setAlpha(0.5);
    ctx->beginTransparencyLayer();
    ctx->setFillColor(Color::rgb(1, 0, 0));
    ctx->fillRect(Rect(0, 0, 6, 10));
    // Columns 4 and 5 are painted twice. Without the layer, two fills at alpha 0.5 would build up
    // to 0.75 there, an alpha byte near 191 instead of 128.
    ctx->fillRect(Rect(4, 0, 6, 10));
    ctx->endTransparencyLayer();
    // The overlap is not darker than the rest: the layer was one opaque shape at alpha 0.5.
    EXPECT_TRUE(near(pixelAt(*ctx, 5, 5), {0, 0, 128, 128}, 1));
    EXPECT_TRUE(near(pixelAt(*ctx, 1, 5), {0, 0, 128, 128}, 1));
}

TEST(TransparencyLayers, BoundedByTheirRectAndBlendAtTheEnd)
{
    auto ctx = GraphicsContext::createBitmap(Size(10, 10));
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 10, 10));
    ctx->setBlendMode(BlendMode::Multiply);
    const Rect bounds(0, 0, 5, 10);
    ctx->beginTransparencyLayer(&bounds);
    // The layer starts with Normal, and Multiply comes back at its end. The fill below is wider
    // than the bounds, so column 7 must stay white.
    EXPECT_EQ(ctx->blendMode(), BlendMode::Normal);
    ctx->setFillColor(Color::rgb(0, 1, 0));
    ctx->fillRect(Rect(0, 0, 10, 10));
    ctx->endTransparencyLayer();
    EXPECT_EQ(ctx->blendMode(), BlendMode::Multiply);
    EXPECT_EQ(pixelAt(*ctx, 2, 5), premultipliedBGRA(0, 1, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 7, 5), premultipliedBGRA(1, 1, 1, 1));
}

TEST(Shadows, OffsetInBaseSpaceAndBlurred)
{
    auto ctx = GraphicsContext::createBitmap(Size(40, 40));
    ctx->setShadow(Size(5, -5), 0, Color::black());
    ctx->setFillColor(Color::rgb(1, 0, 0));
    ctx->fillRect(Rect(10, 20, 10, 10));
    // Rect covers rows 10..19 (top-down) and columns 10..19; the shadow sits 5 right, 5 down.
    EXPECT_EQ(pixelAt(*ctx, 12, 12), premultipliedBGRA(1, 0, 0, 1));
    // The shadow covers rows and columns 15 to 24, so this pixel lies in it but outside the rect.
    EXPECT_EQ(pixelAt(*ctx, 22, 22), premultipliedBGRA(0, 0, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 8, 8)[3], 0);

    auto blurred = GraphicsContext::createBitmap(Size(40, 40));
    blurred->setShadow(Size(5, -5), 8, Color::black());
    blurred->setFillColor(Color::rgb(1, 0, 0));
    blurred->fillRect(Rect(10, 20, 10, 10));
    const auto edge = pixelAt(*blurred, 24, 20);  // on the shadow's right edge
    // The blur leaves the edge partly covered, so the bounds exclude both a hard edge at 255 and
    // an empty pixel.
    EXPECT_GT(edge[3], 60);
    EXPECT_LT(edge[3], 200);
    EXPECT_GT(pixelAt(*blurred, 27, 20)[3], 0);   // blur reaches beyond the edge
    blurred->clearShadow();
    blurred->fillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(pixelAt(*blurred, 3, 37)[3], 0);
}

TEST(Shadows, BlurKeepsMassAndHandlesBadInput)
{
    std::vector<std::uint8_t> a(21 * 21, 0);
    a[10 * 21 + 10] = 255;
    ShadowBlur::blurAlpha(a.data(), 21, 21, 21, 2.0);
    int sum = 0;
    for (auto v : a) sum += v;
    // Rounding each blurred byte shifts the total, hence the wide tolerance.
    EXPECT_NEAR(sum, 255, 60);
    EXPECT_GT(a[10 * 21 + 10], a[10 * 21 + 13]);
    // These calls pass by returning at all; their results are not examined.
    ShadowBlur::blurAlpha(nullptr, 10, 10, 10, 3);
    ShadowBlur::blurAlpha(a.data(), 21, 21, 21, -1);
    ShadowBlur::blurAlpha(a.data(), 21, 21, 21, 1e300);
}

TEST(Patterns, TiledCellRepeatsWithScaleAndPhase)
{
    TiledPattern pattern;
    pattern.cellSize = Size(2, 2);
    pattern.drawCell = [](GraphicsContext& cell) {
        cell.setFillColor(Color::rgb(0, 0, 0));
        cell.fillRect(Rect(0, 0, 1, 1));
    };
    auto ctx = GraphicsContext::createBitmap(Size(8, 8));
    ctx->setFillPattern(pattern);
    ctx->fillRect(Rect(0, 0, 8, 8));
    // Cell (0, 0, 1, 1) is the bottom-left pixel of every 2 x 2 block.
    EXPECT_EQ(pixelAt(*ctx, 0, 7)[3], 255);
    EXPECT_EQ(pixelAt(*ctx, 1, 7)[3], 0);
    EXPECT_EQ(pixelAt(*ctx, 0, 6)[3], 0);
    EXPECT_EQ(pixelAt(*ctx, 4, 5)[3], 255);

    auto shifted = GraphicsContext::createBitmap(Size(8, 8));
    pattern.matrix = AffineTransform(2, 0, 0, 2, 0, 0);
    // The pattern stays in base space even when the drawing transform moves.
    shifted->translateCTM(3, 0);
    // The matrix makes cells 4 pixels wide with a 2 x 2 painted square. The phase moves them by 1
    // base pixel, not scaled by the matrix, so columns 1 and 2 are painted.
    shifted->setFillPattern(pattern, Point(1, 0));
    shifted->fillRect(Rect(-3, 0, 8, 8));
    EXPECT_EQ(pixelAt(*shifted, 1, 7)[3], 255);
    EXPECT_EQ(pixelAt(*shifted, 2, 6)[3], 255);
    EXPECT_EQ(pixelAt(*shifted, 3, 7)[3], 0);
    EXPECT_EQ(pixelAt(*shifted, 0, 7)[3], 0);
}
