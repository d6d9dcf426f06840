/*
 * Converts colours between hue, saturation and brightness, grey, and generic RGB, and mixes them.
 * Reading goes through toGenericRGB, which clamps by way of unit, so getHSB and
 * blendedWithFraction work on finite components in 0...1 whatever was stored. Setting is looser:
 * withAlpha and the alpha given to hsb are kept as they come and are clamped only on conversion.
 */
#include "platform/graphics/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The finite test comes first because clamp would let NaN through; it also makes positive infinity
// 0 rather than 1.
double unit(double v)
{
    if (!std::isfinite(v)) {
        return 0;
    }
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

Color Color::hsb(double hue, double saturation, double brightness, double a)
{
    // Subtracting the floor wraps in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    double h = std::isfinite(hue) ? hue - std::floor(hue) : 0.0;
    const double s = unit(saturation);
    const double v = unit(brightness);
    const double sector = h * 6.0;
    // A tiny negative hue can round to exactly 1 after wrapping, making the sector 6. Capped at 5,
    // f is then 1 and q equals p, which is red again, as at hue 0.
    const int i = std::min(5, static_cast<int>(sector));
    const double f = sector - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Hue 0.5 with full saturation and brightness: sector 3, f 0, p 0, q 1, so case 3 gives (0, 1,
    // 1), cyan.
    switch (i) {
    case 0: return rgb(v, t, p, a);
    case 1: return rgb(q, v, p, a);
    case 2: return rgb(p, v, t, a);
    case 3: return rgb(p, q, v, a);
    case 4: return rgb(t, p, v, a);
    default: return rgb(v, p, q, a);
    }
}

Color Color::toGenericRGB() const
{
    if (space == ColorSpace::Gray) {
        const double w = unit(components[0]);
        return rgb(w, w, w, unit(components[1]));
    }
    return rgb(unit(components[0]), unit(components[1]), unit(components[2]), unit(components[3]));
}

Color Color::withAlpha(double a) const
{
    Color c = *this;
    (space == ColorSpace::Gray ? c.components[1] : c.components[3]) = a;
    return c;
}

void Color::getHSB(double* hue, double* saturation, double* brightness, double* a) const
{
    const Color c = toGenericRGB();
    const double r = c.components[0], g = c.components[1], b = c.components[2];
    const double maxV = std::max({r, g, b});
    const double minV = std::min({r, g, b});
    const double delta = maxV - minV;
    double h = 0;
    // Greys have no spread between components; they skip the division and report hue 0.
    if (delta > 0) {
        if (maxV == r) {
            h = (g - b) / delta;
        } else if (maxV == g) {
            h = 2 + (b - r) / delta;
        } else {
            h = 4 + (r - g) / delta;
        }
        h /= 6.0;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
        // wraps to 0.917.
        if (h < 0) {
            h += 1.0;
        }
    }
    // Callers may pass null for values they do not want.
    if (hue) *hue = h;
    if (saturation) *saturation = maxV > 0 ? delta / maxV : 0;
    if (brightness) *brightness = maxV;
    if (a) *a = c.components[3];
}

Color Color::blendedWithFraction(double fraction, const Color& other) const
{
    const double f = unit(fraction);
    const Color x = toGenericRGB();
    const Color y = other.toGenericRGB();
    Color out = x;
    for (int i = 0; i < 4; ++i) {
        // Components are mixed without premultiplying: opaque red halfway to clear gives (0.5, 0,
        // 0, 0.5), so the red darkens as it fades.
        out.components[i] = x.components[i] * (1 - f) + y.components[i] * f;
    }
    return out;
}

} // namespace platform
