// Rebuild requests, the representation rebuild with its z ranges, and the hand-off of plane
// changes to the delegate.

#include "core/compositor/MNCompositor.h"

#include "core/objects/MNBackgroundObject.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLogging.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorDelegate.h"
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"
#include "core/compositor/MNCompositorInstanceObjectRepresentation.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/compositor/MNCompositorEmbeddedDocumentObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <algorithm>

namespace {

// Runs the handlers in the order in which they were collected and skips empty ones. In a
// synchronous rebuild they run while exclusive access is still held, so a handler there must not
// wait for that access itself.
void callAll(const std::vector<MNCompositor::CompletionHandler>& completions)
{
    for (const auto& completion : completions)
        if (completion)
            completion();
}

} // namespace

// --- Requests ---------------------------------------------------------------------------------

void MNCompositor::rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(bool onBackgroundQueue,
                                                                                            CompletionHandler completion)
{
    std::vector<CompletionHandler> completions;
    // An empty handler is dropped here, so the list passed on may be empty; startRebuild still has
    // to treat that as a full request.
    if (completion)
        completions.push_back(std::move(completion));
    startRebuild(onBackgroundQueue, std::move(completions));
}

void MNCompositor::rebuildAndRenderObjectRepresentationsSynchronously()
{
    rebuildAndRenderObjectRepresentationsOnBackgroundQueWithCompletionHandler(false, nullptr);
}

// Takes one of three ways: answers at once when drawing is impossible, rebuilds on this thread
// after waiting for exclusive access, or hands the pass to a worker. The background way only tries
// for the access and turns into a delayed retry if a pass is still running, so that its caller
// does not block. On each way the handlers are either called or passed on with the request.
void MNCompositor::startRebuild(bool onBackgroundQueue, std::vector<CompletionHandler> completions)
{
    // A torn-down compositor answers at once instead of retrying for ever.
    if (!MNDrawingContextProvider::drawingCallsAreAvailable() || m_tornDown || !m_exclusiveAccessSemaphore) {
        // The handlers are called although nothing was rebuilt, so a call of a handler is no proof
        // that new planes exist.
        callAll(completions);
        return;
    }
    auto self = std::static_pointer_cast<MNCompositor>(shared_from_this());
    if (!onBackgroundQueue) {
        {
            // The synchronous rebuild does what a pending retry would have done; its requests
            // hear back with this one.
            std::lock_guard lock(m_retryLock);
            if (m_delayedScheduledRebuildTimer)
                m_delayedScheduledRebuildTimer->invalidate();
            m_delayedScheduledRebuildTimer.reset();
            if (m_pendingRequest) {
                for (auto& completion : m_pendingRequest->completions)
                    completions.push_back(std::move(completion));
                // Clearing the field also stops a timer callback that is already under way: it
                // compares the request it captured with this field and gives up when they differ.
                // The handlers taken over are appended, so the ones of this call run first.
                m_pendingRequest.reset();
            }
        }
        // Waited for only after m_retryLock has been released. The wait can last a whole
        // background pass, and the retry timer and other requests need m_retryLock in the
        // meantime.
        lockForExclusiveAccess();
        rebuildStartSteps();
        rebuildFreezePassSettings();
        rebuildObjectRepresentations();
        // The lambda captures the handlers by reference, so it has to run before this function
        // returns. The planes are delivered inside it, which means before exclusive access is
        // given back.
        renderObjectRepresentationsWithCompletionHandler([&](bool, const RepresentationList& rendered) {
            rebuildFinishingSteps(rendered, false, std::move(completions));
        });
        unlockForExclusiveAccess();
        return;
    }
    if (!tryLockForExclusiveAccess()) {
        // The first handler creates the pending request and the others are absorbed by it, so
        // three handlers still make one retry.
        for (auto& completion : completions)
            scheduleRetry(true, std::move(completion));
        // The loop above moved the handlers out but left the vector's size alone, so empty() still
        // tells whether there were any. A request without handlers needs its retry just the same.
        if (completions.empty())
            scheduleRetry(true, nullptr);
        return;
    }
    rebuildStartSteps();
    // Collected before the dispatch, so that the delegate and the container are asked on the
    // calling thread. The worker takes the list from this field in rebuildObjectRepresentations
    // instead of asking again.
    m_topLevelObjectsForBackgroundPass = topLevelObjectsForRebuild();
    // Frozen here, under the lock: the settings are the main thread's, which may change the
    // scale again while the pass runs on the worker.
    rebuildFreezePassSettings();
    // Exclusive access is taken on this thread and given back by the worker. That works because it
    // is a semaphore; a mutex would have to be unlocked by the thread that locked it.
    platform::Dispatch::globalQueue(platform::QualityOfService::UserInteractive)
        .async([self, completions = std::move(completions)]() mutable {
            self->rebuildObjectRepresentations();
            self->renderObjectRepresentationsWithCompletionHandler([&](bool, const RepresentationList& rendered) {
                self->rebuildFinishingSteps(rendered, true, std::move(completions));
            });
            // The pass lets go of the compositor before it opens the lock: a teardown waiting on
            // the lock must find this thread holding no reference, or the owner's last release
            // could leave the destruction (and the objects the compositor still holds) to this
            // worker while the main thread goes on.
            const auto semaphore = self->m_exclusiveAccessSemaphore;
            self.reset();
            if (semaphore)
                semaphore->signal();
        });
}

