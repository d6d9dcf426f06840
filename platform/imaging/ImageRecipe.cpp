/*
 * Evaluates a recipe over a rectangle, calling render only where that meets the extent.
 */
#include "platform/imaging/ImageRecipe.h"

namespace platform::imaging {

PixelBuffer ImageRecipe::evaluate(const PixelRect& rect) const
{
    PixelBuffer out(rect);
    if (!rect.intersection(pixelExtent()).isEmpty())
        render(out);
    return out;
}

} // namespace platform::imaging
