/*
 * Sets up and tears down a compositor, stores its render settings and supplies drawing contexts
 * and GPU command buffers to the code that renders a pass. Setters store the new value and, when
 * automatic rebuilding is on, start a synchronous rebuild; container changes and the tint
 * notification lead to the same rebuild. A one-slot semaphore made at initialization guards
 * exclusive access, and teardown waits for it before dropping shared state. GPU work goes into the
 * buffer of the innermost scope on the calling thread if that scope belongs to this compositor,
 * otherwise into the buffer of the whole pass.
 */
#include "core/compositor/MNCompositor.h"

#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorDelegate.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorThreadCommandBufferScope.h"
#include "core/render/MNDrawingContextMNImageDescriptorProvider.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNTextureMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"

const platform::ClassInfo& MNCompositor::classInfo()
{
    // The function-local static registers the class once, on the first call, even when several
    // threads arrive together.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositor>("MNCompositor", platform::Object::classInfo()).registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositor)

MNCompositor::~MNCompositor()
{
    // Representations and planes hold each other; the last owner may have skipped teardown.
    for (const auto& representation : m_objectRepresentations)
        representation->teardown();
}

std::shared_ptr<MNCompositor> MNCompositor::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                   const std::shared_ptr<MNCompositorDelegate>& delegate,
                                                   std::int32_t optimizationMode)
{
    // Construction and initialization are separate steps because initialization calls
    // shared_from_this, which works only once a shared_ptr owns the compositor.
    auto compositor = std::make_shared<MNCompositor>();
    compositor->initWithObjectsContainerAndDelegateAndOptimizationMode(container, delegate, optimizationMode);
    return compositor;
}

std::shared_ptr<MNCompositor> MNCompositor::create(std::int32_t optimizationMode)
{
    // With a null container the compositor registers as nobody's delegate, so no container change
    // reaches it.
    return create(nullptr, nullptr, optimizationMode);
}

void MNCompositor::initWithObjectsContainerAndDelegateAndOptimizationMode(
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNCompositorDelegate>& delegate,
    std::int32_t optimizationMode)
{
    m_objectsContainer = container;
    m_delegate = delegate;
    m_optimizationMode = optimizationMode;
    // One slot, initially free: the first lock succeeds at once and a second one waits for the
    // unlock.
    m_exclusiveAccessSemaphore = std::make_shared<platform::DispatchSemaphore>(1);
    m_provider = MNDrawingContextProvider::create();
    // The observer captures a weak pointer. A strong one would form a cycle, because the
    // compositor holds the observer token, and the compositor would never be freed.
    std::weak_ptr<MNCompositor> weak = std::static_pointer_cast<MNCompositor>(shared_from_this());
    m_appearanceObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MNAppearanceHelper::kGeneralTintDidChangeNotificationName, nullptr, [weak](const platform::Notification&) {
            if (auto compositor = weak.lock())
                compositor->appearanceChanged();
        });
    if (container)
        container->addDelegate(std::static_pointer_cast<MNCompositor>(shared_from_this()));
}

// Must run while a shared_ptr still owns the compositor, since leaving the container calls
// shared_from_this; the destructor could not do this. The order matters: wait for the running
// pass, mark as torn down, cut the incoming notifications, then release what is left.
void MNCompositor::teardown()
{
    if (m_tornDown)
        return;
    // The semaphore is null if initialization never ran, and then there is nothing to wait for.
    // Once it is reset, locking and unlocking do nothing and tryLockForExclusiveAccess returns
    // false.
    if (m_exclusiveAccessSemaphore) {
        synchronouslyWaitUntilRebuildOnBackgroundQueIsDone();
        m_exclusiveAccessSemaphore.reset();
    }
    // Set before the waiting completions run below, so that a completion which asks for another
    // rebuild meets a compositor already marked as torn down.
    m_tornDown = true;
    if (m_provider)
        m_provider->teardown();
    m_provider.reset();
    m_appearanceObserver.remove();
    if (m_objectsContainer) {
        m_objectsContainer->removeDelegate(std::static_pointer_cast<MNCompositor>(shared_from_this()));
        m_objectsContainer.reset();
    }
    // Loops over a copy, so the iteration stays valid even if tearing down a representation
    // changes the member set.
    for (const auto& representation : RepresentationSet(m_objectRepresentations))
        representation->teardown();
    m_objectRepresentations.clear();
    m_keyToRepresentation.clear();
    // The completions are moved out under the retry lock and called after it is released. A
    // handler that calls back into the compositor would otherwise block on a mutex its own thread
    // holds.
    std::vector<CompletionHandler> pending;
    {
        std::lock_guard lock(m_retryLock);
        if (m_delayedScheduledRebuildTimer)
            m_delayedScheduledRebuildTimer->invalidate();
        m_delayedScheduledRebuildTimer.reset();
        if (m_pendingRequest)
            pending = std::move(m_pendingRequest->completions);
        m_pendingRequest.reset();
    }
    // Requests waiting for the retry still hear back.
    for (const auto& completion : pending)
        if (completion)
            completion();
    {
        // This call takes changesRecordingLock itself, so it has to come before the lock_guard
        // below; the mutex is not recursive.
        forgetRecordedPlaneChanges();
        std::lock_guard lock(m_changesRecordingLock);
        m_recordedAddedPlanes.clear();
        m_recordedRemovedPlanes.clear();
        m_copiedContentsChanged.clear();
        m_copiedGeometryChanged.clear();
        m_copiedAdded.clear();
        m_copiedRemoved.clear();
    }
    m_objectsChangedDuringUserChanges.clear();
    m_reducedTransparency.reset();
    m_reducedTransparencyForPass.reset();
    m_commandBufferForRebuildRender.reset();
    m_delegate.reset();
    platform::Object::teardown();
}

