/*
 * Checks rectangle fitting, point lists, intersections, angles and the taking apart of affine
 * transforms, using small inputs whose answers can be worked out by hand. Results are compared
 * exactly where the arithmetic allows it and with a tolerance where trigonometry or a small guard
 * value adds error. Several cases pin down conventions callers depend on: the order in which
 * intersections are reported, the sign of angles, and the order in which transforms apply. The
 * helpers are called as static functions and the tests share no state.
 */
#include "core/helpers/HVGeometryHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using platform::AffineTransform;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// Compares the four numbers separately, so a failure shows which one is off. EXPECT_DOUBLE_EQ
// allows a few units in the last place.
void expectRect(const Rect& r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.origin.x, x);
    EXPECT_DOUBLE_EQ(r.origin.y, y);
    EXPECT_DOUBLE_EQ(r.size.width, w);
    EXPECT_DOUBLE_EQ(r.size.height, h);
}

} // namespace

TEST(GeometryHelper, FittingNeverEnlargesButScalingDoes)
{
    const Rect bounds(0, 0, 100, 100);
    // Already small enough, so the size stays and is centred: x = (100 - 50) / 2 = 25, y = (100 -
    // 20) / 2 = 40.
    expectRect(HVGeometryHelper::fittedRectInBoundsSize(bounds, Size(50, 20)), 25, 40, 50, 20);
    // The factor is the smaller of 100 / 50 and 100 / 20, which is 2. That gives 100 x 40, centred
    // at y = 30.
    expectRect(HVGeometryHelper::scaledRectInBoundsSize(bounds, Size(50, 20)), 0, 30, 100, 40);
    // Too wide and then still too tall: both limits apply with the size's own ratio.
    expectRect(HVGeometryHelper::fittedRectInBoundsSize(Rect(0, 0, 100, 10), Size(200, 100)), 40, 0, 20, 10);
    // A tall size fits by height.
    expectRect(HVGeometryHelper::scaledRectInBoundsSize(Rect(10, 10, 100, 100), Size(20, 50)), 40, 10, 40, 100);
    // The first rectangle gives only its size; its own origin (5, 5) plays no part in the result.
    expectRect(HVGeometryHelper::centerRectInRect(Rect(5, 5, 10, 10), Rect(0, 0, 100, 50)), 45, 20, 10, 10);
    // The origin is multiplied along with the size, so the rectangle also moves away from zero.
    expectRect(HVGeometryHelper::scaleRectFactor(Rect(1, 2, 3, 4), 2), 2, 4, 6, 8);
    // The points may be any two opposite corners. The smaller x and y become the origin, which
    // keeps width and height positive.
    expectRect(HVGeometryHelper::rectFromPointToPoint(Point(5, 1), Point(2, 7)), 2, 1, 3, 6);
}

TEST(GeometryHelper, PointLists)
{
    // An empty list gives the zero rectangle, which cannot be told apart from the bounds of a
    // single point at the origin.
    expectRect(HVGeometryHelper::boundsOfPoints({}), 0, 0, 0, 0);
    expectRect(HVGeometryHelper::boundsOfPoints({{1, 5}, {-2, 3}, {4, -1}}), -2, -1, 6, 6);
    EXPECT_DOUBLE_EQ(HVGeometryHelper::lengthOfOrderedCGPointValues({{0, 0}}), 0);
    // The steps measure 5 and 6. The path is not closed back to its first point.
    EXPECT_DOUBLE_EQ(HVGeometryHelper::lengthOfOrderedCGPointValues({{0, 0}, {3, 4}, {3, 10}}), 11);

    const auto dense =
        HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance({{0, 0}, {10, 0}}, 3);
    // A step of 10 with distance 3 takes three extra points, as 10 / 3 is 3 when cut to a whole
    // number. They divide it into four steps of 2.5, so the final spacing can be below the
    // distance passed in.
    ASSERT_EQ(dense.size(), 5u);
    const double xs[] = {0, 2.5, 5, 7.5, 10};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(dense[i].x, xs[i]);
    // Short steps get nothing; a minimum distance that is not positive inserts nothing.
    EXPECT_EQ(HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance({{0, 0}, {2, 0}}, 3).size(), 2u);
    EXPECT_EQ(HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance({{0, 0}, {10, 0}}, 0).size(), 2u);
    EXPECT_EQ(HVGeometryHelper::insertAdditionalPointsInOrderedCGPointValuesWithMinimumDistance({{0, 0}, {10, 0}}, -1).size(), 2u);
}

