/*
 * Answers questions about the one graphics device of the process and hands out its queue, heaps,
 * textures and shader functions, and keeps a small object cache for each provider. The static
 * calls share one state block: the first call that needs the device looks it up, derives the
 * queue, quirk flags and heaps under the state mutex, and later calls read the stored answers.
 * Shader functions have a lock of their own, and each provider guards its cache with its own.
 * Freeing that cache passes through the drawing-call guard, to which the last group of methods
 * simply forwards.
 */
#include "core/render/MNDrawingContextProvider.h"

#include "core/helpers/HelperLog.h"
#include "core/helpers/MNGPUDeviceSource.h"
#include "core/render/MNDrawingContextProviderMetalHeap.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Heap.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/Texture.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::size_t kInitialObjectCacheCapacity = 30;
constexpr std::int64_t kNvidiaMaximumVertexBufferBytes = 65536;

// Everything the class keeps for the whole process, set up on first use.
struct SharedDrawingState
{
    std::mutex mutex;
    // Kept apart from the device pointer, because null is a valid adopted device: once set, a
    // process without a device does not search again on each call.
    bool initialised = false;
    std::shared_ptr<platform::gpu::Device> device;
    std::shared_ptr<platform::gpu::CommandQueue> commandQueue;
    bool hasLowPowerDeviceAndRealGPU = false;
    bool isIntelGMADevice = false;
    bool isNvidiaDevice = false;
    bool isAppleDevice = false;
    bool isR8QuirkDevice = false;
    std::int64_t maximumBytesLengthOfVertexBuffers = 0;
    std::uint64_t recommendedWorkingSetSize = 0;
    // Belongs to the current device, so adopting another one empties the map. Anyone still holding
    // an entry keeps that heap alive through its shared pointer.
    std::map<std::string, std::shared_ptr<MNDrawingContextProviderMetalHeap>, std::less<>> heaps;

    // Guards only the function map, so creating a function, which happens under this lock, does
    // not hold up callers that ask about the device.
    std::mutex libraryLock;
    std::map<std::string, std::shared_ptr<const platform::gpu::Function>, std::less<>> functions;
};

SharedDrawingState& sharedState()
{
    // Never destroyed: rendering threads may still ask while the process exits.
    static SharedDrawingState* state = new SharedDrawingState();
    return *state;
}

// A text shorter than the prefix is simply unequal: "Inte" against "Intel" gives false, and
// position 0 is valid even for an empty text.
bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

void logFromProvider(std::string_view message)
{
    HelperLog::logFromObject("MNDrawingContextProvider", 0, message);
}

// Finds or makes the heap of that name; the caller holds the state mutex. The first size wins:
// asking again with a larger size returns the existing heap unchanged. A refused allocation stores
// nothing, so a later call with the same name tries again.
std::shared_ptr<MNDrawingContextProviderMetalHeap>
makeHeapLocked(SharedDrawingState& s, const std::string& identifier, std::uint64_t size)
{
    if (!s.device)
        return nullptr;
    auto found = s.heaps.find(identifier);
    if (found != s.heaps.end())
        return found->second;
    auto heap = s.device->newHeap(size, platform::gpu::StorageMode::Private);
    if (!heap)
        return nullptr;
    heap->setLabel(identifier);
    auto entry = std::make_shared<MNDrawingContextProviderMetalHeap>(std::move(heap), identifier);
    s.heaps.emplace(identifier, entry);
    return entry;
}

