#pragma once

// Small vector helpers shared by the doodle geometry's sources (not part of its interface).

#include "core/helpers/StructArray.h"

#include "platform/graphics/Geometry.h"

#include <cmath>
#include <cstdint>

namespace mngeometry {

// Bounds that keep pathological input (a tiny distance, a huge window) from exhausting memory
// or time; no stroke a person draws comes near them.
inline constexpr double kMaximumInsertedPointsPerSegment = 100000.0;
inline constexpr std::int64_t kMaximumSmoothWindowSize = std::int64_t(1) << 20;
inline constexpr int kMaximumFitAttempts = 64;
// The densified points handed to the Bezier fitter; far-off points spread the allowance.
inline constexpr double kMaximumDensifiedPoints = 65536.0;

inline platform::Point add(platform::Point a, platform::Point b) { return {a.x + b.x, a.y + b.y}; }
inline platform::Point subtract(platform::Point a, platform::Point b) { return {a.x - b.x, a.y - b.y}; }
inline platform::Point scale(platform::Point a, double s) { return {a.x * s, a.y * s}; }
inline double dot(platform::Point a, platform::Point b) { return a.x * b.x + a.y * b.y; }
inline double cross(platform::Point a, platform::Point b) { return a.x * b.y - a.y * b.x; }
inline double squaredLength(platform::Point a) { return a.x * a.x + a.y * a.y; }
inline double length(platform::Point a) { return std::sqrt(squaredLength(a)); }
inline double distance(platform::Point a, platform::Point b) { return length(subtract(b, a)); }
inline double squaredDistance(platform::Point a, platform::Point b) { return squaredLength(subtract(b, a)); }
// a + t (b - a).
inline platform::Point interpolate(platform::Point a, platform::Point b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}
inline bool isFinite(platform::Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The distance of a squared distance taken in single precision.
inline double singlePrecisionRoot(double squared)
{
    return static_cast<double>(std::sqrt(static_cast<float>(squared)));
}

// The distance of p from the infinite line through a and b, in single precision; not finite
// when a and b coincide.
inline double singlePrecisionDistanceFromLine(platform::Point p, platform::Point a, platform::Point b)
{
    const platform::Point ab = subtract(b, a);
    const double t = dot(subtract(p, a), ab) / squaredLength(ab);
    return singlePrecisionRoot(squaredDistance(p, add(a, scale(ab, t))));
}

// The projection parameter of p on a -> b (0 at a, 1 at b); not finite for a zero segment.
inline double projectionParameter(platform::Point p, platform::Point a, platform::Point b)
{
    const platform::Point ab = subtract(b, a);
    return dot(subtract(p, a), ab) / squaredLength(ab);
}

// The whole part of length / distance in single precision: the number of points that split a
// segment longer than the distance into pieces shorter than it. Bounded.
inline std::int64_t segmentSplitCount(double length, double minimumDistance)
{
    const float ratio = static_cast<float>(length) / static_cast<float>(minimumDistance);
    if (std::isnan(ratio) || ratio < 0)
        return 0;
    return static_cast<std::int64_t>(std::fmin(std::floor(ratio), static_cast<float>(kMaximumInsertedPointsPerSegment)));
}

inline void appendPoint(StructArray& array, platform::Point point) { array.addItem(&point); }

} // namespace mngeometry
