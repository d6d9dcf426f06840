/*
 * Draws into bitmaps a few pixels wide and compares single bytes and layout values with expected
 * ones. A context takes state such as colour, clip and transform, paints with it, and can end by
 * giving its memory to an Image. Two row orders meet here: y grows upwards in drawing calls unless
 * the context is created flipped, while pixelAt counts rows from the start of memory. In an
 * unflipped bitmap of height h, the pixel row drawn at y is therefore read back at h - 1 - y.
 */
#include "GraphicsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using graphics_test::near;
using graphics_test::pixelAt;
using graphics_test::premultipliedBGRA;

TEST(BitmapContext, FilledRectHasExactPremultipliedBGRABytes)
{
    struct Case {
        double r, g, b, a;
    };
    // Colours are given unpremultiplied. For {1, 0.5, 0.25, 0.5} the stored blue, green, red and
    // alpha are 31.9, 63.75, 127.5 and 127.5 before rounding to bytes; black at 0.25 leaves only
    // alpha above zero.
    const Case cases[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.2, 0.4, 0.6, 1}, {1, 1, 1, 0.5},
                          {1, 0.5, 0.25, 0.5}, {0, 0, 0, 0.25}};
    for (const Case& c : cases) {
        auto ctx = GraphicsContext::createBitmap(Size(4, 3));
        ASSERT_TRUE(ctx);
        ctx->setFillColor(Color::rgb(c.r, c.g, c.b, c.a));
        ctx->fillRect(Rect(0, 0, 4, 3));
        const auto want = premultipliedBGRA(c.r, c.g, c.b, c.a);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixelAt(*ctx, x, y), want) << c.r << " " << c.g << " " << c.b << " " << c.a;
            }
        }
    }
}

TEST(BitmapContext, LayoutAndRefusals)
{
    // Fractions of a pixel are dropped, giving 10 x 3, and rows carry no padding: 10 pixels * 4
    // bytes = 40.
    auto ctx = GraphicsContext::createBitmap(Size(10.7, 3.2));
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->width(), 10);
    EXPECT_EQ(ctx->height(), 3);
    EXPECT_EQ(ctx->bytesPerRow(), 40u);
    EXPECT_EQ(ctx->bitmapInfo(), 8194u);
    EXPECT_EQ(ctx->bitsPerPixel(), 32);
    EXPECT_EQ(GraphicsContext::createBitmap(Size(0, 10)), nullptr);
    // Half a pixel of height truncates to no rows, so this is refused like a zero size.
    EXPECT_EQ(GraphicsContext::createBitmap(Size(10, 0.5)), nullptr);
    EXPECT_EQ(GraphicsContext::createBitmap(Size(NAN, 10)), nullptr);
    // The last argument asks for alpha: gray is refused with it, and GenericRGB on the next line
    // without it.
    EXPECT_EQ(GraphicsContext::createBitmap(Size(10, 10), false, ColorSpace::Gray, true), nullptr);
    EXPECT_EQ(GraphicsContext::createBitmap(Size(10, 10), false, ColorSpace::GenericRGB, false), nullptr);
    auto gray = GraphicsContext::createBitmap(Size(5, 2), false, ColorSpace::Gray, false);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->bytesPerRow(), 5u);
    EXPECT_EQ(gray->alphaInfo(), AlphaInfo::None);
}

TEST(BitmapContext, FlippedDrawsUpsideDownRelativeToUnflipped)
{
    auto plain = GraphicsContext::createBitmap(Size(3, 4));
    auto flipped = GraphicsContext::createBitmap(Size(3, 4), true);
    for (auto* c : {plain.get(), flipped.get()}) {
        c->setFillColor(Color::rgb(1, 0, 0));
        c->fillRect(Rect(0, 0, 1, 1));
        c->setFillColor(Color::rgb(0, 0, 1));
        // This rect spans y 1 to 3 of a height of 4, so it lands on memory rows 1 and 2 either way
        // up; the red corner pixel is what tells the two orientations apart.
        c->fillRect(Rect(2, 1, 1, 2));
    }
    // Unflipped: (0, 0, 1, 1) is the bottom-left pixel, the last row in memory.
    EXPECT_EQ(pixelAt(*plain, 0, 3), premultipliedBGRA(1, 0, 0, 1));
    EXPECT_EQ(pixelAt(*flipped, 0, 0), premultipliedBGRA(1, 0, 0, 1));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelAt(*plain, x, y), pixelAt(*flipped, x, 3 - y)) << x << "," << y;
        }
    }
}