// Keeps at most one request waiting, with one timer. The request that creates it decides
// onBackgroundQueue for the ones absorbed later; those only add their handlers.
void MNCompositor::scheduleRetry(bool onBackgroundQueue, CompletionHandler completion)
{
    std::lock_guard lock(m_retryLock);
    if (m_pendingRequest) {
        // Absorbed by the pending retry, which stands for this request and calls its handler.
        if (completion)
            m_pendingRequest->completions.push_back(std::move(completion));
        return;
    }
    m_pendingRequest = std::make_shared<PendingRequest>();
    m_pendingRequest->onBackgroundQueue = onBackgroundQueue;
    if (completion)
        m_pendingRequest->completions.push_back(std::move(completion));
    // The timer holds the compositor weakly, so a waiting retry does not keep it alive. The
    // request itself is held strongly, which lets the callback still answer the handlers when the
    // compositor is gone.
    std::weak_ptr<MNCompositor> weak = std::static_pointer_cast<MNCompositor>(shared_from_this());
    auto request = m_pendingRequest;
    // The main run loop always runs; a worker's loop would never fire the retry.
    m_delayedScheduledRebuildTimer =
        platform::RunLoop::main().scheduleTimer(kRetryDelay, false, [weak, request](platform::Timer& timer) {
            timer.invalidate();
            auto self = weak.lock();
            if (!self) {
                callAll(request->completions);
                return;
            }
            std::vector<CompletionHandler> completions;
            {
                std::lock_guard lock(self->m_retryLock);
                // The captured pointer keeps the old request alive, so a newer one cannot have the
                // same address and the comparison is unambiguous.
                if (self->m_pendingRequest != request)
                    return; // taken over by a synchronous rebuild or teardown
                // Cleared before the rebuild starts. If exclusive access is still taken then,
                // scheduleRetry must find no pending request, or it would add the handlers to this
                // one, whose timer has already fired.
                self->m_pendingRequest.reset();
                self->m_delayedScheduledRebuildTimer.reset();
                completions = std::move(request->completions);
            }
            // Called after the lock's scope has ended, because startRebuild can come back to
            // scheduleRetry, which takes m_retryLock itself.
            self->startRebuild(request->onBackgroundQueue, std::move(completions));
        });
}

bool MNCompositor::hasPendingRetry() const
{
    std::lock_guard lock(m_retryLock);
    return m_pendingRequest != nullptr;
}

// Only sets a flag, which deliverRebuildEnd reads to withhold the plane changes. The copies
// already prepared stay stored and go out with a later delivery. Without a running rebuild the
// call is ignored; otherwise the flag would stay set and suppress the next delivery.
void MNCompositor::cancelCurrentRebuild()
{
    if (m_isCurrentlyRebuilding)
        m_isCurrentRebuildCanceled = true;
}

