#include "core/ml/showcase/MNMLPreviewPopInAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// The curve's y where its x is `fraction`, for control points (x1, y1) and (x2, y2): x(t) is
// monotonic for control x in [0, 1], so bisection finds t.
double cubicBezier(double x1, double y1, double x2, double y2, double fraction)
{
    const double x = std::clamp(fraction, 0.0, 1.0);
    auto at = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double low = 0, high = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (low + high);
        (at(x1, x2, mid) < x ? low : high) = mid;
    }
    return at(y1, y2, 0.5 * (low + high));
}

} // namespace

double MNMLPreviewPopInAnimation::easedOut(double fraction)
{
    return cubicBezier(0, 0, 0.58, 1, fraction);
}

double MNMLPreviewPopInAnimation::easedInAndOut(double fraction)
{
    return cubicBezier(0.42, 0, 0.58, 1, fraction);
}

double MNMLPreviewPopInAnimation::scale(double seconds)
{
    if (!(seconds > 0))
        return 0.8;
    const double u = seconds / kDuration;
    if (u >= 1)
        return 1;
    if (u < 0.5)
        return 0.8 + (1.05 - 0.8) * easedOut(u / 0.5);
    return 1.05 + (1 - 1.05) * easedInAndOut((u - 0.5) / 0.5);
}

double MNMLPreviewPopInAnimation::opacity(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return std::min(1.0, seconds / kDuration);
}
