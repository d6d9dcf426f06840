/*
 * Computes the generate button's colours, frames and animation values from the arguments alone,
 * keeping no state. The animation functions take the seconds since their start, so a caller asks
 * again for each frame. Each brings its time to a fraction of its own duration and holds its end
 * value outside that range.
 */
#include "core/ml/showcase/MNMLGenerateButtonGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>

platform::Color MNMLGenerateButtonGeometry::fillColor(bool windowIsKey, bool enabled, bool mouseIsDown, std::int32_t generalTint,
                                                      const platform::Color& accent)
{
    if (windowIsKey && enabled)
        return mouseIsDown ? HVColorHelper::plattformColorBlendedWithColorWithFraction(accent, platform::Color::white(), 0.25f) : accent;
    const float grey = generalTint == 2 ? 0.85f : 0.2f;
    return HVColorHelper::platformColorWithRedGreenBlueAlpha(grey, grey, grey, 1.0f);
}

double MNMLGenerateButtonGeometry::titleOpacity(bool enabled, std::int32_t generalTint)
{
    if (enabled)
        return 1.0;
    return generalTint == 2 ? 0.75 : 0.25;
}

platform::Size MNMLGenerateButtonGeometry::sizeThatFits(double titleWidth)
{
    return {std::trunc(titleWidth + 32), kHeight};
}

platform::Rect MNMLGenerateButtonGeometry::titleFrame(platform::Size bounds, platform::Size titleSize)
{
    // Both rectangles start at the origin, so the result is in the button's own coordinates.
    platform::Rect frame = HVGeometryHelper::centerRectInRect(platform::Rect {{0, 0}, titleSize}, platform::Rect {{0, 0}, bounds});
    frame.origin.y -= 1;
    return frame;
}

platform::Rect MNMLGenerateButtonGeometry::glossFrame(platform::Size bounds)
{
    return {0, -bounds.height / 2, kGlossWidth, 2 * bounds.height};
}

double MNMLGenerateButtonGeometry::glossCentreX(platform::Size bounds, double seconds)
{
    // With a width of 100, 0.25 s gives t = 0.125 after easing and a centre of -10 + 120 * 0.125 =
    // 5; the sweep runs from -10 to 110, beyond both edges.
    double t = std::clamp(seconds / kGlossDuration, 0.0, 1.0);
    t = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    return -10 + (bounds.width + 20) * t;
}

double MNMLGenerateButtonGeometry::glossOpacity(double seconds)
{
    // 0, 0, 0.4, 0, 0 at key times 0, 0.2, 0.5, 0.8 and 1.
    const double t = seconds / kGlossDuration;
    // Leaving here outside the middle stretch keeps both ramps from going negative. At 0.35 s the
    // rising ramp gives 0.4 * 0.15 / 0.3 = 0.2.
    if (t <= 0.2 || t >= 0.8)
        return 0;
    return t < 0.5 ? 0.4 * (t - 0.2) / 0.3 : 0.4 * (0.8 - t) / 0.3;
}

double MNMLGenerateButtonGeometry::popScale(double seconds)
{
    double t = std::clamp(seconds / kPopDuration, 0.0, 1.0);
    // The key times below apply to this eased progress, so the peak of 1.3 comes early: progress
    // 0.2 is reached at about 0.14 s of the 1.3 s.
    t = 1 - (1 - t) * (1 - t);
    return t < 0.2 ? 1 + 0.3 * t / 0.2 : 1.3 - 0.3 * (t - 0.2) / 0.8;
}