// Waits by taking exclusive access and giving it back at once. The background pass is then over,
// but its delivery was only queued on the main queue, so a caller on the main thread may return
// before the delegate and the handlers have heard of it.
void MNCompositor::synchronouslyWaitUntilRebuildOnBackgroundQueIsDone()
{
    lockForExclusiveAccess();
    unlockForExclusiveAccess();
}

// Opens the bracket of drawing calls that rebuildFinishingSteps closes. The rebuilding flag is set
// before the delegate is told, so a cancel from within that callback already counts.
void MNCompositor::rebuildStartSteps()
{
    MNDrawingContextProvider::willBeginExecutingDrawingCalls();
    m_isCurrentlyRebuilding = true;
    if (auto delegate = this->delegate())
        delegate->compositorWillBeginRebuild(*this);
}

void MNCompositor::rebuildFreezePassSettings()
{
    m_passContentsScale = m_contentsScale;
    m_reducedTransparencyForPass = m_reducedTransparency;
}

// Runs on the thread that rendered. Post-processing comes first, so that plane changes it records
// still join this hand-off, and the copies are made before exclusive access opens. For a
// background pass only the delivery moves to the main queue.
void MNCompositor::rebuildFinishingSteps(const RepresentationList& rendered, bool onBackgroundQueue,
                                         std::vector<CompletionHandler> completions)
{
    for (const auto& representation : rendered)
        representation->postProcessAfterRender();
    prepareToSendObjectRepresentationPlaneChangesToDelegate();
    MNDrawingContextProvider::didEndExecutingDrawingCalls();
    if (!onBackgroundQueue) {
        deliverRebuildEnd(false, std::move(completions));
        return;
    }
    // The queued block holds a strong reference, so the compositor is still there when the main
    // queue gets to the delivery.
    auto self = std::static_pointer_cast<MNCompositor>(shared_from_this());
    platform::Dispatch::mainQueue().async([self, completions = std::move(completions)]() mutable {
        self->deliverRebuildEnd(true, std::move(completions));
    });
}

// A cancelled rebuild leaves out the plane changes together with their begin and end calls. Its
// handlers and compositorDidEndRebuild are still called, so whoever waits for the end is not left
// waiting. The flag is reset here, which limits a cancel to one delivery.
void MNCompositor::deliverRebuildEnd(bool onBackgroundQueue, std::vector<CompletionHandler> completions)
{
    auto delegate = this->delegate();
    if (!m_isCurrentRebuildCanceled) {
        if (delegate)
            delegate->compositorWillBeginChangesToPlanes(*this);
        sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
        if (delegate)
            delegate->compositorDidEndChangesToPlanesOnBackgroundQue(*this, onBackgroundQueue);
    }
    m_isCurrentRebuildCanceled = false;
    callAll(completions);
    m_isCurrentlyRebuilding = false;
    if (delegate)
        delegate->compositorDidEndRebuild(*this);
}

// --- Representations --------------------------------------------------------------------------

std::size_t MNCompositor::RepresentationKeyHash::operator()(const RepresentationKey& key) const noexcept
{
    // Addresses differ mostly in their middle bits: mix them all down (the 64-bit finaliser of
    // splitmix64), the chain folded in link by link.
    auto mix = [](std::uint64_t x) {
        // Each step can be undone: an xor with the value's own right shift, or a multiplication by
        // an odd number. Two different 64-bit inputs therefore never give the same result.
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 31;
        return x;
    };
    std::uint64_t h = mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(key.object)));
    // The running hash goes into each step, so the order of the links matters and not just which
    // links there are. An empty chain leaves the mixed object address alone.
    for (const void* link : key.chain)
        h = mix(h ^ (std::uint64_t(reinterpret_cast<std::uintptr_t>(link)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
    return std::size_t(h);
}

// Identifies a representation by addresses: the object and the representations through which it
// was reached. An object shown directly has the key (O, empty); the same object shown through an
// instance representation R has (O, R), so both can exist side by side. The key owns nothing, so
// an entry has to leave the index before its object or a link is freed and the address can be used
// again.
MNCompositor::RepresentationKey MNCompositor::keyForObjectFromInstanceObjectRepresentations(
    const std::shared_ptr<MNBaseObject>& object, const RepresentationList& chain)
{
    RepresentationKey key;
    key.object = object.get();
    if (!chain.empty()) {
        key.chain.reserve(chain.size());
        for (const auto& representation : chain)
            key.chain.push_back(representation.get());
    }
    return key;
}

// Only looks up and never creates. The chain must hold the same representations in the same order
// as during the rebuild; a null object or an unknown key gives null.
MNCompositor::RepresentationPointer MNCompositor::findObjectRepresentationForObjectFromInstanceObjectRepresentations(
    const std::shared_ptr<MNBaseObject>& object, const RepresentationList& chain) const
{
    if (!object)
        return nullptr;
    const auto found = m_keyToRepresentation.find(keyForObjectFromInstanceObjectRepresentations(object, chain));
    return found == m_keyToRepresentation.end() ? nullptr : found->second;
}

// Sorts a copy from lowest to highest range end, with the lower start first when the ends are
// equal. Representations equal in both come in no fixed order.
MNCompositor::RepresentationList MNCompositor::objectRepresentationsSortedByToZRange() const
{
    RepresentationList sorted(m_objectRepresentations.begin(), m_objectRepresentations.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a->toZRange() != b->toZRange())
            return a->toZRange() < b->toZRange();
        return a->fromZRange() < b->fromZRange();
    });
    return sorted;
}

