#pragma once

// Blend modes by the numbers the documents and renderers store.

#include <cstdint>

namespace platform {

enum class BlendMode : std::int32_t {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Darken = 4,
    Lighten = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    SoftLight = 8,
    HardLight = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    Clear = 16,
    Copy = 17,
    SourceIn = 18,
    SourceOut = 19,
    SourceAtop = 20,
    DestinationOver = 21,
    DestinationIn = 22,
    DestinationOut = 23,
    DestinationAtop = 24,
    XOR = 25,
    PlusDarker = 26,
    PlusLighter = 27,
};

// A stored number as a blend mode; numbers outside 0...27 read as normal.
BlendMode blendModeFromNumber(std::int64_t number);

// Whether drawing with the mode changes the destination outside the drawn shape when done
// naively (source in and out, destination in and atop, copy): such modes are confined to the
// shape explicitly.
bool blendModeIsUnbounded(BlendMode mode);

} // namespace platform
