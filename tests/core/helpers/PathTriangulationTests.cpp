/*
 * Turns small paths into flat float buffers through HVPathsHelper and checks the numbers that come
 * back. Fill tests compare triangle count and covered area with values worked out by hand or by
 * the path clipper, so they do not depend on how a shape is split. Stroke tests check the buffer
 * layout itself, float by float. Both groups separate a null result, meaning there was nothing to
 * work on, from a block that exists but is empty.
 */
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/HelperLog.h"
#include "PathKernelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace pathkernel_test;

namespace {

// A triangle is 3 vertices of 4 floats, so 12 floats each. A null block counts as 0, which lets a
// count be compared without a null check first; trianglesArea still needs a real block because its
// callers dereference the pointer.
std::size_t triangleCount(const FloatDataPointer& data)
{
    return data ? data->size() / 12 : 0;
}

// Builds 2 * points vertices, alternating between the outer and the inner radius in steps of pi /
// points. Even indexes are tips, so the contour starts at (outer, 0) and runs counterclockwise
// without crossing itself.
Path star(int points, double outer, double inner)
{
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = M_PI * i / points;
        p.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return polygon(p);
}

} // namespace

TEST(PathTriangulation, SquareGivesTwoTrianglesWithOrWithoutClosingDuplicate)
{
    const auto plain = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(square(0, 0, 10), 0.5);
    ASSERT_TRUE(plain);
    // Four corners give n - 2 = 2 triangles. The five-point contour below must give the same 2, so
    // its last point has to be dropped as a repeat of the first.
    EXPECT_EQ(triangleCount(plain), 2u);
    EXPECT_NEAR(trianglesArea(*plain), 100, 1e-4);
    // Every vertex is (x, y, 0, 1).
    for (std::size_t v = 0; v < plain->size(); v += 4) {
        EXPECT_EQ((*plain)[v + 2], 0.0f);
        EXPECT_EQ((*plain)[v + 3], 1.0f);
    }

    const Path explicitEnd = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0001}}); // rounds to the start
    const auto dup = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(explicitEnd, 0.5);
    EXPECT_EQ(triangleCount(dup), 2u);
    EXPECT_NEAR(trianglesArea(*dup), 100, 1e-4);
}

TEST(PathTriangulation, ThreePointContourKeepsItsRepeatedPoint)
{
    // With only three points the closing repeat is not dropped, and the contour collapses onto a
    // line. The result must still be a block, whose triangles, if there are any, cover no area.
    const Path path = polygon({{0, 0}, {10, 0}, {0, 0}});
    const auto data = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(path, 0.5);
    ASSERT_TRUE(data);
    EXPECT_NEAR(trianglesArea(*data), 0, 1e-6);
}

TEST(PathTriangulation, NonZeroWindingUnionAndFrame)
{
    MutablePath overlapping(square(0, 0, 10));
    overlapping.addPath(square(5, 5, 10));
    const auto u = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(overlapping.path(), 0.5);
    // Two 10 x 10 squares share a 5 x 5 corner: 100 + 100 - 25 = 175. Counting the overlap twice
    // would give 200, and leaving it out as even-odd does would give 150.
    EXPECT_NEAR(trianglesArea(*u), 175, 1e-3);

    MutablePath frame(square(0, 0, 10));
    // The inner square runs the other way round, so its winding cancels the outer one and leaves a
    // hole: 100 - 36 = 64. Eight vertices and one hole need 8 + 2 - 2 = 8 triangles.
    frame.addPath(square(2, 2, 6, true));
    const auto f = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(frame.path(), 0.5);
    EXPECT_NEAR(trianglesArea(*f), 64, 1e-3);
    EXPECT_EQ(triangleCount(f), 8u);
}