// Each plane is told that its recorded change is gone while the lock is still held, and only then
// is the set emptied. A plane left believing it is still recorded could change later without being
// entered again. A plane in both sets is told twice.
void MNCompositor::forgetRecordedPlaneChanges()
{
    std::lock_guard lock(m_changesRecordingLock);
    for (auto* recorded : {&m_recordedContentsChangedPlanes, &m_recordedGeometryChangedPlanes}) {
        for (const auto& plane : *recorded)
            plane->forgetRecordedChangesAfterHandOff();
        recorded->clear();
    }
}

// --- Exclusive access -------------------------------------------------------------------------

void MNCompositor::lockForExclusiveAccess()
{
    // The local shared_ptr keeps the semaphore alive during the wait, even if teardown resets the
    // member meanwhile.
    if (auto semaphore = m_exclusiveAccessSemaphore)
        semaphore->wait();
}

bool MNCompositor::tryLockForExclusiveAccess()
{
    auto semaphore = m_exclusiveAccessSemaphore;
    // Never blocks; false means either that the slot is taken or that there is no semaphore.
    return semaphore && semaphore->tryWait();
}

void MNCompositor::unlockForExclusiveAccess()
{
    if (auto semaphore = m_exclusiveAccessSemaphore)
        semaphore->signal();
}

// --- Settings ---------------------------------------------------------------------------------

void MNCompositor::rebuildIfAutomatic()
{
    // Common last step of the plain setters. With automatic rebuilding off, the new value just
    // waits for the next rebuild, so several settings can be changed at the cost of one pass.
    if (m_autoRebuildForProperties)
        rebuildAndRenderObjectRepresentationsSynchronously();
}

void MNCompositor::setContentsScale(double scale)
{
    // Setting an unchanged value returns early and costs no rebuild; the other setters follow the
    // same pattern.
    if (scale == m_contentsScale)
        return;
    m_contentsScale = scale;
    rebuildIfAutomatic();
}

void MNCompositor::setRenderingMode(std::int32_t mode)
{
    if (mode == m_renderingMode)
        return;
    m_renderingMode = mode;
    rebuildIfAutomatic();
}

void MNCompositor::setSampleCountForIntermediateMetalContexts(std::int64_t count)
{
    if (count == m_sampleCount)
        return;
    m_sampleCount = count;
    rebuildIfAutomatic();
}

void MNCompositor::setSmoothsEdgesByCoverageInIntermediateMetalContexts(bool smooth)
{
    if (smooth == m_smoothsEdgesByCoverage)
        return;
    m_smoothsEdgesByCoverage = smooth;
    rebuildIfAutomatic();
}

void MNCompositor::setFlatnessToUseWhenFlatteningPaths(double flatness)
{
    if (flatness == m_flatness)
        return;
    m_flatness = flatness;
    rebuildIfAutomatic();
}

void MNCompositor::setCoarseFlatnessToUseWhenFlatteningPaths(double flatness)
{
    if (flatness == m_coarseFlatness)
        return;
    m_coarseFlatness = flatness;
    rebuildIfAutomatic();
}

void MNCompositor::setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(bool on)
{
    if (on == m_appearanceColoring)
        return;
    m_appearanceColoring = on;
    rebuildIfAutomatic();
}

void MNCompositor::setAntiAliasingEnabledForCoreGraphicsBasedContexts(bool enabled)
{
    if (enabled == m_antiAliasing)
        return;
    m_antiAliasing = enabled;
    rebuildIfAutomatic();
}

