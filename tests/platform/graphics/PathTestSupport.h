/*
 * Measures the filled area of a path by scanlines, so tests can compare an outline with an area
 * known from geometry.
 */
#pragma once

#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::pathtest {

// Area covered by the fill of `path`: scanlines `step` apart, each measured exactly between
// its edge crossings (curves are first cut very finely).
inline double filledArea(const Path& path, double step, FillRule rule = FillRule::NonZero)
{
    const Rect box = path.boundingBox();
    if (box.isNull())
        return 0;
    std::vector<std::pair<Point, Point>> edges;
    for (const Polyline& poly : flattenToPolylines(path, 1e-4)) {
        for (std::size_t i = 1; i < poly.points.size(); ++i)
            edges.push_back({poly.points[i - 1], poly.points[i]});
        // Filling closes every subpath. If the ends already coincide, this edge has no height and
        // is skipped below.
        edges.push_back({poly.points.back(), poly.points.front()});
    }
    double area = 0;
    std::vector<std::pair<double, int>> crossings;
    // Sampling mid-strip lets each scanline stand for a band of height step.
    for (double y = box.origin.y + step / 2; y < box.origin.y + box.size.height; y += step) {
        crossings.clear();
        for (const auto& [a, b] : edges) {
            // The half-open test counts a vertex lying on the scanline once, and drops horizontal
            // edges, which keeps the division below from dividing by zero.
            if ((a.y <= y) == (b.y <= y))
                continue;
            const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            crossings.push_back({x, a.y <= y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t i = 0; i < crossings.size(); ++i) {
            winding += crossings[i].second;
            // Opposite edge directions cancel under the non-zero rule; even-odd looks only at the
            // parity.
            const bool inside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (inside && i + 1 < crossings.size())
                area += (crossings[i + 1].first - crossings[i].first) * step;
        }
    }
    return area;
}

} // namespace platform::pathtest