TEST(GeometryHelper, SegmentAndCircle)
{
    Point a(-99, -99), b(-99, -99);
    auto hits = [&](Point p1, Point p2) {
        // Both outputs are reset before each call, so a point left over from the previous case
        // cannot pass as a result.
        a = b = Point(-99, -99);
        return HVGeometryHelper::
            intersectionsOfCircleAtPointWithRadiusWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                Point(0, 0), 5, p1, p2, &a, &b);
    };
    // The crossing farther along the segment is stored first: travelling from -10 to 10, a gets
    // the exit at 5 and b the entry at -5.
    EXPECT_EQ(hits({-10, 0}, {10, 0}), 2);
    EXPECT_NEAR(a.x, 5, 1e-5);
    EXPECT_NEAR(b.x, -5, 1e-5);
    // Tangent: exactly one.
    EXPECT_EQ(hits({-10, 5}, {10, 5}), 1);
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, 5, 1e-9);
    // Starting inside: only the exit.
    EXPECT_EQ(hits({0, 0}, {10, 0}), 1);
    // The other crossing, at x = -5, lies behind the start, so the single hit goes into the first
    // output.
    EXPECT_NEAR(a.x, 5, 1e-5);
    EXPECT_EQ(hits({3, 3}, {3, 3}), 0);       // zero length
    EXPECT_EQ(hits({-10, 8}, {10, 8}), 0);    // misses
    // The crossings at x = 5 and x = -5 both come before the start at x = 6.
    EXPECT_EQ(hits({6, 0}, {10, 0}), 0);      // line meets, segment does not
}

TEST(GeometryHelper, SegmentAndRectangleCountsCornersForBothEdges)
{
    const Rect r(0, 0, 10, 10);
    Point a, b;
    EXPECT_EQ(HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                  r, Point(-5, 5), Point(15, 5), &a, &b),
              2);
    // Found in edge order bottom, right, top, left.
    EXPECT_EQ(a, Point(10, 5));
    EXPECT_EQ(b, Point(0, 5));
    // Through two corners: each corner counts for both edges; only two are stored.
    a = b = Point(-1, -1);
    // (0, 0) lies on the bottom and left edges and (10, 10) on the right and top ones, hence 4.
    // The return value can exceed the two outputs, so it must not be used as the number of points
    // stored.
    EXPECT_EQ(HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                  r, Point(-5, -5), Point(15, 15), &a, &b),
              4);
    EXPECT_EQ(a, Point(0, 0));
    EXPECT_EQ(b, Point(10, 10));
    // A segment wholly inside touches no edge and counts 0, so 0 does not mean that it lies
    // outside.
    EXPECT_EQ(HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                  r, Point(2, 2), Point(3, 3), nullptr, nullptr),
              0);
    // Absent outputs are allowed.
    EXPECT_EQ(HVGeometryHelper::intersectionsOfRectWithLineFromPointLineToPointReturnIntersection1AndReturnIntersection2(
                  r, Point(5, -5), Point(5, 5), nullptr, nullptr),
              1);
}