// The argument must not refer to an element of m_objectRepresentations or of the index: erasing it
// there would destroy the pointer that is still needed for teardown. The callers here pass
// elements of their own copies.
void MNCompositor::removeRepresentation(const RepresentationPointer& representation)
{
    // Filed under its object and chain, which it keeps: looked up directly, with a walk of the
    // whole index only should it not be there.
    auto entry = m_keyToRepresentation.find(keyForObjectFromInstanceObjectRepresentations(
        representation->object(), representation->instantiatedFromInstanceObjectRepresentations()));
    // The key can lead to an entry that holds another representation. That entry must stay, so the
    // walk looks for the one that really holds this representation.
    if (entry == m_keyToRepresentation.end() || entry->second != representation)
        entry = std::find_if(m_keyToRepresentation.begin(), m_keyToRepresentation.end(),
                             [&](const auto& filed) { return filed.second == representation; });
    // Told while still filed in both places; teardown follows once neither the set nor the index
    // leads to the representation any more.
    representation->willBeRemoved();
    m_objectRepresentations.erase(representation);
    if (entry != m_keyToRepresentation.end())
        m_keyToRepresentation.erase(entry);
    else
        MNLogging::logFromObjectTypeMessage("MNCompositor", 0, "NO IDENTIFIER FOUND WHILE REMOVING OBJECT REP");
    representation->teardown();
}

void MNCompositor::flushAllObjectRepresenations()
{
    // Walks a copy of the set, because each removal erases from the member.
    for (const auto& representation : RepresentationSet(m_objectRepresentations))
        removeRepresentation(representation);
    // Plane changes recorded by the removals go to the delegate right away instead of waiting for
    // the next rebuild, and without the begin and end calls that deliverRebuildEnd puts around
    // them.
    prepareToSendObjectRepresentationPlaneChangesToDelegate();
    sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges();
}

// No answer from the delegate means the container's own objects are used, while an empty list is
// an answer and means nothing is shown. An empty result makes the rebuild remove the existing
// representations.
MNBaseObjectList MNCompositor::topLevelObjectsForRebuild()
{
    MNBaseObjectList objects;
    if (!m_presumeEmpty && m_objectsContainer) {
        std::optional<MNBaseObjectList> answer;
        if (auto delegate = this->delegate())
            answer = delegate->compositorRequestsTopLevelObjectsForRebuildForObjectsContainer(*this, *m_objectsContainer);
        objects = answer ? *answer : m_objectsContainer->objects();
    }
    return objects;
}

