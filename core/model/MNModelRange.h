#pragma once

// The range of lengths and positions the model works in, and how numbers read from a file
// are brought into it. A file may hold anything (NaN, infinities, 1e308); every later
// computation (separating canvases, zooming, drawing-context sizes) assumes finite numbers
// of a sane size, so they are clamped once, on read, rather than checked everywhere.

#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace MNModelRange {

// A canvas side: at least one point (the size editor refuses anything smaller) and at most a
// million points (about 350 m), far past any paper, poster or screen size.
inline constexpr double kMinimumCanvasLength = 1.0;
inline constexpr double kMaximumCanvasLength = 1.0e6;
// Any position on the document's canvas or on one canvas.
inline constexpr double kMaximumCoordinate = 1.0e9;

// Not a number keeps `fallback`; infinities and out-of-range values take the nearest bound.
inline double canvasLengthFromFile(double length, double fallback)
{
    if (std::isnan(length))
        return fallback;
    return std::clamp(length, kMinimumCanvasLength, kMaximumCanvasLength);
}

inline platform::Size canvasSizeFromFile(platform::Size size, platform::Size fallback)
{
    return platform::Size(canvasLengthFromFile(size.width, fallback.width),
                          canvasLengthFromFile(size.height, fallback.height));
}

// Not a number reads as 0; infinities and out-of-range values take the nearest bound.
inline double coordinateFromFile(double value)
{
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, -kMaximumCoordinate, kMaximumCoordinate);
}

inline platform::Point pointFromFile(platform::Point point)
{
    return platform::Point(coordinateFromFile(point.x), coordinateFromFile(point.y));
}

} // namespace MNModelRange
