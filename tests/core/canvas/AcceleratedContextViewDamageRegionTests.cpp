// The damage region must cover everything added, never hand out overlapping rectangles (a
// pixel drawn twice blends twice), keep far-apart damage apart and stay within its count.

#include "core/canvas/MNAcceleratedContextViewDamageRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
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

// The joining as it is meant, testing every pair on every sweep: what the region joins (which
// skips the pairs it already knows) must be the same rectangles in the same order.
struct EveryPairJoining {
    double slack;
    std::vector<Rect> rects;

    static double area(const Rect& r) { return r.size.width * r.size.height; }
    static Rect unite(const Rect& a, const Rect& b)
    {
        const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
        const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
        const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    void join()
    {
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size();) {
                    const Rect u = unite(rects[i], rects[j]);
                    if (area(u) <= area(rects[i]) + area(rects[j]) + slack) {
                        rects[i] = u;
                        rects.erase(rects.begin() + std::ptrdiff_t(j));
                        joined = true;
                        j = i + 1;
                    } else {
                        ++j;
                    }
                }
        }
        while (rects.size() > MNAcceleratedContextViewDamageRegion::kMaximumRectCount) {
            std::size_t bi = 0, bj = 1;
            double best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const double cost = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                    if (cost < best) {
                        best = cost;
                        bi = i;
                        bj = j;
                    }
                }
            rects[bi] = unite(rects[bi], rects[bj]);
            rects.erase(rects.begin() + std::ptrdiff_t(bj));
        }
    }
    void add(const Rect& r)
    {
        if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
            !std::isfinite(r.size.height) || !(r.size.width > 0) || !(r.size.height > 0))
            return;
        for (const auto& held : rects)
            if (platform::rectContainsRect(held, r))
                return;
        rects.push_back(r);
        if (rects.size() > 32)
            join();
    }
};

// Drags of many shapes report hundreds of rectangles a frame; the region joins each new one
// against what it holds. Scenes of scattered markers, rows of shapes moving in steps, long
// lines crossing them, duplicates and rectangles inside others, at several slacks: after every
// add, and when asked at odd moments, the joined rectangles equal those of testing every pair.
TEST(DamageRegion, JoiningOnlyWhatChangedJoinsAsTestingEveryPair)
{
    struct Scene {
        const char* name;
        double slack;
        int count;
        std::function<Rect(std::mt19937&, int)> next;
    };
    const std::vector<Scene> scenes = {
        {"scattered markers", 1024, 400,
         [](std::mt19937& g, int) {
             std::uniform_real_distribution<double> at(0, 2000), side(2, 30);
             return Rect(at(g), at(g), side(g), side(g));
         }},
        {"a lattice of shapes dragged in steps", 1024, 600,
         [](std::mt19937&, int i) {
             const int shape = i / 2, step = i % 2;
             return Rect((shape % 32) * 62.0 + 4 + step * 11.0, (shape / 32) * 62.0 + 4 + step * 5.5, 47, 47);
         }},
        {"lines across markers", 1024, 300,
         [](std::mt19937& g, int i) {
             std::uniform_real_distribution<double> at(0, 2000);
             if (i % 9 == 0)
                 return Rect(0, at(g), 2000, 1.5);
             if (i % 11 == 0)
                 return Rect(at(g), 0, 1.5, 2000);
             return Rect(at(g), at(g), 5, 5);
         }},
        {"repeats and nested", 256, 300,
         [](std::mt19937& g, int i) {
             std::uniform_int_distribution<int> cell(0, 40);
             const double x = cell(g) * 50.0, y = cell(g) * 50.0;
             return i % 3 == 0 ? Rect(x + 10, y + 10, 5, 5) : Rect(x, y, 30, 30);
         }},
        // Two apart that a third bridges: the grown one then joins the other (a chain).
        {"bridges", 0, 60,
         [](std::mt19937&, int i) {
             const int k = i % 20;
             const double x = k * 200.0, y = (k % 5) * 40.0;
             if (i < 20)
                 return Rect(x, y, 10, 10);
             if (i < 40)
                 return Rect(x + 100, y, 10, 10);
             return Rect(x + 10, y, 90, 10);
         }},
        {"no slack", 0, 300,
         [](std::mt19937& g, int) {
             std::uniform_real_distribution<double> at(0, 500), side(1, 60);
             return Rect(at(g), at(g), side(g), side(g));
         }},
        {"large slack", 65536, 300,
         [](std::mt19937& g, int) {
             std::uniform_real_distribution<double> at(0, 4000), side(1, 20);
             return Rect(at(g), at(g), side(g), side(g));
         }},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        std::mt19937 g(12345);
        MNAcceleratedContextViewDamageRegion region(scene.slack);
        EveryPairJoining reference{scene.slack, {}};
        for (int i = 0; i < scene.count; ++i) {
            const Rect r = scene.next(g, i);
            region.addRect(r);
            reference.add(r);
            // Asked now and then, as a frame asks between reports.
            if (i % 97 == 50) {
                reference.join();
                ASSERT_EQ(region.joinedRects(), reference.rects) << "after add " << i;
            }
        }
        reference.join();
        ASSERT_EQ(region.joinedRects(), reference.rects);
        EXPECT_LE(reference.rects.size(), MNAcceleratedContextViewDamageRegion::kMaximumRectCount);
    }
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
