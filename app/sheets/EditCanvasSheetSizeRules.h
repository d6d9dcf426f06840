#pragma once

// What the canvas size sheet accepts and offers, without widgets. A typed side is read in the
// document's unit, converted to points and rounded up to a whole point before the limits apply:
// a size that looks acceptable in millimetres can still be refused once it is in points.

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>

class MNMeasurementUnitManager;

class EditCanvasSheetSizeRules {
public:
    // After rounding, each side must be above the first and below the second (points).
    static constexpr double kSideMustExceed = 4;
    static constexpr double kSideMustStayBelow = 8192;
    // What the window fit leaves around the canvas, in view points.
    static constexpr double kWindowFitMargin = 100;

    // The size two typed texts ask for; none when either does not read as a number or a side
    // falls outside the limits (the sheet then beeps and keeps the size).
    static std::optional<platform::Size> sizeForTypedTexts(std::string_view width, std::string_view height,
                                                           MNMeasurementUnitManager& manager);
    // One typed side in whole points, before the limits; none for text that is no finite number.
    static std::optional<double> sideForTypedText(std::string_view text, MNMeasurementUnitManager& manager);
    // The size that fills a view of this size at this zoom, less the margin, in whole points.
    // A view smaller than the margin or an unusable zoom would give an empty or negative canvas:
    // the sides are kept within the limits a typed size must meet. None for an unusable zoom.
    static std::optional<platform::Size> sizeToFitViewOfSizeAtZoom(platform::Size viewSize, double zoom);
    // "name (w x h)" for a size row; none for a category header or a row without sizes.
    static std::optional<std::string> menuTitleForSizeSuggestion(const platform::ValueDictionary& suggestion);
    // The whole-point size of a row; none for a header or a row whose sizes are no usable numbers.
    static std::optional<platform::Size> sizeOfSizeSuggestion(const platform::ValueDictionary& suggestion);
    static bool isCategoryHeader(const platform::ValueDictionary& suggestion);
};
