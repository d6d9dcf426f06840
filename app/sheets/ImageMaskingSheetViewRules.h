#pragma once

// The arithmetic of the masking view and its zoom menu, apart from the widgets: the zoom-to-fit
// factor, the frame, the image rectangle and the mapping of view points (Qt coordinates, y down)
// to image pixels (y down, as in the mask), and the zoom steps over the menu's presets.

#include "platform/graphics/Geometry.h"

#include <optional>
#include <vector>

namespace ImageMaskingSheetViewRules {

constexpr double kMinimumZoomFactor = 0.25;
constexpr double kMaximumZoomFactor = 20;
// Room around the image inside the view.
constexpr double kFrameMargin = 32;

double clampedZoomFactor(double factor);
// The factor that fits the image into the visible size less the margin.
double zoomToFitFactor(platform::Size imageSize, platform::Size visibleSize);
// The view's size: the zoomed image plus the margin, at least the visible size.
platform::Size frameSize(platform::Size imageSize, double zoomFactor, platform::Size visibleSize);
// The zoomed image centred in the bounds; empty without an image.
platform::Rect rectForImage(platform::Size imageSize, double zoomFactor, platform::Rect bounds);
platform::Point pointInViewToPointInImage(platform::Point point, platform::Rect imageRect, platform::Size imageSize);

// The next preset (tags in menu order, percent; 0 and below are not presets) above or below
// the current percentage; none where the presets end (a beep).
std::optional<int> zoomStep(const std::vector<int>& tags, double percent, bool zoomIn);

} // namespace ImageMaskingSheetViewRules
