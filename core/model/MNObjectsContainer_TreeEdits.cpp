#include "core/model/MNObjectsContainer.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectAddressSet.h"
#include "core/model/MNObjectPrefetch.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <unordered_map>

namespace {
// Nested groups deeper than this are not walked, so a damaged tree cannot recurse for ever.
constexpr int kMaximumTreeDepth = 256;

constexpr const char* kObjectsKey = "objects";
constexpr const char* kMoveToGroupUndoLabel = "Objects Container Move To Group";

platform::Value boxed(const std::shared_ptr<MNBaseObject>& object)
{
    return platform::Value(std::shared_ptr<platform::Object>(object));
}

// Marking a group dirty also asks its members, from the first, whether any has content to
// preview: the group's line holding its member list, the list, then the first member's lines,
// each load waiting for the one before. Marking many roots (a canvas's groups, deleted) asks for
// one link of that chain per root a few roots ahead, so each link has arrived when the next
// is asked for.
void prefetchForMarkingRoot(const MNBaseObjectList& roots, std::size_t index)
{
    auto group = [&](std::size_t ahead) -> const MNGroupObject* {
        const std::size_t at = index + ahead;
        return at < roots.size() && roots[at] ? roots[at]->asGroupObject() : nullptr;
    };
    if (index + 4 < roots.size() && roots[index + 4])
        prefetchObjectLines(*roots[index + 4], kObjectBytesTouchedByMarking);
    if (auto far = group(3))
        __builtin_prefetch(&far->subObjects());
    if (auto near = group(2); near && !near->subObjects().empty())
        __builtin_prefetch(near->subObjects().data());
    if (auto next = group(1); next && !next->subObjects().empty() && next->subObjects().front())
        prefetchObjectLines(*next->subObjects().front(), kObjectBytesTouchedByMarking);
}

// Post-processes the run of arrivals that ends `concerned`, as a plain pass over it would, leaving
// out the objects noted as post-processing as the base class while no object waits for a label
// (such a call does nothing then). Whether one waits is asked again after every call made, since
// a call may leave a label waiting: from there on the objects are all called, in order.
template <class Run, class PostProcess>
void postProcessRunOfArrivals(const MNBaseObjectList& concerned, const Run& run, const PostProcess& postProcess)
{
    const auto& own = run.placesWithOwnPostProcessing;
    const std::size_t end = std::min(run.firstPlace + run.count, concerned.size());
    std::size_t next = 0;
    for (std::size_t i = run.firstPlace; i < end; ++i) {
        if (MNLabelIdentifierToRestore::anyHeld()) {
            prefetchObjectForPostProcessing(concerned, i);
        } else {
            while (next < own.size() && run.firstPlace + own[next] < i)
                ++next;
            if (next == own.size())
                return;
            i = run.firstPlace + own[next];
            if (next + kObjectPrefetchDistance < own.size())
                if (const auto& ahead = concerned[run.firstPlace + own[next + kObjectPrefetchDistance]])
                    prefetchForPostProcessing(*ahead);
        }
        postProcess(concerned[i]);
    }
}

// A flat set of addresses: deleting or undoing the delete of a canvas of 100,000 loose objects
// passes them all through here, and a node-based set allocated for each and missed the cache
// on each.
MNBaseObjectList withoutDuplicates(const MNBaseObjectList& list)
{
    MNBaseObjectList out;
    out.reserve(list.size());
    MNObjectAddressSet seen(list.size());
    appendObjectsNotYetSeen(list, seen, out);
    return out;
}
} // namespace

// --- Brackets ---

void MNObjectsContainer::beginAlteringObjectStructure()
{
    ++m_objectTreeEditCount;
    if (m_beginEndAlteringObjectStructureCount++ != 0)
        return;
    // Objects leaving in this edit are dropped from the identifier table without compacting it
    // on the way: deleting a whole canvas empties it at the last drop.
    m_uniqueIdentifierToObjectMap.deferCompaction();
    if (m_colorsContainer)
        m_colorsContainer->suspendCleaningUpColors();
}

