/*
 * Backs a layer with a bitmap of its own, sized to the frame in backing pixels and handed to the
 * image layer base as its image descriptor. Regeneration makes a new bitmap, lets
 * drawContentInCGContextWithContentsScale fill it, then swaps it in and reports damage. Here a
 * backing change triggers that; after any other change to the content, regeneration has to be
 * called.
 */
#include "core/canvas/MNAcceleratedContextViewImageCGContextDrawLayer.h"

#include "core/canvas/MNAcceleratedContextView.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNAcceleratedContextViewImageCGContextDrawLayer::classInfo()
{
    // Built once, on the first call; the base's classInfo() is an argument, so the base class info
    // exists before this one registers.
    static const platform::ClassInfo& info = platform::ClassBuilder<MNAcceleratedContextViewImageCGContextDrawLayer>(
                                                 "MNAcceleratedContextViewImageCGContextDrawLayer",
                                                 MNAcceleratedContextViewImageLayer::classInfo())
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNAcceleratedContextViewImageCGContextDrawLayer)

void MNAcceleratedContextViewImageCGContextDrawLayer::teardown()
{
    // The bitmap is this layer's own.
    if (imageDescriptor())
        imageDescriptor()->teardown();
    MNAcceleratedContextViewImageLayer::teardown();
}

void MNAcceleratedContextViewImageCGContextDrawLayer::regenerateImageDescriptorAndDrawContent()
{
    // Without a view the scale is 0, which fails the size check below and ends in dropping the
    // bitmap.
    const double scale = view() ? view()->contentsScale() : 0.0;
    const double width = frame().size.width;
    const double height = frame().size.height;
    // Truncates: 10.5 points at scale 1.5 is 15.75, so 15 pixels; 0.4 points at scale 2 gives 0
    // and no bitmap.
    const auto pixelsWide = static_cast<std::int64_t>(width * scale);
    const auto pixelsHigh = static_cast<std::int64_t>(height * scale);
    std::shared_ptr<MNImageDescriptor> fresh;
    if (width > 0 && height > 0 && scale > 0 && pixelsWide >= 1 && pixelsHigh >= 1)
        fresh = MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
            pixelsWide, pixelsHigh, nullptr, std::nullopt, false);
    if (fresh) {
        if (platform::GraphicsContext* context = fresh->beginAccessingCGContext()) {
            context->saveGState();
            // Lets the drawing code work in points whatever the scale.
            context->scaleCTM(scale, scale);
            drawContentInCGContextWithContentsScale(*context, scale);
            context->restoreGState();
        }
        fresh->endAccessingCGContext();
        // The old bitmap is released only once its replacement is drawn.
        if (fresh != imageDescriptor()) {
            if (imageDescriptor())
                imageDescriptor()->teardown();
            setImageDescriptor(fresh);
        }
        requestRedisplay();
        return;
    }
    if (imageDescriptor()) {
        imageDescriptor()->teardown();
        setImageDescriptor(nullptr);
    }
}

void MNAcceleratedContextViewImageCGContextDrawLayer::viewDidChangeBackingProperties()
{
    MNAcceleratedContextViewImageLayer::viewDidChangeBackingProperties();
    regenerateImageDescriptorAndDrawContent();
}

void MNAcceleratedContextViewImageCGContextDrawLayer::drawContentInCGContextWithContentsScale(platform::GraphicsContext&,
                                                                                              double)
{
}
