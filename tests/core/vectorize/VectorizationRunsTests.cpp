// Regions traced on the pixel-corner grid into boundaries shared as runs, and the runs smoothed
// into straight lines and curves.

#include "VectorizationTestSupport.h"

#include "core/vectorize/MNVectorizationRunSmoothing.h"
#include "core/vectorize/MNVectorizationTracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace vectorizationtest;

namespace {

// Each string is a row of pixels and each letter a colour; there must be at least one row. The
// three stages run in a fixed order, as outlines are walked over the labels and the runs are cut
// from the outlines.
MNVectorizationTracing traced(const std::vector<std::string>& rows)
{
    MNVectorizationTracing tracing(std::int32_t(rows.front().size()), std::int32_t(rows.size()));
    const auto bytes = bytesOfRows(rows);
    tracing.calculatePixelLabels(bytes.data());
    tracing.tracePolygons([] { return false; }, [](std::size_t, std::size_t) {});
    tracing.buildRuns();
    return tracing;
}

// A slot numbers the grid corners row by row with w + 1 corners to a row: for w = 6, slot 16 is x
// = 16 % 7 = 2, y = 16 / 7 = 2. The set drops order and starting point, so outlines walked
// differently can be compared.
std::set<std::pair<int, int>> cornersOf(const MNVectorizationTracing& t, const std::vector<std::int64_t>& slots)
{
    std::set<std::pair<int, int>> corners;
    for (const auto s : slots)
        corners.insert({int(s % (t.w + 1)), int(s / (t.w + 1))});
    return corners;
}

// The shoelace sum, left undivided since the tests need only its sign. With y pointing down, the
// unit square (0,0), (1,0), (1,1), (0,1) gives +2, so clockwise on screen is positive.
double doubledArea(const MNVectorizationTracing& t, const std::vector<std::int64_t>& slots)
{
    double area = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto& a = t.corner(slots[i]);
        // The modulo joins the last corner back to the first, so the list need not repeat its
        // start.
        const auto& b = t.corner(slots[(i + 1) % slots.size()]);
        area += double(a.gridX) * b.gridY - double(b.gridX) * a.gridY;
    }
    return area;
}

// A run of corners along a line of the grid, made by hand (no regions around it).
MNVectorizationTracing handMadeRun(const std::vector<std::pair<int, int>>& corners, int width, int height)
{
    MNVectorizationTracing t(width, height);
    // There is one entry per grid corner, holding the index of its record, with -1 where there is
    // none.
    t.gridSlots.assign(std::size_t(width + 1) * std::size_t(height + 1), -1);
    cornerPointRunStruct run;
    for (const auto& [x, y] : corners) {
        const auto s = t.slot(x, y);
        // A corner that occurs twice in the list gets a single record, which both places in the
        // run then share.
        if (t.gridSlots[std::size_t(s)] < 0) {
            t.gridSlots[std::size_t(s)] = std::int32_t(t.cornerRecords.size());
            polygonPointInfoStruct record;
            record.x = float(x);
            record.y = float(y);
            record.gridX = std::int16_t(x);
            record.gridY = std::int16_t(y);
            t.cornerRecords.push_back(std::move(record));
        }
        // The run stores slots and not record indices; corner() gets from one to the other through
        // gridSlots.
        run.corners.push_back(s);
    }
    t.runs.push_back(std::move(run));
    return t;
}

std::vector<MNVectorizationPointRecord> pointsWithDirections(const std::vector<std::int32_t>& directions)
{
    // There is one point more than there are directions: point i holds the direction of the step
    // that leaves it, and the last point keeps its default because no step follows.
    std::vector<MNVectorizationPointRecord> points(directions.size() + 1);
    for (std::size_t i = 0; i < directions.size(); ++i)
        points[i].direction = directions[i];
    return points;
}

} // namespace