std::optional<MNIdentifierReplacementMap> MNObjectsContainer::endAlteringObjectStructure()
{
    // An unpaired end must not drive the depth negative: the next outermost bracket would
    // then never close, and colour clean-up would stay suspended for good.
    if (m_beginEndAlteringObjectStructureCount <= 0)
        return std::nullopt;
    ++m_objectTreeEditCount;
    if (--m_beginEndAlteringObjectStructureCount != 0)
        return std::nullopt;
    m_uniqueIdentifierToObjectMap.endDeferringCompaction();

    MNIdentifierReplacementMap replacements;
    if (!m_changedObjectsForDelegates.empty() || !m_addedObjectsForDelegates.empty()) {
        // A snapshot, since post-processing may report further changes; a list with a flat set
        // of addresses rather than a merged node-based set, which allocated for every object.
        // Its entries borrow the sets' references: counting every object in and out again cost
        // two more loads of each object, the second long after post-processing had read it.
        const auto keepAlive = weak_from_this().lock();
        // Objects an earlier edit post-processed and no delivery has taken out of the sets yet
        // are left out: post-processing stays proportional to what this edit touched.
        const bool whole = m_pendingSetsHoldOnlyObjectsOfTheNextStructureEdit;
        auto arrivals = takeArrivalsPostProcessingIfItHolds();
        if (!whole)
            arrivals.reset();
        MNBaseObjectList concerned =
            whole ? objectsOfChangedAndAddedSetsBorrowed() : objectsReportedSinceLastStructureEditBorrowed();
        const PendingSetBorrowingScope borrowing(*this, concerned);
        borrowFromPendingSets(concerned);
        const auto postProcess = [&](const std::shared_ptr<MNBaseObject>& object) {
            auto answer = object->postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
            if (!answer)
                return;
            for (const auto& [identifier, replacement] : *answer)
                if (!replacement.empty())
                    replacements[identifier] = replacement;
        };
        // Objects ahead of a run of arrivals noted while they were marked (or all, without one).
        const std::size_t runStart = arrivals ? arrivals->firstPlace : concerned.size();
        for (std::size_t i = 0; i < runStart; ++i) {
            prefetchObjectForPostProcessing(concerned, i);
            postProcess(concerned[i]);
        }
        if (arrivals)
            postProcessRunOfArrivals(concerned, *arrivals, postProcess);
        stopBorrowingFromPendingSets(concerned);
        releaseObjectList(concerned);
    }
    // Until a delivery empties the sets, the next edit post-processes only what is reported
    // from here on (what post-processing itself reported included: a delivery would have taken
    // that too).
    restartNotingReportedObjects(m_changedObjectsForDelegates.empty() && m_addedObjectsForDelegates.empty());
    refreshObjectsToNotifyAfterStructureEdit();
    if (m_colorsContainer)
        m_colorsContainer->resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(true);
    return replacements;
}

void MNObjectsContainer::beginAlteringObjects()
{
    if (m_beginEndAlteringObjectCount == 0) {
        if (!m_changedObjectsInBeginEndAlteringBlock)
            m_changedObjectsInBeginEndAlteringBlock.emplace();
        forEachDelegate([this](MNObjectsContainerDelegate& d) { d.objectsContainerWillBeginChangingObjects(*this); });
    }
    ++m_beginEndAlteringObjectCount;
}

void MNObjectsContainer::endAlteringObjects()
{
    if (m_beginEndAlteringObjectCount <= 0)
        return;
    if (--m_beginEndAlteringObjectCount != 0)
        return;
    const MNBaseObjectSet all = m_changedObjectsInBeginEndAlteringBlock.value_or(MNBaseObjectSet());
    forEachDelegate([&](MNObjectsContainerDelegate& d) { d.objectsContainerDidEndChangingObjectsWithAllChangedObjects(*this, all); });
    m_changedObjectsInBeginEndAlteringBlock.reset();
}

// --- Edits ---

void MNObjectsContainer::registerUndoOfRootList()
{
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old = m_roots.snapshot()](
                                               MNObjectsContainer& c) { c.setObjects(old.list()); });
}

