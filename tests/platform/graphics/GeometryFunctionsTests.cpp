/*
 * Checks the rectangle and affine transform functions against small cases worked out by hand. The
 * rectangle tests separate three kinds of input: null, empty but positioned, and negative-sized.
 * The transform tests fix the order of composition first, then inversion and the mapping of whole
 * rectangles. Comparisons are exact where the arithmetic is, and use a tolerance where sines,
 * cosines or division enter.
 */
#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace platform;

namespace {

// Compares field by field with a tolerance, so a failure shows which coordinate is off. Exact
// equality would fail on the rounding of rotated corners.
void expectRectNear(const Rect& a, const Rect& b, double eps = 1e-9)
{
    EXPECT_NEAR(a.origin.x, b.origin.x, eps);
    EXPECT_NEAR(a.origin.y, b.origin.y, eps);
    EXPECT_NEAR(a.size.width, b.size.width, eps);
    EXPECT_NEAR(a.size.height, b.size.height, eps);
}

} // namespace

TEST(RectFunctions, UnionIgnoresNullButNotEmptyRects)
{
    const Rect unit(1, 1, 1, 1);
    // An empty rectangle still has a position: the origin pulls the box out to (0, 0), while the
    // far corner stays at (2, 2).
    EXPECT_EQ(rectUnion(unit, Rect(0, 0, 0, 0)), Rect(0, 0, 2, 2));
    EXPECT_EQ(rectUnion(Rect(0, 0, 0, 0), unit), Rect(0, 0, 2, 2));
    EXPECT_EQ(rectUnion(unit, Rect::null()), unit);
    EXPECT_EQ(rectUnion(Rect::null(), unit), unit);
    EXPECT_TRUE(rectUnion(Rect::null(), Rect::null()).isNull());
    // Two empty rectangles at points span the box between the points.
    EXPECT_EQ(rectUnion(Rect(1, 2, 0, 0), Rect(4, 6, 0, 0)), Rect(1, 2, 3, 4));
    // Negative sizes are standardised first.
    EXPECT_EQ(rectUnion(Rect(2, 2, -2, -2), Rect(3, 3, 0, 0)), Rect(0, 0, 3, 3));
}

TEST(RectFunctions, IntersectionInsetAndIntegral)
{
    EXPECT_EQ(rectIntersection(Rect(0, 0, 10, 10), Rect(5, -5, 10, 10)), Rect(5, 0, 5, 5));
    EXPECT_TRUE(rectIntersection(Rect(0, 0, 1, 1), Rect(2, 2, 1, 1)).isNull());
    EXPECT_TRUE(rectIntersection(Rect(0, 0, 1, 1), Rect::null()).isNull());
    EXPECT_FALSE(rectIntersectsRect(Rect(0, 0, 1, 1), Rect(3, 0, 1, 1)));
    EXPECT_TRUE(rectIntersectsRect(Rect(0, 0, 2, 2), Rect(1, 1, 2, 2)));

    // The inset comes off both sides: 10 - 2 * 2 = 6 wide and 20 - 2 * 3 = 14 high.
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 20), 2, 3), Rect(2, 3, 6, 14));
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 20), -2, -1), Rect(-2, -1, 14, 22)); // grows
    // Taking 6 from each side of a width of 10 would leave -2, which gives null, not a flipped
    // rectangle.
    EXPECT_TRUE(rectInset(Rect(0, 0, 10, 20), 6, 0).isNull());
    EXPECT_TRUE(rectInset(Rect::null(), -5, -5).isNull());

    // x runs from 0.5 to 1.7 and widens to 0...2; y runs from -0.5 to 0.5 and widens to -1...1.
    EXPECT_EQ(rectIntegral(Rect(0.5, -0.5, 1.2, 1.0)), Rect(0, -1, 2, 2));
    EXPECT_EQ(rectStandardize(Rect(5, 5, -2, -3)), Rect(3, 2, 2, 3));
    EXPECT_TRUE(rectIsEmpty(Rect(0, 0, 0, 5)));
    EXPECT_TRUE(rectIsEmpty(Rect::null()));
    EXPECT_FALSE(rectIsEmpty(Rect(0, 0, 1, 1)));
}

