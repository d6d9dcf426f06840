/*
 * Lays out the title's letters and computes their animations as functions of bounds and elapsed
 * seconds, with constant tables as the only stored data. Layout comes first: its union rectangle
 * has the form the dot functions take as the area to fly around. Dots, overlay spin and order-in
 * each run on their own clock, and the clamped curves at the top hold the end values before a
 * start and after an end.
 */
#include "core/ml/showcase/MNMLTitleShowcaseGeometry.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVGeometryHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double clamp01(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

// The platform's ease-out, ease-in and ease-in-ease-out curves, close enough for drawing.
double easeOut(double t)
{
    t = clamp01(t);
    return 1 - (1 - t) * (1 - t);
}
double easeIn(double t)
{
    t = clamp01(t);
    return t * t;
}
double easeInOut(double t)
{
    t = clamp01(t);
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

// Linear key frames at even key times.
double keyFrames(const double* values, int count, double t)
{
    t = clamp01(t) * (count - 1);
    // At t = 1 the scaled time equals count - 1, and reading values[i + 1] would run past the
    // table. Holding i at count - 2 gives a fraction of 1 and so the last value. It needs at least
    // two values; with 7 values, t = 0.75 becomes 4.5, halfway between values 4 and 5.
    const int i = std::min(int(t), count - 2);
    return values[i] + (values[i + 1] - values[i]) * (t - i);
}

} // namespace

const std::array<double, MNMLTitleShowcaseGeometry::kLetterCount>& MNMLTitleShowcaseGeometry::letterWidths()
{
    // The widths add up to 1650, the row width that layoutForBounds() and
    // fullLettersRequiredSize() use, so a changed width has to change those as well.
    static const std::array<double, kLetterCount> widths {220, 220, 220, 100, 220, 140, 330, 200};
    return widths;
}

platform::Size MNMLTitleShowcaseGeometry::sizeThatFits(platform::Size size)
{
    return HVGeometryHelper::proportionallyScaleSizeToFitInSize(fullLettersRequiredSize(), size);
}

MNMLTitleShowcaseGeometry::Layout MNMLTitleShowcaseGeometry::layoutForBounds(platform::Size bounds)
{
    Layout layout;
    // The width sets the scale first and a height too small for it then lowers it. Bounds of 825 x
    // 100 start at 0.5, which needs a height of 200, so the scale becomes 0.25, with x = 206, y =
    // 0 and a side of 100.
    double s = std::min(bounds.width / 1650.0, 1.0);
    if (bounds.height < s * 400)
        s = bounds.height / 400;
    layout.scale = s;
    double x = std::trunc((bounds.width - 1650 * s) / 2);
    const double y = std::trunc((bounds.height - 400 * s) / 2);
    const double side = std::round(float(400 * s));
    for (int n = 0; n < kLetterCount; ++n) {
        const double advance = letterWidths()[std::size_t(n)];
        // Centres the square picture on its advance cell, so a narrow letter starts left of its
        // cell: at scale 1 a width of 220 gives an offset of -90. The running x stays unrounded so
        // that rounding errors do not add up along the row.
        const double letterX = std::round(float((advance * s - 400 * s) / 2 + x));
        layout.letterFrames[std::size_t(n)] = platform::Rect {letterX, y, side, side};
        x += advance * s;
    }
    // With these widths the first letter reaches furthest left and the last furthest right, so the
    // two give the union of all eight.
    const auto& first = layout.letterFrames.front();
    const auto& last = layout.letterFrames.back();
    layout.rectOfAllLetters = platform::Rect {first.origin.x, y, last.origin.x + last.size.width - first.origin.x, side};
    return layout;
}

platform::Color MNMLTitleShowcaseGeometry::letterColor(int letter, std::int32_t generalTint, const platform::Color& accent)
{
    const bool light = generalTint == 2;
    if (letter <= 6)
        return HVColorHelper::platformColorWithRedGreenBlueAlpha(light ? 0.7f : 0.4f, light ? 0.7f : 0.4f, light ? 0.7f : 0.4f, 1.0f);
    return light ? HVColorHelper::plattformColorBlendedWithColorWithFraction(accent, platform::Color::white(), 0.5f)
                 : HVColorHelper::plattformColorBlendedWithColorWithFraction(accent, platform::Color::black(), 0.3f);
}