TEST(PathTriangulation, SelfIntersectingStarCoversWhatTheClipperCovers)
{
    // A pentagram drawn as one self-crossing contour: non-zero fills its centre too.
    std::vector<Point> pts;
    for (int i = 0; i < 5; ++i) {
        // Each step turns by 144 degrees, so consecutive points skip a neighbour and the edges
        // cross.
        const double a = M_PI / 2 + i * 4 * M_PI / 5;
        pts.emplace_back(100 * std::cos(a), 100 * std::sin(a));
    }
    const Path pentagram = polygon(pts);
    const auto data = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(pentagram, 0.5);
    // Adding an empty path makes the clipper resolve the crossings alone, which gives an area
    // computed independently of the tessellator. Its sign depends on direction, hence the fabs
    // below.
    const double clipped = signedArea(HVPathsHelper::pathRefByAddingPathToPath(pentagram, Path()));
    EXPECT_NEAR(trianglesArea(*data), std::fabs(clipped), 0.01);

    const Path s = star(500, 100, 60);
    const auto many = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(s, 0.5);
    EXPECT_EQ(triangleCount(many), 998u); // n - 2 for a simple polygon of n = 1000 vertices
    EXPECT_NEAR(trianglesArea(*many), std::fabs(signedArea(s)), 0.05);
}

TEST(PathTriangulation, CurvesAreFlattenedFirst)
{
    MutablePath circle;
    circle.addEllipseInRect({-50, -50, 100, 100});
    const auto data = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(circle.path(), 0.05);
    // A chord strays from the arc by at most the flatness, so the area error is bounded by
    // circumference times flatness: 2 * pi * 50 * 0.05, about 15.7 out of 7854.
    EXPECT_NEAR(trianglesArea(*data), M_PI * 2500, 2 * M_PI * 50 * 0.05);
}

TEST(PathTriangulation, EmptyDegenerateAndHostileInput)
{
    // No elements, or a move without any segment, gives null. A single line does have a segment,
    // so it gives a block, but one with 0 triangles.
    EXPECT_FALSE(HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(Path(), 0.5));
    MutablePath loneMove;
    loneMove.moveTo({1, 1});
    EXPECT_FALSE(HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(loneMove.path(), 0.5));

    MutablePath line;
    line.moveTo({0, 0});
    line.lineTo({10, 10});
    const auto lineData = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(line.path(), 0.5);
    ASSERT_TRUE(lineData);
    EXPECT_EQ(triangleCount(lineData), 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Path withNaN = polygon({{0, 0}, {10, 0}, {nan, 3}, {10, 10}, {0, 10}});
    // The point with the NaN coordinate must not spoil its neighbours: the four finite corners
    // still form the full 10 x 10 square.
    EXPECT_NEAR(trianglesArea(*HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(withNaN, 0.5)), 100, 1e-3);

    // A flatness of zero, below zero or NaN cannot serve as a tolerance. The curve must still be
    // flattened finely enough to come within 0.05 of 25 * pi, about 78.54.
    for (double flatness : {0.0, -1.0, nan}) {
        MutablePath c;
        c.addEllipseInRect({0, 0, 10, 10});
        const auto d = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(c.path(), flatness);
        ASSERT_TRUE(d);
        EXPECT_NEAR(trianglesArea(*d), M_PI * 25, 0.05);
    }
}

TEST(PathTriangulation, CoordinatesBeyondTheTessellatorsRangeFailCleanly)
{
    std::vector<std::string> lines;
    auto previous = HelperLog::setSink(
        [&](HelperLog::Channel, std::string_view, int, std::string_view message) { lines.emplace_back(message); });
    const auto data = HVPathsHelper::trianglesDataFromPathWithTypeFloatWithFlatness(square(0, 0, 1e200), 0.5);
    // The sink captures a local by reference, so the previous one goes back before the first
    // ASSERT, which could leave the function early and keep a dangling sink installed.
    HelperLog::setSink(previous);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->empty());
    EXPECT_EQ(lines, std::vector<std::string>{"Unable to tesselate path"});
}

