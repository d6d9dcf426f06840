/*
 * Wraps recipes as filter images and sends the transform, crop and composite shorthands through
 * the named filters, so either route gives the same result.
 */
#include "platform/imaging/FilterImage.h"

#include "platform/gpu/Texture.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Recipes.h"

namespace platform::imaging {

FilterImage FilterImage::emptyImage() { return FilterImage(recipes::empty()); }

FilterImage FilterImage::imageWithImage(const Image& image)
{
    return FilterImage(recipes::bitmap(image, false));
}

FilterImage FilterImage::imageWithColor(const Color& color)
{
    // Converting first gives four components to index, even for a grey colour.
    const Color c = color.toGenericRGB();
    const Rgba straight{float(c.components[0]), float(c.components[1]), float(c.components[2]), float(c.components[3])};
    // Recipes hold premultiplied colour: straight (1, 0, 0, 0.5) becomes (0.5, 0, 0, 0.5).
    return FilterImage(recipes::constant(recipes::premultiply(straight)));
}

FilterImage FilterImage::imageWithTexture(const gpu::Texture& texture)
{
    if (texture.pixelFormat() != gpu::PixelFormat::BGRA8Unorm || texture.sampleCount() != 1 || !texture.bytes())
        return FilterImage();
    // Evaluation comes later, so the copy keeps subsequent writes to the texture out of this
    // image.
    const Image copy = Image::createByCopyingBytes(texture.bytes(), int(texture.width()), int(texture.height()),
                                                   texture.bytesPerRow(), ImageFormat::bgraPremultiplied());
    // True puts row 0 at the bottom; imageWithImage passes false for top-first rows.
    return FilterImage(recipes::bitmap(copy, true));
}

Rect FilterImage::extent() const { return recipe_ ? recipe_->extent() : Rect::null(); }

FilterImage FilterImage::imageByApplyingTransform(const AffineTransform& transform) const
{
    // The name must stay registered, as filterWithName returns null for an unknown one.
    auto f = Filter::filterWithName("CIAffineTransform");
    f->setValueForKey(*this, "inputImage");
    f->setValueForKey(transform, "inputTransform");
    return f->outputImage();
}

FilterImage FilterImage::imageByCroppingToRect(const Rect& rect) const
{
    auto f = Filter::filterWithName("CICrop");
    f->setValueForKey(*this, "inputImage");
    // FilterValue has no rectangle kind, so the rect travels as four numbers.
    f->setValueForKey(FilterVector::fromRect(rect), "inputRectangle");
    return f->outputImage();
}

FilterImage FilterImage::imageByCompositingOverImage(const FilterImage& background) const
{
    auto f = Filter::filterWithName("CISourceOverCompositing");
    f->setValueForKey(*this, "inputImage");
    // The background is a required input: a null one makes the result null, while emptyImage()
    // leaves the foreground showing.
    f->setValueForKey(background, "inputBackgroundImage");
    return f->outputImage();
}

} // namespace platform::imaging
