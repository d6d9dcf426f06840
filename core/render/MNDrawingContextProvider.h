#pragma once

// The factory of drawing contexts. Every consumer that renders (each compositor, printing, the
// PDF and EPS writers, the accelerated canvas view, previews) makes its own provider; the
// provider keeps a small cache of objects (pipeline states and the like) for the contexts it
// makes, under 64-bit keys.
//
// The class also holds the process-wide state of drawing: the device with its command queue,
// its function cache, its named heaps and its quirk answers, and the drawing-call guard
// (MNDrawingCallGuard) that lets the application stop all drawing before it quits.
//
// Context families: type 0 (cairo bitmaps, PDF, EPS, external contexts) and type 1
// (accelerated: textures and the live view, on the device). The type-1 factories live in
// MNDrawingContextProvider_Accelerated.cpp, the cairo family's in
// MNDrawingContextProvider_CoreGraphics.cpp.

#include "core/render/MNDrawingCallGuard.h"

#include "platform/foundation/Object.h"
#include "platform/gpu/GpuTypes.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

class MNBaseDrawingContext;
class MNDrawingContextProviderMetalHeap;
class MNImageDescriptor;

namespace platform {
class GraphicsContext;
namespace gpu {
class CommandQueue;
class Device;
class Function;
class Texture;
} // namespace gpu
} // namespace platform

class MNDrawingContextProvider : public platform::Object
{
public:
    // The one heap the system makes, for temporary textures and buffers.
    static constexpr const char* kTemporaryTexturesHeapIdentifier = "temporaryTextures";
    static constexpr double kMaximumAcceleratedContextSide = 16368;
    static constexpr double kMaximumContextSide = 65536;

    MNDrawingContextProvider() = default;
    // A provider with an empty cache.
    static std::shared_ptr<MNDrawingContextProvider> create();

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void init();
    // Drops the cache while drawing calls are available (GPU objects may not be freed after
    // the quit has begun); otherwise leaves it alone.
    void teardown() override;

    // --- Object cache: keys are opaque 64-bit values, compared as numbers. Any thread.
    // A null object leaves an earlier value in place.
    void setCachedObjectForKey(std::shared_ptr<void> object, std::uint64_t key);
    std::shared_ptr<void> getCachedObjectForKey(std::uint64_t key) const;
    template <class T> std::shared_ptr<T> cachedObjectForKey(std::uint64_t key) const
    {
        return std::static_pointer_cast<T>(getCachedObjectForKey(key));
    }

    // --- Factories of the cairo family: new contexts owned by the caller. A width or height
    // below 1 is logged ("Drawing Context with Width/Height 0 requested") and still gives a
    // context, which then has no bitmap and draws nothing.
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t width, std::int64_t height, double contentsScale);
    // The caller keeps the graphics context alive as long as the drawing context.
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForCoreGraphicsExternalContextAndWidthAndHeightAndContentsScale(
        platform::GraphicsContext* context, std::int64_t width, std::int64_t height, double contentsScale);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithExistingMNImageDescriptorAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale);

    // --- Factories of the accelerated family.
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
        std::int64_t width, std::int64_t height, double contentsScale);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
        std::int64_t width, std::int64_t height, double contentsScale,
        std::optional<std::string> heapIdentifier);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForMetalTextureBackedMNImageDescriptorWithExistingMNImageDescriptorToCopyFromAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale);
    std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForMetalTextureBackedMNImageDescriptorToDirectlyDrawToTextureAndContentsScale(
        std::shared_ptr<MNImageDescriptor> descriptor, double contentsScale);
    std::shared_ptr<MNBaseDrawingContext> newDrawingContextForMTKView();

    // --- Process-wide
    // 16,368 x 16,368 pixels for type 1, 65,536 x 65,536 for every other type.
    static platform::Size maximumDrawingContextSizeForType(std::int32_t type);
    // What a context of the type can really be made at: the maximum above, and for the cairo
    // family no more than the platform's largest bitmap (32,767 pixels a side).
    static platform::Size largestMakeableDrawingContextSizeForType(std::int32_t type);

    // The device, made on first use; null when there is none.
    static std::shared_ptr<platform::gpu::Device> metalDevice();
    // Replaces the device (null: none) with its queue, quirk answers and heaps; for start-up
    // and tests.
    static void setMetalDevice(std::shared_ptr<platform::gpu::Device> device);
    static std::shared_ptr<platform::gpu::CommandQueue> sharedMetalCommandQueue();
    // Quirks read from the device's name.
    static bool isAppleDevice();
    static bool isIntelGMADevice();
    static bool isNvidiaDevice();
    static bool isDeviceThatDoesNotSupportR8TexturesBelow32kbIfSampleCountIsMoreThan1();
    static bool hasLowPowerDeviceAndRealGPU();
    // 0: no limit.
    static std::int64_t maximumBytesLengthOfVertexBuffers();

    // Created once per name; null (and nothing cached) for an unknown or empty name.
    static std::shared_ptr<const platform::gpu::Function>
    lockedGetMetalFunctionWithNameFromLibrary(const std::string& name);
    // Allocated bytes over the device's working-set budget; 0 without a device or a budget.
    static double gpuMemoryPressure();

    static void createHeapForIdentifierWithSize(const std::string& identifier, std::uint64_t size);
    static std::shared_ptr<MNDrawingContextProviderMetalHeap>
    heapForIdentifier(const std::string& identifier);
    // A new texture owned by the caller, from the named heap when possible: private storage is
    // asked of the heap ("Heap %@ is full" when it refuses), any other storage logs "Trying to
    // request texture from heap with storage mode != private"; both fall back to the device.
    // Null without a device or for a size the device cannot make.
    static std::shared_ptr<platform::gpu::Texture>
    createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
        platform::gpu::TextureType textureType, std::uint32_t width, std::uint32_t height,
        platform::gpu::PixelFormat pixelFormat, std::uint32_t sampleCount,
        platform::gpu::StorageMode storageMode, std::uint32_t usage,
        const std::optional<std::string>& heapIdentifier);

    // --- The drawing-call guard of the process (MNDrawingCallGuard::shared()).
    static bool drawingCallsAreAvailable();
    static void willBeginExecutingDrawingCalls();
    static void didEndExecutingDrawingCalls();
    static void preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
    // Bounded: false (logged) when running calls did not leave in time.
    static bool blockUntilAllDrawingCallsAreDoneExecuting(
        double timeoutSeconds = MNDrawingCallGuard::kDefaultQuitWaitSeconds);

private:
    static void logZeroSizeRequestIfNeeded(std::int64_t width, std::int64_t height);

    mutable std::mutex m_objectCacheLock;
    std::optional<std::unordered_map<std::uint64_t, std::shared_ptr<void>>> m_objectCache;
};
