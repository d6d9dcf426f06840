#include "platform/graphics/Path.h"
#include "platform/graphics/PathDasher.h"
#include "platform/graphics/PathStroker.h"

#include "PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace platform;
using platform::pathtest::filledArea;

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kFine = 0.002; // flatness for area comparisons

Path polyline(std::initializer_list<Point> points, bool closed = false)
{
    MutablePath m;
    bool first = true;
    for (Point p : points) {
        if (first)
            m.moveTo(p);
        else
            m.lineTo(p);
        first = false;
    }
    if (closed)
        m.close();
    return m.path();
}

// Every element of a stroke outline is a move, a line or a close, and every subpath is closed.
void expectClosedPolygons(const Path& outline)
{
    bool open = false;
    for (const auto& e : outline.elements()) {
        ASSERT_TRUE(e.type == PathElementType::Move || e.type == PathElementType::Line
                    || e.type == PathElementType::Close);
        if (e.type == PathElementType::Move) {
            EXPECT_FALSE(open) << "a subpath was left open";
            open = true;
        }
        if (e.type == PathElementType::Close)
            open = false;
    }
    EXPECT_FALSE(open);
}

} // namespace

// An L of width 4: (0,0) -> (20,0) -> (20,15), turning left. The two bands cover
// 80 + 60 - 4 = 136; the outer corner adds 4 (miter), 2 (bevel) or pi (round); each end adds
// 8 (square) or 2 pi (round).
TEST(PathStroking, OpenPolylineCoversTheExpectedAreaForEveryCapAndJoin)
{
    const Path l = polyline({{0, 0}, {20, 0}, {20, 15}});
    struct Case {
        LineCap cap;
        LineJoin join;
        double area;
    };
    const double joins[3] = {4, pi, 2};
    const double caps[3] = {0, 4 * pi, 16};
    for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < 3; ++j) {
            const Case k{static_cast<LineCap>(c), static_cast<LineJoin>(j), 136 + joins[j] + caps[c]};
            SCOPED_TRACE(::testing::Message() << "cap " << c << " join " << j);
            const Path outline = l.copyByStroking(4, k.cap, k.join, 10, kFine);
            expectClosedPolygons(outline);
            EXPECT_NEAR(filledArea(outline, 0.02), k.area, 0.35);
            // The band itself, inside and outside.
            EXPECT_TRUE(outline.containsPoint({10, 1.9}));
            EXPECT_TRUE(outline.containsPoint({10, -1.9}));
            EXPECT_FALSE(outline.containsPoint({10, 2.1}));
            EXPECT_TRUE(outline.containsPoint({19, 10}));
            EXPECT_FALSE(outline.containsPoint({17.5, 10}));
            // The inner corner is covered, the outer corner tip only by the miter.
            EXPECT_TRUE(outline.containsPoint({18.5, 1.5}));
            EXPECT_EQ(outline.containsPoint({21.6, -1.6}), k.join == LineJoin::Miter);
            // Caps: beyond the start only for square and round caps.
            EXPECT_EQ(outline.containsPoint({-1, 0}), k.cap != LineCap::Butt);
            EXPECT_EQ(outline.containsPoint({-1.8, 1.8}), k.cap == LineCap::Square);
        }
    }
}