TEST(GeometryHelper, AnglesAndRotation)
{
    EXPECT_NEAR(HVGeometryHelper::angleOfRayXAndY(1, 1), M_PI / 4, 1e-12);
    // The negative x axis gives plus pi, and rays below it give negative angles.
    EXPECT_NEAR(HVGeometryHelper::angleOfRayXAndY(-1, 0), M_PI, 1e-12);
    EXPECT_NEAR(HVGeometryHelper::angleOfRayXAndY(-1, -1), -3 * M_PI / 4, 1e-12);
    // The tolerance is wider because x = 0 is replaced by a tiny value, which tilts the ray by
    // about a millionth of a radian.
    EXPECT_NEAR(HVGeometryHelper::angleOfRayXAndY(0, 1), M_PI / 2, 1e-5);

    // A straight continuation turns by 0, a left turn by +90, a U-turn by 180, never -180.
    EXPECT_NEAR(HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3({0, 0}, {1, 0}, {2, 0}), 0, 1e-9);
    // These results are in degrees, unlike the radians of angleOfRayXAndY. The U-turn is tried on
    // a horizontal and a vertical ray because the two take different roundings.
    const double u1 = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3({0, 0}, {1, 0}, {0, 0});
    const double u2 = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3({0, 0}, {0, 1}, {0, 0});
    EXPECT_NEAR(std::fabs(u1), 180, 1e-9);
    EXPECT_GT(u1, -180);
    EXPECT_GT(u2, -180);
    const double turn = HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3({0, 0}, {1, 0}, {1, 1});
    // The 1e-6 guard of a vertical ray shows in the fourth decimal.
    EXPECT_NEAR(std::fabs(turn), 90, 1e-4);

    const Point p = HVGeometryHelper::rotatePointWithCenterPointWithDegrees({1, 0}, {0, 0}, 90);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, -1, 1e-12); // clockwise with y up
    // Exact equality is possible: sine and cosine of 0 are exactly 0 and 1, and the offsets from
    // the centre are whole numbers.
    EXPECT_EQ(HVGeometryHelper::rotatePointWithCenterPointWithDegrees({3, 4}, {1, 1}, 0), Point(3, 4));
}