// The device's answers, its queue and the temporary-texture heap. Caller holds the mutex.
void adoptDeviceLocked(SharedDrawingState& s, std::shared_ptr<platform::gpu::Device> device)
{
    s.device = std::move(device);
    // Set before the null check below, so that an explicitly adopted null device stays in force
    // and is not replaced by the system default on the next query.
    s.initialised = true;
    // Everything derived from the previous device is reset before the early return, so with a null
    // device every query answers null, false or 0.
    s.commandQueue.reset();
    s.heaps.clear();
    s.isIntelGMADevice = s.isNvidiaDevice = s.isAppleDevice = s.isR8QuirkDevice = false;
    s.hasLowPowerDeviceAndRealGPU = false;
    s.maximumBytesLengthOfVertexBuffers = 0;
    s.recommendedWorkingSetSize = 0;
    if (!s.device)
        return;
    // One device per process here, so there is never a low-power one beside a real one.
    const std::string& name = s.device->name();
    // The flags rest on the reported name alone, and the prefix test is case-sensitive. The R8
    // quirk needs an exact match: "AMD Radeon R9 M290X" counts only because it is listed itself.
    s.isIntelGMADevice = startsWith(name, "Intel");
    s.isNvidiaDevice = startsWith(name, "NVIDIA");
    s.isAppleDevice = startsWith(name, "Apple");
    s.isR8QuirkDevice = name == "AMD Radeon R9 M290" || name == "AMD Radeon R9 M290X" ||
                        name == "AMD Radeon R9 M390" || name == "AMD Radeon R9 M370X";
    if (s.isNvidiaDevice)
        s.maximumBytesLengthOfVertexBuffers = kNvidiaMaximumVertexBufferBytes;
    s.recommendedWorkingSetSize = s.device->recommendedMaxWorkingSetSize();
    s.commandQueue = s.device->newCommandQueue();
    // Comes after the device and its budget are stored, since the helper reads the one and the
    // size is a quarter of the other: a budget of 8 GiB gives a heap of 2 GiB. On Intel and Apple
    // devices no such heap is made here, so textures asked from it come from the device instead.
    if (!s.isIntelGMADevice && !s.isAppleDevice)
        makeHeapLocked(s, MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier,
                       s.recommendedWorkingSetSize / 4);
}

// Hands the held lock back through the parameter, so the returned reference may be used only while
// the caller's lock object lives. The mutex is not recursive: a caller must let go of it before
// calling another method that comes through here.
SharedDrawingState& initialisedState(std::unique_lock<std::mutex>& lock)
{
    SharedDrawingState& s = sharedState();
    lock = std::unique_lock(s.mutex);
    if (!s.initialised)
        adoptDeviceLocked(s, platform::gpu::Device::systemDefault());
    return s;
}

} // namespace

const platform::ClassInfo& MNDrawingContextProvider::classInfo()
{
    static const platform::ClassInfo& info = platform::ClassBuilder<MNDrawingContextProvider>(
                                                 "MNDrawingContextProvider", platform::Object::classInfo())
                                                 .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNDrawingContextProvider)

std::shared_ptr<MNDrawingContextProvider> MNDrawingContextProvider::create()
{
    // Construction alone leaves the cache absent; init creates it. The provider has to be owned by
    // a shared pointer, because the context factories call shared_from_this.
    auto provider = std::make_shared<MNDrawingContextProvider>();
    provider->init();
    return provider;
}

void MNDrawingContextProvider::init()
{
    std::lock_guard lock(m_objectCacheLock);
    m_objectCache.emplace();
    m_objectCache->reserve(kInitialObjectCacheCapacity);
}

void MNDrawingContextProvider::teardown()
{
    {
        std::lock_guard lock(m_objectCacheLock);
        if (m_objectCache) {
            // The scope is held while the cache is released, so a quit that starts meanwhile waits
            // for the release to finish. The cached objects' destructors run with the cache lock
            // held and must not call back into this provider's cache.
            MNDrawingCallGuard::Scope scope;
            if (scope)
                m_objectCache.reset();
        }
    }
    platform::Object::teardown();
}

void MNDrawingContextProvider::setCachedObjectForKey(std::shared_ptr<void> object, std::uint64_t key)
{
    if (!object)
        return;
    std::lock_guard lock(m_objectCacheLock);
    // The cache is absent before init and after a teardown that dropped it; storing an object then
    // starts a new one. An existing value under the same key is replaced.
    if (!m_objectCache)
        m_objectCache.emplace();
    (*m_objectCache)[key] = std::move(object);
}

