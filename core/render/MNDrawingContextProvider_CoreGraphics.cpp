// The factories of the cairo family (type 0).

#include "core/render/MNDrawingContextProvider.h"

#include "core/render/MNExternalCoreGraphicsContextDrawingContext.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "core/render/MNPreexistingImageDescriptorCoreGraphicsDrawingContext.h"

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t width, std::int64_t height, double contentsScale)
{
    logZeroSizeRequestIfNeeded(width, height);
    auto context = std::make_shared<MNImageDescriptorCoreGraphicsDrawingContext>();
    // The context receives an owning pointer to this provider. The shared_from_this call works
    // only while a shared pointer owns the provider, so one built on the stack cannot make
    // contexts.
    context->initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), width, height, contentsScale);
    return context;
}

std::shared_ptr<MNBaseDrawingContext>
MNDrawingContextProvider::newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
    platform::GraphicsContext* graphicsContext, std::int64_t width, std::int64_t height, double contentsScale)
{
    // The size comes from the caller and is not compared with the graphics context; a width or
    // height below 1 is logged and passed on unchanged.
    logZeroSizeRequestIfNeeded(width, height);
    auto context = std::make_shared<MNExternalCoreGraphicsContextDrawingContext>();
    // The graphics context travels as a plain pointer, without a null check and without taking
    // ownership.
    context->initWithContextProviderAndExternalCoreGraphicsContextAndWidthAndHeightAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), graphicsContext, width,
        height, contentsScale);
    return context;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithExistingMNImageDescriptorAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale)
{
    auto context = std::make_shared<MNPreexistingImageDescriptorCoreGraphicsDrawingContext>();
    // No size is passed, so nothing is logged about zero sizes here. The descriptor, null or not,
    // is moved into the initialiser, and this function must not use it afterwards.
    context->initWithContextProviderAndPreexistingImageDescriptorAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), std::move(descriptor),
        contentsScale);
    return context;
}
