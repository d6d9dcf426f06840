#pragma once

// Draws linear and two-circle radial gradients of platform colours into a drawing context, and
// finds where a linear gradient laid at an angle across a rectangle starts and stops so that it
// covers the rectangle exactly. Angles in radians, y axis up: angle 0 runs from top to bottom,
// pi/2 from left to right.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <vector>

namespace platform {
class GraphicsContext;
}

class HVGradientsHelper {
public:
    using Colors = std::vector<platform::Color>;
    // None: evenly spaced (linear gradients only).
    using Locations = std::optional<std::vector<float>>;

    // Nothing drawn (and a log line) when the counts of colours and locations differ.
    static void drawGradientFromPointToPointWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        platform::Point start, platform::Point end, const Colors& colors, const Locations& locations,
        platform::GraphicsContext& context, bool drawsBeforeStart, bool drawsAfterEnd);
    static void drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(platform::Point start,
                                                                                     platform::Point end,
                                                                                     const Colors& colors,
                                                                                     const Locations& locations,
                                                                                     platform::GraphicsContext& context);
    static void drawGradientFromPointToPointWithPlattformStartColorAndPlattformEndColorInContext(
        platform::Point start, platform::Point end, const platform::Color& startColor, const platform::Color& endColor,
        platform::GraphicsContext& context);

    // Locations are required here: none draws nothing and logs the count message.
    static void
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius, const Colors& colors,
        const Locations& locations, platform::GraphicsContext& context, bool drawsBeforeStart, bool drawsAfterEnd);
    static void drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContext(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius, const Colors& colors,
        const Locations& locations, platform::GraphicsContext& context);
    static void
    drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformStartColorAndPlattformEndColorInContext(
        platform::Point startCenter, platform::Point endCenter, float startRadius, float endRadius,
        const platform::Color& startColor, const platform::Color& endColor, platform::GraphicsContext& context);

    static platform::Point startPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle);
    static platform::Point stopPointForDrawingGradientInRectWithAngle(const platform::Rect& rect, double angle);
    // Line 1 through location1 along direction1, line 2 likewise. Parallel lines give a
    // non-finite point; a first direction of length 0 is a programming error (logged, NaN).
    static platform::Point intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        platform::Point direction1, platform::Point location1, platform::Point direction2, platform::Point location2);
};
