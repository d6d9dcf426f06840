#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseClassHooks.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectAddressSet.h"
#include "core/model/MNObjectPrefetch.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <algorithm>

namespace {
// A cascade of objects-changed calls between dependent objects is cut after this many walks.
constexpr int kMaximumObjectsChangedCascade = 50;
// Delegates that report a change every time they are told would otherwise nest deliveries
// without end; past this depth the rest waits for the next run-loop pass.
constexpr std::int64_t kMaximumNestedDeliveries = 50;

} // namespace

// --- Delegate list ---

void MNObjectsContainer::addDelegate(const std::shared_ptr<MNObjectsContainerDelegate>& delegate)
{
    if (!delegate)
        return;
    m_delegates.push_back(delegate);
    resortDelegates();
}

void MNObjectsContainer::removeDelegate(const std::shared_ptr<MNObjectsContainerDelegate>& delegate)
{
    // Dead entries go too: they can never be told anything again.
    std::erase_if(m_delegates, [&](const std::weak_ptr<MNObjectsContainerDelegate>& entry) {
        auto live = entry.lock();
        return !live || live == delegate;
    });
}

void MNObjectsContainer::removeAllDelegates()
{
    m_delegates.clear();
}

void MNObjectsContainer::resortDelegates()
{
    std::vector<std::pair<std::int64_t, std::weak_ptr<MNObjectsContainerDelegate>>> ranked;
    for (const auto& entry : m_delegates)
        if (auto delegate = entry.lock())
            ranked.emplace_back(delegate->priorityOfObjectsContainerDelegateForObjectsContainer(*this).value_or(0), entry);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    m_delegates.clear();
    for (auto& [priority, entry] : ranked)
        m_delegates.push_back(std::move(entry));
}

std::vector<std::shared_ptr<MNObjectsContainerDelegate>> MNObjectsContainer::delegates() const
{
    std::vector<std::shared_ptr<MNObjectsContainerDelegate>> live;
    live.reserve(m_delegates.size());
    for (const auto& entry : m_delegates)
        if (auto delegate = entry.lock())
            live.push_back(std::move(delegate));
    return live;
}

// --- Reports ---

void MNObjectsContainer::recordReport(const MNBaseObjectSet& objects, ReportKind kind)
{
    recordReportOfAll(objects.entries(), kind);
}

// Whole-tree edits report their lists as they are: copying 100,000 objects into a set first
// only to walk it again cost an allocation per object.
void MNObjectsContainer::recordReport(const MNBaseObjectList& objects, ReportKind kind)
{
    recordReportOfAll(objects, kind);
}

void MNObjectsContainer::recordReportOfAll(const MNBaseObjectList& objects, ReportKind kind)
{
    invalidateRectOfAllObjectsCaches();
    if (!m_changeTrackingIsActive)
        return;
    if (objects.size() > 1) {
        MNBaseObjectSet& grown = kind == ReportKind::Added     ? m_addedObjectsForDelegates
                                 : kind == ReportKind::Removed ? m_removedObjectsForDelegates
                                                               : m_changedObjectsForDelegates;
        grown.reserve(grown.size() + objects.size());
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Recording counts the object in and puts it in a set or two, and does little else: the
        // count and the sets' slots are asked for well ahead.
        if (i + kObjectCountPrefetchDistance < objects.size())
            prefetchObjectCount(objects[i + kObjectCountPrefetchDistance].get());
        if (i + kObjectSetSlotPrefetchDistance < objects.size())
            prefetchPendingSetSlots(objects[i + kObjectSetSlotPrefetchDistance].get(), kind);
        recordReportOfObject(objects[i], kind);
    }
    notifyDelegates();
}

