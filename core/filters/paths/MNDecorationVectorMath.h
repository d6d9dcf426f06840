#pragma once

// Point arithmetic for the decoration shapes, which are written as sums of points and scaled
// direction vectors.

#include "platform/graphics/Geometry.h"

#include <cmath>

namespace MNDecorationVectorMath {

inline platform::Point operator+(platform::Point a, platform::Point b) { return platform::Point(a.x + b.x, a.y + b.y); }
inline platform::Point operator-(platform::Point a, platform::Point b) { return platform::Point(a.x - b.x, a.y - b.y); }
inline platform::Point operator-(platform::Point a) { return platform::Point(-a.x, -a.y); }
inline platform::Point operator*(double f, platform::Point a) { return platform::Point(f * a.x, f * a.y); }
inline double dot(platform::Point a, platform::Point b) { return a.x * b.x + a.y * b.y; }
// Lengths as the shapes measure them, in single precision.
inline double singleLength(platform::Point a) { return std::sqrt(float(a.x * a.x + a.y * a.y)); }

} // namespace MNDecorationVectorMath
