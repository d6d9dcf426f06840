#pragma once

// Small numeric steps shared by the snapping geometries and the solver, where the answers
// depend on single-precision rounding.

#include "platform/graphics/Geometry.h"

#include <cmath>

namespace MNSnappingMath {

// x to the nearest integer, halves away from zero, in single precision.
inline float roundedInSinglePrecision(float x)
{
    return std::round(x);
}

// The length of (x, y): the sum of squares in double precision, the root in single precision.
inline float length(double x, double y)
{
    return std::sqrt(static_cast<float>(x * x + y * y));
}
inline float length(platform::Point p)
{
    return length(p.x, p.y);
}

inline platform::Point add(platform::Point a, platform::Point b)
{
    return platform::Point(a.x + b.x, a.y + b.y);
}
inline platform::Point subtract(platform::Point a, platform::Point b)
{
    return platform::Point(a.x - b.x, a.y - b.y);
}
inline platform::Point scaled(platform::Point a, double f)
{
    return platform::Point(a.x * f, a.y * f);
}
inline double dot(platform::Point a, platform::Point b)
{
    return a.x * b.x + a.y * b.y;
}

// Turns `point` about `center` counter-clockwise (y up) by `degrees`; no change for 0.
inline platform::Point turnedAboutCenter(platform::Point point, platform::Point center, double degrees)
{
    if (degrees == 0)
        return point;
    const double radians = degrees * 0.017453292519943295;
    const double c = std::cos(radians), s = std::sin(radians);
    const double dx = point.x - center.x, dy = point.y - center.y;
    return platform::Point(center.x + dx * c - dy * s, center.y + dx * s + dy * c);
}

} // namespace MNSnappingMath