void MNObjectsContainer::prefetchPendingSetSlots(const void* address, ReportKind kind) const
{
    // Only the sets that hold anything are looked into (see recordReportOfObject).
    const auto erasedFrom = [address](const MNBaseObjectSet& set) {
        if (!set.empty())
            set.prefetchSlotOf(address);
    };
    switch (kind) {
    case ReportKind::Added:
        m_addedObjectsForDelegates.prefetchSlotOf(address);
        erasedFrom(m_removedObjectsForDelegates);
        erasedFrom(m_changedObjectsForDelegates);
        break;
    case ReportKind::Removed:
        m_removedObjectsForDelegates.prefetchSlotOf(address);
        erasedFrom(m_addedObjectsForDelegates);
        erasedFrom(m_changedObjectsForDelegates);
        break;
    case ReportKind::Changed:
        m_changedObjectsForDelegates.prefetchSlotOf(address);
        break;
    }
    if (m_changedObjectsInBeginEndAlteringBlock)
        m_changedObjectsInBeginEndAlteringBlock->prefetchSlotOf(address);
}

// A single object's report goes here directly: wrapping it in a set of its own cost an
// allocation of nodes and buckets for every change of every object.
void MNObjectsContainer::recordReport(const std::shared_ptr<MNBaseObject>& object, ReportKind kind)
{
    invalidateRectOfAllObjectsCaches();
    if (!m_changeTrackingIsActive)
        return;
    recordReportOfObject(object, kind);
    notifyDelegates();
}

void MNObjectsContainer::recordReportOfObject(const std::shared_ptr<MNBaseObject>& object, ReportKind kind)
{
    if (!object)
        return;
    if (kind != ReportKind::Changed || object.get() != m_arrivingObjectBeingMarked) {
        ++m_reportsOtherThanArrivalsOwn;
        // This report may take an object out of a set that holds the only reference to it.
        takeBackFromPendingSets();
    }
    // Taking an object out of a set that is empty (as the others mostly are while a large batch
    // is reported) would still hash it and probe the table: asked first, it costs nothing.
    const auto eraseFrom = [&object](MNBaseObjectSet& set) {
        if (!set.empty())
            set.erase(object);
    };
    if (kind != ReportKind::Removed)
        noteReportedSinceLastStructureEdit(object.get());
    switch (kind) {
    case ReportKind::Added:
        m_addedObjectsForDelegates.insert(object);
        eraseFrom(m_removedObjectsForDelegates);
        eraseFrom(m_changedObjectsForDelegates);
        break;
    case ReportKind::Removed:
        m_removedObjectsForDelegates.insert(object);
        eraseFrom(m_addedObjectsForDelegates);
        eraseFrom(m_changedObjectsForDelegates);
        break;
    case ReportKind::Changed:
        // An object marked dirty on its way into the canvas is reported added straight after,
        // which takes it out of the changed set again: it is not put there at all, which spared
        // an insert and an erase per object of a large paste or undo.
        if (object.get() == m_arrivingObjectBeingMarked)
            m_arrivingObjectsLeftOutOfChangedSet = true;
        else
            m_changedObjectsForDelegates.insert(object);
        break;
    }
    if (m_changedObjectsInBeginEndAlteringBlock)
        m_changedObjectsInBeginEndAlteringBlock->insert(object);
}

void MNObjectsContainer::markArrivingObjectsAsDirty(const MNBaseObjectList& objects)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        prefetchObjectAhead(objects, i, kObjectBytesTouchedByMarking);
        markArrivingObjectAsDirty(objects[i]);
    }
}