void MNCompositor::setRenderAntiAliasingBitmapUnderlays(bool render)
{
    if (render == m_renderAntiAliasingBitmapUnderlays)
        return;
    m_renderAntiAliasingBitmapUnderlays = render;
    if (m_autoRebuildForProperties) {
        // Existing representations were built under the old setting, so they are flushed first to
        // make the rebuild start from nothing.
        flushAllObjectRepresenations();
        rebuildAndRenderObjectRepresentationsSynchronously();
    }
}

void MNCompositor::setColorSpaceName(const std::optional<std::string>& name)
{
    // No name counts as "sRGB", so passing nullopt to a compositor that still has its default name
    // changes nothing.
    const std::string value = name.value_or("sRGB");
    if (value == m_colorSpaceName)
        return;
    m_colorSpaceName = value;
    if (m_autoRebuildForProperties) {
        flushAllObjectRepresenations();
        rebuildAndRenderObjectRepresentationsSynchronously();
    }
}

void MNCompositor::setObjectsToDrawWithReducedTransparency(const std::optional<ObjectSet>& objects)
{
    if (objects == m_reducedTransparency)
        return;
    // Objects leaving the set are marked as well as those entering it, because both change their
    // look. Going from {A, B} to {B, C} marks A and B here and B and C below. No rebuild is
    // requested directly.
    if (m_reducedTransparency)
        for (const auto& object : *m_reducedTransparency)
            object->markContentAsDirty();
    m_reducedTransparency = objects;
    if (m_reducedTransparency)
        for (const auto& object : *m_reducedTransparency)
            object->markContentAsDirty();
}

void MNCompositor::setPresumeObjectsContainerIsEmptyToSaveMemory(bool presume)
{
    if (presume == m_presumeEmpty)
        return;
    m_presumeEmpty = presume;
    // Unlike the other settings, this one rebuilds even when automatic rebuilding for properties
    // is off.
    rebuildAndRenderObjectRepresentationsSynchronously();
}

// --- User gestures ----------------------------------------------------------------------------

void MNCompositor::beginUserChanges()
{
    // Clears what an earlier gesture left behind, so the longest pass time and the changed objects
    // describe the new gesture alone.
    m_longestRenderingPassDuringUserChanges = 0;
    m_objectsChangedDuringUserChanges.clear();
    m_userIsChanging = true;
}

void MNCompositor::endUserChanges()
{
    m_longestRenderingPassDuringUserChanges = 0;
    m_objectsChangedDuringUserChanges.clear();
    // The flag is cleared before the rebuild, so this final pass no longer counts as part of the
    // gesture. It runs whatever the automatic settings say.
    m_userIsChanging = false;
    rebuildAndRenderObjectRepresentationsSynchronously();
}

void MNCompositor::objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&)
{
    // Collected before the rebuild, so the pass already finds these objects in the set. The set
    // removes duplicates when an object changes many times in one gesture.
    if (m_userIsChanging)
        m_objectsChangedDuringUserChanges.insert(objects.begin(), objects.end());
    if (m_autoRebuildForContainerChanges)
        rebuildAndRenderObjectRepresentationsSynchronously();
}

void MNCompositor::appearanceChanged()
{
    // A tint change matters only in rendering mode 2; in other modes the notification is ignored.
    if (m_autoRebuildForProperties && m_renderingMode == 2)
        rebuildAndRenderObjectRepresentationsSynchronously();
}

// --- Services for filters ---------------------------------------------------------------------

namespace {

// The innermost command-buffer scope open on this thread, if any.
thread_local MNCompositorThreadCommandBufferScope* t_commandBufferScope = nullptr;

} // namespace

// Scopes form a stack per thread, linked through m_outer. They must be destroyed on the thread
// that opened them and in reverse order, or the thread would be left with a wrong innermost scope.
MNCompositorThreadCommandBufferScope::MNCompositorThreadCommandBufferScope(const MNCompositor& compositor)
    : m_owner(&compositor), m_outer(t_commandBufferScope)
{
    t_commandBufferScope = this;
}

MNCompositorThreadCommandBufferScope::~MNCompositorThreadCommandBufferScope()
{
    // The outer scope becomes current again before the commit. The commit does not wait for the
    // GPU, and a scope that never asked for a buffer commits nothing.
    t_commandBufferScope = m_outer;
    if (m_buffer)
        m_buffer->commit();
}

std::shared_ptr<platform::gpu::CommandBuffer>*
MNCompositorThreadCommandBufferScope::slotOnThisThreadFor(const MNCompositor& compositor)
{
    // Only the innermost scope is compared. If it belongs to another compositor the result is null
    // and the caller falls back to the pass's buffer.
    auto* scope = t_commandBufferScope;
    return scope && scope->m_owner == &compositor ? &scope->m_buffer : nullptr;
}

