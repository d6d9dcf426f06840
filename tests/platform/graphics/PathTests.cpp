/*
 * Checks how paths are built, queried and flattened by comparing element sequences, end points,
 * bounds, filled areas and point tests with values worked out by hand. The usual course is to fill
 * a MutablePath or call a Path factory, take a snapshot with path() and assert on that; the
 * flattening tests also pass a vector of points straight to the curve functions. Coordinates are
 * y-up, so counter-clockwise means growing angles. Arc points that come from sines and cosines are
 * compared within a tolerance, while simple corners are compared exactly.
 */
#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

constexpr double pi = std::numbers::pi;

void expectPointNear(Point a, Point b, double eps = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
}

// Reduces a path to its element types, so that a test can compare the structure in one assertion
// and the coordinates separately.
std::vector<PathElementType> types(const Path& p)
{
    std::vector<PathElementType> out;
    for (const auto& e : p.elements())
        out.push_back(e.type);
    return out;
}

using T = PathElementType;

} // namespace

TEST(PathBuilding, EllipseIsFourCounterClockwiseCubicsFromMaxXMidY)
{
    const Path p = Path::fromEllipseInRect(Rect(10, 20, 40, 20));
    EXPECT_EQ(types(p), (std::vector<T>{T::Move, T::Cubic, T::Cubic, T::Cubic, T::Cubic, T::Close}));
    EXPECT_EQ(p.element(0).points[0], Point(50, 30));
    // Counter-clockwise (y-up): top, left, bottom, back to the start.
    EXPECT_EQ(p.element(1).endPoint(), Point(30, 40));
    EXPECT_EQ(p.element(2).endPoint(), Point(10, 30));
    EXPECT_EQ(p.element(3).endPoint(), Point(30, 20));
    EXPECT_EQ(p.element(4).endPoint(), Point(50, 30));
    EXPECT_EQ(p.pathBoundingBox(), Rect(10, 20, 40, 20));
    // The quarter curves stay within 0.03 % of the true ellipse radius.
    const double area = pathtest::filledArea(p, 0.05);
    EXPECT_NEAR(area, pi * 20 * 10, 2.0);
}

