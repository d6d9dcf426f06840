#pragma once

// Where the image-generation title's eight letter pictures sit, how they are tinted, and where
// the twelve dots that fly around them while a picture is made are at a moment of their flight.
// The letters are 400 x 400 masks centred on advance cells of their own widths, so neighbours
// overlap; the row is scaled down (never up) to fit and centred. Shared by the title view and
// the tests; no window system here.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class MNMLTitleShowcaseGeometry {
public:
    static constexpr int kLetterCount = 8;
    static constexpr int kDecorationCount = 12;
    // The one letter with an overlay picture (1-based, as in the resource names).
    static constexpr int kLetterWithOverlay = 7;
    static constexpr double kFlightDuration = 1.5;
    static constexpr double kFlightDelayStep = 0.03;
    static constexpr double kSpinBegin = 0.75;
    static constexpr double kSpinDuration = 2.0;
    static constexpr double kRepeatInterval = 5.0;

    static const std::array<double, kLetterCount>& letterWidths();
    static platform::Size fullLetterSize() { return {400, 400}; }
    static platform::Size fullLettersRequiredSize() { return {1650, 400}; }
    // The required size scaled proportionally into the size.
    static platform::Size sizeThatFits(platform::Size size);

    struct Layout {
        double scale = 0;
        std::array<platform::Rect, kLetterCount> letterFrames;
        // The union of the letter frames.
        platform::Rect rectOfAllLetters;
    };
    static Layout layoutForBounds(platform::Size bounds);

    // The mask colours for a general tint (2 light, anything else dark) and accent colour.
    static platform::Color letterColor(int letter, std::int32_t generalTint, const platform::Color& accent);

    // Diameter of dot i (0 ... 11) for letters of that height.
    static double decorationDiameter(int index, double lettersHeight);
    // Point p (0 ... 99) of the flight's ellipse about the letters.
    static platform::Point flightPoint(const platform::Rect& letters, int p);
    struct Dot {
        platform::Point centre;
        double diameter = 0;
        double opacity = 0;
        // -1 behind the letters, 1 in front.
        double zPosition = 0;
    };
    // Every dot at `seconds` after a flight began (each starts 0.03 s after the previous one);
    // before a dot starts and after it ends it is transparent (opacity 0).
    static std::array<Dot, kDecorationCount> dotsAtTime(const platform::Rect& letters, double seconds);
    // The overlay's turn about its vertical axis at that time (0 ... 7 pi), eased in and out.
    static double spinAngleAtTime(double seconds);

    // The order-in: opacity of letter k (0-based) at `seconds` after it began, and for letters
    // 7 and 8 their pop scale; the overlay rises by a fifth of its height and fades in.
    static double orderInOpacity(int index, double seconds);
    static double orderInScale(int index, double seconds);
    static double orderInOverlayOffset(double overlayHeight, int index, double seconds);
    static double orderInOverlayOpacity(int index, double seconds);
    static constexpr double kOrderInDuration = 2.0;
};