std::shared_ptr<void> MNDrawingContextProvider::getCachedObjectForKey(std::uint64_t key) const
{
    // The shared pointer is copied under the lock, so the caller's object survives a later
    // replacement or teardown.
    std::lock_guard lock(m_objectCacheLock);
    if (!m_objectCache)
        return nullptr;
    auto found = m_objectCache->find(key);
    return found == m_objectCache->end() ? nullptr : found->second;
}

void MNDrawingContextProvider::logZeroSizeRequestIfNeeded(std::int64_t width, std::int64_t height)
{
    if (width < 1 || height < 1)
        logFromProvider("Drawing Context with Width/Height 0 requested");
}

// --- Process-wide -----------------------------------------------------------------------------

platform::Size MNDrawingContextProvider::maximumDrawingContextSizeForType(std::int32_t type)
{
    if (type == 1)
        return platform::Size(kMaximumAcceleratedContextSide, kMaximumAcceleratedContextSide);
    return platform::Size(kMaximumContextSide, kMaximumContextSide);
}

platform::Size MNDrawingContextProvider::largestMakeableDrawingContextSizeForType(std::int32_t type)
{
    const platform::Size maximum = maximumDrawingContextSizeForType(type);
    if (type == 1)
        return maximum;
    // The bitmap limit is the smaller one for the cairo family: min(65536, 32767) gives 32767 a
    // side. Type 1 has returned above with its 16368.
    const double bitmap = platform::GraphicsContext::kMaximumBitmapSide;
    return platform::Size(std::min(maximum.width, bitmap), std::min(maximum.height, bitmap));
}

// Path descriptors (a floor below) take their GPU buffers from the shared device.
const bool kFloorsBelowUseTheSharedDevice =
    (MNGPUDeviceSource::setSource(&MNDrawingContextProvider::metalDevice), true);

std::shared_ptr<platform::gpu::Device> MNDrawingContextProvider::metalDevice()
{
    // The lock is declared here so that it outlives the copy of the returned shared pointer;
    // another thread replacing the device cannot interfere with that copy. The getters below
    // follow the same pattern.
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).device;
}

// Does not go through initialisedState, so replacing the device before first use never looks up
// the system default.
void MNDrawingContextProvider::setMetalDevice(std::shared_ptr<platform::gpu::Device> device)
{
    SharedDrawingState& s = sharedState();
    std::lock_guard lock(s.mutex);
    adoptDeviceLocked(s, std::move(device));
}

std::shared_ptr<platform::gpu::CommandQueue> MNDrawingContextProvider::sharedMetalCommandQueue()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).commandQueue;
}

bool MNDrawingContextProvider::isAppleDevice()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).isAppleDevice;
}

bool MNDrawingContextProvider::isIntelGMADevice()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).isIntelGMADevice;
}

bool MNDrawingContextProvider::isNvidiaDevice()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).isNvidiaDevice;
}

bool MNDrawingContextProvider::isDeviceThatDoesNotSupportR8TexturesBelow32kbIfSampleCountIsMoreThan1()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).isR8QuirkDevice;
}

bool MNDrawingContextProvider::hasLowPowerDeviceAndRealGPU()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).hasLowPowerDeviceAndRealGPU;
}

std::int64_t MNDrawingContextProvider::maximumBytesLengthOfVertexBuffers()
{
    std::unique_lock<std::mutex> lock;
    return initialisedState(lock).maximumBytesLengthOfVertexBuffers;
}

std::shared_ptr<const platform::gpu::Function>
MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary(const std::string& name)
{
    if (name.empty())
        return nullptr;
    SharedDrawingState& s = sharedState();
    // Held across lookup and creation, so two threads asking for the same name at once create the
    // function only once. A failed creation is not stored and is tried again on the next request.
    std::lock_guard lock(s.libraryLock);
    auto found = s.functions.find(name);
    if (found != s.functions.end())
        return found->second;
    auto function = platform::gpu::Library::defaultLibrary().newFunctionWithName(name);
    if (function)
        s.functions.emplace(name, function);
    return function;
}