TEST(PathStroking, MiterLimitSwitchesToBevel)
{
    // Two segments meeting at 30 degrees: the miter is 1/sin(15deg) = 3.86 widths long.
    const double a = pi / 6;
    const Path v = polyline({{-20, 0}, {0, 0}, {-20 * std::cos(a), 20 * std::sin(a)}});
    const Path mitred = v.copyByStroking(4, LineCap::Butt, LineJoin::Miter, 3.9, kFine);
    const Path bevelled = v.copyByStroking(4, LineCap::Butt, LineJoin::Miter, 3.8, kFine);
    const Path bevel = v.copyByStroking(4, LineCap::Butt, LineJoin::Bevel, 100, kFine);
    // The tip lies 2 / sin(15deg) from the corner along the outer bisector (at -15 degrees).
    const double reach = 2 / std::sin(a / 2);
    const Point tip{reach * std::cos(a / 2), -reach * std::sin(a / 2)};
    EXPECT_NEAR(rectMaxX(mitred.pathBoundingBox()), tip.x, 1e-9);
    EXPECT_TRUE(mitred.containsPoint({tip.x - 0.3, tip.y + 0.05}));
    EXPECT_FALSE(bevelled.containsPoint({tip.x - 0.3, tip.y + 0.05}));
    EXPECT_LT(rectMaxX(bevelled.pathBoundingBox()), 1.01);
    EXPECT_TRUE(bevelled == bevel);
    // A miter limit of 0 (the selection band setting) always bevels.
    EXPECT_TRUE(v.copyByStroking(4, LineCap::Butt, LineJoin::Miter, 0, kFine) == bevel);
    // The miter adds the triangle between the bevel edge and the tip.
    const Point A{0, -2}, B{2 * std::sin(a), 2 * std::cos(a)};
    const double triangle = 0.5 * std::fabs((tip.x - A.x) * (B.y - A.y) - (tip.y - A.y) * (B.x - A.x));
    EXPECT_NEAR(filledArea(mitred, 0.02) - filledArea(bevelled, 0.02), triangle, 0.3);
}

TEST(PathStroking, ClosedSubpathsStrokeAsRings)
{
    const Path square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const Path outline = square.copyByStroking(2, LineCap::Round, LineJoin::Miter, 10, kFine);
    expectClosedPolygons(outline);
    EXPECT_NEAR(filledArea(outline, 0.02), 144 - 64, 0.3); // no caps at the closing corner
    EXPECT_TRUE(outline.containsPoint({-0.9, -0.9}));
    EXPECT_FALSE(outline.containsPoint({5, 5}));
    // A thick stroke of a small ring covers its middle completely.
    const Path thick = square.copyByStroking(18, LineCap::Butt, LineJoin::Miter, 10, kFine);
    EXPECT_TRUE(thick.containsPoint({5, 5}));
    EXPECT_NEAR(filledArea(thick, 0.05), 28 * 28, 1.0);
    // A circle: the annulus between radius 9 and 11.
    const Path circle = Path::fromEllipseInRect(Rect(-10, -10, 20, 20));
    EXPECT_NEAR(filledArea(circle.copyByStroking(2, LineCap::Butt, LineJoin::Round, 10, 0.001), 0.02),
                pi * (121 - 81), 0.6);
}

TEST(PathStroking, SmoothCurvesAndShortSegmentsKeepFullCoverage)
{
    // A tight zig-zag of segments much shorter than the width: the inner corners must not
    // punch holes.
    MutablePath m;
    m.moveTo({0, 0});
    for (int i = 1; i <= 40; ++i)
        m.lineTo({i * 0.5, (i % 2) ? 0.7 : 0.0});
    const Path zig = m.path().copyByStroking(6, LineCap::Butt, LineJoin::Bevel, 10, kFine);
    // Between the bevels of the outer corners (1.74 below the low ones, above the high ones).
    for (double x = 1; x < 19; x += 0.25)
        for (double y = -1.6; y <= 2.3; y += 0.3)
            ASSERT_TRUE(zig.containsPoint({x, y})) << x << ", " << y;
    EXPECT_FALSE(zig.containsPoint({10, 4}));
    EXPECT_FALSE(zig.containsPoint({10, -3.5}));
}