// Reporting each object added right after it is marked, rather than in a pass of its own after
// all are marked, spares loading every object and its count once more. Marking an object
// reports only that object, which is left out of the changed set; what a hook of the marking
// reports besides (another object of the batch changed or removed, say) would meet a batch partly
// reported added, so the whole batch is then reported added once more, which leaves the sets as
// reporting it after the marking does.
// The list's reference to each object moves into the added set rather than being copied: the
// list let go of every object in a pass of its own at the end of the edit, long after the object
// had left the caches. Entries handed over keep the object's address without owning it, and own
// it again (copied back from the set) before anything could take it out of the set or read the
// list: another report, a delivery, the canvas torn down.
void MNObjectsContainer::markArrivingObjectsAsDirtyAndReportThemAdded(MNBaseObjectList& objects)
{
    // Off the main thread every report is delivered at once, so each report keeps its own step.
    if (!m_changeTrackingIsActive || !platform::isMainThread()) {
        markArrivingObjectsAsDirty(objects);
        recordReport(objects, ReportKind::Added);
        return;
    }
    if (objects.size() > 1)
        m_addedObjectsForDelegates.reserve(m_addedObjectsForDelegates.size() + objects.size());
    // Objects wanting objects-changed calls are given the list after this pass.
    bool handOver = m_objectsToNotify.empty();
    if (handOver)
        borrowFromPendingSets(objects);
    bool othersReported = false;
    // Each object's class is at hand right after marking it; the post-processing at the end of
    // the edit leaves out, by this note, those it would find post-processing as the base class.
    ArrivalsPostProcessing& noted = m_arrivalsPostProcessing;
    noted.noted = false;
    noted.firstPlace = m_addedObjectsForDelegates.size();
    noted.count = 0;
    noted.placesWithOwnPostProcessing.clear();
    bool notedRunHolds = handOver;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        prefetchObjectAhead(objects, i, kObjectBytesTouchedByMarking);
        if (i + kObjectSetSlotPrefetchDistance < objects.size())
            prefetchPendingSetSlots(objects[i + kObjectSetSlotPrefetchDistance].get(), ReportKind::Added);
        const std::uint64_t reportsBefore = m_reportsOtherThanArrivalsOwn;
        markArrivingObjectAsDirty(objects[i]);
        if (m_reportsOtherThanArrivalsOwn != reportsBefore) {
            // The list has been made to own its objects again; it hands over no more.
            othersReported = true;
            handOver = false;
        }
        if (!handOver) {
            recordReportOfObject(objects[i], ReportKind::Added);
            continue;
        }
        // What recordReportOfObject does for an added object, with the reference moved.
        std::shared_ptr<MNBaseObject>& entry = objects[i];
        MNBaseObject* object = entry.get();
        if (!object)
            continue;
        noteReportedSinceLastStructureEdit(object);
        if (m_changedObjectsInBeginEndAlteringBlock)
            m_changedObjectsInBeginEndAlteringBlock->insert(entry);
        if (!m_removedObjectsForDelegates.empty())
            m_removedObjectsForDelegates.erase(entry);
        if (!m_changedObjectsForDelegates.empty())
            m_changedObjectsForDelegates.erase(entry);
        // An object the set holds already keeps the list's reference where it is (the set does
        // not take what it does not insert; should it, the set holds the object anyway).
        const auto [place, inserted] = m_addedObjectsForDelegates.insert(std::move(entry));
        if (inserted || !entry)
            entry = std::shared_ptr<MNBaseObject>(std::shared_ptr<MNBaseObject>(), object);
        if (!inserted || !notedRunHolds)
            continue;
        // The run is the added set's tail only while every insert lands right behind the last.
        if (static_cast<std::size_t>(place - m_addedObjectsForDelegates.begin()) != noted.firstPlace + noted.count) {
            notedRunHolds = false;
            continue;
        }
        if (!MNBaseClassHooks::runsTheBaseClassHook<
                &MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers>(
                *object))
            noted.placesWithOwnPostProcessing.push_back(noted.count);
        ++noted.count;
    }
    if (othersReported || !m_changeTrackingIsActive) {
        // Reported once more, the entries must own their objects, which the sets copy.
        takeBackFromPendingSets();
        recordReport(objects, ReportKind::Added);
        return;
    }
    noted.noted = notedRunHolds && noted.count != 0;
    noted.reportsWhenNoted = m_reportsOtherThanArrivalsOwn;
    invalidateRectOfAllObjectsCaches();
    notifyDelegates();
}

