// What colours the freeform fill's kernels give: the nearest element by distance over weight,
// the right-hand colour of lines, and how bad numbers and huge element lists are handled.

#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNDrawableFreeformGradient.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;
using Element = MNFreeformGradientDrawingElement;
using Snapshot = MNFreeformGradientDrawingSnapshot;
using RGBA = std::array<float, 4>;

constexpr RGBA kRed{1, 0, 0, 1};
constexpr RGBA kBlue{0, 0, 1, 1};
constexpr RGBA kGreen{0, 1, 0, 1};

// Sets only colour, position and weight; secondary colour and control points keep their defaults
// until a test fills them in.
MNFreeformGradientDrawingPoint pointAt(Point position, RGBA color, double weight = 1.0)
{
    MNFreeformGradientDrawingPoint p;
    std::copy(color.begin(), color.end(), p.color);
    p.position = position;
    p.weight = weight;
    return p;
}

Element single(Point position, RGBA color, double weight = 1.0)
{
    Element e;
    e.kind = Element::kKindPoint;
    e.points.push_back(pointAt(position, color, weight));
    return e;
}

// A grid of w × h cells over the unit square of relative positions (the canvas's y axis runs
// up); `at` reads the cell whose centre is (x + 0.5, y + 0.5) with y counted down from the top.
struct Grid
{
    std::uint32_t width, height;
    // Four floats per cell in the order red, green, blue, alpha, row after row from the top, so
    // the length is width × height × 4.
    std::vector<float> colors;
    RGBA at(std::uint32_t x, std::uint32_t y) const
    {
        // The cast comes before the multiplication so that the index is worked out in the wider
        // type. In a grid 40 wide, cell (1, 2) starts at (2 × 40 + 1) × 4 = 324.
        const std::size_t cell = (static_cast<std::size_t>(y) * width + x) * 4;
        return {colors[cell], colors[cell + 1], colors[cell + 2], colors[cell + 3]};
    }
};

// The canvas rectangle has the size of the grid, so one cell is one canvas unit and distances can
// be worked out in cells. Relative positions scale by w and h separately.
Grid nearest(const Snapshot& snapshot, std::uint32_t w, std::uint32_t h, bool smooth = false)
{
    return {w, h, MNBaseMetalDrawingContext::freeformGradientColorGrid(snapshot, w, h, Rect(0, 0, w, h), {}, smooth)};
}

::testing::AssertionResult sameColor(const RGBA& got, const RGBA& expected)
{
    // Written as "not less than" so that a NaN fails: every comparison with NaN is false, and a
    // plain "greater than" test would let it through.
    for (int k = 0; k < 4; ++k)
        if (!(std::fabs(got[k] - expected[k]) < 1e-5f))
            return ::testing::AssertionFailure()
                   << "(" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3] << ")";
    return ::testing::AssertionSuccess();
}

