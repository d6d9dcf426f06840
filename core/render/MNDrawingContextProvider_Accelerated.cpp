// The factories of the accelerated family (type 1: textures and the live view on the device).

#include "core/render/MNDrawingContextProvider.h"

#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNMTKViewMetalDrawingContext.h"
#include "core/render/MNTextureMetalDrawingContext.h"

namespace {

// Asks the descriptor for its texture with null for both the command buffer and the drawing
// context to suspend, so the request is tied to no frame in progress. A null descriptor gives a
// null texture, which the factories below pass on to the context's initialiser without a check.
std::shared_ptr<platform::gpu::Texture> textureOfDescriptor(const std::shared_ptr<MNImageDescriptor>& descriptor)
{
    if (!descriptor)
        return nullptr;
    return descriptor
        ->createMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(nullptr,
                                                                                                          nullptr);
}

} // namespace

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t width, std::int64_t height, double contentsScale)
{
    // No heap identifier is set here, so the context is not pointed at the temporary-texture heap
    // or any other; a caller that wants one uses the longer factory directly.
    return newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        width, height, contentsScale, std::nullopt);
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        std::int64_t width, std::int64_t height, double contentsScale, std::optional<std::string> heapIdentifier)
{
    // Only logs: a request of 0 x 100 writes the message and then continues with the same width
    // and height.
    logZeroSizeRequestIfNeeded(width, height);
    auto context = std::make_shared<MNTextureMetalDrawingContext>();
    context->initWithContextProviderAndWidthAndHeightAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), width, height, contentsScale);
    // Set after the initialiser has run, so the initialiser cannot see the identifier; it is in
    // place before the caller receives the context.
    context->setHeapIdentifierToUse(std::move(heapIdentifier));
    return context;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale)
{
    auto context = std::make_shared<MNTextureMetalDrawingContext>();
    // The texture goes in as a source to copy from, so the width and height are not passed and no
    // zero-size check takes place. The factory below for an existing descriptor to copy from
    // shares this path, so a change here affects both.
    context->initWithContextProviderAndPreexistingTextureToCopyFromAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), textureOfDescriptor(descriptor),
        contentsScale);
    return context;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithExistingMNImageDescriptorToCopyFromAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale)
{
    return newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToAndContentsScale(std::move(descriptor),
                                                                                                contentsScale);
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToTextureAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale)
{
    auto context = std::make_shared<MNTextureMetalDrawingContext>();
    // Here the descriptor's texture is itself the drawing target, unlike the two factories above,
    // which hand it over as a source to copy from.
    context->initWithContextProviderAndPreexistingTextureToDirectlyDrawToAndContentsScale(
        std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()), textureOfDescriptor(descriptor),
        contentsScale);
    return context;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::newDrawingContextForMTKView()
{
    auto context = std::make_shared<MNMTKViewMetalDrawingContext>();
    // Neither size nor scale is given at this point; the view arrives later, through
    // beginDrawingToMTKView.
    context->initWithContextProvider(std::static_pointer_cast<MNDrawingContextProvider>(shared_from_this()));
    return context;
}
