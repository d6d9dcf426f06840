// Where the embedded-document fill and border put their copies: the grid's cells, random slots
// and their candidates (the same for any number of workers), containment by the even-odd rule,
// the walk along the outline with its spacing, runs, offsets and skipped copies.

#include "core/filters/fills/MNEmbeddedDocumentBorderFilter.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/graphics/Path.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>

using platform::Point;
using platform::Rect;
using platform::Size;
using Placement = MNBaseEmbeddedDocumentFilter::CopyPlacement;
using Fill = MNFillWithEmbeddedDocumentFilter;
using Border = MNEmbeddedDocumentBorderFilter;

namespace {

// The hole runs the other way round, as a ring's outline does.
platform::Path ring(const Rect& outer, const Rect& hole)
{
    platform::MutablePath path;
    path.addRect(outer);
    const double x0 = hole.origin.x, y0 = hole.origin.y, x1 = x0 + hole.size.width, y1 = y0 + hole.size.height;
    path.moveTo(Point(x0, y0));
    path.lineTo(Point(x0, y1));
    path.lineTo(Point(x1, y1));
    path.lineTo(Point(x1, y0));
    path.close();
    return path.path();
}

// Baseline for the fill tests: 50 slots, 10-wide copies, no margins, no size or hue variation, and
// a different fixed seed for each random stream so runs repeat. Sanitizing happens here only, so
// fields a test changes afterwards reach the placement code exactly as assigned.
Fill::Values fillValues(std::int32_t mode)
{
    Fill::Values v;
    v.mode = mode;
    v.count = 50;
    v.size = 10;
    v.margins = 0;
    v.sizeRandomness = 0;
    v.hueRandomness = 0;
    v.positionRandomSeed = 11;
    v.rotationRandomSeed = 12;
    v.sizeRandomSeed = 13;
    v.hueRandomSeed = 14;
    return Fill::sanitized(v);
}

// Border counterpart of fillValues, with spacing 10 and 4-wide copies. Offset and traverse mode
// are not set here, so tests that depend on them assign them on the returned values.
Border::Values borderValues()
{
    Border::Values v;
    v.distance = 10;
    v.size = 4;
    v.sizeRandomness = 0;
    v.hueRandomness = 0;
    v.rotationRandomSeed = 21;
    v.sizeRandomSeed = 22;
    v.hueRandomSeed = 23;
    v.distanceRandomSeed = 24;
    return Border::sanitized(v);
}

std::shared_ptr<MNPathDescriptor> descriptor(const platform::Path& path)
{
    return MNPathDescriptor::create(path);
}

} // namespace

TEST(EmbeddedDocumentFillPlacement, TheGridStartsOnTheBoundsCornerAndTestsOneCellBeyondTheFarEdges)
{
    Fill::Values v = fillValues(Fill::kModeGrid);
    v.margins = 2;
    // The outline passed below covers every candidate centre, so containment drops nothing and the
    // count depends on bounds, cell size and margins alone.
    const Rect bounds(10, 20, 40, 30);
    // A design twice as wide as high: cells 10 x 5.
    const auto placements = Fill::gridPlacements(v, platform::Path::fromRect(Rect(0, 0, 100, 100)), bounds, Size(20, 10));
    ASSERT_FALSE(placements.empty());
    // The first centre, not the first copy's corner, sits on the bounds' origin.
    EXPECT_EQ(placements[0].centre, Point(10, 20));
    EXPECT_DOUBLE_EQ(placements[0].width, 10);
    EXPECT_DOUBLE_EQ(placements[0].height, 5);
    // Column by column, lowest y first; x < 10 + 40 + 10, y < 20 + 30 + 5.
    EXPECT_EQ(placements[1].centre, Point(10, 27));
    double maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // Index equals position here because no cell was rejected.
        EXPECT_EQ(placements[i].index, std::int64_t(i));
        maxX = std::max(maxX, placements[i].centre.x);
        maxY = std::max(maxY, placements[i].centre.y);
    }
    // The pitch is copy width plus margin, 10 + 2 = 12, giving columns at 10, 22, 34, 46 and 58;
    // the next, 70, is past the limit of 60.
    EXPECT_DOUBLE_EQ(maxX, 58); // 10 + 4 x 12
    // Rows are 5 + 2 = 7 apart: 20, 27, 34, 41, 48. The limit is exclusive, which is why 55 gets
    // no row.
    EXPECT_DOUBLE_EQ(maxY, 48); // 20 + 5 x 7 = 55 is not below 50 + 5
    EXPECT_EQ(placements.size(), 5u * 5u);
}