namespace {

// The buffer the calls below use on this thread: the scope's own, or else the pass's.
std::shared_ptr<platform::gpu::CommandBuffer>& slotOnThisThread(const MNCompositor& compositor,
                                                                std::shared_ptr<platform::gpu::CommandBuffer>& pass)
{
    // Returns a reference to the slot itself, so callers can fill, empty or replace the buffer in
    // place. It must not outlive the scope it may point into.
    auto* own = MNCompositorThreadCommandBufferScope::slotOnThisThreadFor(compositor);
    return own ? *own : pass;
}

} // namespace

std::shared_ptr<platform::gpu::CommandBuffer> MNCompositor::commandBufferForRebuildRender()
{
    auto& slot = slotOnThisThread(*this, m_commandBufferForRebuildRender);
    // Created on first demand, so a pass without GPU work makes no buffer. Later calls on the same
    // slot get the same buffer until it is taken or replaced.
    if (!slot) {
        if (auto queue = MNDrawingContextProvider::sharedMetalCommandQueue())
            slot = queue->commandBuffer();
    }
    return slot;
}

std::shared_ptr<platform::gpu::CommandBuffer> MNCompositor::takeCommandBufferForRebuildRender()
{
    // Empties the slot, so the caller becomes responsible for committing the buffer and the next
    // request makes a new one. Inside a scope, the scope then has nothing left to commit.
    return std::exchange(slotOnThisThread(*this, m_commandBufferForRebuildRender), nullptr);
}

// Blocks until the GPU has finished the work recorded so far, so its results can be read. A
// committed buffer accepts no more work, hence the fresh one afterwards. An empty slot means
// nothing is outstanding and no buffer is made.
void MNCompositor::commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer()
{
    auto& slot = slotOnThisThread(*this, m_commandBufferForRebuildRender);
    if (!slot)
        return;
    slot->commit();
    slot->waitUntilCompleted();
    slot.reset();
    if (auto queue = MNDrawingContextProvider::sharedMetalCommandQueue())
        slot = queue->commandBuffer();
}

std::shared_ptr<MNBaseDrawingContext>
MNCompositor::newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
    std::int64_t width, std::int64_t height, double contentsScale,
    const std::shared_ptr<MNDrawingContextProvider>& provider, bool onlyForTemporaryUse, std::int32_t contextType)
{
    // The automatic type depends on two settings: optimization mode 1 with rendering mode 0 or 2
    // is accelerated, while rendering mode 1 or any other optimization mode gives Core Graphics.
    bool accelerated = false;
    if (contextType == MNBaseDrawingContext::kTypeAccelerated)
        accelerated = true;
    else if (contextType == kContextTypeAutomatic)
        accelerated = m_optimizationMode == 1 && m_renderingMode != 1;
    else if (contextType != MNBaseDrawingContext::kTypeCoreGraphics)
        return nullptr;

    if (accelerated) {
        // The accelerated branch draws from the provider passed in, whereas the Core Graphics
        // branch below uses the compositor's own.
        if (!provider)
            return nullptr;
        auto context =
            provider
                ->newDrawingContextForMetalTextureBackedMNImageDescriptorWithWidthAndHeightAndContentsScaleWithHeapIdentifierToUse(
                    width, height, contentsScale,
                    onlyForTemporaryUse
                        ? std::optional<std::string>(MNDrawingContextProvider::kTemporaryTexturesHeapIdentifier)
                        : std::nullopt);
        if (auto texture = std::dynamic_pointer_cast<MNTextureMetalDrawingContext>(context)) {
            // Kept contexts give up multisampling once half the device's working set is in use.
            const bool full = onlyForTemporaryUse || MNDrawingContextProvider::gpuMemoryPressure() < 0.5;
            // With a sample count of 4 and a memory pressure of 0.6, a temporary context still
            // gets 4 samples and a kept one gets 1.
            texture->setSampleCount(full ? m_sampleCount : 1);
            texture->setSmoothsEdgesByCoverage(m_smoothsEdgesByCoverage);
        }
        return context;
    }
    // The provider is null before initialization and after teardown, so no context can be made
    // then.
    if (!m_provider)
        return nullptr;
    auto context =
        m_provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
            width, height, contentsScale);
    if (auto cairo = std::dynamic_pointer_cast<MNBaseCoreGraphicsDrawingContext>(context))
        cairo->setShouldAntiAlias(m_antiAliasing);
    return context;
}

std::shared_ptr<MNBaseDrawingContext>
MNCompositor::newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(std::int64_t width,
                                                                                std::int64_t height,
                                                                                std::int32_t contextType)
{
    // The picture context is requested as a kept one at scale 1.0, so an accelerated one can lose
    // multisampling under memory pressure.
    return newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        width, height, 1.0, m_provider, false, contextType);
}
