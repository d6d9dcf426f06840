/*
 * Converts single colours between RGB, HSV, XYZ and L*a*b* with pure arithmetic and no shared
 * state. RGB reaches L*a*b* in two stages: the sRGB curve is undone and weighted into XYZ, then
 * XYZ is divided by the white point and bent by labF. Every function skips an output whose pointer
 * is null, so a caller can ask for just the components it needs.
 */
#include "core/paint/MNColorConversions.h"

#include <algorithm>
#include <cmath>

namespace {

// The sRGB transfer curve undone. Below the knee the curve is a straight line; the knee value
// itself belongs to the line.
float linearised(float c)
{
    // Negative input also takes the line below, so pow never gets a negative base.
    if (c > 0.04045f)
        return std::pow(c * 0.9478672985781991f + 0.05213270142180095f, 2.4f);
    return c * 0.07739938080495357f;
}

float labF(float t)
{
    // Both branches give about 0.2069 at the threshold, so the curve has no jump. At t = 0 the
    // line gives 16/116, which makes L* exactly cancel to about 0 for black.
    if (t > 0.008856f)
        return std::cbrt(t);
    return 7.787f * t + 0.13793103448275862f;
}

} // namespace

extern "C" {

void convertHSVtoRGB(double hue, double saturation, double value, double* red, double* green, double* blue)
{
    double r = value, g = value, b = value;
    // Without saturation all three outputs stay at value and the hue is not looked at.
    if (saturation > 0) {
        double h = hue * 360.0;
        // Bounded loops would be wrong for huge inputs; fmod brings any finite hue into range.
        if (std::isfinite(h)) {
            h = std::fmod(h, 360.0);
            if (h < 0)
                h += 360.0;
            // A tiny negative remainder plus 360 can round to exactly 360, which belongs to sector
            // 0.
            if (h >= 360.0)
                h -= 360.0;
        } else {
            h = 0;
        }
        h *= 0.016666666666666666;
        // The sector number picks which component is highest and lowest. Hue 7/12, saturation 0.5,
        // value 0.8: h = 3.5, i = 3, f = 0.5, p = 0.4, q = 0.6, giving 0.4, 0.6, 0.8.
        const int i = static_cast<int>(h);
        const double f = h - i;
        const double p = (1.0 - saturation) * value;
        const double q = (1.0 - f * saturation) * value;
        const double t = (1.0 - (1.0 - f) * saturation) * value;
        switch (i) {
        case 0: r = value, g = t, b = p; break;
        case 1: r = q, g = value, b = p; break;
        case 2: r = p, g = value, b = t; break;
        case 3: r = p, g = q, b = value; break;
        case 4: r = t, g = p, b = value; break;
        default: r = value, g = p, b = q; break;
        }
    }
    if (red)
        *red = r;
    if (green)
        *green = g;
    if (blue)
        *blue = b;
}

void convertRGBtoHSV(double red, double green, double blue, double* hue, double* saturation, double* value)
{
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double d = max - min;
    double h = 0, s = 0;
    // Black keeps hue and saturation at 0 and avoids a division by zero; a grey likewise keeps hue
    // 0.
    if (max > 0) {
        s = d / max;
        if (d > 0) {
            if (red == max)
                h = (green - blue) / d;
            else if (green == max)
                h = (blue - red) / d + 2.0;
            else
                h = (red - green) / d + 4.0;
            h *= 0.16666666666666669;
            // Only the red branch goes negative, when blue exceeds green: 1, 0, 0.5 gives -0.5,
            // then -0.083, then 0.917.
            if (h < 0)
                h += 1.0;
            if (h > 1)
                h -= 1.0;
        }
    }
    if (hue)
        *hue = h;
    if (saturation)
        *saturation = s;
    if (value)
        *value = max;
}

void convertRGBtoXYZ(float red, float green, float blue, float* x, float* y, float* z)
{
    const float r = linearised(red) * 100.0f;
    const float g = linearised(green) * 100.0f;
    const float b = linearised(blue) * 100.0f;
    if (x)
        *x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    if (y)
        *y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    if (z)
        *z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
}

void convertXYZtoLAB(float x, float y, float z, float* l, float* a, float* b)
{
    // The factors divide by the white point, so white gives three ratios near 1, hence L* near 100
    // and a*, b* near 0.
    const float fx = labF(x * 0.010521110608435826f);
    const float fy = labF(y * 0.01f);
    const float fz = labF(z * 0.009184170164304804f);
    if (l)
        *l = 116.0f * fy - 16.0f;
    if (a)
        *a = 500.0f * (fx - fy);
    if (b)
        *b = 200.0f * (fy - fz);
}

void convertRGBtoLAB(float red, float green, float blue, float* l, float* a, float* b)
{
    float x = 0, y = 0, z = 0;
    convertRGBtoXYZ(red, green, blue, &x, &y, &z);
    convertXYZtoLAB(x, y, z, l, a, b);
}
}