void MNObjectsContainer::setObjects(const MNBaseObjectList& objects)
{
    auto container = self();
    beginAlteringObjectStructure();
    registerUndoOfRootList();

    const MNBaseObjectList oldRoot = m_roots.list();
    m_roots.assign(withoutDuplicates(objects));
    m_hasObjectList = true;
    refreshObjectsToNotifyAfterStructureEdit();

    MNBaseObjectList oldFlat = collectAllObjectsAndSubObjectsFromObjects(oldRoot);
    // With no old objects every new one is added (filling an empty canvas, undoing a delete of
    // everything): the flat list itself is the added list, and a copy would only touch every
    // object once more to count it in and once more to let it go.
    const bool everythingIsAdded = oldFlat.empty();
    MNBaseObjectList newFlat;
    // Filling an empty canvas may let the list borrow the pending sets' references.
    const PendingSetBorrowingScope newFlatBorrowing(*this, newFlat);
    MNBaseObjectList removed;
    MNBaseObjectList addedSome;
    MNBaseObjectList moved;
    if (everythingIsAdded) {
        newFlat = bringInEveryObjectOfRoots(MNBaseObjectList(m_roots.list()), container);
    } else {
        newFlat = allObjectsIncludingSubObjects();
        std::unordered_map<MNBaseObject*, std::size_t> newIndex;
        std::unordered_map<MNBaseObject*, std::size_t> oldIndex;
        newIndex.reserve(newFlat.size());
        for (std::size_t i = 0; i < newFlat.size(); ++i)
            newIndex.emplace(newFlat[i].get(), i);
        oldIndex.reserve(oldFlat.size());
        for (std::size_t i = 0; i < oldFlat.size(); ++i)
            oldIndex.emplace(oldFlat[i].get(), i);

        for (const auto& object : oldFlat) {
            if (newIndex.count(object.get()))
                continue;
            removed.push_back(object);
            if (object->objectsContainer())
                object->willBeRemovedFromObjectsContainer(container);
            object->setObjectsContainer(nullptr);
        }
        // Growing the identifier map (and below, the pending sets) once for the whole batch
        // spares rehashing them again and again while a large batch arrives.
        m_uniqueIdentifierToObjectMap.reserve(m_uniqueIdentifierToObjectMap.size() + newFlat.size());
        for (std::size_t i = 0; i < newFlat.size(); ++i) {
            const auto& object = newFlat[i];
            auto old = oldIndex.find(object.get());
            if (old == oldIndex.end()) {
                bringInObject(object, container);
                addedSome.push_back(object);
            } else if (old->second != i) {
                moved.push_back(object);
            }
        }
    }
    const MNBaseObjectList& added = everythingIsAdded ? newFlat : addedSome;
    for (const auto& object : removed)
        object->markContentAsDirty();
    if (everythingIsAdded) {
        // Nothing is removed, so the removal report (of nothing) may come first.
        recordReport(removed, ReportKind::Removed);
        markArrivingObjectsAsDirtyAndReportThemAdded(newFlat);
    } else {
        markArrivingObjectsAsDirty(added);
        recordReport(removed, ReportKind::Removed);
        recordReport(added, ReportKind::Added);
    }
    endOfArrivingObjects();
    recordReport(moved, ReportKind::Changed);

    MNBaseObjectList root = m_roots.list();
    forEachDelegate([&](MNObjectsContainerDelegate& d) { d.objectsContainerDidReplaceAllObjectsWithObjects(*this, root); });
    // The objects told below are given the list itself.
    if (!m_objectsToNotify.empty())
        takeBackFromPendingSets();
    for (const auto& object : MNBaseObjectList(m_objectsToNotify)) {
        object->objectsChangedInObjectsContainer(added, container);
        object->objectsDeletedInObjectsContainer(removed, container);
    }
    postEmbeddedDocumentNoticeForObjects(removed);
    endAlteringObjectStructure();
    // Entries of the list that handed their references to the added set let go of nothing.
    stopBorrowingFromPendingSets(newFlat);

    // The lists let go of every object of both trees once more: in the destructors' order,
    // with the counts of objects ahead loaded meanwhile.
    releaseObjectList(root);
    releaseObjectList(moved);
    releaseObjectList(addedSome);
    releaseObjectList(removed);
    releaseObjectList(oldFlat);
    releaseObjectList(newFlat);
}

void MNObjectsContainer::bringInObject(const std::shared_ptr<MNBaseObject>& object,
                                       const std::shared_ptr<MNObjectsContainer>& container)
{
    // A member brought in with its group already belongs here and is not told again.
    if (object->objectsContainer() != container)
        object->willBeAddedToObjectsContainer(container);
    object->setObjectsContainer(container);
}

