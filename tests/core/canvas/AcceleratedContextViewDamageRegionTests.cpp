// The damage region must cover everything added, never hand out overlapping rectangles (a
// pixel drawn twice blends twice), keep far-apart damage apart and stay within its count.

#include "core/canvas/MNAcceleratedContextViewDamageRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

bool overlap(const Rect& a, const Rect& b)
{
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

bool covered(const std::vector<Rect>& rects, Point p)
{
    for (const auto& r : rects)
        if (platform::rectContainsPoint(r, p))
            return true;
    return false;
}

// Every sample point of every added rectangle lies in a handed-out rectangle, and those are
// pairwise apart.
void expectCoversWithoutOverlap(const MNAcceleratedContextViewDamageRegion& region, const std::vector<Rect>& added)
{
    const auto& rects = region.rects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i], rects[j])) << i << " and " << j << " overlap";
    for (const auto& r : added) {
        if (!std::isfinite(r.origin.x) || !std::isfinite(r.size.width) || !(r.size.width > 0) || !(r.size.height > 0))
            continue;
        for (double fx : {0.01, 0.5, 0.99})
            for (double fy : {0.01, 0.5, 0.99})
                EXPECT_TRUE(covered(rects, Point(r.origin.x + fx * r.size.width, r.origin.y + fy * r.size.height)))
                    << platform::stringFromRect(r);
    }
}

TEST(DamageRegion, KeepsApartJoinsAndCutsAsItShould)
{
    struct Case {
        const char* name;
        std::vector<Rect> added;
        std::size_t expectedCount;
        double maximumArea;
    };
    const std::vector<Case> cases = {
        {"a thin line across the view and a shape far from it stay two", {Rect(0, 1000, 2000, 4), Rect(1200, 100, 60, 60)}, 2, 2000 * 4 + 3600},
        {"a shape on a line: the line is cut, no band",
         {Rect(1200, 980, 60, 60), Rect(0, 1000, 2000, 4)}, 3, 2000 * 4 + 3600},
        {"the line first, then the shape on it", {Rect(0, 1000, 2000, 4), Rect(1200, 980, 60, 60)}, 3, 2000 * 4 + 3600},
        {"neighbouring handles join into one", {Rect(100, 100, 14, 14), Rect(120, 100, 14, 14), Rect(100, 120, 14, 14)}, 1, 40 * 40},
        {"one inside another", {Rect(0, 0, 100, 100), Rect(10, 10, 5, 5)}, 1, 100 * 100},
        {"empty and broken rectangles add nothing", {Rect(0, 0, 0, 10), Rect(NAN, 0, 5, 5), Rect(0, 0, INFINITY, 4)}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MNAcceleratedContextViewDamageRegion region;
        for (const auto& r : c.added)
            region.addRect(r);
        expectCoversWithoutOverlap(region, c.added);
        EXPECT_EQ(region.rects().size(), c.expectedCount);
        EXPECT_LE(region.area(), c.maximumArea);
    }
}

TEST(DamageRegion, ManyScatteredRectanglesStayWithinTheBoundAndCoverAll)
{
    MNAcceleratedContextViewDamageRegion region;
    std::vector<Rect> added;
    // Markers on a grid plus lines across them, as equal-spacing feedback gives.
    for (int i = 0; i < 300; ++i) {
        const Rect r((i % 20) * 97.0 + 3, (i / 20) * 131.0 + 7, 9, 9);
        added.push_back(r);
        region.addRect(r);
        if (i % 37 == 0) {
            const Rect line(0, (i / 20) * 131.0 + 10, 2000, 3);
            added.push_back(line);
            region.addRect(line);
        }
    }
    expectCoversWithoutOverlap(region, added);
    EXPECT_LE(region.rects().size(), 2 * MNAcceleratedContextViewDamageRegion::kMaximumRectCount);
    // Merging two regions keeps the same guarantees.
    MNAcceleratedContextViewDamageRegion other;
    other.addRect(Rect(5, 5, 3000, 2));
    other.addRegion(region);
    added.push_back(Rect(5, 5, 3000, 2));
    expectCoversWithoutOverlap(other, added);
}

} // namespace

// A band across the view crossing a few tall markers and a box: cut apart in the order they
// came they make too many pieces, and the region then joins the two cheapest rectangles and
// cuts again instead of redrawing the bounds of everything (most of the view).
TEST(DamageRegion, ABandCrossingMarkersStaysNearItsOwnAreaWhenTooManyPiecesWouldCome)
{
    const std::vector<Rect> added = {Rect(14, 945.5, 1972, 56.5), Rect(1275.5, 514, 29, 912), Rect(1255.5, 576, 9, 788),
                                     Rect(1233.5, 903.5, 93, 133)};
    MNAcceleratedContextViewDamageRegion region;
    double addedArea = 0;
    for (const auto& r : added) {
        region.addRect(r);
        addedArea += r.size.width * r.size.height;
    }
    expectCoversWithoutOverlap(region, added);
    EXPECT_LE(region.rects().size(), 2 * MNAcceleratedContextViewDamageRegion::kMaximumRectCount);
    const Rect bounds = region.bounds();
    EXPECT_LT(region.area(), 0.15 * bounds.size.width * bounds.size.height);
    EXPECT_LT(region.area(), 1.5 * addedArea);
}
