#pragma once

// How a freshly generated result pops into the preview: over 0.7 s it grows from 0.8 of its size
// past 1.05 back to full size about the preview's centre (eased out, then eased in and out, with
// the turn at half time) while fading in from transparent. Shared by the sheet and the tests; no
// window system here.

class MNMLPreviewPopInAnimation {
public:
    static constexpr double kDuration = 0.7;

    // The scale `seconds` after the result arrived (1 from the end on).
    static double scale(double seconds);
    // The opacity at that moment: 0 to 1 over the duration, 1 after it.
    static double opacity(double seconds);
    // The standard timing curves as cubic Béziers from (0, 0) to (1, 1): the eased-out curve has
    // control points (0, 0) and (0.58, 1), the eased-in-and-out (0.42, 0) and (0.58, 1).
    static double easedOut(double fraction);
    static double easedInAndOut(double fraction);
};