TEST(PathStroking, DegenerateInputs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Path line = polyline({{0, 0}, {10, 0}});
    // Bad coordinates or settings: an empty result, no crash.
    EXPECT_TRUE(polyline({{0, 0}, {nan, 5}, {10, 0}}).copyByStroking(2, LineCap::Round, LineJoin::Round, 10).isEmpty());
    EXPECT_TRUE(polyline({{0, 0}, {inf, 5}}).copyByStroking(2, LineCap::Butt, LineJoin::Miter, 10).isEmpty());
    EXPECT_TRUE(line.copyByStroking(inf, LineCap::Butt, LineJoin::Miter, 10).isEmpty());
    EXPECT_TRUE(line.copyByStroking(nan, LineCap::Butt, LineJoin::Miter, 10).isEmpty());
    EXPECT_TRUE(line.copyByStroking(0, LineCap::Butt, LineJoin::Miter, 10).isEmpty());
    EXPECT_TRUE(line.copyByStroking(-3, LineCap::Butt, LineJoin::Miter, 10).isEmpty());
    EXPECT_FALSE(line.copyByStroking(2, LineCap::Butt, LineJoin::Miter, nan).isEmpty());
    EXPECT_TRUE(Path().copyByStroking(2, LineCap::Round, LineJoin::Round, 10).isEmpty());
    MutablePath lone;
    lone.moveTo({1, 1});
    EXPECT_TRUE(lone.path().copyByStroking(2, LineCap::Round, LineJoin::Round, 10).isEmpty());

    // A zero-length segment is a dot with round and square caps, nothing with butt caps.
    const Path dot = polyline({{5, 5}, {5, 5}});
    EXPECT_NEAR(filledArea(dot.copyByStroking(4, LineCap::Round, LineJoin::Miter, 10, kFine), 0.01), 4 * pi, 0.05);
    EXPECT_NEAR(filledArea(dot.copyByStroking(4, LineCap::Square, LineJoin::Miter, 10, kFine), 0.01), 16, 0.05);
    EXPECT_TRUE(dot.copyByStroking(4, LineCap::Butt, LineJoin::Miter, 10).isEmpty());

    // Repeated points inside a polyline change nothing.
    const Path plain = polyline({{0, 0}, {10, 0}, {10, 10}});
    const Path repeated = polyline({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}});
    EXPECT_NEAR(filledArea(plain.copyByStroking(2, LineCap::Round, LineJoin::Round, 10, kFine), 0.02),
                filledArea(repeated.copyByStroking(2, LineCap::Round, LineJoin::Round, 10, kFine), 0.02), 1e-9);

    // A cusp (the path turns back on itself): the bands overlap, the round join adds a half disc.
    const Path cusp = polyline({{0, 0}, {10, 0}, {5, 0}});
    EXPECT_NEAR(filledArea(cusp.copyByStroking(4, LineCap::Butt, LineJoin::Miter, 10, kFine), 0.02), 40, 0.2);
    EXPECT_NEAR(filledArea(cusp.copyByStroking(4, LineCap::Butt, LineJoin::Round, 10, kFine), 0.02), 40 + 2 * pi, 0.2);
    // Nearly parallel segments: the miter is finite and short.
    const Path nearly = polyline({{0, 0}, {10, 0}, {20, 1e-9}});
    const Rect box = nearly.copyByStroking(2, LineCap::Butt, LineJoin::Miter, 1e9).pathBoundingBox();
    EXPECT_NEAR(box.size.height, 2, 1e-6);
    // A cubic with a cusp and one whose control points coincide with its ends.
    MutablePath curves;
    curves.moveTo({0, 0});
    curves.cubicTo({10, 10}, {0, 10}, {10, 0});
    curves.cubicTo({10, 0}, {20, 0}, {20, 0});
    const Path curveOutline = curves.path().copyByStroking(1, LineCap::Round, LineJoin::Round, 10);
    expectClosedPolygons(curveOutline);
    EXPECT_TRUE(curveOutline.containsPoint({15, 0}));
}