TEST(RectFunctions, AccessorsAndContainment)
{
    const Rect r(10, 20, -4, 6); // x from 6 to 10
    EXPECT_EQ(rectMinX(r), 6);
    EXPECT_EQ(rectMaxX(r), 10);
    EXPECT_EQ(rectMidX(r), 8);
    EXPECT_EQ(rectMidY(r), 23);
    EXPECT_EQ(rectWidth(r), 4);
    EXPECT_TRUE(rectContainsPoint(Rect(0, 0, 2, 2), {0, 0}));
    EXPECT_FALSE(rectContainsPoint(Rect(0, 0, 2, 2), {2, 1})); // max side open
    EXPECT_TRUE(rectContainsRect(Rect(0, 0, 4, 4), Rect(0, 0, 4, 4)));
    // The inner rectangle reaches x = 5, past the outer edge at 4.
    EXPECT_FALSE(rectContainsRect(Rect(0, 0, 4, 4), Rect(1, 1, 4, 1)));
    EXPECT_FALSE(rectContainsRect(Rect(0, 0, 4, 4), Rect::null()));
}

TEST(AffineTransforms, ConcatAppliesTheFirstTransformFirst)
{
    const AffineTransform t = transformConcat(transformMakeTranslation(1, 0), transformMakeScale(2, 3));
    // (1, 1) moves to (2, 1), then scales to (4, 3). The opposite order would give (3, 3).
    EXPECT_EQ(pointApplyTransform({1, 1}, t), Point(4, 3));
    // The helpers prepend their operation.
    const AffineTransform u = transformTranslate(transformMakeScale(2, 3), 1, 0);
    EXPECT_EQ(u, t);
    const AffineTransform r = transformMakeRotation(std::numbers::pi / 2);
    const Point p = pointApplyTransform({1, 0}, r); // counter-clockwise in y-up
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // A size ignores the translation of 100: width 2 * 1 + 1 * 3 = 5, height 2 * 0 + 1 * 1 = 1.
    EXPECT_EQ(sizeApplyTransform({2, 1}, AffineTransform(1, 0, 3, 1, 100, 100)), Size(5, 1));
}

TEST(AffineTransforms, InvertAndIdentity)
{
    const AffineTransform t(2, 1, -1, 3, 5, -7);
    const AffineTransform back = transformConcat(t, transformInvert(t));
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.b, 0, 1e-12);
    EXPECT_NEAR(back.c, 0, 1e-12);
    EXPECT_NEAR(back.d, 1, 1e-12);
    EXPECT_NEAR(back.tx, 0, 1e-12);
    EXPECT_NEAR(back.ty, 0, 1e-12);
    // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse and the input comes back
    // unchanged.
    const AffineTransform singular(1, 2, 2, 4, 3, 3);
    EXPECT_EQ(transformInvert(singular), singular);
    EXPECT_TRUE(transformIsIdentity(AffineTransform()));
    // The identity test has no tolerance; even an offset of 1e-300 counts.
    EXPECT_FALSE(transformIsIdentity(transformMakeTranslation(0, 1e-300)));
    EXPECT_TRUE(transformEqualToTransform(transformMakeScale(1, 1), AffineTransform()));
}

TEST(AffineTransforms, RectApplyTransformIsTheBoxOfTheCorners)
{
    // A quarter turn sends (x, y) to (-y, x), so x covers -1...0 and y covers 0...2.
    expectRectNear(rectApplyTransform(Rect(0, 0, 2, 1), transformMakeRotation(std::numbers::pi / 2)),
                   Rect(-1, 0, 1, 2));
    expectRectNear(rectApplyTransform(Rect(0, 0, 2, 2), transformMakeRotation(std::numbers::pi / 4)),
                   Rect(-std::sqrt(2.0), 0, 2 * std::sqrt(2.0), 2 * std::sqrt(2.0)));
    EXPECT_TRUE(rectApplyTransform(Rect::null(), transformMakeScale(2, 2)).isNull());
}