std::optional<MNObjectsContainer::ArrivalsPostProcessing> MNObjectsContainer::takeArrivalsPostProcessingIfItHolds()
{
    ArrivalsPostProcessing& noted = m_arrivalsPostProcessing;
    if (!noted.noted)
        return std::nullopt;
    noted.noted = false;
    // Any other report, however small, may have taken an object of the run out of the added set
    // (the set then moves its last member into the hole) or put one behind it.
    if (noted.reportsWhenNoted != m_reportsOtherThanArrivalsOwn || !m_changedObjectsForDelegates.empty() ||
        m_addedObjectsForDelegates.size() != noted.firstPlace + noted.count)
        return std::nullopt;
    return std::move(noted);
}

void MNObjectsContainer::noteReportedSinceLastStructureEditSlow(const MNBaseObject* object)
{
    if (object && m_reportedSinceLastStructureEditSeen.insert(object).second)
        m_reportedSinceLastStructureEdit.push_back(object);
}

void MNObjectsContainer::restartNotingReportedObjects(bool setsHoldOnlyThose)
{
    m_pendingSetsHoldOnlyObjectsOfTheNextStructureEdit = setsHoldOnlyThose;
    m_reportedSinceLastStructureEdit.clear();
    m_reportedSinceLastStructureEditSeen.clear();
}

MNBaseObjectList MNObjectsContainer::objectsReportedSinceLastStructureEditBorrowed() const
{
    // Ordered as a pass over the sets would meet them: the changed set first, each set by place.
    // The addresses only find members: one no set holds any more (a removed object) is skipped,
    // and an address a set holds is of a live object, which the set keeps alive.
    struct Placed {
        bool inAddedSet;
        std::size_t place;
        MNBaseObject* object;
    };
    std::vector<Placed> placed;
    placed.reserve(m_reportedSinceLastStructureEdit.size());
    for (const MNBaseObject* address : m_reportedSinceLastStructureEdit) {
        const std::shared_ptr<MNBaseObject> key(std::shared_ptr<MNBaseObject>(), const_cast<MNBaseObject*>(address));
        if (auto at = m_changedObjectsForDelegates.find(key); at != m_changedObjectsForDelegates.end())
            placed.push_back({false, static_cast<std::size_t>(at - m_changedObjectsForDelegates.begin()), at->get()});
        else if (auto added = m_addedObjectsForDelegates.find(key); added != m_addedObjectsForDelegates.end())
            placed.push_back({true, static_cast<std::size_t>(added - m_addedObjectsForDelegates.begin()), added->get()});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.inAddedSet != b.inAddedSet ? b.inAddedSet : a.place < b.place;
    });
    MNBaseObjectList out;
    out.reserve(placed.size());
    for (const Placed& p : placed)
        out.push_back(std::shared_ptr<MNBaseObject>(std::shared_ptr<MNBaseObject>(), p.object));
    return out;
}

void MNObjectsContainer::borrowFromPendingSets(MNBaseObjectList& list)
{
    m_listsBorrowingFromPendingSets.push_back(&list);
}

void MNObjectsContainer::stopBorrowingFromPendingSets(const MNBaseObjectList& list)
{
    std::erase(m_listsBorrowingFromPendingSets, &list);
}

void MNObjectsContainer::takeBackFromPendingSets()
{
    if (m_listsBorrowingFromPendingSets.empty())
        return;
    const auto lists = std::move(m_listsBorrowingFromPendingSets);
    m_listsBorrowingFromPendingSets.clear();
    for (MNBaseObjectList* list : lists) {
        for (auto& entry : *list) {
            // An entry that does not own its object has no count at all.
            if (!entry || entry.use_count() != 0)
                continue;
            for (const MNBaseObjectSet* set : {&m_addedObjectsForDelegates, &m_changedObjectsForDelegates,
                                               &m_removedObjectsForDelegates}) {
                if (auto held = set->find(entry); held != set->end()) {
                    entry = *held;
                    break;
                }
            }
        }
    }
}