TEST(PathDashing, PhaseShiftsThePattern)
{
    const Path line = polyline({{0, 0}, {100, 0}});
    const Path dashed = line.copyByDashing(3, {10, 5});
    // Dashes at [0,7], [12,22], [27,37], ..., [87,97]: seven of them.
    std::vector<std::pair<double, double>> spans;
    const auto& el = dashed.elements();
    for (std::size_t i = 0; i < el.size(); ++i) {
        if (el[i].type == PathElementType::Move) {
            ASSERT_LT(i + 1, el.size());
            spans.push_back({el[i].points[0].x, el[i + 1].points[0].x});
        }
    }
    ASSERT_EQ(spans.size(), 7u);
    EXPECT_NEAR(spans[0].first, 0, 1e-9);
    EXPECT_NEAR(spans[0].second, 7, 1e-9);
    EXPECT_NEAR(spans[1].first, 12, 1e-9);
    EXPECT_NEAR(spans[1].second, 22, 1e-9);
    EXPECT_NEAR(spans[6].first, 87, 1e-9);
    EXPECT_NEAR(spans[6].second, 97, 1e-9);
    // A negative phase counts backwards into the pattern: -3 is 12 of 15.
    EXPECT_TRUE(line.copyByDashing(-3, {10, 5}) == line.copyByDashing(12, {10, 5}));
    // An odd count swaps on and off on the second pass: [10] is 10 on, 10 off.
    const Path odd = line.copyByDashing(0, {10});
    EXPECT_EQ(odd.elementCount(), 10u);
    // Dashed and stroked: 7 + 6 * 10 units of length, width 2.
    EXPECT_NEAR(filledArea(dashed.copyByStroking(2, LineCap::Butt, LineJoin::Miter, 10), 0.02), 2 * 67, 0.3);
}

TEST(PathDashing, DashesFollowCornersAndJoinOverTheClosingPoint)
{
    const Path square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Perimeter 40; pattern 7 on 3 off entered at 5: on [0,2], [5,12], [15,22], [25,32],
    // [35,40] which runs on into [0,2]: four dashes.
    const Path dashed = square.copyByDashing(5, {7, 3});
    int moves = 0;
    for (const auto& e : dashed.elements())
        moves += e.type == PathElementType::Move;
    EXPECT_EQ(moves, 4);
    const Path stroked = dashed.copyByStroking(2, LineCap::Butt, LineJoin::Miter, 10, kFine);
    EXPECT_TRUE(stroked.containsPoint({0, 0}));      // the merged dash keeps its miter corner
    EXPECT_TRUE(stroked.containsPoint({-0.8, -0.8}));
    EXPECT_TRUE(stroked.containsPoint({10, 1}));     // a dash turning the corner at (10, 0)
    EXPECT_FALSE(stroked.containsPoint({3.5, 0}));   // a gap
    // A dash longer than the perimeter leaves the ring closed.
    const Path whole = square.copyByDashing(0, {100, 1});
    EXPECT_EQ(whole.elements().back().type, PathElementType::Close);
    EXPECT_NEAR(filledArea(whole.copyByStroking(2, LineCap::Butt, LineJoin::Miter, 10), 0.02), 80, 0.3);
}

TEST(PathDashing, ZeroLengthDashesAndUnusablePatterns)
{
    const Path line = polyline({{0, 0}, {40, 0}});
    // Zero-length dashes every 10 units: dots with round caps.
    const Path dots = line.copyByDashing(0, {0, 10});
    const Path stroked = dots.copyByStroking(4, LineCap::Round, LineJoin::Round, 10, kFine);
    EXPECT_NEAR(filledArea(stroked, 0.01), 5 * 4 * pi, 0.3);
    EXPECT_TRUE(stroked.containsPoint({20, 1.5}));
    EXPECT_FALSE(stroked.containsPoint({25, 0}));
    // Unusable patterns give the path back unchanged.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(line.copyByDashing(0, {}).isSameStorage(line));
    EXPECT_TRUE(line.copyByDashing(0, {0, 0}).isSameStorage(line));
    EXPECT_TRUE(line.copyByDashing(0, {5, -1}).isSameStorage(line));
    EXPECT_TRUE(line.copyByDashing(0, {5, nan}).isSameStorage(line));
    EXPECT_TRUE(line.copyByDashing(nan, {5, 5}).isSameStorage(line));
    EXPECT_TRUE(line.copyByDashing(0, nullptr, 3).isSameStorage(line));
    // A pattern so fine that it would make millions of dashes is refused, not run.
    EXPECT_TRUE(polyline({{0, 0}, {1e9, 0}}).copyByDashing(0, {1e-3, 1e-3}).elementCount() == 2);
}