MNBaseObjectList MNObjectsContainer::bringInEveryObjectOfRoots(const MNBaseObjectList& roots,
                                                               const std::shared_ptr<MNObjectsContainer>& container)
{
    // The identifier table grows once for the batch: the roots and their members are counted
    // from the roots alone, and members of nested groups, if any, grow it as they come.
    std::size_t expected = m_uniqueIdentifierToObjectMap.size();
    for (const auto& root : roots) {
        if (!root)
            continue;
        ++expected;
        if (auto group = root->asGroupObject())
            expected += group->subObjects().size();
    }
    m_uniqueIdentifierToObjectMap.reserve(expected);

    // Each root's tree is listed right before its objects are brought in, in the same order as
    // listing every tree first: the objects a tree's listing touches are then still in the
    // caches when they are told, where listing all trees first had to load every object twice.
    // (The hooks told here leave the trees as they are, so each tree lists as it did before.)
    MNBaseObjectList flat;
    flat.reserve(expected - m_uniqueIdentifierToObjectMap.size());
    // A group asks ahead for its members as it brings them in; top-level objects are asked for
    // here, the same way, or a canvas of loose objects waited for every one of them in turn:
    // first each object's lines, then, once they have arrived, its style and its table slot.
    const auto prefetchRootsAhead = [&](std::size_t index) {
        const std::size_t far = index + 2 * kObjectPrefetchDistance;
        if (far < roots.size() && roots[far])
            prefetchObjectAndCount(*roots[far], kObjectBytesTouchedByHooks);
        const std::size_t near = index + kObjectPrefetchDistance;
        if (near < roots.size() && roots[near]) {
            m_uniqueIdentifierToObjectMap.prefetchHash(roots[near]->uniqueIdentifierHash());
            if (const auto& style = roots[near]->filterCollection())
                prefetchStyleForMove(style.get(), true);
        }
    };
    for (std::size_t index = 0; index < roots.size(); ++index) {
        prefetchRootsAhead(index);
        const auto& root = roots[index];
        const std::size_t first = flat.size();
        appendObjectAndSubObjects(root, flat, 0);
        for (std::size_t i = first; i < flat.size(); ++i)
            bringInObject(flat[i], container);
    }
    return flat;
}

void MNObjectsContainer::addObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || m_roots.contains(object.get()))
        return;
    auto container = self();
    beginAlteringObjectStructure();
    if (m_changeManager)
        m_changeManager->objectWillAddObjectToCollectionWithKey(container, boxed(object), kObjectsKey);
    registerUndoOfRootList();
    object->setObjectsContainer(container);
    object->willBeAddedToObjectsContainer(container);
    m_roots.push_back(object);
    refreshObjectsToNotifyAfterStructureEdit();
    if (m_changeManager)
        m_changeManager->objectDidAddObjectToCollectionWithKey(container, boxed(object), kObjectsKey);
    markArrivingObjectAsDirty(object);
    notifyDelegatesAboutAddedObject(object);
    endOfArrivingObjects();
    endAlteringObjectStructure();
}

void MNObjectsContainer::addObjects(const MNBaseObjectList& objects)
{
    beginAlteringObjectStructure();
    for (const auto& object : objects)
        addObject(object);
    endAlteringObjectStructure();
}

void MNObjectsContainer::removeObjects(const MNBaseObjectList& list)
{
    const MNBaseObjectList objects = withoutDuplicates(list);
    if (objects.empty())
        return;
    auto container = self();
    beginAlteringObjectStructure();
    registerUndoOfRootList();
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // Removing a canvas's loose objects together walks every one of them, as a group's walk
        // over its members does, and asks ahead the same way.
        prefetchObjectForBeingRemoved(objects, index);
        const auto& object = objects[index];
        if (m_changeManager)
            m_changeManager->objectWillRemoveObjectFromCollectionWithKey(container, boxed(object), kObjectsKey);
        object->willBeRemovedFromObjectsContainer(container);
        // A root leaves the list; any other object leaves its group.
        if (!m_roots.markRemoved(object.get()))
            if (auto group = object->enclosingGroupObject())
                group->removeSubObject(object);
        object->setObjectsContainer(nullptr);
        if (m_changeManager)
            m_changeManager->objectDidRemoveObjectFromCollectionWithKey(container, boxed(object), kObjectsKey);
        notifyDelegatesAboutRemovedObject(object);
    }
    m_roots.settle();
    refreshObjectsToNotifyAfterStructureEdit();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        prefetchForMarkingRoot(objects, i);
        objects[i]->markContentAsDirty();
    }
    // Reported as the list it is (it holds each object once): a set made of it first cost an
    // insert and a count for each of a large canvas's loose objects, and a release later.
    recordReport(objects, ReportKind::Changed);
    for (const auto& object : MNBaseObjectList(m_objectsToNotify))
        object->objectsDeletedInObjectsContainer(objects, container);
    postEmbeddedDocumentNoticeForObjects(objects);
    endAlteringObjectStructure();
}

