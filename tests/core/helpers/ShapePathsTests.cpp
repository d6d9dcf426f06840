/*
 * Builds stars, rectangles with shaped corners, reversed paths and glyph outlines with
 * HVPathsHelper, then compares their elements with coordinates worked out by hand. The y axis
 * points up throughout, so the top of a rectangle has the larger y. Element order matters as much
 * as shape: several checks index straight into the path, so a different starting corner or
 * direction would break them even if the outline looked the same. Glyph tests load a real font,
 * and so check counts, order and rough placement instead of exact outlines.
 */
#include "core/helpers/HVPathsHelper.h"

#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using platform::AffineTransform;
using platform::MutablePath;
using platform::Path;
using platform::PathElementType;
using platform::Point;
using platform::Rect;

namespace {

// Gives the end point of each element except closes, so curve control points are left out. Indexes
// into the result match element indexes as long as no close comes before them.
std::vector<Point> vertices(const Path& path)
{
    std::vector<Point> points;
    for (const auto& e : path.elements())
        if (e.type != PathElementType::Close)
            points.push_back(e.endPoint());
    return points;
}

// The default tolerance leaves room for ratios passed as float, such as 0.4f, which is not exactly
// 0.4.
void expectNear(Point a, Point b, double tolerance = 1e-5)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

} // namespace

TEST(StarPath, FivePointStarHasItsPointsAtTheRightAngles)
{
    const Rect frame(0, 0, 200, 100); // centre (100, 50), half sizes 100 and 50
    const float inner = 0.4f;
    const Path star =
        HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(frame, inner, 5,
                                                                                                          0, 0);
    // Per side: inner point, tip, inner point (the next side repeats it); one close.
    ASSERT_EQ(star.elementCount(), 16u);
    EXPECT_EQ(star.element(0).type, PathElementType::Move);
    EXPECT_EQ(star.element(15).type, PathElementType::Close);
    // Angles start at the top and run clockwise, hence sin for x and cos for y. The radius is a
    // fraction of each half size, so a wide frame stretches the star: at(36, 1) is (100 + 58.78,
    // 50 + 40.45), about (158.78, 90.45).
    auto at = [&](double degrees, double r) {
        const double t = degrees * M_PI / 180;
        return Point(100 + r * std::sin(t) * 100, 50 + r * std::cos(t) * 50);
    };
    // The first inner point is straight up from the centre, the first tip at 36 degrees
    // clockwise, then the inner point at 72 degrees.
    expectNear(star.element(0).points[0], Point(100, 50 + 0.4 * 50));
    const std::vector<Point> v = vertices(star);
    for (int side = 0; side < 5; ++side) {
        // The third point of a side and the first point of the next are the same inner point, at
        // 72 degrees for side 0. Both are present, so a side always starts at index side * 3.
        expectNear(v[side * 3 + 0], at(72.0 * side, inner));
        expectNear(v[side * 3 + 1], at(72.0 * side + 36, 1));
        expectNear(v[side * 3 + 2], at(72.0 * side + 72, inner));
    }
    // The tip at 36 degrees lies to the right of the top (clockwise with y up).
    EXPECT_GT(v[1].x, 100);
    EXPECT_GT(v[1].y, 50);
}