TEST(VectorizationTracing, AUniformPictureIsOneRegionWithOneClosedRunAgainstTheOutside)
{
    const auto t = traced({"aaaaaaa", "aaaaaaa", "aaaaaaa"});
    ASSERT_EQ(t.polygons.size(), 1u);
    EXPECT_EQ(t.polygons[0].outerCorners.size(), 2u * (7 + 3));
    EXPECT_TRUE(t.polygons[0].holes.empty());
    EXPECT_EQ(t.polygons[0].boundingBox, (std::array<std::int32_t, 4> {0, 0, 7, 3}));
    ASSERT_EQ(t.runs.size(), 1u);
    EXPECT_TRUE(t.runs[0].closed);
    EXPECT_EQ(t.runs[0].corners.size(), 20u);
    // Which side of a run is stored first is not fixed, so the tests compare the smaller and
    // larger number. 0 stands for the outside and regions count from 1.
    EXPECT_EQ(std::min(t.runs[0].firstPolygon, t.runs[0].secondPolygon), 0) << "the other side is the outside";
    EXPECT_EQ(std::max(t.runs[0].firstPolygon, t.runs[0].secondPolygon), 1);
    // Clockwise on screen (y down): the region on the right of the walk.
    EXPECT_GT(doubledArea(t, t.polygons[0].outerCorners), 0);
}

TEST(VectorizationTracing, PixelsTouchingOnlyDiagonallyAreSeparateRegions)
{
    const auto t = traced({"ab", "ba"});
    // Equal letters do not join across a corner, only along a side, so the two a pixels count as
    // two regions, and so do the two b pixels.
    ASSERT_EQ(t.polygons.size(), 4u);
    for (const auto& polygon : t.polygons) {
        EXPECT_EQ(polygon.pixelCount, 1);
        EXPECT_EQ(polygon.outerCorners.size(), 4u);
    }
}

TEST(VectorizationTracing, ARingHasOneHoleOverTheInnerRegionsOutline)
{
    const auto t = traced({"aaaaaa", "abbbba", "abccba", "abccba", "abbbba", "aaaaaa"});
    ASSERT_EQ(t.polygons.size(), 3u);
    // In scan order a gets label 1, b label 2 and c label 3, so the ring is at index 1 and the
    // centre at index 2.
    const auto& ring = t.polygons[1];
    const auto& inner = t.polygons[2];
    ASSERT_EQ(ring.holes.size(), 1u);
    EXPECT_EQ(cornersOf(t, ring.holes[0]), cornersOf(t, inner.outerCorners));
    // The path takes the hole's corners backwards: it then runs against the inner outline.
    std::vector<std::int64_t> reversed(ring.holes[0].rbegin(), ring.holes[0].rend());
    // Areas of opposite sign give a negative product, so this checks that the directions are
    // opposed without fixing which of them is clockwise.
    EXPECT_LT(doubledArea(t, reversed) * doubledArea(t, inner.outerCorners), 0);
    // Neighbours are stored as labels: 3 is the centre, found at polygons[2], and 1 is the
    // surrounding a.
    EXPECT_EQ(ring.innerNeighbours, std::vector<std::int32_t> {3});
    EXPECT_EQ(ring.outerNeighbours, std::vector<std::int32_t> {1});
    // The border between ring and centre is one closed run, made once.
    const auto shared = std::count_if(t.runs.begin(), t.runs.end(), [](const cornerPointRunStruct& r) {
        return std::min(r.firstPolygon, r.secondPolygon) == 2 && std::max(r.firstPolygon, r.secondPolygon) == 3;
    });
    // Both regions have to use this one run. If each had its own, smoothing could move them apart
    // and leave gaps or overlaps along the border.
    EXPECT_EQ(shared, 1);
}

