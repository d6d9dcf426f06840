/*
 * Turns colours and stop locations into platform gradients and draws them, linear or between two
 * circles. The shorter overloads fill in default flags or locations and pass on to the one full
 * function of their kind, which checks the counts, builds the gradient and draws it. Separately,
 * the start and stop functions turn a rectangle and an angle into the two end points of a linear
 * gradient; both must get the same rectangle and angle for the points to belong together.
 */
#include "core/helpers/HVGradientsHelper.h"

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HelperLog.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::optional<platform::Gradient> makeGradient(const HVGradientsHelper::Colors& colors, const std::vector<float>& locations)
{
    std::vector<platform::Color> converted;
    converted.reserve(colors.size());
    // A colour that cannot be converted becomes clear instead of being dropped, which keeps
    // colours and stops paired by index.
    for (const auto& color : colors)
        converted.push_back(HVColorHelper::newCGColorRefFromPlattformColor(color).value_or(platform::Color::clear()));
    std::vector<double> stops(locations.begin(), locations.end());
    return platform::Gradient::create(converted, stops);
}

unsigned options(bool before, bool after)
{
    return (before ? platform::GradientDrawsBeforeStartLocation : 0u) | (after ? platform::GradientDrawsAfterEndLocation : 0u);
}

// The angle brought into 0 ... 2 pi, an exact 2 pi counting as 0.
double normalisedAngle(double angle)
{
    const double turns = static_cast<float>(angle * 0.15915494309189535);
    // Whole turns are removed in one step: 5 pi is 2.5 turns, so two are taken off and pi remains.
    // For negative angles ceil rounds towards zero and one turn is added: -pi/2 gives 3 pi/2.
    if (angle > kTwoPi)
        angle -= kTwoPi * std::floor(turns);
    else if (angle < 0)
        angle = angle + kTwoPi - kTwoPi * std::ceil(turns);
    // Catches the full turn itself, which the first branch leaves alone and which -2 pi also
    // arrives at.
    if (angle >= kTwoPi)
        angle = 0;
    return angle;
}

struct Corners {
    platform::Point start;
    platform::Point opposite;
};

// Expects an angle already brought into 0 ... 2 pi. The gradient runs along (sin a, -cos a), and
// each quarter turn starts at the corner lying furthest back in that direction: from 0 to pi/2 it
// heads right and down, so it starts at the top left and the bottom right is reached last.
Corners cornersForAngle(const platform::Rect& r, double a)
{
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (a < std::numbers::pi / 2)
        return {{x, y + h}, {x + w, y}};
    if (a < std::numbers::pi)
        return {{x, y}, {x + w, y + h}};
    if (a < 3 * std::numbers::pi / 2)
        return {{x + w, y}, {x, y + h}};
    return {{x + w, y + h}, {x, y}};
}

} // namespace

void HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
    platform::Point start, platform::Point end, const Colors& colors, const Locations& locations,
    platform::GraphicsContext& context, bool drawsBeforeStart, bool drawsAfterEnd)
{
    std::vector<float> stops;
    if (locations) {
        stops = *locations;
    } else if (colors.size() > 1) {
        // Three colours get 0, 0.5 and 1. A single colour is kept out of this branch, as its
        // divisor would be 0; without locations it then fails the count check below and is not
        // drawn.
        for (std::size_t i = 0; i < colors.size(); ++i)
            stops.push_back(static_cast<float>(i) / static_cast<float>(colors.size() - 1));
    }
    if (stops.size() != colors.size()) {
        HelperLog::systemLog("Colors and Localtions not equal");
        return;
    }
    // The count check does not look at the order or range of given locations; if no gradient can
    // be made from them, nothing is drawn and nothing is logged here.
    if (auto gradient = makeGradient(colors, stops))
        context.drawLinearGradient(*gradient, start, end, options(drawsBeforeStart, drawsAfterEnd));
}

void HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(
    platform::Point start, platform::Point end, const Colors& colors, const Locations& locations,
    platform::GraphicsContext& context)
{
    // Both flags off: nothing is painted before the start or beyond the end.
    drawGradientFromPointToPointWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        start, end, colors, locations, context, false, false);
}

void HVGradientsHelper::drawGradientFromPointToPointWithPlattformStartColorAndPlattformEndColorInContext(
    platform::Point start, platform::Point end, const platform::Color& startColor, const platform::Color& endColor,
    platform::GraphicsContext& context)
{
    drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(start, end, {startColor, endColor},
                                                                        std::vector<float>{0.0f, 1.0f}, context);
}

void HVGradientsHelper::
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius, const Colors& colors,
        const Locations& locations, platform::GraphicsContext& context, bool drawsBeforeStart, bool drawsAfterEnd)
{
    // Absent locations are tested first, since the second test dereferences them. Unlike the
    // linear case, no even spacing is worked out.
    if (!locations || locations->size() != colors.size()) {
        HelperLog::systemLog("Different Count of Colors and Locations passed to gradient");
        return;
    }
    if (auto gradient = makeGradient(colors, *locations))
        context.drawRadialGradient(*gradient, startCenter, startRadius, endCenter, endRadius,
                                   options(drawsBeforeStart, drawsAfterEnd));
}

void HVGradientsHelper::drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContext(
    platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius, const Colors& colors,
    const Locations& locations, platform::GraphicsContext& context)
{
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        startCenter, endCenter, startRadius, endRadius, colors, locations, context, false, false);
}

void HVGradientsHelper::
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformStartColorAndPlattformEndColorInContext(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius,
        const platform::Color& startColor, const platform::Color& endColor, platform::GraphicsContext& context)
{
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContext(
        startCenter, endCenter, startRadius, endRadius, {startColor, endColor}, std::vector<float>{0.0f, 1.0f}, context);
}

platform::Point HVGradientsHelper::startPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle)
{
    return cornersForAngle(rect, normalisedAngle(angle)).start;
}

// Drops a perpendicular from the opposite corner onto the gradient's axis, so the last colour
// arrives exactly at that corner. For the rectangle (0, 0, 100, 50) and angle 0, the axis runs
// down from (0, 50), the perpendicular runs left from (100, 0), and they meet at (0, 0). The two
// directions are at right angles, so the lines are never parallel here.
platform::Point HVGradientsHelper::stopPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle)
{
    const double a = normalisedAngle(angle);
    const Corners corners = cornersForAngle(rect, a);
    const double sine = std::sin(static_cast<float>(a));
    const double cosine = std::cos(static_cast<float>(a));
    return intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        {static_cast<float>(sine), static_cast<float>(-cosine)}, corners.start,
        {static_cast<float>(-cosine), static_cast<float>(-sine)}, corners.opposite);
}

platform::Point HVGradientsHelper::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
    platform::Point direction1, platform::Point location1, platform::Point direction2, platform::Point location2)
{
    const double a = direction1.x, b = direction1.y, c = location1.x, d = location1.y;
    const double e = direction2.x, f = direction2.y, g = location2.x, h = location2.y;
    double l = 0;
    if (a != 0) {
        l = (h - d - (b / a) * (g - c)) / ((b / a) * e - f);
    } else if (b != 0) {
        l = (g - c - (a / b) * (h - d)) / ((a / b) * f - e);
    } else {
        HelperLog::systemLog("Direction could not have length 0!");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    return {g + l * e, h + l * f};
}