TEST(StarPath, FlatTipsSpacingAndBadSideCounts)
{
    // Centred on the origin with half sizes of 1, so a vertex is simply its radius times (sin,
    // cos) of its angle.
    const Rect frame(-1, -1, 2, 2);
    const Path flat =
        HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(frame, 0.5f, 4,
                                                                                                          0.5f, 0.25f);
    // Per side: inner, two tip points, inner at u, inner at b; plus the close.
    EXPECT_EQ(flat.elementCount(), 4u * 5 + 1);
    const std::vector<Point> v = vertices(flat);
    // Side 0: o = 90, u = 45, m = 22.5, k = 11.25.
    expectNear(v[1], Point(std::sin(11.25 * M_PI / 180), std::cos(11.25 * M_PI / 180)));
    expectNear(v[2], Point(std::sin(33.75 * M_PI / 180), std::cos(33.75 * M_PI / 180)));
    // The inner point at u = 45 ends the tip, and the one at o = 90 ends the side. The stretch
    // between them is the spacing, which runs at the inner radius of 0.5.
    expectNear(v[3], Point(0.5 * std::sin(M_PI / 4), 0.5 * std::cos(M_PI / 4)));
    expectNear(v[4], Point(0.5, 0));
    // A star needs at least one side, and the count has an upper limit. Zero, negative and too
    // large counts give an empty path instead of a partial one.
    for (int sides : {0, -3, HVPathsHelper::kMaximumStarSides + 1})
        EXPECT_TRUE(HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
                        frame, 0.5f, sides, 0, 0)
                        .isEmpty());
}

TEST(RectPaths, ZeroRadiiAndCornerShapes)
{
    // Spans x from 10 to 110 and y from 20 to 70; the expected points below are measured from
    // these edges.
    const Rect r(10, 20, 100, 50);
    const Path plain =
        HVPathsHelper::roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 0, 0, 0, 0, nullptr);
    // fabs keeps the check independent of the sign of the width.
    EXPECT_NEAR(std::fabs(plain.pathBoundingBox().size.width), 100, 1e-9);
    EXPECT_TRUE(plain.containsPoint(Point(11, 21)));
    EXPECT_TRUE(plain.containsPoint(Point(109, 69)));
    // With radii of zero each vertex must fall exactly on a corner, so no rounding remainder may
    // show up in the coordinates.
    for (const Point& p : vertices(plain))
        EXPECT_TRUE((p.x == 10 || p.x == 110) && (p.y == 20 || p.y == 70)) << p.x << "," << p.y;

    const Path notches =
        HVPathsHelper::straightInnerEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 0, 0, 0, 0, nullptr);
    // Each corner of this shape has three vertices, and they are all kept when the radius is 0 and
    // they coincide: 4 * 3 = 12.
    EXPECT_EQ(vertices(notches).size(), 12u);

    // Rounded corners: the corner itself is cut off, the middle of each side is kept.
    const Path rounded =
        HVPathsHelper::roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 10, 5, 0, 20, nullptr);
    // The radii are given as left top, left bottom, right top, right bottom: 10, 5, 0, 20. For the
    // first, the arc centre is (20, 60) and this point lies about 13.4 away, outside the radius of
    // 10. Four different radii make a swapped pair visible.
    EXPECT_FALSE(rounded.containsPoint(Point(10.5, 69.5)));  // left top, radius 10
    EXPECT_TRUE(rounded.containsPoint(Point(109.5, 69.5)));  // right top, radius 0
    EXPECT_FALSE(rounded.containsPoint(Point(109.5, 20.5))); // right bottom, radius 20
    EXPECT_TRUE(rounded.containsPoint(Point(60, 20.5)));
    // The path starts on the bottom edge, just past the left bottom corner: 10 + 5 = 15.
    expectNear(rounded.element(0).points[0], Point(15, 20));

    const Path chamfer =
        HVPathsHelper::straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 10, 10, 10, 10, nullptr);
    const std::vector<Point> cv = vertices(chamfer);
    ASSERT_EQ(cv.size(), 8u);
    // The left top corner (10, 70) is replaced by a straight cut from 10 below it to 10 right of
    // it. Two vertices per corner make the 8 above.
    EXPECT_EQ(cv[1], Point(10, 60));
    EXPECT_EQ(cv[2], Point(20, 70));

    const Path inverted =
        HVPathsHelper::invertedRoundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 10, 10, 10, 10, nullptr);
    // A move, four sides, four corner curves and a close. Element 2 is therefore the left top
    // corner curve.
    ASSERT_EQ(inverted.elementCount(), 10u);
    EXPECT_EQ(inverted.element(2).type, PathElementType::Cubic);
    // The control points lie half a radius, 5, from the ends and pull the curve towards the inside
    // of the rectangle. At its middle it passes (16.875, 63.125), well away from the corner at
    // (10, 70).
    EXPECT_EQ(inverted.element(2).points[0], Point(15, 60));
    EXPECT_EQ(inverted.element(2).points[1], Point(20, 65));
    EXPECT_EQ(inverted.element(2).points[2], Point(20, 70));
    // Concave: the point just inside the corner square is outside the shape.
    EXPECT_FALSE(inverted.containsPoint(Point(11, 69)));
    EXPECT_TRUE(inverted.containsPoint(Point(60, 45)));

    // The transform applies to every element.
    const AffineTransform move = platform::transformMakeTranslation(5, -5);
    const Path moved =
        HVPathsHelper::straightEdgeRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            r, 10, 10, 10, 10, &move);
    // The same vertex as in the chamfer above, (10, 60), moved by (5, -5).
    EXPECT_EQ(vertices(moved)[1], Point(15, 55));
}

