/*
 * Lowers a bitmap scale, in at most two steps, towards the largest context's size, measuring with
 * MNBaseFillFilter's own pixel-size function.
 */
#include "core/filters/fills/MNFillBitmapScale.h"

#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/render/MNDrawingContextProvider.h"

#include <algorithm>

double MNFillBitmapScale::contentsScaleFittingLargestContext(const platform::Rect& rect, double scale, std::int32_t contextType)
{
    if (!(scale > 0) || !(rect.size.width > 0) || !(rect.size.height > 0))
        return scale;
    platform::Size largest = MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(contextType);
    largest = platform::Size(largest.width - 1, largest.height - 1);
    const auto tooLarge = [&](double s) {
        const platform::Size pixels = MNBaseFillFilter::bitmapPixelSizeForRectWithContentsScale(rect, s);
        return pixels.width > largest.width || pixels.height > largest.height;
    };
    if (!tooLarge(scale))
        return scale;
    // With a usable side of 1000, a 500 wide rect at scale 4 needs 2000 pixels, so the scale
    // becomes 2; if rounding then gives 1001, the step below makes it 1.998.
    scale *= std::min(largest.width / (scale * rect.size.width), largest.height / (scale * rect.size.height));
    // Rounding up may still add a pixel.
    if (tooLarge(scale))
        scale *= 1 - 1.0 / std::max(largest.width, largest.height);
    return scale;
}