MNBaseObjectList MNObjectsContainer::objectsOfChangedAndAddedSetsBorrowed() const
{
    MNBaseObjectList out;
    out.reserve(m_changedObjectsForDelegates.size() + m_addedObjectsForDelegates.size());
    auto borrow = [&out](const std::shared_ptr<MNBaseObject>& object) {
        out.push_back(std::shared_ptr<MNBaseObject>(std::shared_ptr<MNBaseObject>(), object.get()));
    };
    for (const auto& object : m_changedObjectsForDelegates)
        borrow(object);
    // An object in both sets is listed once, where the changed set has it.
    const bool both = !m_changedObjectsForDelegates.empty();
    for (const auto& object : m_addedObjectsForDelegates)
        if (!both || m_changedObjectsForDelegates.count(object) == 0)
            borrow(object);
    return out;
}

void MNObjectsContainer::markArrivingObjectAsDirty(const std::shared_ptr<MNBaseObject>& object)
{
    // Off the main thread every report is delivered at once, so each changed report stays.
    const MNBaseObject* outer = m_arrivingObjectBeingMarked;
    m_arrivingObjectBeingMarked = platform::isMainThread() ? object.get() : nullptr;
    object->markContentAsDirty();
    m_arrivingObjectBeingMarked = outer;
}

void MNObjectsContainer::notifyDelegatesAboutAddedObjects(const MNBaseObjectSet& objects)
{
    recordReport(objects, ReportKind::Added);
}

void MNObjectsContainer::notifyDelegatesAboutAddedObject(const std::shared_ptr<MNBaseObject>& object)
{
    recordReport(object, ReportKind::Added);
}

void MNObjectsContainer::notifyDelegatesAboutRemovedObjects(const MNBaseObjectSet& objects)
{
    recordReport(objects, ReportKind::Removed);
}

void MNObjectsContainer::notifyDelegatesAboutRemovedObject(const std::shared_ptr<MNBaseObject>& object)
{
    recordReport(object, ReportKind::Removed);
}

void MNObjectsContainer::notifyDelegatesAboutChangedObjects(const MNBaseObjectSet& objects)
{
    recordReport(objects, ReportKind::Changed);
}

void MNObjectsContainer::notifyDelegatesAboutChangedObject(const std::shared_ptr<MNBaseObject>& object)
{
    recordReport(object, ReportKind::Changed);
}

void MNObjectsContainer::notifyDelegatesAboutChangedGrid(const std::shared_ptr<MNBaseSmartGrid>&)
{
    if (!m_changeTrackingIsActive)
        return;
    forEachDelegate([this](MNObjectsContainerDelegate& d) { d.gridDidChangeInObjectsContainer(*this); });
}

void MNObjectsContainer::notifyDelegatesAboutChangesToObjectNotRegisteredWithUndoManagerButRequiringSaveOfObjectsContainer(
    const std::shared_ptr<MNBaseObject>& object)
{
    if (!m_changeTrackingIsActive)
        return;
    forEachDelegate([&](MNObjectsContainerDelegate& d) {
        d.objectDidChangeWithoutAnUndoRegistrationButRequiringObjectsContainerToBeSaved(object, *this);
    });
}

// --- Scheduling and delivery ---

// An arriving object left out of the changed set counts as pending there until the added report.
bool MNObjectsContainer::anyPendingChangePresentNotYetPostedToDelegates() const
{
    return !m_changedObjectsForDelegates.empty() || m_arrivingObjectsLeftOutOfChangedSet;
}

bool MNObjectsContainer::delayedNotifyDelegatesNecessary() const
{
    const bool pending = anyPendingChangePresentNotYetPostedToDelegates() || !m_addedObjectsForDelegates.empty() ||
                         !m_removedObjectsForDelegates.empty();
    if (!pending)
        return false;
    if (!m_objectsToNotify.empty())
        return true;
    return std::any_of(m_delegates.begin(), m_delegates.end(), [](const auto& d) { return !d.expired(); });
}