TEST(VectorizationTracing, AtACheckerboardCornerTheWalkKeepsToThePixelItFollows)
{
    // a meets itself diagonally at the corner (1, 2), between the two b pixels. Coming up the
    // left side of the a pixel (1, 2), the walk turns right along that pixel's top instead of
    // crossing over to the a pixel (0, 1): the middle b is walked round as part of the outline.
    const auto t = traced({"aaa", "aba", "baa"});
    ASSERT_EQ(t.polygons.size(), 3u);
    const auto& a = t.polygons[0];
    EXPECT_EQ(a.pixelCount, 7);
    const auto& outline = a.outerCorners;
    // A list is used here in place of the set from cornersOf, because the test depends on the
    // order of the corners and on one of them occurring twice.
    std::vector<std::pair<int, int>> corners;
    for (const auto s : outline)
        corners.push_back({int(s % (t.w + 1)), int(s / (t.w + 1))});
    const auto at = std::find(corners.begin(), corners.end(), std::pair {1, 2});
    ASSERT_NE(at, corners.end());
    // Rules out the first position, since the next check reads the corner before it.
    ASSERT_NE(at, corners.begin());
    EXPECT_EQ(*(at - 1), (std::pair {1, 3})) << "coming up";
    EXPECT_EQ(*(at + 1), (std::pair {2, 2})) << "turning towards the followed pixel";
    EXPECT_EQ(std::count(corners.begin(), corners.end(), std::pair {1, 2}), 2) << "the pinch is passed twice";
    // As the walk passes round the middle b within the outer outline, that pixel must not be
    // reported a second time as a hole.
    EXPECT_TRUE(a.holes.empty());
    // Both b pixels stay regions of their own.
    EXPECT_EQ(t.polygons[1].pixelCount, 1);
    EXPECT_EQ(t.polygons[2].pixelCount, 1);
}

TEST(VectorizationTracing, ARegionMeetingTwoOthersAtACornerIsCutIntoRunsThere)
{
    const auto t = traced({"aabb", "aabb", "cccc", "cccc"});
    ASSERT_EQ(t.polygons.size(), 3u);
    // a-b, a-c, a-outside, b-c, b-outside, c-outside: each border once.
    EXPECT_EQ(t.runs.size(), 6u);
    std::set<std::pair<int, int>> partners;
    // The region holds indices into the shared list of runs, not runs of its own.
    for (const auto index : t.polygons[0].runIndices) {
        const auto& run = t.runs[std::size_t(index)];
        partners.insert({std::min(run.firstPolygon, run.secondPolygon), std::max(run.firstPolygon, run.secondPolygon)});
        // Each border of this region stops where a third side begins, so none of them can return
        // to its own start.
        EXPECT_FALSE(run.closed);
    }
    EXPECT_EQ(partners, (std::set<std::pair<int, int>> {{0, 1}, {1, 2}, {1, 3}}));
    // The junction in the middle ends the runs of all three regions.
    const auto& middle = t.corner(t.slot(2, 2));
    EXPECT_EQ(middle.distinctLabelCount, 3);
    // The list of runs at a corner is held through a pointer that may be empty, so it has to be
    // checked before its size is read.
    ASSERT_TRUE(middle.runs);
    EXPECT_GE(middle.runs->size(), 3u);
}

TEST(VectorizationTracing, AFailedWalkLeavesTheRegionWithoutAnOutline)
{
    MNVectorizationTracing t(3, 3);
    const auto bytes = bytesOfRows({"aaa", "aaa", "aaa"});
    t.calculatePixelLabels(bytes.data());
    // No outlines are traced in this test, so the table is set up by hand: a 3 by 3 picture has 4
    // * 4 = 16 grid corners.
    t.gridSlots.assign(16, -1);
    // The list starts with a dummy entry, so finding it empty afterwards shows that the failed
    // walk cleared it and did not merely leave it untouched.
    std::vector<std::int64_t> corners {99};
    // The middle of a region has no boundary edge to follow.
    EXPECT_FALSE(t.collectAllCornersForPolygonLabelAndRefPoint(1, 1, 1, corners, nullptr));
    EXPECT_TRUE(corners.empty());
}

TEST(VectorizationSmoothing, AStraightRunKeepsOnlyItsEnds)
{
    std::vector<std::pair<int, int>> line;
    for (int x = 0; x < 50; ++x)
        line.push_back({x, 0});
    auto t = handMadeRun(line, 60, 2);
    MNVectorizationRunSmoothing(t, 0.25).smoothRun(t.runs[0]);
    // Of the 50 corners on the line, the 48 between the ends add nothing to its shape.
    EXPECT_EQ(t.runs[0].usedCornerCount, 2);
    EXPECT_TRUE(t.corner(t.runs[0].corners.front()).used);
    EXPECT_TRUE(t.corner(t.runs[0].corners.back()).used);
}

