/*
 * Builds small paths element by element, runs them through the flattening and length subdivision
 * of HVPathsHelper, and checks the elements that come out. Expected counts include the opening
 * move and, where there is one, the close, so a changed count can mean a changed rule about moves
 * as well as about curves. Short, straight and oddly ordered input is checked by exact elements,
 * round and extreme input by bounds.
 */
#include "core/helpers/HVPathsHelper.h"
#include "PathKernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pathkernel_test;

namespace {

Path flatten(const Path& path, float flatness = 0.6f)
{
    return HVPathsHelper::flattenedPathWithFlatness(path, flatness);
}

// An empty path passes too, so this alone does not show that anything was written.
bool onlyStraight(const Path& path)
{
    for (const auto& e : path.elements()) {
        if (e.type == PathElementType::Quad || e.type == PathElementType::Cubic)
            return false;
    }
    return true;
}

// Looks only at the first pointCount() entries of points, so entries an element does not use
// cannot fail the check.
bool allFinite(const Path& path)
{
    for (const auto& e : path.elements()) {
        for (int i = 0; i < e.pointCount(); ++i) {
            if (!std::isfinite(e.points[i].x) || !std::isfinite(e.points[i].y))
                return false;
        }
    }
    return true;
}

} // namespace

TEST(PathFlattening, ShortCubicBecomesOneLineHoweverFarItsControlsReach)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.cubicTo({500, 900}, {-700, -300}, {0.02, 0.02}); // |end - start|^2 = 0.0008 < 0.001
    // The curve swings more than 200 units away and the flatness is only 0.1, so the single line
    // can only come from the short distance between the ends.
    const Path flat = flatten(p.path(), 0.1f);
    ASSERT_EQ(flat.elementCount(), 2u);
    EXPECT_EQ(flat.element(1).type, PathElementType::Line);
    EXPECT_EQ(flat.element(1).points[0], Point(0.02, 0.02));
}

TEST(PathFlattening, StraightQuadraticIsWrittenAsMidpointThenEnd)
{
    MutablePath p;
    p.moveTo({0, 0});
    // The curve's middle is (0 + 2 * 2 + 4) / 4 = 2 on both axes, so the move is followed by lines
    // to (2, 2) and (4, 4).
    p.quadTo({2, 2}, {4, 4});
    const Path flat = flatten(p.path());
    ASSERT_EQ(flat.elementCount(), 3u);
    EXPECT_EQ(flat.element(1).points[0], Point(2, 2));
    EXPECT_EQ(flat.element(2).points[0], Point(4, 4));
}

TEST(PathFlattening, CurveAfterCloseStartsFromOrigin)
{
    MutablePath p;
    p.moveTo({10, 10});
    p.lineTo({20, 10});
    p.close();
    p.quadTo({2, 2}, {4, 4}); // straight when read from (0, 0): midpoint (2, 2)
    const Path flat = flatten(p.path());
    // Read from the subpath's start (10, 10), the middle would be (10 + 2 * 2 + 4) / 4 = 4.5
    // instead. Elements 0 to 2 are the move, the line and the close, so the curve's lines begin at
    // index 3.
    ASSERT_GE(flat.elementCount(), 5u);
    EXPECT_EQ(flat.element(3).points[0], Point(2, 2));
    EXPECT_EQ(flat.element(4).points[0], Point(4, 4));
}

TEST(PathFlattening, MovesPendingDroppedAndRepeated)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MutablePath p;
    p.moveTo({1, 1});
    p.moveTo({2, 2});
    p.lineTo({3, 3});
    p.moveTo({nan, 0}); // dropped
    // With the NaN move gone, this line carries on from (3, 3) in the same subpath.
    p.lineTo({4, 4});
    p.moveTo({9, 9}); // trailing move: never written
    const Path flat = flatten(p.path());
    ASSERT_EQ(flat.elementCount(), 4u);
    EXPECT_EQ(flat.element(0).type, PathElementType::Move);
    EXPECT_EQ(flat.element(0).points[0], Point(1, 1));
    EXPECT_EQ(flat.element(1).type, PathElementType::Move);
    EXPECT_EQ(flat.element(1).points[0], Point(2, 2));
    EXPECT_EQ(flat.element(2).points[0], Point(3, 3));
    EXPECT_EQ(flat.element(3).points[0], Point(4, 4));
}

