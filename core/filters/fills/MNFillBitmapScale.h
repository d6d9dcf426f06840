#pragma once

// The scale a fill's bitmap is painted at: the pass's contents scale, lowered when a bitmap
// covering the rect would grow past the largest drawing context of the type, so a huge object
// is painted coarser instead of asking for memory no context can have.

#include "platform/graphics/Geometry.h"

#include <cstdint>

class MNFillBitmapScale {
public:
    // The scale itself when the bitmap fits (or the scale or the rect's area is not above 0);
    // otherwise the largest that fits, one pixel below the context's side (cairo cannot clip to
    // a mask of the full side).
    static double contentsScaleFittingLargestContext(const platform::Rect& rect, double scale, std::int32_t contextType);
};