void MNCompositor::rebuildObjectRepresentations()
{
    MNBaseObjectList objects;
    if (m_topLevelObjectsForBackgroundPass) {
        objects = std::move(*m_topLevelObjectsForBackgroundPass);
        // The list serves one pass. Left in place, it would be taken, already moved from, by a
        // later synchronous rebuild, which has to ask afresh.
        m_topLevelObjectsForBackgroundPass.reset();
    } else {
        objects = topLevelObjectsForRebuild();
    }
    RepresentationSet used;
    used.reserve(m_objectRepresentations.size());
    // Each object gets an equal step and uses three quarters of it, so that neighbouring ranges
    // stay apart. With a step of 8, the first object gets 1 to 7 and the second 9 to 15.
    const double step = objects.empty() ? 0 : kTopLevelZScale / double(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const double from = double(i) * step + 1;
        rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
            objects[i], nullptr, used, from, from + 0.75 * step, {}, false, nullptr, nullptr);
    }
    // Every used representation is one of ours: equal counts mean none is left over, and a drag
    // step over a large canvas skips copying and probing the whole set.
    if (used.size() == m_objectRepresentations.size())
        return;
    // Collected first and removed afterwards, since removeRepresentation erases from the set
    // walked here.
    RepresentationList unused;
    for (const auto& representation : m_objectRepresentations)
        if (!used.count(representation))
            unused.push_back(representation);
    for (const auto& representation : unused)
        removeRepresentation(representation);
}