double MNDrawingContextProvider::gpuMemoryPressure()
{
    std::shared_ptr<platform::gpu::Device> device;
    std::uint64_t budget = 0;
    {
        // Only the snapshot is taken under the mutex; the device is queried after its release,
        // kept alive by the local shared pointer.
        std::unique_lock<std::mutex> lock;
        SharedDrawingState& s = initialisedState(lock);
        device = s.device;
        budget = s.recommendedWorkingSetSize;
    }
    if (!device || budget == 0)
        return 0.0;
    // With 6 GiB allocated and a budget of 8 GiB this gives 0.75. The result is not clamped, so it
    // exceeds 1 once more than the budget is allocated.
    return static_cast<double>(device->currentAllocatedSize()) / static_cast<double>(budget);
}

void MNDrawingContextProvider::createHeapForIdentifierWithSize(const std::string& identifier,
                                                               std::uint64_t size)
{
    std::unique_lock<std::mutex> lock;
    makeHeapLocked(initialisedState(lock), identifier, size);
}

std::shared_ptr<MNDrawingContextProviderMetalHeap>
MNDrawingContextProvider::heapForIdentifier(const std::string& identifier)
{
    std::unique_lock<std::mutex> lock;
    SharedDrawingState& s = initialisedState(lock);
    auto found = s.heaps.find(identifier);
    return found == s.heaps.end() ? nullptr : found->second;
}

std::shared_ptr<platform::gpu::Texture> MNDrawingContextProvider::
    createRetainedMetalTextureForTextureTypeForWidthAndHeightAndPixelFormatAndSampleCountAndStorageModeAndUsageFromHeapWithIdentifierIfPossible(
        platform::gpu::TextureType textureType, std::uint32_t width, std::uint32_t height,
        platform::gpu::PixelFormat pixelFormat, std::uint32_t sampleCount,
        platform::gpu::StorageMode storageMode, std::uint32_t usage,
        const std::optional<std::string>& heapIdentifier)
{
    // Takes and releases the state mutex; heapForIdentifier below takes it again, so this method
    // must not hold it in between.
    auto device = metalDevice();
    if (!device)
        return nullptr;
    platform::gpu::TextureDescriptor descriptor =
        platform::gpu::TextureDescriptor::texture2D(pixelFormat, width, height);
    descriptor.usage = usage;
    descriptor.storageMode = storageMode;
    descriptor.sampleCount = sampleCount;
    descriptor.textureType = textureType;
    if (heapIdentifier) {
        if (storageMode == platform::gpu::StorageMode::Private) {
            // An identifier without a heap goes to the device without a log line; only a heap that
            // exists and refuses the texture is logged.
            if (auto heap = heapForIdentifier(*heapIdentifier)) {
                if (auto texture = heap->metalHeap()->newTexture(descriptor))
                    return texture;
                logFromProvider("Heap " + *heapIdentifier + " is full");
            }
        } else {
            logFromProvider("Trying to request texture from heap with storage mode != private");
        }
    }
    return device->newTexture(descriptor);
}

// --- Drawing-call guard ------------------------------------------------------------------------

bool MNDrawingContextProvider::drawingCallsAreAvailable()
{
    return MNDrawingCallGuard::shared().drawingCallsAreAvailable();
}

void MNDrawingContextProvider::willBeginExecutingDrawingCalls()
{
    // Each call needs one matching didEndExecutingDrawingCalls, on error paths too; otherwise the
    // call still counts as running and the wait at quit lasts until its timeout.
    MNDrawingCallGuard::shared().willBeginExecutingDrawingCalls();
}

void MNDrawingContextProvider::didEndExecutingDrawingCalls()
{
    MNDrawingCallGuard::shared().didEndExecutingDrawingCalls();
}

void MNDrawingContextProvider::preventAnybodyFromExecutingDrawingCallsFromThisPointForward()
{
    MNDrawingCallGuard::shared().preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
}

bool MNDrawingContextProvider::blockUntilAllDrawingCallsAreDoneExecuting(double timeoutSeconds)
{
    return MNDrawingCallGuard::shared().blockUntilAllDrawingCallsAreDoneExecuting(timeoutSeconds);
}