void MNObjectsContainer::notifyDelegates()
{
    if (!m_hasObjectList) {
        takeBackFromPendingSets();
        m_changedObjectsForDelegates.clear();
        return;
    }
    if (!delayedNotifyDelegatesNecessary())
        return;
    // Off the main thread (a document read in the background) reports are delivered at once.
    if (!platform::isMainThread()) {
        delayedNotifyDelegates();
        return;
    }
    platform::RunLoop& loop = platform::RunLoop::main();
    std::weak_ptr<MNObjectsContainer> weak = self();
    if (!m_changedObjectsRunLoopObserver.isInstalled()) {
        loop.addEndOfPassObserver(
            m_changedObjectsRunLoopObserver,
            [weak] {
                if (auto container = weak.lock())
                    container->delayedNotifyDelegates();
            },
            false, 0);
    }
    if (!m_delayedNotifyDelegatesTimer) {
        m_delayedNotifyDelegatesTimer = loop.scheduleTimer(0, true, [weak](platform::Timer&) {
            if (auto container = weak.lock())
                container->delayedNotifyDelegates();
        });
    }
}

void MNObjectsContainer::delayedNotifyDelegates()
{
    takeBackFromPendingSets();
    // The sets are emptied below: a run of arrivals noted in them holds no longer.
    m_arrivalsPostProcessing.noted = false;
    cancelDelayedDelivery();
    if (!delayedNotifyDelegatesNecessary())
        return;
    // Delegates may drop the last reference to the canvas while being told.
    auto keepAlive = self();

    if (m_delayedNotifyDelegatesRecursionDepth == 0)
        m_alreadyNotifiedObjectsInDelayedNotifiedDelegates.emplace();
    ++m_delayedNotifyDelegatesRecursionDepth;

    markContentAsDirty();

    MNBaseObjectSet changed;
    MNBaseObjectSet added;
    MNBaseObjectSet removed;
    changed.swap(m_changedObjectsForDelegates);
    added.swap(m_addedObjectsForDelegates);
    removed.swap(m_removedObjectsForDelegates);
    restartNotingReportedObjects(true);
    // Everything changed, added or removed, each once: collected as a list with a flat set of
    // addresses, since merging the sets node by node cost an allocation per object (and a
    // copy of the merged set for the first pass below).
    // When only the changed or only the added set holds anything (undoing a large delete, most
    // edits) and no object is told first, that list is the set's own objects in the set's own
    // order, the very list a copy would give: they are moved out of the set once it has been
    // delivered, rather than copied, which touched every object once to count it in and twice
    // more to let go of the copy and of the set. (Removals are delivered after the list.)
    MNBaseObjectSet* takenSet = nullptr;
    if (m_objectsToNotify.empty() && removed.empty() && (changed.empty() || added.empty()))
        takenSet = changed.empty() ? &added : &changed;
    MNBaseObjectList changedList;
    if (!takenSet)
        changedList = listOfObjectsInAnyOf({&changed, &added, &removed});

    // With no object to notify the passes would tell no one and find no new changes.
    if (!m_objectsToNotify.empty()) {
        MNObjectAddressSet seen(changedList.size());
        for (const auto& object : changedList)
            seen.insert(object.get());
        MNBaseObjectList passList = changedList;
        int cascade = 0;
        while (!passList.empty()) {
            for (const auto& object : MNBaseObjectList(m_objectsToNotify)) {
                auto& notified = *m_alreadyNotifiedObjectsInDelayedNotifiedDelegates;
                if (notified.count(object))
                    continue;
                object->objectsChangedInObjectsContainer(passList, keepAlive);
                notified.insert(object);
            }
            MNBaseObjectSet pass;
            pass.swap(m_changedObjectsForDelegates);
            passList.assign(pass.begin(), pass.end());
            appendObjectsNotYetSeen(pass, seen, changedList);
            if (++cascade >= kMaximumObjectsChangedCascade)
                break;
        }
    }

    auto snapshot = delegates();
    if (!added.empty())
        for (const auto& delegate : snapshot)
            delegate->objectsContainerDidAddObjects(*this, added);
    if (takenSet)
        changedList = takeObjectsOutOf(*takenSet);
    if (!changedList.empty())
        for (const auto& delegate : snapshot)
            delegate->objectsDidChangeInObjectsContainer(changedList, *this);
    if (!removed.empty())
        for (const auto& delegate : snapshot)
            delegate->objectsContainerDidRemoveObjects(*this, removed);
    if (!changedList.empty()) {
        if (m_delayedNotifyDelegatesRecursionDepth < kMaximumNestedDeliveries)
            delayedNotifyDelegates();
        else if (platform::isMainThread())
            notifyDelegates();
    }

    if (--m_delayedNotifyDelegatesRecursionDepth == 0)
        m_alreadyNotifiedObjectsInDelayedNotifiedDelegates.reset();

    // Letting go of the list and the sets touches every object once more: done in the
    // destructors' order (the delegates, the list, then the sets from the last declared), with
    // the counts of objects ahead loaded meanwhile.
    snapshot.clear();
    releaseObjectList(changedList);
    for (MNBaseObjectSet* set : {&removed, &added, &changed}) {
        MNBaseObjectList members = set->takeEntries();
        releaseObjectList(members);
    }
}