void MNObjectsContainer::removeObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (object)
        removeObjects({object});
}

void MNObjectsContainer::deleteObjects(const MNBaseObjectList& objects)
{
    auto container = self();
    beginAlteringObjectStructure();
    for (const auto& object : objects)
        if (object)
            object->willBeDeletedFromObjectsContainer(container);
    removeObjects(objects);
    endAlteringObjectStructure();
}

void MNObjectsContainer::deleteObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (object)
        deleteObjects({object});
}

void MNObjectsContainer::moveObjectToGroup(const std::shared_ptr<MNBaseObject>& object,
                                           const std::shared_ptr<MNGroupObject>& group)
{
    if (!object)
        return;
    const auto current = object->enclosingGroupObject();
    if (group ? group == current : !current)
        return;
    // A group moved into itself or into one of its own sub-groups would make the tree a cycle.
    if (group) {
        if (std::static_pointer_cast<MNBaseObject>(group) == object)
            return;
        if (auto movedGroup = std::dynamic_pointer_cast<MNGroupObject>(object))
            if (movedGroup->checkIfObjectIsSubObjectRecursively(group))
                return;
        // Checked before the object leaves its place, or a refused move would drop it.
        if (group->errorForAddingSubObject(object))
            return;
    }
    auto container = self();
    beginAlteringObjectStructure();
    const auto undoManager = m_undoManager;
    if (undoManager)
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kMoveToGroupUndoLabel);

    if (current) {
        current->removeSubObjectForMove(object);
    } else {
        registerUndoOfRootList();
        m_roots.erase(object.get());
    }
    if (group) {
        group->addSubObjectFromMoveAtIndex(object, 0);
    } else {
        registerUndoOfRootList();
        object->willBeAddedToObjectsContainer(container);
        m_roots.push_back(object);
        object->markGeometryAsDirty();
    }

    if (undoManager)
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager, kMoveToGroupUndoLabel);
    endAlteringObjectStructure();
}

bool MNObjectsContainer::reorderObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::uint64_t index)
{
    beginAlteringObjectStructure();
    registerUndoOfRootList();
    bool movedTowardsFront = false;
    const auto& roots = objects();
    auto it = std::find(roots.begin(), roots.end(), object);
    // Only root objects of this canvas can be reordered here; anything else changes nothing.
    if (it != roots.end()) {
        const std::uint64_t oldIndex = static_cast<std::uint64_t>(it - roots.begin());
        if (index != oldIndex) {
            m_roots.erase(object.get());
            const std::uint64_t shift = oldIndex < index ? 1 : 0;
            const std::uint64_t target = index - shift;
            if (target < objects().size())
                m_roots.insert(static_cast<std::size_t>(target), object);
            else
                m_roots.push_back(object);
            object->didReorderInObjectContainer(self());
            for (const auto& root : MNBaseObjectList(objects()))
                root->markGeometryAsDirty();
            movedTowardsFront = oldIndex < index;
        }
    }
    endAlteringObjectStructure();
    return movedTowardsFront;
}

