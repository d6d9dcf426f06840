// The edges of a flattened path, for the GPU's coverage fill.

#include "core/helpers/HVPathsHelper.h"

#include <cmath>

using platform::Path;
using platform::PathElement;
using platform::PathElementType;
using platform::Point;

// Each edge becomes two vertices of x, y, 0, 1, so eight floats. Move (0,0), Line (4,0), Line
// (4,3), Close yields three edges and 24 floats, the last edge running from (4,3) back to (0,0).
FloatDataPointer HVPathsHelper::outlineEdgesDataFromPathWithTypeFloatWithFlatness(const Path& path, double flatness)
{
    const Path flattened = flattenedPathWithFlatness(path, static_cast<float>(flatness));
    auto edges = std::make_shared<FloatData>();
    // An element adds at most one edge of eight floats; the extra eight are for the edge added by
    // the last close() after the loop.
    edges->reserve(8 * flattened.elements().size() + 8);
    bool finite = true;
    const auto point = [&](const Point& p) {
        // Finiteness is tested after narrowing, so a double beyond the float range counts as not
        // finite too.
        const auto x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        finite = finite && std::isfinite(x) && std::isfinite(y);
        edges->insert(edges->end(), {x, y, 0.0f, 1.0f});
    };
    Point start, current;
    bool open = false;
    // The edge back to the start, unless the subpath already ended there.
    const auto close = [&] {
        if (open && (current.x != start.x || current.y != start.y)) {
            point(current);
            point(start);
        }
        current = start;
        open = false;
    };
    for (const PathElement& element : flattened.elements()) {
        switch (element.type) {
        case PathElementType::Move:
            close();
            start = current = element.points[0];
            open = true;
            break;
        case PathElementType::Line:
            if (!open) { // a line with no current point starts a subpath there
                start = current = element.points[0];
                open = true;
                break;
            }
            // Zero-length edges are dropped; the comparison is exact, with no tolerance.
            if (element.points[0].x != current.x || element.points[0].y != current.y) {
                point(current);
                point(element.points[0]);
            }
            current = element.points[0];
            break;
        case PathElementType::Close:
            close();
            break;
        case PathElementType::Quad:
        case PathElementType::Cubic:
            break;
        }
    }
    close();
    // One bad coordinate discards the whole result, so callers get null, never a partial or empty
    // buffer.
    if (edges->empty() || !finite)
        return nullptr;
    return edges;
}