TEST(EmbeddedDocumentFillPlacement, CountZeroAndUnusableDesignsPlaceNothingInEitherMode)
{
    const auto square = platform::Path::fromRect(Rect(0, 0, 100, 100));
    const Rect bounds(0, 0, 100, 100);
    struct Case {
        const char* what;
        std::int64_t count;
        Size design;
    };
    for (const Case& c : {Case{"count 0", 0, Size(10, 10)}, Case{"design without width", 50, Size(0, 10)},
                          Case{"design without height", 50, Size(10, 0)}}) {
        for (std::int32_t mode : {Fill::kModeRandomPositions, Fill::kModeGrid}) {
            Fill::Values v = fillValues(mode);
            // Zero is set after sanitizing, so the placement functions have to handle it
            // themselves. The grid must honour it too, although its number of cells comes from the
            // bounds and not from the count.
            v.count = c.count;
            const auto placed = mode == Fill::kModeGrid ? Fill::gridPlacements(v, square, bounds, c.design)
                                                        : Fill::randomPlacements(v, square, bounds, c.design, 1);
            EXPECT_TRUE(placed.empty()) << c.what << " in mode " << mode;
        }
    }
}

// Each case bounds the result from both sides: no more than one copy per slot, and exactly that
// many wherever a copy can fit at all.
TEST(EmbeddedDocumentFillPlacement, ContainmentFollowsTheEvenOddOutlineAndWholeCopiesOnlyWhenAsked)
{
    struct Case {
        const char* what;
        platform::Path outline;
        Rect bounds;
        bool whole;
        // For whole copies this is the hole grown by half a copy: 25 to 75 becomes 20 to 80, then
        // shrinks by 0.5 on each side so that centres on the exact limit do not fail. Without the
        // whole-copy rule only the hole itself is shrunk, to 25.5 to 74.5.
        Rect forbidden; // no centre in here
        std::size_t atMost;
    };
    const Case cases[] = {
        // A ring: centres never in the hole, whole copies or not.
        {"ring", ring(Rect(0, 0, 100, 100), Rect(25, 25, 50, 50)), Rect(0, 0, 100, 100), false, Rect(25.5, 25.5, 49, 49), 50},
        {"ring, whole copies", ring(Rect(0, 0, 100, 100), Rect(25, 25, 50, 50)), Rect(0, 0, 100, 100), true,
         Rect(20.5, 20.5, 59, 59), 50},
        // A thin stroke 4 wide: centres lie in it, but 10-wide copies never fit, so every slot
        // gives up after its candidates.
        {"thin stroke, whole copies", platform::Path::fromRect(Rect(0, 48, 100, 4)), Rect(0, 48, 100, 4), true,
         Rect(0, 0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        Fill::Values v = fillValues(Fill::kModeRandomPositions);
        v.placeOnlyIfCompletelyContainedWithinMask = c.whole;
        const auto placed = Fill::randomPlacements(v, c.outline, c.bounds, Size(10, 10), 1);
        EXPECT_LE(placed.size(), c.atMost) << c.what;
        for (const Placement& p : placed) {
            EXPECT_FALSE(platform::rectContainsPoint(c.forbidden, p.centre)) << c.what << " at " << p.centre.x << ", " << p.centre.y;
            if (c.whole) {
                // Samples one corner of the copy, half of its 10 units away from the centre on
                // both axes. Even-odd makes the hole count as outside, whichever way its outline
                // runs.
                EXPECT_TRUE(c.outline.containsPoint(Point(p.centre.x - 5, p.centre.y - 5), platform::FillRule::EvenOdd)) << c.what;
            }
        }
        // With a limit of 0 the upper bound above already demands an empty result.
        if (c.atMost > 0) {
            EXPECT_EQ(placed.size(), c.atMost) << c.what << ": every slot finds a place";
        }
    }
    // The thin stroke without the whole-copy rule takes every slot.
    Fill::Values v = fillValues(Fill::kModeRandomPositions);
    // Uses fresh values because the loop's copy had the whole-copy flag switched on for this
    // outline. Same stroke and same slots, so the flag accounts for the difference between 0 and
    // 50 copies.
    EXPECT_EQ(Fill::randomPlacements(v, cases[2].outline, cases[2].bounds, Size(10, 10), 1).size(), 50u);
}

// Compares a single-threaded pass with two unrestricted ones. Positions and rotations are compared
// exactly, without tolerance, because a slot's result must depend on its seeds and number, never
// on which worker handled it.
TEST(EmbeddedDocumentFillPlacement, RandomSlotsAreTheSameForAnyNumberOfWorkersAndAcrossPasses)
{
    Fill::Values v = fillValues(Fill::kModeRandomPositions);
    // Many slots, varied sizes and the whole-copy rule give workers uneven amounts of work, since
    // some slots need more candidates than others.
    v.count = 2000;
    v.sizeRandomness = 0.5;
    v.rotationRandomness = 1;
    v.placeOnlyIfCompletelyContainedWithinMask = true;
    const auto outline = ring(Rect(0, 0, 300, 300), Rect(60, 60, 180, 180));
    std::vector<Placement> one;
    {
        // The limit holds for the lifetime of this object, so the closing brace lifts it before
        // the next pass runs.
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = Fill::randomPlacements(v, outline, Rect(0, 0, 300, 300), Size(10, 10), 1);
    }
    const auto many = Fill::randomPlacements(v, outline, Rect(0, 0, 300, 300), Size(10, 10), 1);
    const auto again = Fill::randomPlacements(v, outline, Rect(0, 0, 300, 300), Size(10, 10), 1);
    // Sizes must match before the loop indexes all three lists by the same i; a mismatch ends the
    // test here.
    ASSERT_EQ(one.size(), many.size());
    ASSERT_EQ(many.size(), again.size());
    ASSERT_FALSE(one.empty());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].index, many[i].index);
        EXPECT_EQ(one[i].centre, many[i].centre);
        EXPECT_EQ(one[i].rotation, again[i].rotation);
        EXPECT_EQ(one[i].index % 2, 0) << "candidates are 0, 2, 4 ...";
    }
    // Strictly rising indexes show that the list comes back in candidate order, not in the order
    // workers finish, and that no candidate is used twice.
    for (std::size_t i = 1; i < one.size(); ++i)
        EXPECT_LT(one[i - 1].index, one[i].index);
}