TEST(ReversePath, SubpathsAndCurvesRunBackwards)
{
    MutablePath closed;
    closed.moveTo({0, 0});
    closed.lineTo({1, 0});
    closed.lineTo({1, 1});
    closed.close();
    const Path r1 = HVPathsHelper::reversePath(closed.path());
    // The close stays a close at the end instead of turning into a line, so the element count does
    // not change. The new start is the last drawn point, (1, 1).
    ASSERT_EQ(r1.elementCount(), 4u);
    EXPECT_EQ(r1.element(0).type, PathElementType::Move);
    EXPECT_EQ(r1.element(0).points[0], Point(1, 1));
    EXPECT_EQ(r1.element(1).points[0], Point(1, 0));
    EXPECT_EQ(r1.element(2).points[0], Point(0, 0));
    EXPECT_EQ(r1.element(3).type, PathElementType::Close);

    MutablePath two;
    two.moveTo({0, 0});
    two.lineTo({1, 0});
    two.moveTo({5, 5});
    two.lineTo({6, 5});
    const std::vector<Point> v = vertices(HVPathsHelper::reversePath(two.path()));
    // The order of the subpaths is reversed as well as the points within them, so the second one
    // comes first and each keeps its own move.
    EXPECT_EQ(v, (std::vector<Point>{{6, 5}, {5, 5}, {1, 0}, {0, 0}}));
    const Path r2 = HVPathsHelper::reversePath(two.path());
    EXPECT_EQ(r2.element(2).type, PathElementType::Move);

    MutablePath curves;
    curves.moveTo({0, 0});
    curves.cubicTo({1, 2}, {3, 4}, {5, 0});
    curves.quadTo({7, 7}, {9, 0});
    const Path r3 = HVPathsHelper::reversePath(curves.path());
    ASSERT_EQ(r3.elementCount(), 3u);
    EXPECT_EQ(r3.element(0).points[0], Point(9, 0));
    // A reversed curve ends where the original started. A quad keeps its only control point, while
    // a cubic has to swap its two: (1, 2), (3, 4) becomes (3, 4), (1, 2). Without the swap the
    // curve would have a different shape.
    EXPECT_EQ(r3.element(1).type, PathElementType::Quad);
    EXPECT_EQ(r3.element(1).points[0], Point(7, 7));
    EXPECT_EQ(r3.element(1).points[1], Point(5, 0));
    EXPECT_EQ(r3.element(2).type, PathElementType::Cubic);
    EXPECT_EQ(r3.element(2).points[0], Point(3, 4));
    EXPECT_EQ(r3.element(2).points[1], Point(1, 2));
    EXPECT_EQ(r3.element(2).points[2], Point(0, 0));

    EXPECT_TRUE(HVPathsHelper::reversePath(Path()).isEmpty());
    // Twice reversed is the original.
    EXPECT_EQ(HVPathsHelper::reversePath(HVPathsHelper::reversePath(closed.path())), closed.path());
}

