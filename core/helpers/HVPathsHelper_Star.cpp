#include "core/helpers/HVPathsHelper.h"

#include <cmath>

using platform::Point;

platform::Path HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
    const platform::Rect& frame, float innerWidth, std::int32_t numberOfSides, float innerSideSpacing,
    float outerSideWidth)
{
    platform::MutablePath path;
    // A document may carry any side count: beyond the limit a star is no longer drawable
    // anyway, and the element count must stay bounded.
    if (numberOfSides < 1 || numberOfSides > kMaximumStarSides)
        return path.path();
    const double cx = platform::rectMidX(frame);
    const double cy = platform::rectMidY(frame);
    const double halfWidth = platform::rectWidth(frame) / 2.0;
    const double halfHeight = platform::rectHeight(frame) / 2.0;
    // Degrees clockwise from +y: the unit point is (r sin t, r cos t).
    auto at = [&](float degrees, float radius) {
        const double t = static_cast<double>(degrees) * M_PI / 180.0;
        return Point(cx + radius * std::sin(t) * halfWidth, cy + radius * std::cos(t) * halfHeight);
    };
    const float o = 360.0f / static_cast<float>(numberOfSides);
    path.reserve(static_cast<std::size_t>(numberOfSides) * 4 + 1);
    for (std::int32_t i = 0; i < numberOfSides; ++i) {
        const float a = static_cast<float>(i) * o;
        const float b = static_cast<float>(i + 1) * o;
        const float u = b - o * innerSideSpacing;
        const float m = (a + u) / 2.0f;
        const float k = o * outerSideWidth / 2.0f;
        if (i == 0)
            path.moveTo(at(a, innerWidth));
        else
            path.lineTo(at(a, innerWidth));
        path.lineTo(at(m - k, 1.0f));
        if (outerSideWidth > 0)
            path.lineTo(at(m + k, 1.0f));
        path.lineTo(at(u, innerWidth));
        if (innerSideSpacing > 0)
            path.lineTo(at(b, innerWidth));
    }
    path.close();
    return path.path();
}