TEST(EmbeddedDocumentBorderPlacement, TheTraverseModeChoosesContoursHolesOrBothAndTheSpacingRunsOn)
{
    const auto square = descriptor(platform::Path::fromRect(Rect(0, 0, 100, 100)));
    const auto rings = descriptor(ring(Rect(0, 0, 100, 100), Rect(30, 30, 40, 40)));
    // The hole's outline runs at 30 and 70, and the box is 1 wider on each side to absorb
    // rounding. The outer outline lies at 0 and 100, so no copy can be counted for both.
    const auto onHole = [](const Placement& p) { return p.centre.x >= 29 && p.centre.x <= 71 && p.centre.y >= 29 && p.centre.y <= 71; };
    struct Case {
        const char* what;
        std::shared_ptr<MNPathDescriptor> outline;
        std::int32_t mode;
        std::size_t outer, inner;
    };
    // Perimeters 400 and 160 at a spacing of 10.
    for (const Case& c : {Case{"holes of a square", square, Border::kTraverseOnlyHoles, 0, 0},
                          Case{"contours of a ring", rings, Border::kTraverseOnlyContours, 40, 0},
                          Case{"all of a ring", rings, Border::kTraverseAll, 40, 16},
                          Case{"unknown mode", rings, 7, 0, 0}}) {
        Border::Values v = borderValues();
        v.pathTraverseMode = c.mode;
        const auto placed = Border::walkPlacements(v, c.outline, Size(10, 10), 1);
        std::size_t outer = 0, inner = 0;
        for (const Placement& p : placed)
            (onHole(p) ? inner : outer) += 1;
        // Expected counts are perimeter over spacing: 400 / 10 = 40 outside, 4 x 40 / 10 = 16 on
        // the hole. The tolerance of one allows for a copy gained or lost where a closed outline
        // meets its start.
        EXPECT_NEAR(double(outer), double(c.outer), 1.0) << c.what;
        EXPECT_NEAR(double(inner), double(c.inner), 1.0) << c.what;
        for (std::size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i].index, std::int64_t(i)) << c.what << ": one index per copy, running on into the hole";
    }
}