void MNObjectsContainer::updateObjectsToNotify()
{
    m_objectsToNotifyNeedsRebuild = true;
    refreshObjectsToNotifyAfterStructureEdit();
}

void MNObjectsContainer::wantsObjectsChangedCallsValueMayHaveChangedForObject(const MNBaseObject& object)
{
    const bool wants = object.wantsObjectsChangedCalls();
    auto shared = std::const_pointer_cast<MNBaseObject>(std::static_pointer_cast<const MNBaseObject>(object.weak_from_this().lock()));
    if (wants && shared)
        m_objectsWantingObjectsChangedCalls[&object] = shared;
    else
        m_objectsWantingObjectsChangedCalls.erase(&object);
    const bool listed = std::any_of(m_objectsToNotify.begin(), m_objectsToNotify.end(),
                                    [&](const std::shared_ptr<MNBaseObject>& o) { return o.get() == &object; });
    // An object that neither wants the calls nor is listed leaves the list as it is.
    if (listed || wants)
        updateObjectsToNotify();
}

void MNObjectsContainer::noteObjectAssignedForObjectsToNotify(const std::shared_ptr<MNBaseObject>& object, bool assigned)
{
    if (assigned && object->wantsObjectsChangedCalls())
        m_objectsWantingObjectsChangedCalls[object.get()] = object;
    else if (!assigned)
        m_objectsWantingObjectsChangedCalls.erase(object.get());
}

// Every edit used to walk the whole tree here, which made adding objects one by one cost the
// square of their number. When no object of the canvas wants objects-changed calls and none is
// listed, the walk would find nothing, so it is skipped.
void MNObjectsContainer::refreshObjectsToNotifyAfterStructureEdit()
{
    if (m_beginEndAlteringObjectStructureCount > 0)
        return;
    std::erase_if(m_objectsWantingObjectsChangedCalls, [](const auto& entry) { return entry.second.expired(); });
    if (!m_objectsToNotifyNeedsRebuild && m_objectsToNotify.empty() && m_objectsWantingObjectsChangedCalls.empty())
        return;
    m_objectsToNotifyNeedsRebuild = false;
    m_objectsToNotify.clear();
    for (const auto& object : allObjectsIncludingSubObjects())
        if (object->wantsObjectsChangedCalls())
            m_objectsToNotify.push_back(object);
}
