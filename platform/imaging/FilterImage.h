#pragma once

// An immutable image of the filter system: a recipe with an extent, evaluated only when it is
// rendered, and only for the rectangle asked for. Coordinates are y-up with the origin at the
// bottom left; extents may have negative origins or infinite sides (generators). Copies are
// cheap and share the recipe; any thread may read and render one.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/ImageRecipe.h"

#include <memory>

namespace platform::gpu {
class Texture;
}

namespace platform::imaging {

class FilterImage {
public:
    // The null image (a filter without output gives it).
    FilterImage() = default;
    explicit FilterImage(RecipePointer recipe) : recipe_(std::move(recipe)) {}

    // No pixels anywhere; its extent is the null rectangle.
    static FilterImage emptyImage();
    // A bitmap: extent (0, 0, width, height), its first row in memory the top row. Any layout
    // Image reads; a null image gives the null filter image.
    static FilterImage imageWithImage(const Image& image);
    // The colour everywhere (infinite extent), premultiplied by its alpha. Grey and RGB colours
    // become generic RGB; components are clamped to 0...1.
    static FilterImage imageWithColor(const Color& color);
    // A single-sample BGRA8 texture, copied: extent (0, 0, width, height) with the texture's
    // row 0 as the BOTTOM row, the way the image-filter side reads device textures (callers
    // flip it when they want it upright). Anything else gives the null image.
    static FilterImage imageWithTexture(const gpu::Texture& texture);

    bool isNull() const { return !recipe_; }
    explicit operator bool() const { return !isNull(); }
    // The null rectangle for the null and the empty image.
    Rect extent() const;
    bool isEmpty() const { return rectIsEmpty(extent()); }

    // Shorthands for the named filters of the same effect.
    FilterImage imageByApplyingTransform(const AffineTransform& transform) const;
    FilterImage imageByCroppingToRect(const Rect& rect) const;
    FilterImage imageByCompositingOverImage(const FilterImage& background) const;

    const RecipePointer& recipe() const { return recipe_; }

private:
    RecipePointer recipe_;
};

} // namespace platform::imaging