TEST(EmbeddedDocumentBorderPlacement, WithoutRandomnessCopiesStandEverySpacingOnTheFirstPointAtOrBeyond)
{
    // A straight run along the bottom edge of a wide rectangle.
    const auto outline = descriptor(platform::Path::fromRect(Rect(0, 0, 1000, 10)));
    Border::Values v = borderValues();
    v.distance = 30;
    const auto placed = Border::walkPlacements(v, outline, Size(10, 10), 1);
    ASSERT_GT(placed.size(), 10u);
    // Subdivided to 1 pt: consecutive copies on one straight side are 30 apart, +/- one step.
    int checked = 0;
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const Point a = placed[i - 1].centre, b = placed[i].centre;
        // Keeps only pairs lying together on the side at y = 0. Across a corner the straight
        // distance is shorter than the distance walked, so such pairs would not measure 30.
        if (std::abs(a.y - b.y) > 1e-6 || a.y > 1e-6)
            continue;
        EXPECT_NEAR(std::abs(b.x - a.x), 30, 30.0 / 30 + 1e-6);
        ++checked;
    }
    // Guards against a pass in which every pair was skipped; the 1000-long side has room for about
    // 33 copies.
    EXPECT_GT(checked, 5);
}

TEST(EmbeddedDocumentBorderPlacement, TinyCopiesAreSkippedButKeepTheirIndexAndOffsetsShiftAlongTheNormal)
{
    const auto outline = descriptor(platform::Path::fromRect(Rect(0, 0, 100, 100)));
    Border::Values v = borderValues();
    v.size = 0.1; // f is at most 1: every copy at most 0.1 wide
    EXPECT_TRUE(Border::walkPlacements(v, outline, Size(10, 10), 1).empty());

    // Half the copies tiny: those placed keep the indexes they would have had anyway.
    v = borderValues();
    // With full size variation, a factor of 0.4 gives a 0.08-wide copy at size 0.2, which is
    // dropped, while 0.6 gives 0.12, which stays. At size 4 the same factors give 1.6 and 2.4, so
    // both copies appear in the second walk.
    v.sizeRandomness = 1;
    v.size = 0.2;
    const auto some = Border::walkPlacements(v, outline, Size(10, 10), 1);
    v.size = 4;
    const auto all = Border::walkPlacements(v, outline, Size(10, 10), 1);
    ASSERT_LT(some.size(), all.size());
    ASSERT_FALSE(some.empty());
    for (const Placement& p : some) {
        // Looks up by index, not position, because dropped copies shift the positions in the
        // shorter list. An equal centre then shows that skipping a copy neither moves the later
        // ones nor disturbs their random values.
        auto same = std::find_if(all.begin(), all.end(), [&](const Placement& q) { return q.index == p.index; });
        ASSERT_NE(same, all.end());
        EXPECT_EQ(same->centre, p.centre);
    }

    // Starts again from the baseline so that the size variation set above cannot drop copies here.
    v = borderValues();
    v.offset = 5;
    const auto left = Border::walkPlacements(v, outline, Size(10, 10), 1);
    v.offset = -5;
    const auto right = Border::walkPlacements(v, outline, Size(10, 10), 1);
    v.offset = 0;
    const auto on = Border::walkPlacements(v, outline, Size(10, 10), 1);
    // The offset moves copies sideways without changing how many are walked, so the three lists
    // can be paired by position.
    ASSERT_EQ(left.size(), on.size());
    ASSERT_EQ(right.size(), on.size());
    for (std::size_t i = 0; i < on.size(); ++i) {
        const double lx = left[i].centre.x - on[i].centre.x, ly = left[i].centre.y - on[i].centre.y;
        const double rx = right[i].centre.x - on[i].centre.x, ry = right[i].centre.y - on[i].centre.y;
        // The shift has length 5 whatever the direction of the side, and the two checks below
        // require opposite offsets to mirror each other across the outline.
        EXPECT_NEAR(std::hypot(lx, ly), 5, 1e-6);
        EXPECT_NEAR(lx, -rx, 1e-6);
        EXPECT_NEAR(ly, -ry, 1e-6);
    }
}