TEST(VectorizationSmoothing, AStaircaseOfSingleStepsIsOneStraightStretch)
{
    // One step across and one down, twenty times over, gives 41 corners with a turn at each one
    // between the ends.
    std::vector<std::pair<int, int>> stairs {{0, 0}};
    for (int i = 0; i < 20; ++i) {
        stairs.push_back({i + 1, i});
        stairs.push_back({i + 1, i + 1});
    }
    auto t = handMadeRun(stairs, 30, 30);
    MNVectorizationRunSmoothing smoothing(t, 0.25);
    // The stages are first run one by one on a list of points, so the marks and ranges can be
    // inspected. smoothRun is then called on the run itself and has to reach the same straight
    // line.
    auto points = smoothing.pointsOfRun(t.runs[0]);
    MNVectorizationRunSmoothing::repairZigZags(points);
    // Every point after the first but the last two, which no pattern reaches past the end.
    for (std::size_t i = 1; i + 2 < points.size(); ++i)
        EXPECT_GT(points[i].repairCount, 0) << i;
    const auto ranges = MNVectorizationRunSmoothing::findRangesInPoints(points);
    ASSERT_FALSE(ranges.empty());
    // The range stops at the last point but one, yet the whole run must still come down to its two
    // ends, as checked below.
    EXPECT_EQ(ranges.front(), (MNVectorizationRange {0, std::int64_t(points.size()) - 2})) << "no range ends inside the staircase";
    smoothing.smoothRun(t.runs[0]);
    EXPECT_EQ(t.runs[0].usedCornerCount, 2);
}

TEST(VectorizationSmoothing, TheSmoothingFactorDecidesBetweenLinesAndCurves)
{
    // A quarter circle of pixel steps: never straight.
    std::vector<std::pair<int, int>> arc {{0, 0}};
    int x = 0, y = 0;
    for (int i = 1; i <= 40; ++i) {
        // The angle goes from 0 to a quarter turn on a radius of 40, so the arc leads from (0, 0)
        // to (40, 40). The loops below fill it in one unit at a time, because the corners of a run
        // must be grid neighbours.
        const int tx = int(std::lround(40 * std::sin(i * M_PI / 80))), ty = int(std::lround(40 - 40 * std::cos(i * M_PI / 80)));
        while (x < tx)
            arc.push_back({++x, y});
        while (y < ty)
            arc.push_back({x, ++y});
    }
    // Corners without handles hold an empty pointer and count as zero.
    auto controls = [](const MNVectorizationTracing& t) {
        std::size_t n = 0;
        for (const auto& c : t.cornerRecords)
            n += c.controlPoints ? c.controlPoints->size() : 0;
        return n;
    };
    // Smoothing writes its result into the tracing, so each factor gets a newly built run.
    auto none = handMadeRun(arc, 50, 50);
    MNVectorizationRunSmoothing(none, 0).smoothRun(none.runs[0]);
    EXPECT_EQ(controls(none), 0u);
    auto full = handMadeRun(arc, 50, 50);
    MNVectorizationRunSmoothing(full, 1).smoothRun(full.runs[0]);
    EXPECT_GT(controls(full), 0u);
    EXPECT_LT(full.runs[0].usedCornerCount, std::int64_t(arc.size()));
    // Every anchor's handle pairs with its neighbour's, so both sides draw one curve.
    for (const auto& c : full.cornerRecords)
        if (c.controlPoints)
            for (const auto& [other, handle] : *c.controlPoints) {
                // Handles are keyed by the slot of the anchor at the other end of the curve. That
                // anchor must hold an entry keyed by this corner's slot, or the curve would lack
                // one of its two handles.
                const auto& partner = full.corner(other);
                ASSERT_TRUE(partner.controlPoints);
                EXPECT_TRUE(partner.controlPoints->count(full.slot(c.gridX, c.gridY)));
            }
}

