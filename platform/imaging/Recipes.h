#pragma once

// The recipe kinds the named filters are built from. Per-pixel functions see premultiplied
// colours unless they say otherwise.

#include "platform/graphics/Image.h"
#include "platform/imaging/ImageRecipe.h"

#include <functional>

namespace platform::imaging::recipes {

// The extent of images without bounds: huge but finite, so that unions, intersections and
// offsets keep working.
Rect infiniteExtent();
bool isInfiniteExtent(const Rect& extent);

RecipePointer empty();
// Bitmap pixels in any layout Image reads; `bottomRowFirst` reads memory row 0 as y = 0.
RecipePointer bitmap(const Image& image, bool bottomRowFirst);
RecipePointer constant(const Rgba& premultiplied);

using PixelMap = std::function<Rgba(const Rgba&)>;
// f of every pixel of the input, over `extent`.
RecipePointer pointwise(RecipePointer input, PixelMap f, const Rect& extent);
// The same, with the colour un-premultiplied before f and premultiplied after (f sees and
// returns straight colour; fully transparent pixels are passed as (0, 0, 0, 0)).
RecipePointer pointwiseStraight(RecipePointer input, PixelMap f, const Rect& extent);

using PixelMix = std::function<Rgba(const Rgba& first, const Rgba& second)>;
RecipePointer binary(RecipePointer first, RecipePointer second, PixelMix f, const Rect& extent);

// f at every pixel centre (x + 0.5, y + 0.5).
using Generator = std::function<Rgba(double x, double y)>;
RecipePointer generator(Generator f, const Rect& extent);

// Each output pixel is the bilinear sample of the input at inverse(centre); a non-finite
// point gives transparent.
using PointMap = std::function<Point(Point)>;
RecipePointer warp(RecipePointer input, PointMap inverse, const Rect& extent);

// Pixels whose centre lies inside `rect` keep their colour; the extent is the intersection.
RecipePointer crop(RecipePointer input, const Rect& rect);

// A recipe that renders through a function of its own; `render` fills the zeroed buffer.
using RenderFunction = std::function<void(PixelBuffer& out)>;
RecipePointer custom(const Rect& extent, RenderFunction render);

// Un-premultiplied colour of a premultiplied pixel (transparent stays 0) and back.
Rgba unpremultiply(const Rgba& c);
Rgba premultiply(const Rgba& c);
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

} // namespace platform::imaging::recipes
