/*
 * Searches two runs of points for meeting places in two passes over one result list, and also
 * builds a repeatable test curve. The first pass intersects segments pairwise; the second looks
 * for points of the second run lying on segments of the first, which also finds touches between
 * parallel segments that the first pass drops. One recorder serves both passes and raises the flag
 * that ends them early, and the analysis's own cleanup runs last on whatever was gathered.
 * Segments are numbered from 1, and segment i ends at point i.
 */
#pragma once

// The crossing search of two doodle states written as the plain double loops over every pair of
// segments and every segment-point pair, with the same tests and tolerances as
// MNGeometryAnalysis: the reference that the benchmark times against and that the tests compare
// the faster search with, entry by entry. Also the scribbles both use.

#include "core/doodle/MNGeometryAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace plaincrossings {

using platform::Point;
using Information = MNGeometryAnalysisIntersectionInformation;

inline std::vector<Information> findIntersections(const MNGeometryAnalysis& analysis,
                                                  const MNGeometryAnalysisStatePointer& s1,
                                                  const MNGeometryAnalysisStatePointer& s2, std::int64_t bail)
{
    constexpr double tol = MNGeometryAnalysis::kCrossingParameterTolerance;
    constexpr double endDistance = MNGeometryAnalysis::kCrossingEndPointDistance;
    std::vector<Information> found;
    const std::int64_t m = s1->pointCount(), n = s2->pointCount();
    const Point* p = s1->points();
    const Point* q = s2->points();
    if (!p || !q)
        return found;
    // A closed run has one more segment, from its last point back to its first: with m = 4,
    // segment 4 joins p[3] to p[4 % 4] = p[0].
    const std::int64_t last1 = s1->isClosedRun() ? m : m - 1;
    const std::int64_t last2 = s2->isClosedRun() ? n : n - 1;
    auto hypot = [](Point a, Point b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); };
    bool stop = false;
    auto record = [&](Information information) {
        found.push_back(std::move(information));
        // Zero or less means no limit. Otherwise the search ends once the list is longer than the
        // limit: with 5 it stops at the sixth entry, or at the seventh when a touch adds its two
        // entries to a list of five.
        if (bail > 0 && std::int64_t(found.size()) > bail)
            stop = true;
    };
    if (m >= 2 && n >= 2) {
        for (std::int64_t i = 1; i <= last1 && !stop; ++i) {
            const Point* a0 = p + (i - 1);
            const Point* a1 = p + (i % m);
            for (std::int64_t j = 1; j <= last2 && !stop; ++j) {
                const Point* b0 = q + (j - 1);
                const Point* b1 = q + (j % n);
                // Addresses are compared, not coordinates: when both states are the same run, a
                // segment would otherwise be tested against itself and its neighbours, which meet
                // it at their common point.
                if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1)
                    continue;
                const Point r{a1->x - a0->x, a1->y - a0->y};
                const Point s{b1->x - b0->x, b1->y - b0->y};
                const double rxs = r.x * s.y - r.y * s.x;
                if (rxs == 0)
                    continue;
                const Point ca{b0->x - a0->x, b0->y - a0->y};
                const double u = (ca.x * s.y - ca.y * s.x) / rxs;
                const double v = (ca.x * r.y - ca.y * r.x) / rxs;
                // The negated ranges also reject a NaN parameter.
                if (!(u >= -tol && u <= 1 + tol) || !(v >= -tol && v <= 1 + tol))
                    continue;
                // Only the point is held on the segment; the recorded u may lie outside 0 to 1 by
                // the tolerance.
                const double t = std::clamp(u, 0.0, 1.0);
                const Point x{a0->x + t * (a1->x - a0->x), a0->y + t * (a1->y - a0->y)};
                if (hypot(x, p[0]) < endDistance || hypot(x, p[m - 1]) < endDistance)
                    continue;
                record({s1, i, u, s2, j, v, x});
            }
        }
    }
    if (!stop && m >= 2 && n >= 1) {
        const bool endsCoincide = s1 == s2 && hypot(p[0], p[m - 1]) < 0.0001;
        const std::int64_t lastPoint = s2->isClosedRun() ? n : n - 1;
        for (std::int64_t i = 1; i <= last1 && !stop; ++i) {
            const std::int64_t from = i - 1, to = i % m;
            const Point h = p[from], d = p[to];
            const Point hd{d.x - h.x, d.y - h.y};
            const double squared = hd.x * hd.x + hd.y * hd.y;
            if (squared == 0)
                continue;
            for (std::int64_t j = 0; j <= lastPoint && !stop; ++j) {
                const std::int64_t stored = j % n;
                const Point* c = q + stored;
                if (c == p + from || c == p + to)
                    continue;
                const double l = ((c->x - h.x) * hd.x + (c->y - h.y) * hd.y) / squared;
                if (!(l >= 0 && l <= 1))
                    continue;
                const Point foot{h.x + l * hd.x, h.y + l * hd.y};
                const double dx = c->x - foot.x, dy = c->y - foot.y;
                // The squared distance must round to zero as a float, so the point has to lie on
                // the segment almost exactly.
                if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) != 0)
                    continue;
                // Where the run's own ends meet, its last point on the start of segment 1 and its
                // first point on the end of segment m - 1 are the join, not a crossing.
                if (endsCoincide && ((from == 0 && stored == n - 1 && l <= 0) || (to == m - 1 && stored == 0 && l >= 1)))
                    continue;
                // A touch is entered from both sides. Point j ends segment j, hence its parameter
                // 1.
                record({s1, i, l, s2, j, 1, *c});
                record({s2, j, 1, s1, i, l, *c});
            }
        }
    }
    analysis.cleanupIntersectionInformations(found);
    return found;
}

// A scribble of `count` points: a wandering pen with a slowly turning heading, loops now and
// then, seeded. About `count` / 50 self-crossings for the default turn.
inline std::vector<Point> scribble(int count, unsigned seed, double turn = 0.055)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-1, 1);
    std::vector<Point> points;
    points.reserve(count);
    Point at{500, 500};
    double heading = 0;
    double bend = turn;
    for (int i = 0; i < count; ++i) {
        points.push_back(at);
        // The starting bend is replaced at i = 0 already. With the default turn the bend stays
        // within 0.1375 radians a step, and one above 2 pi / 120 = 0.052 turns a full loop before
        // the next draw.
        if (i % 120 == 0)
            bend = turn * jitter(random) * 2.5;
        heading += bend + 0.02 * jitter(random);
        at = Point{at.x + 3 * std::cos(heading), at.y + 3 * std::sin(heading)};
    }
    return points;
}

} // namespace plaincrossings
