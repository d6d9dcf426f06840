#pragma once

// Turns a path into the outline of its stroke.
//
// The outline is built so that its non-zero fill is exactly the stroke: it is the boundary sum
// of positively oriented pieces (a rectangle per segment, a wedge per outer join, a cap per
// open end). Each subpath gives one closed contour (open subpaths: one side forward, the end
// cap, the other side back, the start cap) or two (closed subpaths: the two rings). On the
// inner side of a corner the contour runs through the corner point itself, which keeps the
// winding right however short the segments are; where the segments are long enough it takes
// the crossing of the two inner edges instead.

#include "platform/graphics/Path.h"
#include "platform/graphics/PathFlattening.h"

#include <vector>

namespace platform {

namespace detail {
class ContourWriter;
}

class PathStroker {
public:
    explicit PathStroker(const StrokeStyle& style, double flatness = kDefaultFlatness);

    // The outline; empty for a non-positive or non-finite width or any non-finite coordinate.
    Path stroke(const Path& path) const;
    // Appends the outline of one flattened subpath.
    void strokePolyline(const Polyline& polyline, MutablePath& out) const;

private:
    // `points` is scratch space for one subpath's points without repeats.
    void strokeInto(const Polyline& polyline, detail::ContourWriter& writer, std::vector<Point>& points) const;

    StrokeStyle style_;
    double flatness_;
    double halfWidth_;
    double arcStep_; // largest angle of one straight piece of a round join or cap
};

} // namespace platform
