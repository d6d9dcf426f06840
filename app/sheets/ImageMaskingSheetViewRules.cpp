/*
 * Works out how large the masked image appears, where it sits and which image pixel lies under a
 * view point. A frame size feeds the bounds for rectForImage, whose rectangle in turn feeds
 * pointInViewToPointInImage. The functions hold no state.
 */
#include "app/sheets/ImageMaskingSheetViewRules.h"

#include <algorithm>

namespace ImageMaskingSheetViewRules {

double clampedZoomFactor(double factor)
{
    // NaN is unequal to itself and would pass through std::clamp unchanged.
    if (!(factor == factor))
        return 1;
    return std::clamp(factor, kMinimumZoomFactor, kMaximumZoomFactor);
}

double zoomToFitFactor(platform::Size imageSize, platform::Size visibleSize)
{
    if (!(imageSize.width > 0) || !(imageSize.height > 0))
        return 1;
    // The tighter side decides: a 400x200 image in 232x232 gives min(200/400, 200/200) = 0.5.
    return std::min((visibleSize.width - kFrameMargin) / imageSize.width, (visibleSize.height - kFrameMargin) / imageSize.height);
}

platform::Size frameSize(platform::Size imageSize, double zoomFactor, platform::Size visibleSize)
{
    return platform::Size(std::max(imageSize.width * zoomFactor + kFrameMargin, visibleSize.width),
                          std::max(imageSize.height * zoomFactor + kFrameMargin, visibleSize.height));
}

platform::Rect rectForImage(platform::Size imageSize, double zoomFactor, platform::Rect bounds)
{
    if (!(imageSize.width > 0) || !(imageSize.height > 0))
        return platform::Rect();
    const double w = imageSize.width * zoomFactor, h = imageSize.height * zoomFactor;
    // An image larger than the bounds gets an origin before theirs, equally far out on both sides.
    return platform::Rect(bounds.origin.x + (bounds.size.width - w) / 2, bounds.origin.y + (bounds.size.height - h) / 2, w, h);
}

platform::Point pointInViewToPointInImage(platform::Point point, platform::Rect imageRect, platform::Size imageSize)
{
    if (!(imageRect.size.width > 0) || !(imageRect.size.height > 0))
        return point;
    // With a 200-wide image drawn 100 wide from x = 50, view x 75 becomes 200 * 25 / 100 = 50.
    return platform::Point(imageSize.width * (point.x - imageRect.origin.x) / imageRect.size.width,
                           imageSize.height * (point.y - imageRect.origin.y) / imageRect.size.height);
}

std::optional<int> zoomStep(const std::vector<int>& tags, double percent, bool zoomIn)
{
    if (zoomIn) {
        for (const int tag : tags)
            if (tag > 0 && tag > percent)
                return tag;
        return std::nullopt;
    }
    // Needs ascending tags: for 50, 100, 200 at 150 percent the candidate moves to 100 and 200
    // ends the search.
    std::optional<int> candidate;
    for (const int tag : tags) {
        if (tag <= 0)
            continue;
        if (tag < percent)
            candidate = tag;
        else
            return candidate;
    }
    // Every preset lies below the zoom: nothing to step to.
    return std::nullopt;
}

} // namespace ImageMaskingSheetViewRules