TEST(GeometryHelper, DecompositionRecoversRotationScaleAndShear)
{
    struct Case {
        double degrees, sx, sy, shear;
    };
    // Scales stay positive because negating both equals a half turn, which would make the expected
    // angle ambiguous. The angles reach past 90 degrees on both sides, so a recovery that ignored
    // the quadrant would fail.
    const Case cases[] = {{30, 2, 3, 0}, {-120, 1.5, 0.5, 0}, {45, 1, 1, 0.25}, {0, 4, 2, 0}, {170, 0.2, 5, -0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Shear, then scale, then rotate, then move.
        AffineTransform t = CGAffineTransformMakeXShear(c.shear);
        // transformConcat applies its first argument first, so each line adds a step after those
        // already in t.
        t = platform::transformConcat(t, platform::transformMakeScale(c.sx, c.sy));
        t = platform::transformConcat(t, platform::transformMakeRotation(c.degrees * M_PI / 180));
        t = platform::transformConcat(t, platform::transformMakeTranslation(7, -3));
        Point translation;
        Size scale;
        double shear = 0, rotation = 0;
        HVGeometryHelper::decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(t, &translation, &scale, &shear,
                                                                                       &rotation);
        EXPECT_NEAR(rotation * 180 / M_PI, c.degrees, 1e-9);
        EXPECT_NEAR(HVGeometryHelper::rotationDegreesFromTransform(t), c.degrees, 1e-9);
        // The move was added last, so no rotation or scale touches it and it comes back exactly.
        EXPECT_EQ(translation, Point(7, -3));
        EXPECT_EQ(HVGeometryHelper::translationFromTransform(t), Point(7, -3));
        const Size s = HVGeometryHelper::scaleFromTransform(t);
        EXPECT_NEAR(s.width, c.sx, 1e-9);
        EXPECT_NEAR(s.height, c.sy, 1e-9);
        // The shear is reported as if it applied after the scale, while t was built with it
        // before. Changing the order multiplies it by sx / sy: in the last case, -0.5 * 0.2 / 5 =
        // -0.02.
        EXPECT_NEAR(shear, c.shear * c.sx / c.sy, 1e-9);
        // Any out-argument may be absent.
        HVGeometryHelper::decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(t, nullptr, nullptr, nullptr,
                                                                                       nullptr);
    }
    // Very small angles come back as exactly 0, here 0.0005 radians or about 0.03 degrees. The
    // next line expects the same of a tiny shear.
    EXPECT_EQ(HVGeometryHelper::rotationDegreesFromTransform(platform::transformMakeRotation(0.0005)), 0.0);
    EXPECT_EQ(HVGeometryHelper::shearXFromTransform(CGAffineTransformMakeXShear(0.0009)), 0.0);
    EXPECT_NEAR(HVGeometryHelper::shearXFromTransform(CGAffineTransformMakeXShear(0.5)), 0.5, 1e-12);
    // Mirrored: a negative y scale.
    EXPECT_NEAR(HVGeometryHelper::scaleFromTransform(platform::transformMakeScale(2, -3)).height, -3, 1e-12);
    // Singular: not finite, no crash.
    EXPECT_FALSE(std::isfinite(HVGeometryHelper::shearXFromTransform(AffineTransform(1, 0, 1, 0, 0, 0))));
    // With all entries zero, the height comes out as NaN rather than 0. Callers that may hold a
    // singular matrix need to test the result with isfinite.
    EXPECT_TRUE(std::isnan(HVGeometryHelper::scaleFromTransform(AffineTransform(0, 0, 0, 0, 0, 0)).height));
    EXPECT_FALSE(std::isfinite(HVGeometryHelper::shearXFromTransform(AffineTransform(0, 0, 0, 0, 0, 0))));
}

TEST(GeometryHelper, DictionaryRoundTripIsSinglePrecisionAndMissingKeysAreZero)
{
    const AffineTransform t(1.1, 0.2, -0.3, 0.9, 123456.789, -0.1);
    const auto dictionary = HVGeometryHelper::dictionaryFromCGAffineTransform(t);
    ASSERT_EQ(dictionary.size(), 6u);
    EXPECT_EQ(dictionary.at("tx").kind(), platform::Value::Kind::Float);
    const AffineTransform back = HVGeometryHelper::CGAffineTransformFromDictionary(dictionary);
    // The expected values pass through float as well. 123456.789, for example, becomes
    // 123456.7890625, so comparing with t itself would fail.
    EXPECT_EQ(back, AffineTransform(double(1.1f), double(0.2f), double(-0.3f), double(0.9f), double(123456.789f),
                                    double(-0.1f)));
    // No keys give the all-zero matrix, not the identity, so a transform read from an empty
    // dictionary collapses every point to the origin.
    EXPECT_EQ(HVGeometryHelper::CGAffineTransformFromDictionary({}), AffineTransform(0, 0, 0, 0, 0, 0));
    platform::ValueDictionary partial;
    partial["a"] = platform::Value(2.0);
    // A number stored as text is converted when read, so "3" counts as 3.
    partial["d"] = platform::Value("3");
    EXPECT_EQ(HVGeometryHelper::CGAffineTransformFromDictionary(partial), AffineTransform(2, 0, 0, 3, 0, 0));

    const auto key = HVGeometryHelper::cacheKeyFromCGAffineTransform(t);
    // Six doubles of 8 bytes each, in the order a, b, c, d, tx, ty. The key keeps full double
    // precision, so transforms that look equal after the dictionary round trip can still have
    // different keys.
    ASSERT_EQ(key.size(), 48u);
    double values[6];
    std::memcpy(values, key.data(), 48);
    EXPECT_EQ(values[4], 123456.789);
    EXPECT_NE(key, HVGeometryHelper::cacheKeyFromCGAffineTransform(platform::AffineTransform()));
}

TEST(GeometryHelper, ShearsComposeAfterTheGivenTransform)
{
    // An x shear adds 0.5 * y to x, so 1 + 0.5 * 2 = 2 and y is unchanged. The y shear on the next
    // line does the reverse: 2 + 0.5 * 1 = 2.5.
    EXPECT_EQ(platform::pointApplyTransform(Point(1, 2), CGAffineTransformMakeXShear(0.5)), Point(2, 2));
    EXPECT_EQ(platform::pointApplyTransform(Point(1, 2), CGAffineTransformMakeYShear(0.5)), Point(1, 2.5));
    const AffineTransform move = platform::transformMakeTranslation(10, 0);
    // The translation applies first, then the shear: (1 + 10) + 0.5 * 2.
    EXPECT_EQ(platform::pointApplyTransform(Point(1, 2), CGAffineTransformXShear(move, 0.5)), Point(12, 2));
    // The moved x of 11 feeds the shear: 2 + 0.5 * 11 = 7.5. Shearing before the move would give
    // 2.5.
    EXPECT_EQ(platform::pointApplyTransform(Point(1, 2), CGAffineTransformYShear(move, 0.5)), Point(11, 7.5));
}
