/*
 * Draws gradients into small bitmaps and reads single pixels back as B, G, R, A to check where
 * colour lands. Most cases share one red to blue gradient, so the red and blue bytes show how far
 * along the gradient a pixel lies, and alpha shows whether it was painted at all. The extension
 * options are tried in every combination, since each side must extend independently of the other.
 */
#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using graphics_test::near;
using graphics_test::pixelAt;
using graphics_test::premultipliedBGRA;

namespace {

const std::array<int, 4> kTransparent{0, 0, 0, 0};

// Built on the first call and then shared; callers get a const reference, so no test can alter it
// for another.
const Gradient& redToBlue()
{
    static const Gradient g = *Gradient::create({Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)});
    return g;
}

} // namespace

TEST(Gradients, CreationSpreadsColoursAndRefusesCountMismatch)
{
    auto g = Gradient::create({Color::black(), Color::white(), Color::black()});
    ASSERT_TRUE(g);
    ASSERT_EQ(g->stops().size(), 3u);
    EXPECT_DOUBLE_EQ(g->stops()[1].location, 0.5);
    EXPECT_DOUBLE_EQ(g->stops()[2].location, 1.0);
    // Two colours with one location cannot be paired up, so creation fails.
    EXPECT_FALSE(Gradient::create({Color::black(), Color::white()}, {0.0}));
    EXPECT_FALSE(Gradient::create({}));
}

// Concentric circles at (10, 10), radii 3 and 6, on 20 x 20: row 8 lies inside the start circle
// (t < 0), row 5 halfway (t ~ 0.5), row 1 outside the end circle (t > 1); column 10.
TEST(Gradients, RadialExtensionOptions)
{
    struct Case {
        unsigned options;
        bool inner, outer;
    };
    const Case cases[] = {
        {0, false, false},
        {GradientDrawsBeforeStartLocation, true, false},
        {GradientDrawsAfterEndLocation, false, true},
        {GradientDrawsBeforeStartLocation | GradientDrawsAfterEndLocation, true, true},
    };
    for (const Case& c : cases) {
        auto ctx = GraphicsContext::createBitmap(Size(20, 20));
        ctx->drawRadialGradient(redToBlue(), {10, 10}, 3, {10, 10}, 6, c.options);
        const auto inner = pixelAt(*ctx, 10, 8);
        const auto middle = pixelAt(*ctx, 10, 5);
        const auto outer = pixelAt(*ctx, 10, 1);
        EXPECT_EQ(inner, c.inner ? premultipliedBGRA(1, 0, 0, 1) : kTransparent) << c.options;
        EXPECT_EQ(outer, c.outer ? premultipliedBGRA(0, 0, 1, 1) : kTransparent) << c.options;
        EXPECT_EQ(middle[3], 255) << c.options;
        // The pixel centre is about 4.53 from the circle centre, so t = (4.53 - 3) / 3 = 0.51,
        // giving red near 125 and blue near 130.
        EXPECT_NEAR(middle[2], 125, 8) << c.options; // red falls from 255 to 0 across the ring
        EXPECT_NEAR(middle[0], 130, 8) << c.options;
    }
}

TEST(Gradients, TwoCircleRadialWithOffsetCentres)
{
    // Start circle radius 0 at (5, 10), end circle radius 8 at (10, 10): pixels left of the
    // start point but inside the end circle are still between the circles.
    auto ctx = GraphicsContext::createBitmap(Size(20, 20));
    ctx->drawRadialGradient(redToBlue(), {5, 10}, 0, {10, 10}, 8);
    EXPECT_EQ(pixelAt(*ctx, 3, 9)[3], 255);
    EXPECT_EQ(pixelAt(*ctx, 19, 0)[3], 0); // outside the end circle
}

TEST(Gradients, LinearOneSidedExtension)
{
    // Bit 1 extends the colour before the start point and bit 2 past the end point.
    for (unsigned options : {0u, 1u, 2u, 3u}) {
        auto ctx = GraphicsContext::createBitmap(Size(30, 1));
        ctx->drawLinearGradient(redToBlue(), {10, 0}, {20, 0}, options);
        const auto left = pixelAt(*ctx, 2, 0);
        const auto right = pixelAt(*ctx, 27, 0);
        EXPECT_EQ(left, (options & 1) ? premultipliedBGRA(1, 0, 0, 1) : kTransparent) << options;
        EXPECT_EQ(right, (options & 2) ? premultipliedBGRA(0, 0, 1, 1) : kTransparent) << options;
        const auto mid = pixelAt(*ctx, 15, 0);
        EXPECT_EQ(mid[3], 255);
        // The centre of column 15 is at 15.5, so t = 0.55 and red is about 115, which the
        // tolerance must admit.
        EXPECT_NEAR(mid[2], 128, 14);
    }
}

TEST(Gradients, FillOnlyTheClipAndHonourAlpha)
{
    auto ctx = GraphicsContext::createBitmap(Size(10, 10));
    ctx->clipToRect(Rect(0, 0, 5, 10));
    ctx->setAlpha(0.5);
    // Both stops are the same green, so position cannot affect the colour, and option 3 extends
    // both ways so that only the clip limits the painting.
    ctx->drawLinearGradient(*Gradient::create({Color::rgb(0, 1, 0), Color::rgb(0, 1, 0)}), {0, 0}, {10, 0}, 3);
    // Half alpha gives 127.5, rounded to 128; green is premultiplied and so matches alpha.
    EXPECT_TRUE(near(pixelAt(*ctx, 2, 5), {0, 128, 0, 128}, 1));
    EXPECT_EQ(pixelAt(*ctx, 7, 5)[3], 0);
}