TEST(BitmapContext, ImageTakesOverTheBytesWithoutCopy)
{
    auto ctx = GraphicsContext::createBitmap(Size(8, 2));
    ctx->setFillColor(Color::rgb(0, 1, 0));
    ctx->fillRect(Rect(0, 0, 8, 2));
    // Read before takeImage, so that the image's pointer can be compared with the context's own.
    const std::uint8_t* bytes = ctx->data();
    Image image = ctx->takeImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.data(), bytes);
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.bytesPerRow(), 32u);
    EXPECT_EQ(image.bitmapInfo(), 8194u);
    EXPECT_TRUE(image.isBGRAPremultiplied());
    // The context is finished: drawing does nothing, a second image is null.
    ctx->fillRect(Rect(0, 0, 8, 2));
    EXPECT_TRUE(ctx->takeImage().isNull());
    EXPECT_EQ(image.data()[1], 255);
}

TEST(BitmapContext, CallerBytesAndReleaseCallback)
{
    // A static can be counted up by the lambda without a capture. It keeps its value between runs
    // in one process, hence the reset on the next line.
    static int released = 0;
    released = 0;
    // Zeroed memory for 2 x 2 pixels of 4 bytes; it comes from calloc because the callback hands
    // it to free.
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(4 * 2 * 2, 1));
    {
        auto ctx = GraphicsContext::createBitmapWithBytes(bytes, Size(2, 2), false, ColorSpace::GenericRGB, true,
                                                          [](void* p) { ++released; std::free(p); });
        ctx->setFillColor(Color::rgb(0, 0, 1));
        ctx->fillRect(Rect(0, 0, 1, 1));
        EXPECT_EQ(bytes[4 * 2 + 0], 255); // bottom-left pixel: second row in memory, blue byte
        Image image = ctx->takeImage();
        // Destroying the context first leaves the image as the remaining owner. The callback then
        // runs once, when the image goes at the end of the scope, not once for each owner.
        ctx.reset();
        EXPECT_EQ(released, 0); // the image owns the bytes now
        EXPECT_EQ(image.data(), bytes);
    }
    EXPECT_EQ(released, 1);
}

TEST(BitmapContext, GrayContextWritesGrayBytes)
{
    auto ctx = GraphicsContext::createBitmap(Size(4, 1), false, ColorSpace::Gray, false);
    ctx->setFillColor(Color::gray(1));
    ctx->fillRect(Rect(0, 0, 2, 1));
    ctx->setFillColor(Color::gray(0.5));
    ctx->fillRect(Rect(2, 0, 1, 1));
    const std::uint8_t* d = ctx->data();
    EXPECT_EQ(d[0], 255);
    EXPECT_EQ(d[1], 255);
    // 0.5 * 255 = 127.5 may round either way, hence the tolerance. The fourth pixel is never
    // painted and stays 0.
    EXPECT_NEAR(d[2], 128, 1);
    EXPECT_EQ(d[3], 0);
    Image image = ctx->takeImage();
    EXPECT_TRUE(image.isGray());
    EXPECT_EQ(image.bytesPerRow(), 4u);
}

TEST(BitmapContext, SaveRestoreTransformsAndCtm)
{
    auto ctx = GraphicsContext::createBitmap(Size(10, 10), true);
    // The base transform of a flipped context maps y to 10 - y, which puts the origin at the first
    // row in memory.
    EXPECT_EQ(ctx->ctm(), AffineTransform(1, 0, 0, -1, 0, 10));
    ctx->saveGState();
    ctx->translateCTM(2, 3);
    ctx->scaleCTM(2, 2);
    // Each new transform applies before the existing one: moving by (2, 3) puts the origin at x 2
    // and y 10 - 3 = 7, then scaling doubles the factors without moving that origin.
    EXPECT_EQ(ctx->ctm(), AffineTransform(2, 0, 0, -2, 2, 7));
    ctx->restoreGState();
    EXPECT_EQ(ctx->ctm(), AffineTransform(1, 0, 0, -1, 0, 10));
    // A singular transform is refused rather than breaking the context.
    ctx->concatCTM(AffineTransform(0, 0, 0, 0, 0, 0));
    ctx->setFillColor(Color::rgb(1, 1, 1));
    ctx->fillRect(Rect(0, 0, 1, 1));
    // Had the all-zero matrix been accepted, the rect would have collapsed to a point and left
    // this pixel empty.
    EXPECT_EQ(pixelAt(*ctx, 0, 0)[3], 255);
}

