// The run's bounds and the walk along its contour by arc length.

#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/doodle/MNGeometryAnalysisSupport.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using namespace mngeometry;

platform::Rect MNDoodleControllerPathRun::boundingBoxOfPoints() const
{
    if (m_points.empty())
        return platform::Rect();
    Point low = m_points.front()->location();
    Point high = low;
    for (const auto& point : m_points) {
        const Point p = point->location();
        low = Point(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Point(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return platform::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

std::vector<Point> MNDoodleControllerPathRun::createCGPointValuesOfContourStartingAtLengthToLengthForward(
    double from, double to, bool forward) const
{
    std::vector<Point> piece;
    const std::size_t n = m_points.size();
    if (n == 0 || !std::isfinite(from) || !std::isfinite(to))
        return piece;
    // Segment k runs from point k to point k + 1, the last one back to the first point.
    auto segmentStart = [&](std::size_t k) { return m_points[k]->location(); };
    auto segmentEnd = [&](std::size_t k) { return m_points[(k + 1) % n]->location(); };
    double total = 0;
    for (std::size_t k = 0; k < n; ++k)
        total += distance(segmentStart(k), segmentEnd(k));
    // A contour without length has no piece (and negative lengths could never be wrapped).
    if (!(total > 0) || !std::isfinite(total))
        return piece;

    // Bring the start into the first turn (whole turns at once for far-off lengths), and the
    // end to or beyond the start, at most one turn further.
    if (from < 0 || from >= total) {
        const double turns = std::floor(from / total);
        from -= turns * total;
        to -= turns * total;
        while (from < 0) {
            from += total;
            to += total;
        }
    }
    if (to < from)
        to += std::ceil((from - to) / total) * total;
    to = std::min(to, from + total);

    // Walk: the point at `from` and its segment's end, then every further end until the
    // segment that passes `to`. At most one turn and one segment.
    double walked = 0;
    bool started = false;
    for (std::size_t step = 0; step <= 2 * n; ++step) {
        const std::size_t k = step % n;
        const Point a = segmentStart(k);
        const Point b = segmentEnd(k);
        const double segment = distance(a, b);
        const double before = walked;
        walked += segment;
        if (!started) {
            if (walked > from) {
                piece.push_back(interpolate(a, b, (from - before) / segment));
                started = true;
                // The end may lie on the same segment.
                if (walked > to) {
                    piece.push_back(interpolate(a, b, (to - before) / segment));
                    break;
                }
                piece.push_back(b);
            }
            continue;
        }
        if (walked > to) {
            piece.push_back(interpolate(a, b, (to - before) / segment));
            break;
        }
        piece.push_back(b);
    }
    if (!forward)
        std::reverse(piece.begin(), piece.end());
    return piece;
}