TEST(PathStrokeVertices, ClosedTriangleGivesThreeSegmentRecords)
{
    const auto data = HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(
        polygon({{0, 0}, {10, 0}, {0, 10}}), 0.5);
    ASSERT_TRUE(data);
    // Two drawn edges plus the closing edge make three segments. The size is in floats, so it is
    // turned into bytes before the comparison.
    EXPECT_EQ(data->size() * sizeof(float), 3 * HVPathsHelper::kStrokeSegmentByteCount);
}

TEST(PathStrokeVertices, RecordLayoutCarriesTheRightHandNormal)
{
    MutablePath p;
    p.moveTo({1, 2});
    p.lineTo({11, 2});
    const auto data = HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(p.path(), 0.5);
    ASSERT_TRUE(data);
    // One segment is two triangles, so 6 vertices of 8 floats: position (x, y, 0, 1), then normal
    // (x, y, 0, 1). The rows below hold only x, y and the normal's x, y.
    ASSERT_EQ(data->size(), 48u);
    // u = (1, 0), n = (u.y, -u.x) = (0, -1).
    const float expected[6][4] = {
        {1, 2, 0, -1}, {1, 2, 0, 1}, {11, 2, 0, 1}, {1, 2, 0, -1}, {11, 2, 0, -1}, {11, 2, 0, 1},
    };
    for (int v = 0; v < 6; ++v) {
        const float* vertex = data->data() + v * 8;
        EXPECT_EQ(vertex[0], expected[v][0]) << v;
        EXPECT_EQ(vertex[1], expected[v][1]) << v;
        EXPECT_EQ(vertex[2], 0.0f);
        EXPECT_EQ(vertex[3], 1.0f);
        EXPECT_EQ(vertex[4], expected[v][2]) << v;
        EXPECT_EQ(vertex[5], expected[v][3]) << v;
        EXPECT_EQ(vertex[6], 0.0f);
        EXPECT_EQ(vertex[7], 1.0f);
    }
}

TEST(PathStrokeVertices, EmptyLoneMoveRepeatedClosesAndZeroLengthSegments)
{
    EXPECT_FALSE(HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(Path(), 0.5));

    MutablePath lone;
    lone.moveTo({3, 3});
    lone.lineTo({3, 3});
    const auto zero = HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(lone.path(), 0.5);
    ASSERT_TRUE(zero);
    ASSERT_EQ(zero->size(), 48u);
    for (int v = 0; v < 6; ++v) {
        // A zero-length segment has no direction. Its normal must be zero rather than the NaN that
        // dividing by the length would give, and the record is still written.
        EXPECT_EQ((*zero)[v * 8 + 4], 0.0f);
        EXPECT_EQ((*zero)[v * 8 + 5], 0.0f);
    }

    // A single flushed point: an empty block, not "nothing".
    MutablePath movesOnly;
    movesOnly.moveTo({3, 3});
    movesOnly.close();
    const auto empty = HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(movesOnly.path(), 0.5);
    ASSERT_TRUE(empty);
    // The close repeats the only point: one zero-length segment.
    EXPECT_EQ(empty->size(), 48u);

    MutablePath twoCloses(square(0, 0, 1));
    twoCloses.close();
    const auto closes = HVPathsHelper::strokeVerticesDataFromPathWithTypeFloatWithFlatness(twoCloses.path(), 0.5);
    // The second close finds the subpath already closed and adds no fifth segment.
    EXPECT_EQ(closes->size(), 4u * 48u);

    FloatData block;
    const Point one(1, 1);
    // A segment needs two points, so a single point, a null array and a negative count all leave
    // the block untouched.
    HVPathsHelper::appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(&one, 1, block);
    HVPathsHelper::appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(nullptr, 5, block);
    HVPathsHelper::appendPointsWithCountToStrokeVerticesWithCurrentStrokeVerticesLength(&one, -3, block);
    EXPECT_TRUE(block.empty());
}