TEST(BitmapContext, EvenOddAndNonZeroFills)
{
    MutablePath m;
    m.addRect(Rect(0, 0, 8, 8));
    // The inner rect runs the same way as the outer, so its area is wound twice: non-zero fills
    // it, even-odd leaves a hole.
    m.addRect(Rect(2, 2, 4, 4));
    const Path p = m.path();
    auto nz = GraphicsContext::createBitmap(Size(8, 8));
    auto eo = GraphicsContext::createBitmap(Size(8, 8));
    // No fill colour is set in this test, so the checks read alpha alone.
    nz->fillPath(p, FillRule::NonZero);
    eo->fillPath(p, FillRule::EvenOdd);
    EXPECT_EQ(pixelAt(*nz, 4, 4)[3], 255);
    EXPECT_EQ(pixelAt(*eo, 4, 4)[3], 0);
    EXPECT_EQ(pixelAt(*eo, 0, 0)[3], 255);
}

TEST(BitmapContext, StrokeAntialiasAndClipRules)
{
    auto ctx = GraphicsContext::createBitmap(Size(10, 10));
    ctx->setShouldAntialias(false);
    ctx->setLineWidth(2);
    ctx->setStrokeColor(Color::rgb(1, 0, 0));
    MutablePath line;
    // A width of 2 around y = 5 covers y 4 to 6, which is exactly memory rows 4 and 5; row 3 must
    // stay empty.
    line.moveTo({0, 5});
    line.lineTo({10, 5});
    ctx->strokePath(line.path());
    EXPECT_EQ(pixelAt(*ctx, 5, 4), premultipliedBGRA(1, 0, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 5, 5), premultipliedBGRA(1, 0, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 5, 3)[3], 0);

    auto clipped = GraphicsContext::createBitmap(Size(8, 8));
    MutablePath ring;
    ring.addRect(Rect(0, 0, 8, 8));
    ring.addRect(Rect(2, 2, 4, 4));
    clipped->saveGState();
    clipped->clipToPath(ring.path(), FillRule::EvenOdd);
    clipped->fillRect(Rect(0, 0, 8, 8));
    clipped->restoreGState();
    EXPECT_EQ(pixelAt(*clipped, 4, 4)[3], 0);
    EXPECT_EQ(pixelAt(*clipped, 1, 1)[3], 255);
    // This rect lies inside the hole of the ring and is read back at row 8 - 1 - 3 = 4. It can be
    // painted only if restoreGState dropped the ring, since clips intersect.
    clipped->clipToRect(Rect(3, 3, 1, 1));
    clipped->fillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(pixelAt(*clipped, 3, 4)[3], 255);
    EXPECT_EQ(pixelAt(*clipped, 4, 4)[3], 0);
}

TEST(BitmapContext, DrawImageTopRowAtTopAndInterpolationNone)
{
    // 2 x 2 image: top row red, green; bottom row blue, white.
    const std::uint8_t px[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    Image image = Image::createBGRAFromBytes(px, 2, 2);
    auto ctx = GraphicsContext::createBitmap(Size(4, 4));
    // Without interpolation each source pixel becomes a plain 2 x 2 block, so the corners can be
    // compared exactly.
    ctx->setInterpolationQuality(InterpolationQuality::None);
    ctx->drawImage(Rect(0, 0, 4, 4), image);
    EXPECT_EQ(pixelAt(*ctx, 0, 0), premultipliedBGRA(1, 0, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 3, 0), premultipliedBGRA(0, 1, 0, 1));
    EXPECT_EQ(pixelAt(*ctx, 0, 3), premultipliedBGRA(0, 0, 1, 1));
    EXPECT_EQ(pixelAt(*ctx, 3, 3), premultipliedBGRA(1, 1, 1, 1));
}