// Handles one object and, depth first, what it contains or shows. It finds or creates the
// representation, gives it a z range, goes through the parts, and only then judges whether content
// and geometry are current. An object left out by an early return is missing from the used set, so
// its old representation is removed after the pass. Such returns may leave the two reports
// untouched, so callers set them to false beforehand.
void MNCompositor::
    rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
        const std::shared_ptr<MNBaseObject>& object, const RepresentationPointer& superRepresentation,
        RepresentationSet& used, double from, double to, const RepresentationList& chain, bool superWasInstance,
        bool* dirtyContent, bool* dirtyGeometry)
{
    // A hidden object is skipped unless it is the root of an instance: the instance shows its root
    // even when the root itself is hidden.
    if (!object || (!object->visible() && !superWasInstance))
        return;
    const RepresentationKey key = keyForObjectFromInstanceObjectRepresentations(object, chain);
    if (!object->objectIsValid(nullptr)) {
        // An invalid object that was represented until now reports itself as dirty, so that what
        // contains it is redone without it. One that had no representation changes nothing.
        if (m_keyToRepresentation.count(key)) {
            if (dirtyContent)
                *dirtyContent = true;
            if (dirtyGeometry)
                *dirtyGeometry = true;
        }
        return;
    }
    if (!shouldRebuildObjectWithUsedObjectRepresentationsFromInstanceObjectRepresentations(object, used, chain))
        return;

    RepresentationPointer representation;
    if (const auto found = m_keyToRepresentation.find(key); found != m_keyToRepresentation.end()) {
        representation = found->second;
    } else {
        auto self = std::static_pointer_cast<MNCompositor>(shared_from_this());
        if (std::dynamic_pointer_cast<MNGroupObject>(object)) {
            auto group = std::make_shared<MNCompositorGroupObjectRepresentation>();
            group->initWithObjectAndCompositor(object, self);
            representation = group;
        } else if (std::dynamic_pointer_cast<MNInstanceObject>(object)) {
            auto instance = std::make_shared<MNCompositorInstanceObjectRepresentation>();
            instance->initWithObjectAndCompositor(object, self);
            representation = instance;
        } else if (std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object)) {
            auto embedded = std::make_shared<MNCompositorEmbeddedDocumentObjectRepresentation>();
            embedded->initWithObjectAndCompositor(object, self);
            representation = embedded;
        } else {
            auto plain = std::make_shared<MNCompositorObjectRepresentation>();
            plain->initWithObjectAndCompositor(object, self);
            representation = plain;
        }
        // Set and index are filled together: the leftover check counts the set, while lookups go
        // through the index.
        m_objectRepresentations.insert(representation);
        m_keyToRepresentation[key] = representation;
    }
    used.insert(representation);
    // Set again on a reused representation too, since its key does not contain the super object
    // and the object may sit in another group by now.
    representation->setSuperObjectRepresentation(superRepresentation);
    representation->setInstantiatedFromInstanceObjectRepresentations(chain);
    representation->setObjectShouldBeTreatedAsEnabled(true);

    bool subContent = false;
    bool subGeometry = false;
    const double d = to - from;
    if (auto groupRepresentation = std::dynamic_pointer_cast<MNCompositorGroupObjectRepresentation>(representation)) {
        // Splits the group's range into three bands with gaps between them. For 0 to 100, below
        // gets 0 to 10, the group itself 15 to 85, and above 90 to 100.
        groupRepresentation->setBelowFromZRange(from);
        groupRepresentation->setBelowToZRange(from + 0.10 * d);
        groupRepresentation->setFromZRange(from + 0.15 * d);
        groupRepresentation->setToZRange(from + 0.85 * d);
        groupRepresentation->setAboveFromZRange(from + 0.90 * d);
        groupRepresentation->setAboveToZRange(to);
        // The cast cannot give null here, because a group representation is created only for an
        // MNGroupObject.
        const auto subObjects = std::dynamic_pointer_cast<MNGroupObject>(object)->subObjects();
        // The sub-objects share the group's middle band, each using nine tenths of its step. For a
        // group from 0 to 100 with two sub-objects the step is 35, giving 15 to 46.5 and 50 to
        // 81.5.
        const double step = subObjects.empty() ? 0 : 0.7 * d / double(subObjects.size());
        for (std::size_t j = 0; j < subObjects.size(); ++j) {
            const double subFrom = from + 0.15 * d + double(j) * step;
            bool content = false;
            bool geometry = false;
            rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
                subObjects[j], representation, used, subFrom, subFrom + 0.9 * step, chain, false, &content, &geometry);
            // One dirty sub-object is enough to make the group's report dirty; later clean ones do
            // not take it back.
            subContent = subContent || content;
            subGeometry = subGeometry || geometry;
        }
    } else if (auto instance = std::dynamic_pointer_cast<MNInstanceObject>(object)) {
        representation->setFromZRange(from);
        representation->setToZRange(to);
        // The root gets a representation of its own under the chain extended by this one; a
        // change of the root or of anything on the way remakes every part of that copy.
        representation->updatePlacementAsInstanceChainEntry();
        RepresentationList extended = chain;
        extended.push_back(representation);
        // The copy's parts are collected in a set of their own, so that a dirty report marks just
        // this copy and not what the pass has used elsewhere.
        RepresentationSet rootUsed;
        bool content = false;
        bool geometry = false;
        // The root gets the middle half of the range: 25 to 75 for an instance from 0 to 100. Its
        // reports stay in these local flags, so the instance passes on only its own state to the
        // level above.
        rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
            instance->rootObjectOfInstance(), representation, rootUsed, from + 0.25 * d, from + 0.75 * d, extended, true,
            &content, &geometry);
        if (content || geometry)
            for (const auto& nested : rootUsed)
                nested->forceMarkContentAndGeometryAsDirty();
        // Without this merge the parts of the copy would count as left over and be removed at the
        // end of the pass.
        used.insert(rootUsed.begin(), rootUsed.end());
    } else if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object)) {
        representation->setFromZRange(from);
        representation->setToZRange(to);
        representation->updatePlacementAsInstanceChainEntry();
        RepresentationList extended = chain;
        extended.push_back(representation);
        const auto shown = embedded->embeddedObjects();
        // The three extra steps leave room above the last object and keep the divisor above zero
        // when nothing is shown. For 0 to 100 with two objects the step is 20, giving 20 to 30 and
        // 40 to 50. A skipped object keeps its slot, so hiding one does not shift the others.
        const double step = d / double(shown.size() + 3);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const auto& sub = shown[k];
            if (!sub || !sub->visible())
                continue;
            if (std::dynamic_pointer_cast<MNBackgroundObject>(sub) && !embedded->showBackgroundObjectsFromEmbeddedDocument())
                continue;
            // Each report replaces the one before: the last shown object's report is what counts.
            bool content = false;
            bool geometry = false;
            rebuildObjectWithDirectSuperObjectRepresentationWithUsedObjectRepresentationsWithFromZRangeToZRangeFromInstanceObjectRepresentationsDirectSuperObjectWasInstanceReturnAnySubObjectHasDirtyContentReturnAnySubObjectHasDirtyGeometry(
                sub, representation, used, from + double(k + 1) * step, from + (double(k) + 1.5) * step, extended, false,
                &content, &geometry);
            subContent = content;
            subGeometry = geometry;
        }
    } else {
        representation->setFromZRange(from);
        representation->setToZRange(to);
    }
    // Has to follow the recursion, because a group's state depends on what its sub-objects
    // reported. The reports below then read the state determined here.
    representation->determineIfContentIsCurrentWithAnySubObjectWithDirtyContent(subContent);
    representation->determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(subGeometry);
    if (dirtyContent)
        *dirtyContent = subContent || !representation->isContentCurrent();
    if (dirtyGeometry)
        *dirtyGeometry = subGeometry || !representation->isGeometryCurrent();
}

