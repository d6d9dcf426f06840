#pragma once

// Geometry shared by the objects kept as two end points (the line and the arrow).

#include "platform/graphics/Geometry.h"

#include <cmath>

namespace MNEndPointGeometry {

// How close (in points) a dragged end point's coordinate must come to the other end point's
// for the line to snap to exactly horizontal or vertical.
inline constexpr double kAxisSnapDistance = 3.0;

// Each coordinate of `moved` that lies less than kAxisSnapDistance from the same coordinate of
// `other` takes that coordinate, each axis on its own.
inline platform::Point snappedToAxesOf(platform::Point moved, platform::Point other)
{
    if (std::fabs(moved.x - other.x) < kAxisSnapDistance)
        moved.x = other.x;
    if (std::fabs(moved.y - other.y) < kAxisSnapDistance)
        moved.y = other.y;
    return moved;
}

// Documents may hold any number; an end point that is not finite reads as the origin so the
// geometry derived from it stays defined.
inline platform::Point finiteOrOrigin(platform::Point point)
{
    return (std::isfinite(point.x) && std::isfinite(point.y)) ? point : platform::Point();
}

inline platform::Point applied(const platform::AffineTransform& t, platform::Point p)
{
    return platform::Point(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

} // namespace MNEndPointGeometry