TEST(FreeformKernels, TheNearestElementOverItsWeightColoursEachCell)
{
    struct Case
    {
        const char* what;
        Snapshot snapshot;
        // Cells (x, y from the top) and the colour each must have.
        std::vector<std::pair<std::array<std::uint32_t, 2>, RGBA>> expected;
    };
    // On a grid 40 wide, 0.25 and 0.75 lie at x = 10 and 30. The centre of cell 19 is 19.5, which
    // is 9.5 from red and 10.5 from blue; cell 20 turns that round. With red at weight 0.5 its
    // distance counts double: at 16.5 it is about 13 against 13.5, still red, and at 17.5 it is 15
    // against 12.5, so blue. In the last case neither the NaN position nor the infinite weight
    // counts, and with no usable element the cell is opaque black.
    const Case cases[] = {
        {"one point fills the grid", {{single({0.3, 0.3}, kGreen)}}, {{{0, 0}, kGreen}, {{39, 19}, kGreen}, {{20, 10}, kGreen}}},
        {"two equal points part at the bisector",
         {{single({0.25, 0.5}, kRed), single({0.75, 0.5}, kBlue)}},
         {{{19, 10}, kRed}, {{20, 10}, kBlue}, {{0, 0}, kRed}, {{39, 19}, kBlue}}},
        // Red reaches half as far: the parting moves from 20 to 16.7 (2·(x − 10) = 30 − x).
        {"weight 0.5 shortens the reach",
         {{single({0.25, 0.5}, kRed, 0.5), single({0.75, 0.5}, kBlue)}},
         {{{16, 10}, kRed}, {{17, 10}, kBlue}, {{19, 10}, kBlue}}},
        {"the first of two equal elements wins a tie",
         {{single({0.5, 0.5}, kRed), single({0.5, 0.5}, kBlue)}},
         {{{3, 3}, kRed}}},
        {"a point that is not a number contributes nothing",
         {{single({std::nan(""), 0.5}, kBlue), single({0.5, 0.5}, kRed, std::numeric_limits<double>::infinity())}},
         {{{3, 3}, RGBA{0, 0, 0, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Grid grid = nearest(c.snapshot, 40, 20);
        for (const auto& [cell, color] : c.expected)
            EXPECT_TRUE(sameColor(grid.at(cell[0], cell[1]), color)) << "cell " << cell[0] << ", " << cell[1];
    }
}

TEST(FreeformKernels, ASecondaryColourTakesTheRightHandSideOfTheLine)
{
    for (const std::int32_t kind : {Element::kKindLines, Element::kKindBeziers}) {
        SCOPED_TRACE(kind);
        // Walking east along y = 0.5: on the canvas (y up) the right hand is the lower half.
        Element line;
        // Both points get the same two colours, so what a cell shows depends only on the side of
        // the line it lies on, not on its place along it.
        line.kind = kind;
        for (double x : {0.1, 0.9}) {
            auto p = pointAt({x, 0.5}, kRed);
            p.secondaryColorEnabled = true;
            std::copy(kBlue.begin(), kBlue.end(), p.secondaryColor);
            // Control points on the chord keep the curve straight.
            p.controlPoint1 = Point(0.3, 0.5);
            p.controlPoint2 = Point(0.7, 0.5);
            line.points.push_back(p);
        }
        Grid grid = nearest({{line}}, 40, 40);
        // Row 30 has its centre 30.5 below the top, that is 9.5 on the upward axis, under the line
        // at 20. Row 8 comes out at 31.5, above it.
        EXPECT_TRUE(sameColor(grid.at(20, 30), kBlue));
        EXPECT_TRUE(sameColor(grid.at(20, 8), kRed));
        // Past the line's end the side still follows its direction.
        EXPECT_TRUE(sameColor(grid.at(39, 39), kBlue));

        // Walking west swaps the sides; a disabled secondary colour is not used at all.
        std::swap(line.points[0].position, line.points[1].position);
        // Only the end points changed places. The control points still lie on y = 0.5, so the
        // curve stays on the same line and just its direction turns.
        grid = nearest({{line}}, 40, 40);
        EXPECT_TRUE(sameColor(grid.at(20, 30), kRed));
        EXPECT_TRUE(sameColor(grid.at(20, 8), kBlue));
        for (auto& p : line.points)
            p.secondaryColorEnabled = false;
        grid = nearest({{line}}, 40, 40);
        EXPECT_TRUE(sameColor(grid.at(20, 8), kRed));
    }
}

TEST(FreeformKernels, ColoursRunAlongASegmentAndBadNumbersNeverMakeANaN)
{
    Element line;
    line.kind = Element::kKindLines;
    // The colour is blended along the segment. The centre of cell 32 lies at 32.5 / 64 ≈ 0.508,
    // which gives about 0.492 red and 0.508 blue, inside the tolerance of 0.02.
    line.points = {pointAt({0, 0.5}, kRed), pointAt({1, 0.5}, kBlue)};
    Grid grid = nearest({{line}}, 64, 8);
    const RGBA middle = grid.at(32, 4);
    EXPECT_NEAR(middle[0], 0.5f, 0.02f);
    EXPECT_NEAR(middle[2], 0.5f, 0.02f);

    Element bad;
    bad.kind = Element::kKindBeziers;
    // Puts a NaN into a colour channel and another into a weight; an infinite control point
    // follows. Each enters the computation at a different place, so guarding positions alone would
    // not be enough.
    bad.points = {pointAt({0.2, 0.2}, {std::nanf(""), 0, 1, 1}), pointAt({0.8, 0.8}, kGreen, std::nan(""))};
    bad.points[1].controlPoint1 = Point(std::numeric_limits<double>::infinity(), 0);
    // The bad curve sits between two good elements, and smoothing is switched on so that this path
    // is covered as well.
    grid = nearest({{single({0.5, 0.5}, kRed), bad, line}}, 32, 32, true);
    for (float v : grid.colors)
        ASSERT_TRUE(std::isfinite(v));
}

TEST(FreeformKernels, AHugeElementListIsCutForTheRenderNotForTheDocument)
{
    Snapshot huge;
    Element many;
    many.kind = Element::kKindBeziers;
    // The points wrap every 100 in x and climb by 0.005 a row, reaching 0.99 and 0.995, so the
    // whole curve stays inside the unit square.
    for (int i = 0; i < 20000; ++i)
        many.points.push_back(pointAt({(i % 100) * 0.01, (i / 100) * 0.005}, kRed));
    // Order matters for the check on the result: elements are kept from the front until the budget
    // is used up, so the 5000 points added last are the ones dropped.
    huge.elements.push_back(single({0.5, 0.5}, kBlue));
    huge.elements.push_back(many);
    for (int i = 0; i < 5000; ++i)
        huge.elements.push_back(single({0.001 * i, 0.3}, kGreen));

    Snapshot limited;
    // True means that something had to be cut and that the shortened copy is in the second
    // argument.
    ASSERT_TRUE(huge.limitWorkToBudget(MNBaseMetalDrawingContext::kMaximumFreeformWorkUnits, limited));
    std::size_t units = 0;
    for (const auto& e : limited.elements)
        units += e.workUnits();
    EXPECT_LE(units, MNBaseMetalDrawingContext::kMaximumFreeformWorkUnits);
    ASSERT_EQ(limited.elements.size(), 2u) << "the point, then as much of the curve as fits";
    // The curve that crosses the budget is shortened rather than dropped, and enough of it is left
    // to draw.
    EXPECT_GT(limited.elements[1].points.size(), 2u);
    EXPECT_EQ(huge.elements[1].points.size(), 20000u);
    Snapshot small;
    // A single point fits into a budget of 4, so the answer is false and the caller can go on with
    // its own snapshot.
    EXPECT_FALSE(Snapshot{{single({0.5, 0.5}, kBlue)}}.limitWorkToBudget(4, small));

    // The uncut snapshot goes in here: the grid has to come back at full size, 64 × 64 × 4 = 16384
    // floats, however long the element list is.
    const Grid grid = nearest(huge, 64, 64, true);
    EXPECT_EQ(grid.colors.size(), 64u * 64u * 4u);
}

// The colours the contract gives, computed plainly: every cell against every primitive.
std::vector<float> referenceNearest(const std::vector<std::array<float, 9>>& points, std::uint32_t w, std::uint32_t h)
{
    // Each entry: x, y (grid space, y up), weight, r, g, b, a.
    std::vector<float> out(static_cast<std::size_t>(w) * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float best = std::numeric_limits<float>::max();
            // Stays null until a point beats the starting distance, so the list needs at least one
            // point with finite numbers.
            const std::array<float, 9>* chosen = nullptr;
            for (const auto& p : points) {
                // The weight has a floor of 0.01, which keeps a zero weight from dividing by zero.
                // At weight 0.5 a distance of 6 counts as 12.
                const float d = std::hypot(x + 0.5f - p[0], y + 0.5f - p[1]) / std::max(p[2], 0.01f);
                // Strictly less, so that the earlier of two equally near points keeps the cell,
                // the same tie rule as in the kernels.
                if (d < best) {
                    best = d;
                    chosen = &p;
                }
            }
            for (int k = 0; k < 4; ++k)
                out[(static_cast<std::size_t>(y) * w + x) * 4 + k] = (*chosen)[3 + k];
        }
    return out;
}

TEST(FreeformKernels, TheThreadedGridEqualsOneThreadAndThePlainSearch)
{
    Snapshot snapshot;
    std::vector<std::array<float, 9>> reference;
    const double places[][3] = {{0.1, 0.2, 1}, {0.8, 0.3, 0.5}, {0.45, 0.9, 0.75}, {0.5, 0.5, 0.25}, {0.95, 0.95, 1}};
    // Both sizes are prime, so rows and columns cannot be split into equal blocks, and uneven
    // pieces are covered too.
    const std::uint32_t w = 97, h = 61;
    int i = 0;
    for (const auto& place : places) {
        const RGBA color{float(i % 2), float((i / 2) % 2), 0.5f, 1};
        snapshot.elements.push_back(single({place[0], place[1]}, color, place[2]));
        // The row index in the plain search counts down from the top, hence h minus the scaled
        // height: 0.2 becomes 61 − 12.2 = 48.8. The last two of the nine floats are filler.
        reference.push_back({float(place[0] * w), float(h - place[1] * h), float(place[2]), color[0], color[1], color[2],
                             color[3], 0, 0});
        ++i;
    }
    const Grid threaded = nearest(snapshot, w, h);
    std::vector<float> alone;
    {
        // The limit to one thread lasts as long as this object, so the second run has to happen
        // inside the braces.
        tbb::global_control oneThread(tbb::global_control::max_allowed_parallelism, 1);
        alone = nearest(snapshot, w, h).colors;
    }
    // Compared exactly, without a tolerance: how the work is divided among threads must not change
    // a single float.
    EXPECT_EQ(threaded.colors, alone);
    const auto plain = referenceNearest(reference, w, h);
    std::size_t differing = 0;
    // The plain search may round differently, so a channel counts as differing only beyond 1/255.
    // Counting first gives one figure on failure instead of thousands of messages.
    for (std::size_t k = 0; k < plain.size(); ++k)
        if (std::fabs(plain[k] - threaded.colors[k]) > 1.f / 255)
            ++differing;
    EXPECT_EQ(differing, 0u);
}

} // namespace
