#pragma once

// Lanczos-3 resampling of a whole bitmap in the system layout (premultiplied BGRA), the same
// filter as "CILanczosScaleTransform" (the same weights, pixels beyond the image transparent,
// rings clamped to valid premultiplied colours), written for whole pictures: separable passes
// over bands of rows, in parallel, on 8-bit input, without building a filter image of floats
// for the whole picture. Coordinates are y-up like the filter's, so the two agree to rounding.

#include "platform/graphics/Image.h"

namespace platform::imaging {

// The Lanczos-3 weight of an offset in source pixels (already divided by the kernel's stretch).
double lanczos3Weight(double x);

// The image scaled by `scale` (both axes) into `width` x `height` pixels (the scaled size,
// rounded by the caller). Null for a null image, a scale that is not positive or a size below 1.
Image lanczosScaleImage(const Image& image, double scale, int width, int height);

} // namespace platform::imaging
