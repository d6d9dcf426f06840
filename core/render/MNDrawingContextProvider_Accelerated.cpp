// The factories of the accelerated family (type 1: textures and the live view on the device).
// That family is not built yet, so every factory answers null; callers fall back to the cairo
// family, and the size limit of type 1 already holds for everything sized for it.

#include "core/render/MNDrawingContextProvider.h"

#include "core/render/MNBaseDrawingContext.h"

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t width, std::int64_t height, double contentsScale)
{
    return newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        width, height, contentsScale, std::nullopt);
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        std::int64_t width, std::int64_t height, double, std::optional<std::string>)
{
    logZeroSizeRequestIfNeeded(width, height);
    return nullptr;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToAndContentsScale(
        std::shared_ptr<MNImageDescriptor>, double)
{
    return nullptr;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithExistingMNImageDescriptorToCopyFromAndContentsScale(
        std::shared_ptr<MNImageDescriptor>, double)
{
    return nullptr;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToTextureAndContentsScale(
        std::shared_ptr<MNImageDescriptor>, double)
{
    return nullptr;
}

std::shared_ptr<MNBaseDrawingContext> MNDrawingContextProvider::newDrawingContextForMTKView()
{
    return nullptr;
}
