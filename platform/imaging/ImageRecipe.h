#pragma once

// One step of a filter image's recipe. Recipes are immutable and shared; evaluating one for a
// rectangle asks its inputs only for the pixels that rectangle needs.

#include "platform/graphics/Geometry.h"
#include "platform/imaging/PixelBuffer.h"

#include <memory>

namespace platform::imaging {

class ImageRecipe {
public:
    explicit ImageRecipe(const Rect& extent) : extent_(extent) {}
    virtual ~ImageRecipe() = default;
    ImageRecipe(const ImageRecipe&) = delete;
    ImageRecipe& operator=(const ImageRecipe&) = delete;

    // Where the image may be non-transparent (null: nowhere; infinite sides allowed).
    const Rect& extent() const { return extent_; }
    PixelRect pixelExtent() const { return PixelRect::covering(extent_); }

    // The pixels of `rect`: transparent outside the extent.
    PixelBuffer evaluate(const PixelRect& rect) const;

protected:
    // Fills `out` (zeroed, over the requested rectangle, which meets the extent).
    virtual void render(PixelBuffer& out) const = 0;

private:
    Rect extent_;
};

using RecipePointer = std::shared_ptr<const ImageRecipe>;

} // namespace platform::imaging