double MNMLTitleShowcaseGeometry::decorationDiameter(int index, double lettersHeight)
{
    // Dot 6 is the largest and sizes fall off to both sides: for a height of 400 it measures 40,
    // dot 0 measures 8 and dot 11 about 13.3.
    const int i = index - 6;
    return lettersHeight * (0.1 - 0.08 * std::abs(i) / 6.0);
}

platform::Point MNMLTitleShowcaseGeometry::flightPoint(const platform::Rect& r, int p)
{
    // Point 0 is the middle of the left edge, point 25 lies on the centre line at 0.2 of the
    // height, and point 50 is the middle of the right edge. Point 100 would be point 0 again.
    const double a = p * 2 * std::numbers::pi / 100;
    return {r.origin.x + r.size.width / 2 + (r.size.width / 2) * std::cos(a - std::numbers::pi),
            r.origin.y + r.size.height * (0.5 - 0.3 * std::sin(a))};
}

std::array<MNMLTitleShowcaseGeometry::Dot, MNMLTitleShowcaseGeometry::kDecorationCount>
MNMLTitleShowcaseGeometry::dotsAtTime(const platform::Rect& letters, double seconds)
{
    static const double opacities[] = {0, 0.1, 0.5, 0.6, 1, 1, 0};
    static const double depths[] = {-1, 0, 1};
    std::array<Dot, kDecorationCount> dots;
    for (int j = 0; j < kDecorationCount; ++j) {
        Dot& dot = dots[std::size_t(j)];
        dot.diameter = decorationDiameter(j, letters.size.height);
        const double local = (seconds - kFlightDelayStep * j) / kFlightDuration;
        // A dot that is not flying rests at the start of the ellipse with its default opacity of
        // 0. Dot 11 flies from 0.33 s to 1.83 s.
        dot.centre = flightPoint(letters, 0);
        if (local < 0 || local > 1)
            continue;
        // The position eases in along the hundred points of the ellipse.
        const double along = easeIn(local) * 99;
        // Keeps p + 1 within point 99: at the end of the flight along is 99, so p = 98 with a
        // fraction of 1. Halfway through, along is 24.75, three quarters of the way from point 24
        // to 25.
        const int p = std::min(int(along), 98);
        const platform::Point a = flightPoint(letters, p), b = flightPoint(letters, p + 1);
        const double f = along - p;
        dot.centre = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        // Depth follows the eased time, as the position does, while opacity follows the plain
        // time. Halfway through a flight they are -0.5 and 0.6.
        dot.zPosition = keyFrames(depths, 3, easeIn(local));
        dot.opacity = keyFrames(opacities, 7, local);
    }
    return dots;
}

double MNMLTitleShowcaseGeometry::spinAngleAtTime(double seconds)
{
    const double t = (seconds - kSpinBegin) / kSpinDuration;
    if (t <= 0 || t >= 1)
        return 0;
    // Seven pi is three and a half turns; halfway, at 1.75 s, the angle is 3.5 pi.
    return easeInOut(t) * 7 * std::numbers::pi;
}

double MNMLTitleShowcaseGeometry::orderInOpacity(int index, double seconds)
{
    // The last two letters pop in by their scale instead.
    if (index >= 6)
        return 1;
    // Letter 0 fades in from 0.25 s to 1.75 s, and each following letter runs 0.1 s later.
    return clamp01((seconds - 0.25 - 0.1 * index) / 1.5);
}

double MNMLTitleShowcaseGeometry::orderInScale(int index, double seconds)
{
    if (index < 6)
        return 1;
    // The easing applies before the key times, so letter index 6, starting at 0.75 s, reaches 1.2
    // at about 1.3 s instead of 1.55 s.
    const double t = easeOut((seconds - 0.15 - 0.1 * index) / 1.0);
    // Scale 0, 1.2 and 1 at key times 0, 0.8 and 1.
    return t < 0.8 ? 1.2 * t / 0.8 : 1.2 - 0.2 * (t - 0.8) / 0.2;
}

double MNMLTitleShowcaseGeometry::orderInOverlayOffset(double overlayHeight, int index, double seconds)
{
    // The offset shrinks to 0 as the overlay arrives. For a height of 400 it starts at 80 and is
    // 20 half a second into the rise.
    return 0.2 * overlayHeight * (1 - easeOut(seconds - 1 - 0.1 * index));
}

double MNMLTitleShowcaseGeometry::orderInOverlayOpacity(int index, double seconds)
{
    return clamp01(seconds - 1 - 0.1 * index);
}
