#pragma once

// The generate button's look: its fill (the accent colour when it can be used, lighter while
// pressed, grey otherwise or in an inactive window), the title's opacity, its fitting size and
// where the gloss stripe and the title pop are at a moment of their animations. Shared by the
// button widget and the tests; no window system here.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>

class MNMLGenerateButtonGeometry {
public:
    static constexpr double kFontSize = 13;
    static constexpr double kCornerRadius = 10;
    static constexpr double kHeight = 26;
    static constexpr double kGlossWidth = 10;
    static constexpr double kGlossRotation = 0.25;
    static constexpr double kPopDuration = 1.3;
    static constexpr double kGlossDuration = 1.0;

    static platform::Color fillColor(bool windowIsKey, bool enabled, bool mouseIsDown, std::int32_t generalTint,
                                     const platform::Color& accent);
    static double titleOpacity(bool enabled, std::int32_t generalTint);
    // The title's width in the title font plus 32, truncated, by 26.
    static platform::Size sizeThatFits(double titleWidth);
    // The title's frame: its size centred in the bounds, one point up.
    static platform::Rect titleFrame(platform::Size bounds, platform::Size titleSize);
    // The unrotated stripe: 10 wide and twice the button's height, starting half a height above.
    static platform::Rect glossFrame(platform::Size bounds);
    // Its horizontal centre and opacity `seconds` into the sweep.
    static double glossCentreX(platform::Size bounds, double seconds);
    static double glossOpacity(double seconds);
    // The title's scale `seconds` into the pop: 1, 1.3 at a fifth, back to 1, eased out.
    static double popScale(double seconds);
};
