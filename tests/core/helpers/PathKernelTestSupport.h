/*
 * Builds simple closed paths and measures what the path code makes of them, by signed area,
 * element count or triangle area. The builders leave the last edge to the close, and the measures
 * read their input without changing it.
 */
#pragma once

// Small measuring tools for the path kernel tests.

#include "platform/graphics/Path.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace pathkernel_test {

using platform::MutablePath;
using platform::Path;
using platform::PathElementType;
using platform::Point;

// Without the flag the corners run along x first, so signedArea gives +side * side; with it they
// run along y first and the area is negative. Either way there are 5 elements: a move, three lines
// and the close.
inline Path square(double x, double y, double side, bool clockwise = false)
{
    MutablePath p;
    p.moveTo({x, y});
    if (clockwise) {
        p.lineTo({x, y + side});
        p.lineTo({x + side, y + side});
        p.lineTo({x + side, y});
    } else {
        p.lineTo({x + side, y});
        p.lineTo({x + side, y + side});
        p.lineTo({x, y + side});
    }
    p.close();
    return p.path();
}

inline Path polygon(const std::vector<Point>& points)
{
    MutablePath p;
    p.addLines(points.data(), points.size());
    p.close();
    return p.path();
}

// Sum of the signed shoelace areas of the subpaths (every subpath taken as closed).
inline double signedArea(const Path& path)
{
    double total = 0;
    std::vector<Point> contour;
    // The modulo joins the last point to the first. An empty contour skips the loop, so flushing
    // twice, as after a close followed by a move, adds nothing.
    auto flush = [&] {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point& a = contour[i];
            const Point& b = contour[(i + 1) % contour.size()];
            total += a.x * b.y - b.x * a.y;
        }
        contour.clear();
    };
    // Curves are passed over, so only a flattened path gives its true area.
    for (const auto& e : path.elements()) {
        if (e.type == PathElementType::Move) {
            flush();
            contour.push_back(e.points[0]);
        } else if (e.type == PathElementType::Line) {
            contour.push_back(e.points[0]);
        } else if (e.type == PathElementType::Close) {
            flush();
        }
    }
    flush();
    return total / 2;
}

inline std::size_t countOf(const Path& path, PathElementType type)
{
    std::size_t n = 0;
    for (const auto& e : path.elements())
        n += e.type == type;
    return n;
}

// Covered area of a triangle list (x, y, 0, 1 per vertex, three vertices per triangle).
inline double trianglesArea(const std::vector<float>& data)
{
    double total = 0;
    // Stops before an incomplete last triangle. Taking the absolute value per triangle makes
    // winding irrelevant, but overlapping triangles count twice.
    for (std::size_t t = 0; t + 12 <= data.size(); t += 12) {
        const double ax = data[t], ay = data[t + 1], bx = data[t + 4], by = data[t + 5], cx = data[t + 8],
                     cy = data[t + 9];
        total += std::fabs((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
    }
    return total;
}

} // namespace pathkernel_test