// Stops endless expansion by comparing an embedded document with those already in the chain. If
// document A shows B and B shows A again, the inner A finds the outer one in its chain and is
// refused. Background objects pass only when m_renderBackgroundObjects is set.
bool MNCompositor::shouldRebuildObjectWithUsedObjectRepresentationsFromInstanceObjectRepresentations(
    const std::shared_ptr<MNBaseObject>& object, const RepresentationSet&, const RepresentationList& chain) const
{
    // An embedded document is never expanded inside itself: not the same file, and, for inline
    // documents that hold no file, not the same document.
    if (auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object)) {
        const auto document = embedded->embeddedDocument();
        for (const auto& entry : chain) {
            auto outer = entry ? std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(entry->object()) : nullptr;
            if (!outer)
                continue;
            // The file test applies only when this object has a file, since two objects without
            // one would otherwise compare as equal. The document test is guarded against null for
            // the same reason.
            if (outer == embedded || (embedded->fileURL() && outer->fileURL() == embedded->fileURL()) ||
                (document && outer->embeddedDocument() == document))
                return false;
        }
    }
    return m_renderBackgroundObjects || !std::dynamic_pointer_cast<MNBackgroundObject>(object);
}

// --- Plane hand-off ---------------------------------------------------------------------------

MNCompositor::PlanePointer MNCompositor::planeToSendToDelegatesForPlane(const PlanePointer& plane) const
{
    return plane ? plane->copyToBeUsedForDelegates() : nullptr;
}