TEST(VectorizationSmoothing, ARegionOfOneClosedRunKeepsThreeCorners)
{
    // A disc inside another colour: its outline is one closed run with no junction.
    std::vector<std::string> rows;
    for (int y = 0; y < 24; ++y) {
        std::string row;
        // The disc has radius 8 around (11.5, 11.5) in a 24 pixel square, so it stays clear of the
        // edges and borders on a alone.
        for (int x = 0; x < 24; ++x)
            row += std::hypot(x - 11.5, y - 11.5) < 8 ? 'b' : 'a';
        rows.push_back(row);
    }
    // This copy only confirms that the outline really is one closed run; the smoothing works on
    // fresh copies.
    auto t = traced(rows);
    const auto& disc = t.polygons[1];
    ASSERT_EQ(disc.runIndices.size(), 1u);
    auto& run = t.runs[std::size_t(*disc.runIndices.begin())];
    ASSERT_TRUE(run.closed);
    for (const double factor : {0.0, 0.25, 1.0}) {
        auto copy = traced(rows);
        auto& r = copy.runs[std::size_t(*copy.polygons[1].runIndices.begin())];
        MNVectorizationRunSmoothing(copy, factor).smoothRun(r);
        // With factor 0 the corners are joined by straight lines, and two corners would enclose no
        // area, so the region would vanish.
        EXPECT_GE(r.usedCornerCount, 3) << factor;
        const auto& first = copy.corner(r.corners.front());
        const auto& last = copy.corner(r.corners.back());
        // The two ends of a closed run must stay at the same position, or the outline would open
        // at the seam.
        EXPECT_EQ(first.x, last.x);
        EXPECT_EQ(first.y, last.y);
    }
    (void)run;
}

TEST(VectorizationSmoothing, ZigZagRepairsFollowTheirPatterns)
{
    struct Case {
        std::vector<std::int32_t> directions;
        bool downBeforeUp, sharpEdge, small, large;
    };
    // The first case fits two patterns at once, down before up and small, which is why each
    // detector is tried separately. The last one is straight and must fit none.
    const Case cases[] = {
        {{1, 2, 1, 0, 0, 1, 1}, true, false, true, false},
        {{2, 1, 1, 2, 3, 2, 2}, true, false, false, false},
        // The two upward members of the second form stay unrepaired by this repair.
        {{0, 1, 1, 0, 3, 0, 0}, false, false, false, false},
        {{0, 3, 3, 0, 1, 0, 0}, false, false, false, false},
        {{1, 1, 1, 2, 1, 2, 2, 2, 2}, false, true, false, false},
        {{1, 1, 2, 2, 1, 1, 1}, false, false, false, true},
        {{1, 1, 1, 1, 1, 1, 1}, false, false, false, false},
    };
    for (const auto& c : cases) {
        std::int64_t next = -1;
        // A detector marks the points it repairs, so each of them gets a fresh list; otherwise
        // marks from one could affect the next.
        auto p = pointsWithDirections(c.directions);
        EXPECT_EQ(MNVectorizationRunSmoothing::detectAndRepairDownBeforeUpZigZagInPoints(p, 0, next), c.downBeforeUp) << c.directions[0];
        if (c.downBeforeUp) {
            // The repair covers points 1 to 5 and leaves the starting point 0 unmarked. The search
            // resumes at 5, the last repaired point.
            EXPECT_EQ(next, 5);
            EXPECT_EQ(p[1].repairCount, 1);
            EXPECT_EQ(p[5].repairCount, 1);
            EXPECT_EQ(p[0].repairCount, 0);
        }
        p = pointsWithDirections(c.directions);
        EXPECT_EQ(MNVectorizationRunSmoothing::detectAndRepairSharpEdgeWithOneInsetInPoints(p, 0, next), c.sharpEdge);
        if (c.sharpEdge) {
            EXPECT_EQ(next, 7);
            // The directions around the inset are 1, 2, 1, 2: points 3 and 5 turn the same way and
            // point 4 turns back between them. The two outer turns are the ones forced to stay
            // edges.
            EXPECT_TRUE(p[3].forcedEdge && p[5].forcedEdge);
        }
        p = pointsWithDirections(c.directions);
        EXPECT_EQ(MNVectorizationRunSmoothing::detectAndRepairSmallZigZagInPoints(p, 0, next), c.small);
        p = pointsWithDirections(c.directions);
        // The large pattern takes two steps each way, as in 1, 1, 2, 2, 1, 1, where the small one
        // changes direction after a single step.
        EXPECT_EQ(MNVectorizationRunSmoothing::detectAndRepairLargeZigZagInPoints(p, 0, next), c.large);
    }
}