TEST(PathFlattening, CircleStaysWithinFlatness)
{
    MutablePath p;
    p.addEllipseInRect({-100, -100, 200, 200});
    for (float flatness : {1.0f, 0.1f, 0.01f}) {
        const Path flat = flatten(p.path(), flatness);
        ASSERT_TRUE(onlyStraight(flat));
        std::size_t lines = 0;
        for (const auto& e : flat.elements()) {
            if (e.type != PathElementType::Line)
                continue;
            ++lines;
            // Line ends lie on the curve itself, so this bound stays at 0.05 for every flatness;
            // only the chords between them may stray further.
            EXPECT_NEAR(std::hypot(e.points[0].x, e.points[0].y), 100.0, 0.05);
        }
        // Without any line the loop would have checked nothing. Eight even chords at radius 100
        // would stray by 100 * (1 - cos(pi / 8)), about 7.6, so 8 is a loose floor even for
        // flatness 1. The area may then differ by a band as wide as the flatness along the
        // circumference, 62.8 + 5 at 0.1, and its positive sign pins the direction as well.
        EXPECT_GE(lines, 8u);
        // Chords of the flattened circle stay close to the circle: the area is nearly pi r^2.
        EXPECT_NEAR(signedArea(flat), M_PI * 100 * 100, 2 * M_PI * 100 * flatness + 5);
    }
}

// Flatness 0, negative and NaN once made the subdivision run without end.
TEST(PathFlattening, NonPositiveFlatnessAndDegenerateCurvesTerminate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    MutablePath p;
    p.moveTo({0, 0});
    p.cubicTo({0, 300}, {300, 300}, {300, 0});
    p.quadTo({600, 400}, {900, 0});
    p.cubicTo({900, 0}, {900, 0}, {900, 0}); // all points equal
    p.quadTo({900, 0}, {900, 0});
    p.cubicTo({inf, 0}, {0, 0}, {5, 5}); // infinite control: dropped
    p.quadTo({nan, 1}, {6, 6});          // NaN control: dropped
    // Squares of 1e300 overflow a double, and so does the distance from -1e308 to 1e308, yet the
    // output must stay finite.
    p.cubicTo({1e300, -1e300}, {-1e300, 1e300}, {1e300, 1e300}); // huge
    p.quadTo({-1e308, 1e308}, {1e308, -1e308});
    // A stop test of the form deviation < flatness never holds for 0, -1 or NaN, so the end must
    // come from another limit. Six of the eight curves are kept, which makes the bound below 6 *
    // 16385 + 10 = 98320 elements.
    for (float flatness : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f,
                           std::numeric_limits<float>::infinity()}) {
        const Path flat = flatten(p.path(), flatness);
        EXPECT_TRUE(onlyStraight(flat));
        EXPECT_TRUE(allFinite(flat));
        // Each curve is cut into at most 2^14 pieces.
        EXPECT_LT(flat.elementCount(), 6u * 16385u + 10u);
    }
}

TEST(PathFlattening, CloseOnEmptyOutputAddsNothing)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.close();
    const Path flat = flatten(p.path());
    // The pending move is written by the close, then the subpath is closed.
    ASSERT_EQ(flat.elementCount(), 2u);
    EXPECT_EQ(flat.element(1).type, PathElementType::Close);
    EXPECT_TRUE(flatten(Path()).isEmpty());
}

TEST(PathSubdivision, SplitsLongSegmentsIntoEqualSteps)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    // 10 / 3 rounds up to 4 steps of 2.5, so no piece exceeds the threshold; with the move that
    // makes 5 elements.
    const Path sub = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(p.path(), 3.0f);
    ASSERT_EQ(sub.elementCount(), 5u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(sub.element(i).points[0].x, 2.5 * i, 1e-12);

    // A threshold this small, like NaN below, hands the input back: shared storage, not just an
    // equal path.
    const Path same = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(p.path(), 0.00005f);
    EXPECT_TRUE(same.isSameStorage(p.path()));
    const Path nanThreshold = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(
        p.path(), std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(nanThreshold.isSameStorage(p.path()));
}

TEST(PathSubdivision, LongClosingEdgeIsWrittenOutEndingOnTheStart)
{
    // 4 / 1.5 rounds up to 3 steps per side. The input has no line for the fourth side, only the
    // close, so its steps start from (0, 4).
    const Path sub = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(square(0, 0, 4), 1.5f);
    // Each side of 4 becomes 3 lines; the closing side too, then the close.
    ASSERT_EQ(sub.elementCount(), 1u + 4 * 3 + 1u);
    EXPECT_EQ(sub.element(sub.elementCount() - 2).points[0], Point(0, 0));
    EXPECT_EQ(sub.element(sub.elementCount() - 1).type, PathElementType::Close);
}

TEST(PathSubdivision, HugeSegmentsAreBoundedAndBadPointsSkipped)
{
    MutablePath p;
    p.moveTo({0, 0});
    p.lineTo({1e12, 0});
    p.lineTo({std::numeric_limits<double>::quiet_NaN(), 0});
    p.lineTo({-1e300, -1e300}); // a length that overflows: one line
    // 1e12 / 0.001 asks for 1e15 pieces. The bound leaves room for 2^20 of them plus the move and
    // the single overflowing line.
    const Path sub = HVPathsHelper::subdivideFlattenedCGPathWithLengthThreshold(p.path(), 0.001f);
    EXPECT_LE(sub.elementCount(), (1u << 20) + 3u);
    EXPECT_TRUE(allFinite(sub));
}