// First half of the hand-off: turns the recorded planes into copies, filed by plane identifier.
// Copies still waiting from an earlier call, such as one whose delivery was cancelled, are kept
// and merged, so this may run several times before the second half sends them.
void MNCompositor::prepareToSendObjectRepresentationPlaneChangesToDelegate()
{
    PlaneSet contents, geometry, added, removed;
    {
        // Taking the sets and resetting the planes' marks happen under one lock, so a change
        // recorded by another thread falls either wholly into this batch or into the next.
        std::lock_guard lock(m_changesRecordingLock);
        contents.swap(m_recordedContentsChangedPlanes);
        geometry.swap(m_recordedGeometryChangedPlanes);
        added.swap(m_recordedAddedPlanes);
        removed.swap(m_recordedRemovedPlanes);
        // Their next change records them again.
        for (const auto* taken : {&contents, &geometry})
            for (const auto& plane : *taken)
                plane->forgetRecordedChangesAfterHandOff();
    }
    // Nobody would receive the copies (a compositor that only makes pictures): making them
    // would double the memory of every plane for nothing.
    if (!delegate()) {
        // Copies made while there still was a delegate are cleared as well. They are swapped out
        // under the lock and torn down after it is released.
        PlaneCopies pending[4];
        {
            std::lock_guard lock(m_changesRecordingLock);
            pending[0].swap(m_copiedContentsChanged);
            pending[1].swap(m_copiedGeometryChanged);
            pending[2].swap(m_copiedAdded);
            pending[3].swap(m_copiedRemoved);
        }
        for (const auto& copies : pending)
            for (const auto& [identifier, plane] : copies)
                plane->teardown();
        return;
    }
    // Copies are made outside the lock: copying sets fields, and a plane's setters take it.
    // A plane added or removed in this batch is reported only as such, and a plane whose
    // contents changed is not reported again for its geometry: copies the delivery would skip
    // are not made (opening a large document otherwise copies every new plane twice).
    const auto copyAll = [this](const PlaneSet& planes, std::initializer_list<const PlaneSet*> reportedOtherwise) {
        std::vector<std::pair<std::string, PlanePointer>> copies;
        copies.reserve(planes.size());
        for (const auto& plane : planes) {
            bool skipped = false;
            for (const auto* other : reportedOtherwise)
                skipped = skipped || other->count(plane) != 0;
            if (skipped)
                continue;
            if (auto copy = planeToSendToDelegatesForPlane(plane))
                copies.emplace_back(plane->globalUniqueIdentifier(), copy);
        }
        return copies;
    };
    auto contentsCopies = copyAll(contents, {&added, &removed});
    auto geometryCopies = copyAll(geometry, {&added, &removed, &contents});
    auto addedCopies = copyAll(added, {});
    auto removedCopies = copyAll(removed, {});
    // In the order of their identifiers, outside the lock; equal ones keep their order, so the
    // later still wins.
    for (auto* copies : {&contentsCopies, &geometryCopies, &addedCopies, &removedCopies})
        std::stable_sort(copies->begin(), copies->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Gathers copies displaced by newer ones, so that their teardown can wait until the lock is
    // released.
    std::vector<PlanePointer> replaced;
    {
        std::lock_guard lock(m_changesRecordingLock);
        // Keeps one copy per identifier, the newest. The first branch relies on the copies being
        // sorted: it appends at the end, and equal identifiers are neighbours, so a look at the
        // last entry finds a duplicate. For a, b, b the second b replaces the first.
        const auto store = [&replaced](PlaneCopies& target, std::vector<std::pair<std::string, PlanePointer>>& copies) {
            if (target.empty()) {
                // Nothing waiting yet (the first hand-off of a large canvas): filed in order,
                // each after the last, and the identifiers moved in rather than copied.
                for (auto& [identifier, copy] : copies) {
                    if (!target.empty() && std::prev(target.end())->first == identifier) {
                        replaced.push_back(std::prev(target.end())->second);
                        std::prev(target.end())->second = std::move(copy);
                        continue;
                    }
                    target.emplace_hint(target.end(), std::move(identifier), std::move(copy));
                }
                return;
            }
            for (auto& [identifier, copy] : copies) {
                // Indexing creates an empty slot for a new identifier, so a null slot means there
                // is nothing to replace.
                auto& slot = target[identifier];
                if (slot)
                    replaced.push_back(slot);
                slot = copy;
            }
        };
        store(m_copiedContentsChanged, contentsCopies);
        store(m_copiedGeometryChanged, geometryCopies);
        store(m_copiedAdded, addedCopies);
        store(m_copiedRemoved, removedCopies);
    }
    for (const auto& plane : replaced)
        plane->teardown();
}

// Second half of the hand-off: takes the waiting copies out under the lock and calls the delegate
// without it, so that a callback may change planes, whose setters take the same lock.
void MNCompositor::sendObjectRepresentationPlaneChangesToDelegateAndFlushChanges()
{
    PlaneCopies contents, geometry, added, removed;
    {
        std::lock_guard lock(m_changesRecordingLock);
        contents.swap(m_copiedContentsChanged);
        geometry.swap(m_copiedGeometryChanged);
        added.swap(m_copiedAdded);
        removed.swap(m_copiedRemoved);
    }
    auto delegate = this->delegate();
    if (!delegate)
        return;
    // The batch already skipped double reports by plane. This repeats the check by identifier,
    // because copies from several batches can be waiting together: contents changed in one, the
    // plane removed in the next.
    for (const auto& [identifier, plane] : contents)
        if (!removed.count(identifier) && !added.count(identifier))
            delegate->compositorDidUpdateContentsOfPlane(*this, plane);
    for (const auto& [identifier, plane] : geometry)
        if (!removed.count(identifier) && !added.count(identifier) && !contents.count(identifier))
            delegate->compositorDidUpdateGeometryOfPlane(*this, plane);
    // Removals go out before additions. A plane added in one batch and removed in a later one
    // before delivery is reported only as removed, so the delegate can hear of a removal for a
    // plane it was never given.
    for (const auto& [identifier, plane] : removed)
        delegate->compositorDidRemovePlane(*this, plane);
    for (const auto& [identifier, plane] : added)
        if (!removed.count(identifier))
            delegate->compositorDidAddPlane(*this, plane);
}