void MNObjectsContainer::exchangeObjectWithObject(const std::shared_ptr<MNBaseObject>& inTree,
                                                  const std::shared_ptr<MNBaseObject>& replacement)
{
    if (!inTree || !replacement || inTree == replacement)
        return;
    // A replacement too deep for the group would leave the group without either object.
    if (auto group = inTree->enclosingGroupObject(); group && group->errorForAddingSubObject(replacement))
        return;
    beginAlteringObjectStructure();
    registerUndoOfRootList();
    if (auto group = inTree->enclosingGroupObject()) {
        const auto& subObjects = group->subObjects();
        auto it = std::find(subObjects.begin(), subObjects.end(), inTree);
        const std::int64_t index = it == subObjects.end() ? static_cast<std::int64_t>(subObjects.size())
                                                          : static_cast<std::int64_t>(it - subObjects.begin());
        group->addSubObjectAtIndex(replacement, index);
        group->removeSubObject(inTree);
    } else {
        const auto& roots = objects();
        auto it = std::find(roots.begin(), roots.end(), inTree);
        if (it != roots.end()) {
            const std::uint64_t index = static_cast<std::uint64_t>(it - roots.begin());
            addObject(replacement);
            reorderObjectToIndex(replacement, index);
            removeObject(inTree);
        }
    }
    endAlteringObjectStructure();
}

void MNObjectsContainer::postEmbeddedDocumentNoticeForObjects(const MNBaseObjectList& objects)
{
    if (objects.empty())
        return;
    bool wanted = false;
    for (const auto& delegate : delegates()) {
        if (delegate->objectsContainerShouldSendNotificationConcerningDeletedEmbeddedDocuments(*this).value_or(false)) {
            wanted = true;
            break;
        }
    }
    if (!wanted)
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto container = self();
    auto post = [&](const std::shared_ptr<platform::Object>& deleted) {
        center.post(MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotificationName, container,
                    platform::ValueDictionary{{"deletedObject", platform::Value(deleted)}});
    };
    for (const auto& object : objects) {
        if (object->isKindOfClass("MNEmbeddedDocumentObject"))
            post(object);
        if (const auto& style = object->filterCollection())
            for (const auto& filter : style->filters())
                // Filters that show a document of their own say so under that key.
                if (filter && filter->respondsToKey("embeddedDocument") && filter->valueForKey("embeddedDocument").asObject())
                    post(std::static_pointer_cast<platform::Object>(filter));
    }
}

// --- Identifier map ---

std::shared_ptr<MNBaseObject> MNObjectsContainer::objectWithUniqueIdentifier(const std::string& identifier) const
{
    if (identifier.empty())
        return nullptr;
    return m_uniqueIdentifierToObjectMap.objectFor(identifier);
}

void MNObjectsContainer::objectsContainerHasBeenAssignedToObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    noteObjectAssignedForObjectsToNotify(object, true);
    // One lookup for the usual case, a new identifier: reading or undoing a large delete
    // registers every object of the canvas here.
    auto [registered, added] = m_uniqueIdentifierToObjectMap.tryAdd(object->uniqueIdentifier(), object->uniqueIdentifierHash(), object);
    if (added)
        return;
    // Re-assigned to the same canvas: the map is right already.
    if (registered == object)
        return;
    // Two objects never share an identifier: the arriving one takes a new one.
    object->regenerateUniqueIdentifier();
    m_uniqueIdentifierToObjectMap.set(object->uniqueIdentifier(), object);
}

void MNObjectsContainer::objectsContainerHasBeenDeassignedToObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (object)
        (void)objectsContainerHasBeenDeassignedToObjectTakingItsReference(*object);
}

std::shared_ptr<MNBaseObject> MNObjectsContainer::objectsContainerHasBeenDeassignedToObjectTakingItsReference(MNBaseObject& object)
{
    // A different object under this identifier, or none, stays as it is.
    auto reference = m_uniqueIdentifierToObjectMap.takeIfRegisteredAs(object.uniqueIdentifier(), object.uniqueIdentifierHash(), &object);
    // What noteObjectAssignedForObjectsToNotify does for an object leaving: it needs the address alone.
    m_objectsWantingObjectsChangedCalls.erase(&object);
    return reference;
}

void MNObjectsContainer::prepareForAssigningOrDeassigningObjects(const MNBaseObjectList& objects) const
{
    // What the move reads of each object besides the object itself lies elsewhere: its style
    // (told of the new canvas) and, for objects arriving here, the table's slot for its
    // identifier. Asked for here, those loads overlap instead of each object waiting for them in
    // turn. The identifier's text is not asked for: an entry made under an object's own
    // identifier reads no text, and an object leaving is dropped without reading its slot. The
    // batch leaves or arrives as a whole, and its first object tells which.
    auto first = std::find_if(objects.begin(), objects.end(), [](const auto& object) { return object != nullptr; });
    if (first == objects.end())
        return;
    const bool arriving = (*first)->objectsContainer().get() != this;
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (arriving)
            m_uniqueIdentifierToObjectMap.prefetchHash(object->uniqueIdentifierHash());
        if (const auto& style = object->filterCollection())
            prefetchStyleForMove(style.get(), arriving);
    }
}