TEST(PathBuilding, ArcStructureAndDirection)
{
    // One arc of radius 10 about the origin. The cubics field is the expected number of curve
    // pieces, one per quarter turn swept: 0 to pi/2 clockwise sweeps 3*pi/2 and gives 3. A sweep
    // beyond a full turn stops at 4 pieces and ends where it began, so 0 to 5*pi ends at (10, 0),
    // not at (-10, 0). Equal angles leave just the move.
    struct Case {
        const char* name;
        double start, end;
        bool clockwise;
        int cubics;
        Point last;
    };
    const Case cases[] = {
        {"quarter counter-clockwise", 0, pi / 2, false, 1, {0, 10}},
        {"quarter clockwise goes the long way", 0, pi / 2, true, 3, {0, 10}},
        {"half clockwise", 0, pi, true, 2, {-10, 0}},
        {"full turn clockwise from 2pi to 0", 2 * pi, 0, true, 4, {10, 0}},
        {"more than a full turn", 0, 5 * pi, false, 4, {10, 0}},
        {"behind the start counter-clockwise", pi / 2, 0, false, 3, {10, 0}},
        {"equal angles", 1, 1, false, 0, {10 * std::cos(1.0), 10 * std::sin(1.0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MutablePath m;
        m.addArc({0, 0}, 10, c.start, c.end, c.clockwise);
        const Path p = m.path();
        // Must be an ASSERT: the lines below index elements up to c.cubics, which a shorter path
        // would not have.
        ASSERT_EQ(p.elementCount(), static_cast<std::size_t>(1 + c.cubics));
        EXPECT_EQ(p.element(0).type, T::Move);
        expectPointNear(p.element(0).points[0], {10 * std::cos(c.start), 10 * std::sin(c.start)});
        for (int i = 1; i <= c.cubics; ++i)
            EXPECT_EQ(p.element(i).type, T::Cubic);
        expectPointNear(p.currentPoint(), c.last);
    }
    // Clockwise from 0 to pi/2 passes below the centre.
    MutablePath m;
    m.addArc({0, 0}, 10, 0, pi / 2, true);
    // The long way round passes the angle -pi/2, where y is -10; the short way would keep y at 0
    // or above.
    EXPECT_NEAR(m.path().pathBoundingBox().origin.y, -10, 1e-9);
}

TEST(PathBuilding, ArcJoinsTheCurrentPointWithALine)
{
    MutablePath m;
    m.moveTo({50, 50});
    // The arc starts at (70, 50), away from the current point at the centre, so a line to that
    // start is added before the curve. Closing then supplies the second straight side of the pie.
    m.addArc({50, 50}, 20, 0, pi / 3, false);
    m.close();
    const Path p = m.path();
    EXPECT_EQ(types(p), (std::vector<T>{T::Move, T::Line, T::Cubic, T::Close}));
    EXPECT_EQ(p.element(1).points[0], Point(70, 50));
    // A pie: contains a point at 30 degrees, not one at -30 degrees.
    EXPECT_TRUE(p.containsPoint({50 + 10 * std::cos(pi / 6), 50 + 10 * std::sin(pi / 6)}));
    EXPECT_FALSE(p.containsPoint({50 + 10 * std::cos(-pi / 6), 50 + 10 * std::sin(-pi / 6)}));

    // Start 0, end pi, clockwise about the centre: the lower half disc.
    MutablePath half;
    half.moveTo({0, 0});
    half.addArc({0, 0}, 50, 0, pi, true);
    half.close();
    EXPECT_TRUE(half.path().containsPoint({0, -25}));
    EXPECT_FALSE(half.path().containsPoint({0, 25}));
}

TEST(PathBuilding, TangentArcRoundsACorner)
{
    MutablePath m;
    m.moveTo({0, 0});
    // The tangent length at a right angle equals the radius, so the line stops 3 short of the
    // corner at (7, 0) and the arc ends 3 past it at (10, 3).
    m.addArcToPoint({10, 0}, {10, 10}, 3);
    const Path p = m.path();
    EXPECT_EQ(types(p), (std::vector<T>{T::Move, T::Line, T::Cubic}));
    EXPECT_EQ(p.element(1).points[0], Point(7, 0));
    expectPointNear(p.currentPoint(), {10, 3});
    // Radius 0 is the corner itself.
    MutablePath sharp;
    sharp.moveTo({0, 0});
    sharp.addArcToPoint({10, 0}, {10, 10}, 0);
    EXPECT_EQ(types(sharp.path()), (std::vector<T>{T::Move, T::Line}));
    EXPECT_EQ(sharp.currentPoint(), Point(10, 0));
    // No current point: a move to the corner.
    MutablePath none;
    none.addArcToPoint({5, 5}, {10, 10}, 2);
    EXPECT_EQ(types(none.path()), (std::vector<T>{T::Move}));
}

TEST(PathBuilding, RectsRoundedRectsAndAddPath)
{
    Rect r;
    const Path rect = Path::fromRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(types(rect), (std::vector<T>{T::Move, T::Line, T::Line, T::Line, T::Close}));
    EXPECT_TRUE(rect.isRect(&r));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
    EXPECT_FALSE(Path::fromEllipseInRect(Rect(0, 0, 1, 1)).isRect());

    const Path rounded = Path::fromRoundedRect(Rect(0, 0, 20, 10), 4, 4);
    EXPECT_EQ(rounded.pathBoundingBox(), Rect(0, 0, 20, 10));
    // Each corner loses its 4 x 4 square less a quarter disc of radius 4, 16 - 4*pi or about 3.43,
    // which leaves about 186.27 of the 200.
    EXPECT_NEAR(pathtest::filledArea(rounded, 0.02), 200 - 4 * (16 - 4 * pi), 0.3);
    EXPECT_TRUE(Path::fromRoundedRect(Rect(0, 0, 20, 10), 0, 4).isRect());

    MutablePath m;
    const Rect rects[2] = {Rect(0, 0, 1, 1), Rect(5, 5, 1, 1)};
    m.addRects(rects, 2);
    const AffineTransform shift = transformMakeTranslation(100, 0);
    m.addPath(rect, &shift);
    // Three rects of five elements each. Element 10 is therefore the move that opens the third,
    // its corner (1, 2) shifted by 100.
    EXPECT_EQ(m.elementCount(), 15u);
    EXPECT_EQ(m.path().element(10).points[0], Point(101, 2));
}

TEST(PathBuilding, RawSequencesAreKept)
{
    MutablePath m;
    m.lineTo({3, 4}); // no current point: read as a move
    EXPECT_EQ(types(m.path()), (std::vector<T>{T::Move}));
    m.lineTo({6, 4});
    m.close();
    // Closing takes the current point back to the start of the subpath, not to the last line's end
    // at (6, 4).
    EXPECT_EQ(m.currentPoint(), Point(3, 4));
    m.lineTo({3, 8}); // after a close: a line from the subpath start, kept as a line
    EXPECT_EQ(types(m.path()), (std::vector<T>{T::Move, T::Line, T::Close, T::Line}));
    MutablePath empty;
    empty.close();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.hasCurrentPoint());
}

TEST(PathBuilding, SnapshotsAreUnaffectedByLaterChanges)
{
    MutablePath m;
    m.moveTo({0, 0});
    m.lineTo({1, 1});
    // path() hands out the state at this moment: the line added next must show in m and not in the
    // snapshot.
    const Path snapshot = m.path();
    m.lineTo({2, 0});
    EXPECT_EQ(snapshot.elementCount(), 2u);
    EXPECT_EQ(m.elementCount(), 3u);
    EXPECT_TRUE(m.path() == m.path());
    EXPECT_FALSE(snapshot == m.path());
}

TEST(PathQueries, BoundingBoxesWithAndWithoutControlPoints)
{
    MutablePath m;
    m.moveTo({0, 0});
    m.cubicTo({0, 10}, {10, 10}, {10, 0});
    m.quadTo({15, -10}, {20, 0});
    const Path p = m.path();
    // The plain box takes in control points, so y runs from -10 to 10 although the curves turn
    // earlier. At t = 0.5 the cubic reaches 0.75 * 10 = 7.5 and the quad 0.5 * -10 = -5, which
    // gives the tight box a height of 12.5.
    EXPECT_EQ(p.boundingBox(), Rect(0, -10, 20, 20));
    const Rect tight = p.pathBoundingBox();
    EXPECT_NEAR(tight.origin.y, -5, 1e-12);           // quad extremum
    EXPECT_NEAR(tight.size.height, 5 + 7.5, 1e-12); // cubic extremum at 7.5
    EXPECT_TRUE(Path().boundingBox().isNull());
    EXPECT_TRUE(Path().pathBoundingBox().isNull());
    EXPECT_TRUE(Path().isEmpty());
}

TEST(PathQueries, EvenOddAndNonZeroOnASelfIntersectingStar)
{
    MutablePath m;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees join every second corner of a pentagon, so the outline winds twice
        // round the centre. A winding of 2 is inside under non-zero and outside under even-odd; a
        // tip has winding 1 and is inside under both.
        const double a = pi / 2 + i * 4 * pi / 5;
        const Point p{100 * std::cos(a), 100 * std::sin(a)};
        if (i == 0)
            m.moveTo(p);
        else
            m.lineTo(p);
    }
    m.close();
    const Path star = m.path();
    EXPECT_TRUE(star.containsPoint({0, 0}, FillRule::NonZero));
    EXPECT_FALSE(star.containsPoint({0, 0}, FillRule::EvenOdd));
    EXPECT_TRUE(star.containsPoint({0, 80}, FillRule::NonZero)); // a tip
    EXPECT_TRUE(star.containsPoint({0, 80}, FillRule::EvenOdd));
    EXPECT_FALSE(star.containsPoint({90, 90}, FillRule::NonZero));
    // A transform maps the point first.
    const AffineTransform shift = transformMakeTranslation(-500, 0);
    EXPECT_TRUE(star.containsPoint({500, 0}, FillRule::NonZero, &shift));
    // A hole of the opposite orientation is empty under non-zero.
    MutablePath ring;
    ring.addEllipseInRect(Rect(-10, -10, 20, 20));
    // Starts a new subpath at the arc's own start; otherwise addArc would join it to the ellipse
    // by a line from (10, 0).
    ring.moveTo({5, 0});
    ring.addArc({0, 0}, 5, 2 * pi, 0, true);
    EXPECT_FALSE(ring.path().containsPoint({0, 0}));
    EXPECT_TRUE(ring.path().containsPoint({7, 0}));
}

TEST(PathQueries, TransformingCopies)
{
    const Path p = Path::fromRect(Rect(0, 0, 2, 1));
    // An identity transform hands back the same storage instead of a copy.
    EXPECT_TRUE(p.copyByTransforming(AffineTransform()).isSameStorage(p));
    const Path moved = p.copyByTransforming(transformMakeTranslation(10, 0));
    EXPECT_FALSE(moved.isSameStorage(p));
    EXPECT_EQ(moved.boundingBox(), Rect(10, 0, 2, 1));
    EXPECT_EQ(moved.currentPoint(), Point(10, 0));
    EXPECT_TRUE(moved == Path::fromRect(Rect(10, 0, 2, 1)));
}

TEST(PathQueries, ElementWalkWithAPlainCallback)
{
    // Indexed by the numeric value of the element type, so the assertions below also pin those
    // values: 0 for moves, 1 for lines, 3 for cubics and 4 for closes.
    struct Counts {
        int byType[5] = {};
    } counts;
    // The lambda captures nothing, which lets it convert to a plain function pointer; the counts
    // reach it through the info pointer.
    Path::fromRoundedRect(Rect(0, 0, 10, 10), 2, 2).apply(&counts, [](void* info, const PathElement& e) {
        ++static_cast<Counts*>(info)->byType[static_cast<int>(e.type)];
    });
    EXPECT_EQ(counts.byType[0], 1);
    EXPECT_EQ(counts.byType[1], 4);
    EXPECT_EQ(counts.byType[3], 4);
    EXPECT_EQ(counts.byType[4], 1);
}

TEST(PathFlattening, CurvesStayWithinTheFlatness)
{
    const Point p0{0, 0}, c1{0, 100}, c2{100, 100}, e{100, 0};
    for (double flatness : {0.01, 0.1, 0.6, 5.0}) {
        SCOPED_TRACE(flatness);
        // The start point goes in first, so that neighbouring pairs in poly cover the curve from
        // its very beginning.
        std::vector<Point> poly{p0};
        flattenCubicCurve(p0, c1, c2, e, flatness, poly);
        EXPECT_EQ(poly.back(), e);
        double worst = 0;
        for (int i = 0; i <= 2000; ++i) {
            const double t = i / 2000.0, u = 1 - t;
            // The cubic in Bernstein form with the zero terms left out. At t = 0.5 it gives (50,
            // 75). Changing the control points above means changing this line too.
            const Point q{3 * u * t * t * 100 + t * t * t * 100, 3 * u * u * t * 100 + 3 * u * t * t * 100};
            double best = 1e9;
            for (std::size_t k = 1; k < poly.size(); ++k) {
                const Point a = poly[k - 1], b = poly[k];
                const double dx = b.x - a.x, dy = b.y - a.y;
                // Projects q onto the segment from a to b. The clamp below keeps the nearest point
                // between the ends, so the distance is to the segment and not to its endless line.
                // Neighbouring points must differ, or the divisor is 0.
                double s = ((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy);
                s = std::clamp(s, 0.0, 1.0);
                best = std::min(best, std::hypot(a.x + s * dx - q.x, a.y + s * dy - q.y));
            }
            worst = std::max(worst, best);
        }
        EXPECT_LE(worst, flatness * 1.001);
    }
}

TEST(PathFlattening, WholePathBecomesMovesLinesAndCloses)
{
    MutablePath m;
    m.addEllipseInRect(Rect(0, 0, 100, 50));
    m.moveTo({200, 0});
    m.quadTo({250, 100}, {300, 0});
    m.moveTo({NAN, 0}); // dropped
    const Path flat = flattenPath(m.path(), 0.1);
    for (const auto& e : flat.elements())
        EXPECT_TRUE(e.type == T::Move || e.type == T::Line || e.type == T::Close);
    EXPECT_GT(flat.elementCount(), 20u);
    EXPECT_NEAR(pathtest::filledArea(flat, 0.25), pathtest::filledArea(m.path(), 0.25), 30);
    // Absurd flatness values do not explode or stall.
    std::vector<Point> out;
    // A flatness of 0 can't be met by any finite number of lines on this curve, so the piece limit
    // has to end the subdivision.
    flattenCubicCurve({0, 0}, {1e12, 1e12}, {-1e12, 1e12}, {1, 0}, 0, out);
    EXPECT_LE(out.size(), static_cast<std::size_t>(kMaximumCurvePieces));
    out.clear();
    // Even with a NaN control point the end point must be appended, so that a following segment
    // continues from the right place.
    flattenQuadCurve({0, 0}, {NAN, 1}, {1, 0}, 0.5, out);
    EXPECT_EQ(out.back(), Point(1, 0));
}
