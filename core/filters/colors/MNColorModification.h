#pragma once

// The colour maths of the colour-modifying filters, on straight (not premultiplied) red, green
// and blue in 0 ... 1; alpha is never changed. Plain functions of their numbers, so that the
// immutable states the filters hand to planes and the filters themselves compute the same.

#include <array>

namespace MNColorModification {

// In this order, each step only when its number is not neutral: saturation s != 1 mixes each
// channel with the luma (weights 0.2989, 0.587, 0.114, in single precision), contrast k != 1
// stretches about 0.5, brightness b != 0 adds; each step clamps to 0 ... 1.
void applyColorControls(float saturation, float contrast, float brightness, double& red, double& green, double& blue);
// Turns the hue by `angle` degrees (value and saturation kept; a grey stays exactly grey).
void applyHueAdjust(float angle, double& red, double& green, double& blue);
void applyInvert(double& red, double& green, double& blue);
// Each channel moves towards the colour's by the strength (0 nothing, 1 the colour).
void applyReplaceColor(double strength, const std::array<double, 3>& color, double& red, double& green, double& blue);

} // namespace MNColorModification
