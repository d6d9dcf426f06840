/*
 * Computes the colour changes in place on three doubles, without any stored state, so the result
 * depends on the arguments alone. The colour controls clamp after each step, the hue turn goes
 * through hue, saturation and value and back, and invert and replace are plain linear formulas
 * without a clamp.
 */
#include "core/filters/colors/MNColorModification.h"

#include <algorithm>
#include <cmath>

namespace {

// A value that is not a number fails both comparisons and comes back unchanged.
double clampUnit(double value)
{
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

} // namespace

namespace MNColorModification {

void applyColorControls(float saturation, float contrast, float brightness, double& red, double& green, double& blue)
{
    if (saturation != 1.0f) {
        const float luma = float(0.2989 * red + 0.587 * green + 0.114 * blue);
        // Equal to luma + (channel - luma) * saturation. For (0.8, 0.4, 0.4) and saturation 1.5,
        // luma is about 0.52 and mix about -0.26, giving about (0.94, 0.34, 0.34).
        const float mix = (1.0f - saturation) * luma;
        red = clampUnit(red * saturation + mix);
        green = clampUnit(green * saturation + mix);
        blue = clampUnit(blue * saturation + mix);
    }
    if (contrast != 1.0f) {
        red = clampUnit((red - 0.5) * contrast + 0.5);
        green = clampUnit((green - 0.5) * contrast + 0.5);
        blue = clampUnit((blue - 0.5) * contrast + 0.5);
    }
    if (brightness != 0.0f) {
        red = clampUnit(red + brightness);
        green = clampUnit(green + brightness);
        blue = clampUnit(blue + brightness);
    }
}

void applyHueAdjust(float angle, double& red, double& green, double& blue)
{
    const double value = std::max({red, green, blue});
    double saturation = 0;
    double hue = 0;
    // Black skips this block, which would otherwise divide by a zero value; hue and saturation
    // then stay 0.
    if (value > 0) {
        const double delta = value - std::min({red, green, blue});
        saturation = delta / value;
        if (delta > 0) {
            // The exact comparison is sound because value is a copy of one of the channels.
            if (red == value)
                hue = (green - blue) / delta;
            else if (green == value)
                hue = (blue - red) / delta + 2;
            else
                hue = (red - green) / delta + 4;
            hue /= 6;
            if (hue < 0)
                hue += 1;
            else if (hue > 1)
                hue -= 1;
        }
    }
    // The turn is worked out in single precision, as the hue has always been turned.
    const float turn = angle * (1.0f / 360.0f);
    hue += double(turn);
    // A turn that is not a number (or endless) leaves the hue where it was.
    if (!std::isfinite(hue))
        return;
    // Taking off the floor also wraps negative turns: -0.15 becomes 0.85.
    hue -= std::floor(hue);
    if (!(saturation > 0)) {
        red = green = blue = value;
        return;
    }
    // The hue lies in 0 ... 1 here; only rounding can bring it to a whole turn.
    double degrees = hue * 360.0;
    if (degrees >= 360.0)
        degrees -= 360.0;
    const double sector = degrees / 60.0;
    // The clamp keeps the sector within the six cases below. Pure red turned by 90 degrees has
    // sector 1.5, so i = 1, f = 0.5, p = 0, q = 0.5 and the result is (0.5, 1, 0).
    const int i = std::clamp(int(std::floor(sector)), 0, 5);
    const double f = sector - i;
    const double p = value * (1 - saturation);
    const double q = value * (1 - f * saturation);
    const double t = value * (1 - (1 - f) * saturation);
    switch (i) {
    case 0: red = value, green = t, blue = p; break;
    case 1: red = q, green = value, blue = p; break;
    case 2: red = p, green = value, blue = t; break;
    case 3: red = p, green = q, blue = value; break;
    case 4: red = t, green = p, blue = value; break;
    default: red = value, green = p, blue = q; break;
    }
}

void applyInvert(double& red, double& green, double& blue)
{
    red = 1 - red;
    green = 1 - green;
    blue = 1 - blue;
}

void applyReplaceColor(double strength, const std::array<double, 3>& color, double& red, double& green, double& blue)
{
    red = color[0] * strength + (1 - strength) * red;
    green = color[1] * strength + (1 - strength) * green;
    blue = color[2] * strength + (1 - strength) * blue;
}

} // namespace MNColorModification
