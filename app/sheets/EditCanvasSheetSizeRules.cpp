/*
 * Turns typed text, a view's size or a suggestion row into a canvas size in whole points, or into
 * no value when the input cannot give one. Typed sides outside the limits are refused, while a
 * window fit is pulled inside them. Suggestion rows pass the header test first, and their menu
 * title is built from the same parsed size that selecting them yields.
 */
#include "app/sheets/EditCanvasSheetSizeRules.h"

#include "core/model/MNMeasurementUnitManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any acceptable side, small enough that the cast to single precision stays defined.
constexpr double kLargestSideWorthRounding = 1.0e9;

std::optional<std::int64_t> wholeNumber(const platform::ValueDictionary& suggestion, const char* key)
{
    const auto found = suggestion.find(key);
    if (found == suggestion.end())
        return std::nullopt;
    const auto value = found->second.toDouble();
    // The range test comes before the cast, because converting a double that does not fit the
    // integer type is undefined. The cast drops the fraction: 595.9 gives 595, and 0.5 is refused.
    if (!value || !std::isfinite(*value) || *value < 1 || *value > kLargestSideWorthRounding)
        return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

} // namespace

std::optional<double> EditCanvasSheetSizeRules::sideForTypedText(std::string_view text, MNMeasurementUnitManager& manager)
{
    const auto number = manager.numberFormatterForMeasurementUnit().numberFromString(text);
    if (!number)
        return std::nullopt;
    // Converting before rounding makes the whole number one of points. 100.2 points become 101,
    // but 100.0000001 is already 100 in single precision and stays 100, so tiny conversion noise
    // adds no point.
    const double points = manager.convertLengthToCanvasFromMeasurementUnit(*number);
    if (!std::isfinite(points) || std::abs(points) > kLargestSideWorthRounding)
        return std::nullopt;
    // Rounded in single precision, as the size is kept.
    return double(std::ceil(static_cast<float>(points)));
}

std::optional<platform::Size> EditCanvasSheetSizeRules::sizeForTypedTexts(std::string_view width, std::string_view height,
                                                                         MNMeasurementUnitManager& manager)
{
    const auto w = sideForTypedText(width, manager);
    const auto h = sideForTypedText(height, manager);
    if (!w || !h)
        return std::nullopt;
    // Both limits are exclusive and apply to the rounded side: 4.1 became 5 and passes, 8191.2
    // became 8192 and is refused.
    const auto acceptable = [](double side) { return side > kSideMustExceed && side < kSideMustStayBelow; };
    if (!acceptable(*w) || !acceptable(*h))
        return std::nullopt;
    return platform::Size(*w, *h);
}

std::optional<platform::Size> EditCanvasSheetSizeRules::sizeToFitViewOfSizeAtZoom(platform::Size viewSize, double zoom)
{
    // NaN has to be stopped here, since std::clamp would let it through.
    if (!std::isfinite(zoom) || zoom <= 0 || !std::isfinite(viewSize.width) || !std::isfinite(viewSize.height))
        return std::nullopt;
    const auto side = [zoom](double extent) {
        // The margin is taken off in view points, before the zoom is divided out: 1300 at zoom 2
        // gives 600. A view of 80 at zoom 1 gives -20, which the clamp raises to 5.
        const double wanted = std::round((extent - kWindowFitMargin) / zoom);
        return std::clamp(wanted, kSideMustExceed + 1, kSideMustStayBelow - 1);
    };
    return platform::Size(side(viewSize.width), side(viewSize.height));
}

bool EditCanvasSheetSizeRules::isCategoryHeader(const platform::ValueDictionary& suggestion)
{
    const auto name = suggestion.find("name");
    const std::string* text = name == suggestion.end() ? nullptr : name->second.asString();
    // rfind starting at position 0 can match only there, so this is a prefix test. A missing or
    // non-string name makes the row no header.
    return text && text->rfind("---", 0) == 0;
}

std::optional<platform::Size> EditCanvasSheetSizeRules::sizeOfSizeSuggestion(const platform::ValueDictionary& suggestion)
{
    if (isCategoryHeader(suggestion))
        return std::nullopt;
    const auto w = wholeNumber(suggestion, "width");
    const auto h = wholeNumber(suggestion, "height");
    if (!w || !h)
        return std::nullopt;
    return platform::Size(double(*w), double(*h));
}

std::optional<std::string> EditCanvasSheetSizeRules::menuTitleForSizeSuggestion(const platform::ValueDictionary& suggestion)
{
    const auto size = sizeOfSizeSuggestion(suggestion);
    if (!size)
        return std::nullopt;
    const auto name = suggestion.find("name");
    const std::string text = name == suggestion.end() ? std::string() : name->second.stringValue();
    return fmt::format("{} ({} x {})", text, std::int64_t(size->width), std::int64_t(size->height));
}