TEST(GlyphPaths, SeparatedGlyphsSkipEmptyCharactersAndKeepTheirCharacters)
{
    const auto font = platform::Font::withName("LiberationSans", 40);
    // The rest dereferences the font, so a machine where this font cannot be found stops here.
    ASSERT_TRUE(font.has_value());
    const std::u16string text = u"A b";
    std::u16string used;
    Rect frame;
    std::vector<Point> origins, offsets, positions;
    std::vector<double> baselines;
    const auto paths =
        HVPathsHelper::separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
            &text, &*font, 0, 1.0f, 0.0f, 1000.0f, &used, &frame, &origins, &baselines, &offsets, &positions, true);
    ASSERT_TRUE(paths.has_value());
    // The blank has no outline and is skipped, so 3 characters give 2 paths. The used characters,
    // positions and baselines shrink with them, which keeps index i about the same glyph in each
    // list.
    ASSERT_EQ(paths->size(), 2u);
    EXPECT_EQ(used, u"Ab");
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(baselines.size(), 2u);
    // Offsets describe the step from one glyph to the next, so two glyphs have one.
    EXPECT_EQ(offsets.size(), 1u); // one fewer than the paths
    ASSERT_EQ(origins.size(), 1u);
    // Centred on the origin.
    EXPECT_NEAR(frame.origin.x, -frame.size.width / 2, 1e-9);
    EXPECT_NEAR(frame.origin.y, -frame.size.height / 2, 1e-9);
    EXPECT_GT(frame.size.width, 0);
    // Glyph paths lie where their positions say, left to right.
    EXPECT_LT(positions[0].x, positions[1].x);
    for (std::size_t i = 0; i < 2; ++i) {
        const Rect box = (*paths)[i].boundingBox();
        // An outline need not start exactly at its glyph position, so 5 units of slack are allowed
        // at a font size of 40.
        EXPECT_GE(box.origin.x, positions[i].x - 5);
        EXPECT_FALSE((*paths)[i].isEmpty());
    }

    // Without skipping, the blank is a placed (empty) glyph with its own character.
    const auto all =
        HVPathsHelper::separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
            &text, &*font, 0, 1.0f, 0.0f, 1000.0f, &used, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    // The output pointers are optional: only the used characters were asked for this time. That
    // string still held "Ab" and is replaced, not appended to.
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->size(), 3u);
    EXPECT_EQ(used, u"A b");

    // A missing text or a missing font gives no result at all, which differs from a result holding
    // an empty list.
    EXPECT_FALSE(
        HVPathsHelper::separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
            nullptr, &*font, 0, 1, 0, 100, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true)
            .has_value());
    EXPECT_FALSE(
        HVPathsHelper::separatePathsFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidthUsedCharactersCompleteTextFrameAndLineOriginsAndLetterBaselineOffsetsAndPathOffsetsBetweenLetterPathOriginsAndPathPositionsSkipEmptyCharacters(
            &text, nullptr, 0, 1, 0, 100, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true)
            .has_value());
}

TEST(GlyphPaths, AllGlyphsInOnePath)
{
    const auto font = platform::Font::withName("LiberationSans", 40);
    ASSERT_TRUE(font.has_value());
    const std::u16string text = u"Hi";
    const auto path = HVPathsHelper::newPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
        &text, &*font, 0, 1.0f, 0.0f, 500.0f);
    ASSERT_TRUE(path.has_value());
    EXPECT_FALSE(path->isEmpty());
    // Laid out from the top of a 10,000-high frame, not centred.
    EXPECT_GT(path->boundingBox().origin.y, 9000);
    const std::u16string empty;
    // The text is valid here, so the null font alone must lead to no path.
    EXPECT_FALSE(HVPathsHelper::newPathFromStringAndFontAndAlignmentAndLineHeightMultipleAndKerningAndMaximumWidth(
                     &text, nullptr, 0, 1, 0, 500)
                     .has_value());
}