void MNObjectsContainer::regenerateUniqueIdentifierToObjectMap()
{
    m_uniqueIdentifierToObjectMap.clear();
    for (const auto& object : allObjectsIncludingSubObjects()) {
        auto registered = m_uniqueIdentifierToObjectMap.objectFor(object->uniqueIdentifier());
        if (registered && registered != object)
            object->regenerateUniqueIdentifier();
        m_uniqueIdentifierToObjectMap.set(object->uniqueIdentifier(), object);
    }
}

// --- Flat views ---

void MNObjectsContainer::appendObjectAndSubObjects(const std::shared_ptr<MNBaseObject>& object, MNBaseObjectList& out,
                                                   int depth)
{
    if (!object)
        return;
    out.push_back(object);
    if (depth >= kMaximumTreeDepth)
        return;
    // A plain pointer: the list holds the group already, and a shared cast would count it in
    // and out again for every object of the tree.
    if (auto group = object->asGroupObject()) {
        const auto& subObjects = group->subObjects();
        for (std::size_t i = 0; i < subObjects.size(); ++i) {
            // Each member is asked for its class and counted in, and little else: both lines
            // are asked for well ahead.
            if (i + kObjectCountPrefetchDistance < subObjects.size() && subObjects[i + kObjectCountPrefetchDistance]) {
                const MNBaseObject* ahead = subObjects[i + kObjectCountPrefetchDistance].get();
                prefetchObjectCount(ahead);
                __builtin_prefetch(ahead);
            }
            appendObjectAndSubObjects(subObjects[i], out, depth + 1);
        }
    }
}

MNBaseObjectList MNObjectsContainer::allObjectsIncludingSubObjects() const
{
    return collectAllObjectsAndSubObjectsFromObjects(m_roots.list());
}

void MNObjectsContainer::visitObjectAndSubObjects(const std::shared_ptr<MNBaseObject>& object,
                                                  const std::function<void(const std::shared_ptr<MNBaseObject>&)>& visit,
                                                  int depth)
{
    if (!object)
        return;
    visit(object);
    if (depth >= kMaximumTreeDepth)
        return;
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
        for (const auto& sub : group->subObjects())
            visitObjectAndSubObjects(sub, visit, depth + 1);
}

void MNObjectsContainer::forEachObjectIncludingSubObjects(
    const std::function<void(const std::shared_ptr<MNBaseObject>&)>& visit) const
{
    for (const auto& object : m_roots.list())
        visitObjectAndSubObjects(object, visit, 0);
}

MNBaseObjectList MNObjectsContainer::allUnlockedObjectsIncludingSubObjects() const
{
    MNBaseObjectList out = allObjectsIncludingSubObjects();
    std::erase_if(out, [](const std::shared_ptr<MNBaseObject>& o) { return o->lockedOrAnyEnclosingGroupObjectLocked(); });
    return out;
}

MNBaseObjectList MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(const MNBaseObjectList& objects)
{
    MNBaseObjectList out;
    for (const auto& object : objects)
        appendObjectAndSubObjects(object, out, 0);
    return out;
}

MNBaseObjectList
MNObjectsContainer::recursivelyCollectAllObjectsIncludingSubObjectsFromGroupObject(const std::shared_ptr<MNGroupObject>& group)
{
    MNBaseObjectList out;
    if (group)
        for (const auto& sub : group->subObjects())
            appendObjectAndSubObjects(sub, out, 1);
    return out;
}

MNBaseObjectList MNObjectsContainer::rootObjectsOfObjects(const MNBaseObjectList& objects)
{
    std::unordered_set<MNBaseObject*> listed;
    for (const auto& object : objects)
        listed.insert(object.get());
    MNBaseObjectList out;
    for (const auto& object : objects) {
        bool inside = false;
        if (auto groups = object->allEnclosingGroupObjects())
            for (const auto& group : *groups)
                if (listed.count(group.get())) {
                    inside = true;
                    break;
                }
        if (!inside)
            out.push_back(object);
    }
    return out;
}
