// The group's state, the edits of its sub-object list, recursive queries, copy, archive,
// teardown and the hooks it passes on to its sub-objects.

#include "core/model/MNGroupObject.h"

#include "core/model/MNBaseClassHooks.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectPrefetch.h"

#include "platform/foundation/Timer.h"

#include "core/model/MNLabel.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {
// Serves as the archive key as well as the name in change notices and timeline reports. A
// different string would leave the members of existing documents unread.
constexpr const char* kSubObjectsKey = "subObjects";

// Wraps the same objects, in the same order, as values for the timeline and the property system;
// the members themselves are not copied.
platform::ValueArray boxedList(const MNBaseObjectList& list)
{
    platform::ValueArray out;
    out.reserve(list.size());
    for (const auto& object : list)
        out.emplace_back(std::shared_ptr<platform::Object>(object));
    return out;
}

bool listContains(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// The place of `object` in `list`, searched from the top (the size when it is not there):
// removals mostly take members from the top (undoing additions, taking back the last one).
std::size_t indexFromTheTop(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
{
    // Reverse iterators count from the end: in a list of five with the object at index 3, rend() -
    // at is 4, and taking 1 away gives 3.
    const auto at = std::find(list.rbegin(), list.rend(), object);
    return at == list.rend() ? list.size() : std::size_t(list.rend() - at) - 1;
}

// Depth of the dirty propagation running on this thread: a loop of enclosing groups (only a
// damaged tree has one) ends here instead of recursing for ever.
thread_local int t_dirtyPropagationDepth = 0;

// Bits of the answer cached in m_memberHooksOfTheirOwn. A negative value there means the answer is
// not known, so 0 is a real result: no member has a hook of its own.
enum MemberHook : std::int32_t {
    kPostProcessingOfItsOwn = 1 << 0,
    kDeletionNoticeOfItsOwn = 1 << 1,
};

// Sets a bit for each of the two hooks that this member does not run in the base class's form. The
// group uses the combined bits to leave out walks that would do nothing, so a hook missed here
// would not be called on such members.
std::int32_t hooksOfItsOwn(const MNBaseObject& member)
{
    using namespace MNBaseClassHooks;
    std::int32_t hooks = 0;
    if (!runsTheBaseClassHook<
            &MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers>(
            member))
        hooks |= kPostProcessingOfItsOwn;
    if (!runsTheBaseClassHook<&MNBaseObject::willBeDeletedFromObjectsContainer>(member))
        hooks |= kDeletionNoticeOfItsOwn;
    return hooks;
}
} // namespace

// Registers the properties by name. The member list and the two preview answers have no setter
// here, so they can be read but not written through the property system. hasAnyContentToPreview
// reads the cached answer, which changes with an announcement, rather than asking the members
// again.
const platform::ClassInfo& MNGroupObject::classInfo()
{
    using G = MNGroupObject;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<G>("MNGroupObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .valueProperty("subObjects", platform::Value::Kind::Array,
                           [](const G& g) { return platform::Value(boxedList(g.subObjects())); })
            .property("rotationForHandles", &G::rotationForHandles,
                      [](G& g, double degrees) { g.setRotationForHandles(degrees); })
            .property("isAntiAliasingGroup", &G::isAntiAliasingGroup, &G::setIsAntiAliasingGroup)
            .property("rotationForProperties", &G::rotationForProperties, &G::setRotationForProperties)
            .property("positionForProperties", &G::positionForProperties, &G::setPositionForProperties)
            .property("scaleForProperties", &G::scaleForProperties, &G::setScaleForProperties)
            .property("isCollapsed", &G::isCollapsed, &G::setIsCollapsed)
            .property("hasAnyContentToPreview", &G::cachedHasAnyContentToPreview)
            .property("contentIsTooComplexToPreview", &G::contentIsTooComplexToPreview)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGroupObject)

MNGroupObject::MNGroupObject() = default;
MNGroupObject::~MNGroupObject()
{
    // A hook that let go of the group's last owner while a walk over its members was running:
    // the walk goes on over its own copy and leaves the group alone.
    keepMembersForWalksInProgress();
    // Each walk's scope looks at this flag before it writes back to m_memberWalks, a field that is
    // gone once the destructor has finished. The members were handed over just before, so the walk
    // has its own list to read.
    for (MemberWalk* walk = m_memberWalks; walk; walk = walk->outer)
        walk->groupGone = true;
}

std::shared_ptr<MNGroupObject> MNGroupObject::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                     std::optional<std::string> uniqueIdentifier)
{
    auto group = std::make_shared<MNGroupObject>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    return group;
}

void MNGroupObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    keepMembersForWalksInProgress();
    m_subObjects.clear();
}

// --- Edit brackets -----------------------------------------------------------------------------

bool MNGroupObject::contains(const std::shared_ptr<MNBaseObject>& object) const
{
    // Short lists are searched directly; from kMembersSearchedWithoutIndex members on, a set of
    // addresses is built on first use and kept until the list changes. The set holds plain
    // pointers and owns nothing, so a change of the list has to go through
    // keepMembersForWalksInProgress, which marks it as out of date.
    if (!object)
        return false;
    if (m_subObjects.size() < kMembersSearchedWithoutIndex)
        return listContains(m_subObjects, object);
    if (!m_memberIndexIsCurrent) {
        m_memberIndex.clear();
        m_memberIndex.reserve(m_subObjects.size());
        for (const auto& member : m_subObjects)
            m_memberIndex.insert(member.get());
        m_memberIndexIsCurrent = true;
    }
    return m_memberIndex.count(object.get()) != 0;
}

// Carries the index and the hook bits across an addition, so that growing a large group does not
// rebuild them each time. The order matters: take the snapshot with memberBookkeeping, call
// keepMembersForWalksInProgress (which discards both answers), change the list, then call this.
// Additions can just set further hook bits: a known 1 and a newcomer with 2 give 3.
void MNGroupObject::keepBookkeepingAfterAdding(const MemberBookkeeping& before, const ObjectList& added) const
{
    if (before.indexIsCurrent) {
        for (const auto& object : added)
            m_memberIndex.insert(object.get());
        m_memberIndexIsCurrent = true;
    }
    if (before.hooksOfTheirOwn >= 0) {
        std::int32_t hooks = before.hooksOfTheirOwn;
        for (const auto& object : added)
            hooks |= object ? hooksOfItsOwn(*object) : 0;
        m_memberHooksOfTheirOwn = hooks;
    }
}

// Counterpart for one removed member, with the same order of calls. keepMembersForWalksInProgress
// lowers the index's flag but leaves its contents, so erasing one address is enough to make it
// current again.
void MNGroupObject::keepBookkeepingAfterRemoving(const MemberBookkeeping& before, const MNBaseObject& removed) const
{
    if (before.indexIsCurrent) {
        m_memberIndex.erase(&removed);
        m_memberIndexIsCurrent = true;
    }
    // A member with no hooks of its own takes none away; one with hooks leaves the answer to
    // be found again.
    if (before.hooksOfTheirOwn >= 0 && hooksOfItsOwn(removed) == 0)
        m_memberHooksOfTheirOwn = before.hooksOfTheirOwn;
}

// Opens an edit that may change the whole list. It has to run while m_subObjects still holds the
// old members, because both the undo step and the open edit copy them. The undo step owns that
// copy, which keeps removed members alive, and restores it with setSubObjects, which in turn
// records the way forward again. The caller must follow with didChangeValueForKey and endEdit.
void MNGroupObject::beginEdit(bool registerUndo)
{
    if (auto container = objectsContainer())
        container->beginAlteringObjectStructure();
    if (registerUndo)
        if (auto undo = undoManager())
            undo->registerUndo(*this, [old = m_subObjects](MNGroupObject& g) { g.setSubObjects(old); });
    m_openEdits.push_back(OpenEdit{m_subObjects, {}, {}});
    willChangeValueForKey(kSubObjectsKey);
}

// Opens an edit that records single members instead of a copy of the list. It registers no undo;
// the caller does that with the exact opposite step. The missing old list is what tells endEdit to
// report the noted additions and removals.
void MNGroupObject::beginMemberEdit()
{
    if (auto container = objectsContainer())
        container->beginAlteringObjectStructure();
    m_openEdits.push_back(OpenEdit{});
    willChangeValueForKey(kSubObjectsKey);
}

// Notes go to the innermost open edit, and just when a change manager is there to hear them in
// endEdit.
void MNGroupObject::noteAddedInOpenEdit(const std::shared_ptr<MNBaseObject>& object)
{
    if (!m_openEdits.empty() && changeManager())
        m_openEdits.back().added.push_back(object);
}

void MNGroupObject::noteRemovedInOpenEdit(const std::shared_ptr<MNBaseObject>& object)
{
    if (!m_openEdits.empty() && changeManager())
        m_openEdits.back().removed.push_back(object);
}

// Closes the innermost edit. Both the "will" and the "did" reports go out here, after the list has
// changed, since the full set of changes is not known earlier. An edit with an old list is
// reported as one replacement, others member by member. With no open edit, the default one has
// nothing to report.
void MNGroupObject::endEdit()
{
    OpenEdit edit;
    if (!m_openEdits.empty()) {
        edit = std::move(m_openEdits.back());
        m_openEdits.pop_back();
    }
    // The timeline hears which members came and went: the additions, then the removals.
    if (auto manager = changeManager()) {
        auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(sharedGroup());
        if (edit.oldList) {
            const platform::ValueArray before = boxedList(*edit.oldList);
            const platform::ValueArray after = boxedList(m_subObjects);
            manager->objectWillReplaceCollectionWithCollectionWithKey(self, before, after, kSubObjectsKey);
            manager->objectDidReplaceCollectionWithCollectionWithKey(self, before, after, kSubObjectsKey);
        } else {
            const platform::ValueArray added = boxedList(edit.added);
            const platform::ValueArray removed = boxedList(edit.removed);
            for (const auto& element : added)
                manager->objectWillAddObjectToCollectionWithKey(self, element, kSubObjectsKey);
            for (const auto& element : removed)
                manager->objectWillRemoveObjectFromCollectionWithKey(self, element, kSubObjectsKey);
            for (const auto& element : added)
                manager->objectDidAddObjectToCollectionWithKey(self, element, kSubObjectsKey);
            for (const auto& element : removed)
                manager->objectDidRemoveObjectFromCollectionWithKey(self, element, kSubObjectsKey);
        }
    }
    if (auto container = objectsContainer())
        container->endAlteringObjectStructure();
}

void MNGroupObject::tellMembersFromIndexTheyWereReordered(std::size_t index)
{
    // Reached when the top member was removed: no member lies above it, so no place has changed.
    // Inserting at index 2 of a list of five, by contrast, tells the members now at 2 to 5, the
    // new one included.
    if (index >= m_subObjects.size())
        return;
    auto self = sharedGroup();
    // A copy: a member told may change the list.
    const ObjectList moved(m_subObjects.begin() + std::ptrdiff_t(index), m_subObjects.end());
    for (const auto& sub : moved)
        sub->didReorderInGroupObject(self);
}

// --- Edits of the list -------------------------------------------------------------------------

void MNGroupObject::setSubObjects(const ObjectList& requested)
{
    auto self = sharedGroup();
    // A group cannot hold itself, an object twice, or a group that holds this one: each would
    // make the tree a cycle that every recursive walk follows for ever.
    ObjectList subObjects;
    subObjects.reserve(requested.size());
    std::unordered_set<const MNBaseObject*> kept;
    kept.reserve(requested.size());
    for (const auto& object : requested) {
        // Unfit entries are dropped without an error and the rest keep their order; of duplicates,
        // the first one stays. A request for A, B, A, null therefore becomes A, B.
        if (!object || object.get() == this || kept.count(object.get()))
            continue;
        if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
            if (group->checkIfObjectIsSubObjectRecursively(self))
                continue;
        if (errorForAddingSubObject(object))
            continue;
        kept.insert(object.get());
        subObjects.push_back(object);
    }
    // Compared after filtering, so a request that comes down to the present list leaves no undo
    // step and sends no notice.
    if (subObjects == m_subObjects)
        return;

    const ObjectList old = m_subObjects;
    const auto container = objectsContainer();
    MNBaseObjectSet added;
    MNBaseObjectSet removed;

    // Newcomers are moved onto this canvas before the list changes. An object that is already a
    // top object of it, or lies in a group on it, is skipped: it merely changes place and must not
    // be reported to the delegates as added.
    for (const auto& object : subObjects) {
        if (container && container->hasRootObject(object.get()))
            continue;
        auto currentGroup = object->enclosingGroupObject();
        if (currentGroup && currentGroup->objectsContainer() == container)
            continue;
        added.insert(object);
        if (container && object->objectsContainer() != container)
            object->willBeAddedToObjectsContainer(container);
        object->setObjectsContainer(container);
    }
    // Members that are not kept are told and cut loose from the canvas. The link to the enclosing
    // group is cleared just while it still points here, so an object that another group has taken
    // meanwhile keeps its new owner.
    for (const auto& object : old) {
        if (kept.count(object.get()))
            continue;
        removed.insert(object);
        if (auto own = object->objectsContainer())
            object->willBeRemovedFromObjectsContainer(own);
        object->willBeRemovedFromGroupObject(self);
        object->setObjectsContainer(nullptr);
        if (object->enclosingGroupObject() == self)
            object->setEnclosingGroupObject(nullptr);
    }

    // The list is still the old one at this point, which is what the undo step and the timeline
    // need to capture.
    beginEdit(true);
    keepMembersForWalksInProgress();
    m_subObjects = subObjects;
    // Goes over a copy, because the hooks called here may change the list. Members are all told of
    // the reordering, but the joining hook and the new back reference are for those whose
    // enclosing group was not this one.
    for (const auto& object : ObjectList(m_subObjects)) {
        if (object->objectsContainer() != container)
            object->setObjectsContainer(container);
        object->didReorderInGroupObject(self);
        if (object->enclosingGroupObject() != self) {
            object->willBeAddedToGroupObject(self);
            object->setEnclosingGroupObject(self);
        }
    }
    didChangeValueForKey(kSubObjectsKey);
    markContentAsDirty();
    endEdit();
    // Delegates hear after the edit is closed, with one notice for the additions and one for the
    // removals, so they find the finished list.
    if (container) {
        if (!added.empty())
            container->notifyDelegatesAboutAddedObjects(added);
        if (!removed.empty())
            container->notifyDelegatesAboutRemovedObjects(removed);
    }
}

// Adding and removing members records just what changed: the undo step takes that back (an
// addition is undone by removing the member, a removal by adding it at its place again), the
// timeline hears of those members alone, and only the members whose place changed are told so.
// A copy of the whole list in every step made growing a group one member at a time cost the
// square of its size.

namespace {

// Whether the canvas knows the object already (it lies in one of its groups or at its top):
// only an object it does not know is reported to its delegates as added.
bool canvasKnows(const MNBaseObject& object, const std::shared_ptr<MNObjectsContainer>& container)
{
    // For a grouped object the group's canvas alone decides; the search among top objects is for
    // objects without a group. Two missing canvases compare as equal, so an object in a group
    // without a canvas counts as known to another such group.
    if (auto currentGroup = object.enclosingGroupObject())
        return currentGroup->objectsContainer() == container;
    return container && container->hasRootObject(&object);
}

} // namespace

// The test shared by the methods that add members. The direct membership test comes before the
// recursive ones, which walk the whole tree below the object. It reports just yes or no; a caller
// that needs the reason for a depth refusal can ask errorForAddingSubObject.
bool MNGroupObject::mayTakeSubObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || object.get() == this || contains(object))
        return false;
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object))
        if (group->checkIfObjectIsSubObjectRecursively(sharedGroup()))
            return false;
    return !errorForAddingSubObject(object);
}

// The arrival hook runs before the canvas is stored, while the object still shows its previous
// one; after the assignment the comparison could no longer tell a newcomer. The combine mode is
// reset to 0, so a mode from an earlier group does not carry over.
void MNGroupObject::takeIntoCanvasAndGroup(const std::shared_ptr<MNBaseObject>& object,
                                           const std::shared_ptr<MNObjectsContainer>& container)
{
    if (container && object->objectsContainer() != container)
        object->willBeAddedToObjectsContainer(container);
    object->setObjectsContainer(container);
    object->setEnclosingGroupObject(sharedGroup());
    object->setEnclosingGroupObjectCombineMode(0);
}

void MNGroupObject::addSubObjectAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    if (!mayTakeSubObject(object))
        return;
    auto self = sharedGroup();
    const auto container = objectsContainer();
    // Asked before takeIntoCanvasAndGroup, which gives the object this group and canvas;
    // afterwards each object would look known and no addition would be reported.
    const bool known = canvasKnows(*object, container);

    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [object](MNGroupObject& g) { g.removeSubObject(object); });
    const auto count = static_cast<std::int64_t>(m_subObjects.size());
    // Out-of-range places are pulled to the nearest end: with three members, -1 becomes 0 and 99
    // becomes 3, which appends.
    index = std::clamp<std::int64_t>(index, 0, count);
    takeIntoCanvasAndGroup(object, container);
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    m_subObjects.insert(m_subObjects.begin() + index, object);
    keepBookkeepingAfterAdding(bookkeeping, {object});
    noteAddedInOpenEdit(object);
    tellMembersFromIndexTheyWereReordered(std::size_t(index));
    object->willBeAddedToGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    object->setObjectsContainer(container);
    markContentAsDirty();
    endEdit();
    if (container && !known)
        container->notifyDelegatesAboutAddedObject(object);
}

// Appends a batch as one edit with one undo step, one list change and one delegate notice. The
// members are filtered before the edit opens, so a batch with nothing to add leaves no trace.
void MNGroupObject::addSubObjects(const ObjectList& objects)
{
    auto self = sharedGroup();
    const auto container = objectsContainer();
    // What may join, each once, as addSubObject would take it one at a time.
    ObjectList joining;
    joining.reserve(objects.size());
    std::unordered_set<const MNBaseObject*> seen;
    seen.reserve(objects.size());
    for (const auto& object : objects)
        if (mayTakeSubObject(object) && seen.insert(object.get()).second)
            joining.push_back(object);
    if (joining.empty())
        return;
    // Gathered before the objects are taken in, for the same reason as in addSubObjectAtIndex: the
    // test reads the links that the taking changes.
    MNBaseObjectSet unknown;
    for (const auto& object : joining)
        if (!canvasKnows(*object, container))
            unknown.insert(object);

    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [joining](MNGroupObject& g) { g.removeTopSubObjectsAddedTogether(joining); });
    // The size before insertion is the index of the first newcomer. With three members and two
    // joining it is 3, so just the members at 3 and 4 are told of their place.
    const std::size_t first = m_subObjects.size();
    for (const auto& object : joining)
        takeIntoCanvasAndGroup(object, container);
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    m_subObjects.insert(m_subObjects.end(), joining.begin(), joining.end());
    keepBookkeepingAfterAdding(bookkeeping, joining);
    for (const auto& object : joining)
        noteAddedInOpenEdit(object);
    tellMembersFromIndexTheyWereReordered(first);
    for (const auto& object : joining)
        object->willBeAddedToGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    for (const auto& object : joining)
        object->setObjectsContainer(container);
    markContentAsDirty();
    endEdit();
    if (container && !unknown.empty())
        container->notifyDelegatesAboutAddedObjects(unknown);
}

// Undoes addSubObjects in one step, which relies on the batch still being the top of the list in
// the same order. Its own undo step is addSubObjects again, so undo and redo alternate between the
// two methods.
void MNGroupObject::removeTopSubObjectsAddedTogether(const ObjectList& objects)
{
    const std::size_t count = objects.size();
    // The size test comes first because stepping back further than the list is long would leave
    // its range. For a batch C, D the list A, B, C, D matches, while A, C, D, B does not.
    if (count == 0 || count > m_subObjects.size() ||
        !std::equal(objects.begin(), objects.end(), m_subObjects.end() - std::ptrdiff_t(count))) {
        // Not as the addition left them (only a broken undo order gets here): one at a time.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            removeSubObject(*it);
        return;
    }
    auto self = sharedGroup();
    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [objects](MNGroupObject& g) { g.addSubObjects(objects); });
    MNBaseObjectSet removed;
    for (const auto& object : objects) {
        object->setEnclosingGroupObject(nullptr);
        if (const auto ownContainer = object->objectsContainer())
            object->willBeRemovedFromObjectsContainer(ownContainer);
        object->setObjectsContainer(nullptr);
        removed.insert(object);
    }
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    m_subObjects.erase(m_subObjects.end() - std::ptrdiff_t(count), m_subObjects.end());
    for (const auto& object : objects) {
        keepBookkeepingAfterRemoving(bookkeeping, *object);
        noteRemovedInOpenEdit(object);
    }
    // No member is told of a reordering: what left was the top of the list, so those that remain
    // keep their places.
    for (const auto& object : objects)
        object->willBeRemovedFromGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    markContentAsDirty();
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutRemovedObjects(removed);
    endEdit();
}

void MNGroupObject::removeSubObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || !contains(object))
        return;
    auto self = sharedGroup();
    // Taken before anything changes, as the undo step must put the object back at this place. The
    // same index is where the shift begins for the members above.
    const std::size_t index = indexFromTheTop(m_subObjects, object);
    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [object, index](MNGroupObject& g) { g.addSubObjectAtIndex(object, std::int64_t(index)); });
    object->setEnclosingGroupObject(nullptr);
    const auto ownContainer = object->objectsContainer();
    if (ownContainer)
        object->willBeRemovedFromObjectsContainer(ownContainer);
    object->setObjectsContainer(nullptr);
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    // The place is looked up again because the hook called since then ran another object's code,
    // which could have shifted the list.
    m_subObjects.erase(m_subObjects.begin() + std::ptrdiff_t(indexFromTheTop(m_subObjects, object)));
    keepBookkeepingAfterRemoving(bookkeeping, *object);
    noteRemovedInOpenEdit(object);
    tellMembersFromIndexTheyWereReordered(index);
    object->willBeRemovedFromGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    markContentAsDirty();
    if (auto container = objectsContainer())
        container->notifyDelegatesAboutRemovedObject(object);
    endEdit();
}

// The second half of a move within a canvas, after removeSubObjectForMove. The object stays on its
// canvas, so its container is left alone, no arrival hook for the canvas runs and the canvas's
// delegates are not told of an addition. Undo uses the matching move method, which keeps this true
// in both directions.
void MNGroupObject::addSubObjectFromMoveAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    auto self = sharedGroup();
    if (!object || object.get() == this)
        return;
    if (contains(object)) {
        // An object already in the list is not moved to the given index; just its back reference
        // is put right, with no undo step of the list.
        if (object->enclosingGroupObject() != self)
            object->setEnclosingGroupObject(self);
        return;
    }
    if (!mayTakeSubObject(object))
        return;
    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [object](MNGroupObject& g) { g.removeSubObjectForMove(object); });
    const auto count = static_cast<std::int64_t>(m_subObjects.size());
    index = std::clamp<std::int64_t>(index, 0, count);
    object->setEnclosingGroupObject(self);
    object->setEnclosingGroupObjectCombineMode(0);
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    m_subObjects.insert(m_subObjects.begin() + index, object);
    keepBookkeepingAfterAdding(bookkeeping, {object});
    noteAddedInOpenEdit(object);
    tellMembersFromIndexTheyWereReordered(std::size_t(index));
    object->willBeAddedToGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    markContentAsDirty();
    endEdit();
}

// Takes the object out of the list but leaves its objectsContainer set and sends the canvas's
// delegates nothing, in contrast to removeSubObject. The undo step keeps the object alive and
// returns it to the same index.
void MNGroupObject::removeSubObjectForMove(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || !contains(object))
        return;
    auto self = sharedGroup();
    const std::size_t index = indexFromTheTop(m_subObjects, object);
    beginMemberEdit();
    if (auto undo = undoManager())
        undo->registerUndo(*this,
                           [object, index](MNGroupObject& g) { g.addSubObjectFromMoveAtIndex(object, std::int64_t(index)); });
    object->setEnclosingGroupObject(nullptr);
    const MemberBookkeeping bookkeeping = memberBookkeeping();
    keepMembersForWalksInProgress();
    m_subObjects.erase(m_subObjects.begin() + std::ptrdiff_t(indexFromTheTop(m_subObjects, object)));
    keepBookkeepingAfterRemoving(bookkeeping, *object);
    noteRemovedInOpenEdit(object);
    tellMembersFromIndexTheyWereReordered(index);
    object->willBeRemovedFromGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    markContentAsDirty();
    endEdit();
}

// The index names a gap in the list as it is before the object leaves. In A, B, C, D, moving A to
// 3 gives B, C, A, D and returns true; moving D to 1 gives A, D, B, C and returns false. The
// result tells whether the object moved towards the top, not whether it moved: an unchanged order
// also returns false.
bool MNGroupObject::reorderSubObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    auto it = std::find(m_subObjects.begin(), m_subObjects.end(), object);
    if (!object || it == m_subObjects.end())
        return false;
    const auto j = static_cast<std::int64_t>(it - m_subObjects.begin());
    index = std::max<std::int64_t>(index, 0);
    // Inserting before itself or right after itself leaves the order as it is: no undo step,
    // no announcement.
    if (index == j || index == j + 1)
        return false;
    auto self = sharedGroup();
    beginEdit(true);
    // One change for the walks: erase and insert follow without a call in between.
    keepMembersForWalksInProgress();
    m_subObjects.erase(it);
    // Erasing shifts the members above the object down by one, so a target above its old place has
    // to drop by one as well. A target below it is unaffected.
    const bool towardsTop = j < index;
    if (towardsTop)
        --index;
    // An index past the end appends instead of being refused, so there is no upper clamp above.
    if (index < static_cast<std::int64_t>(m_subObjects.size()))
        m_subObjects.insert(m_subObjects.begin() + index, object);
    else
        m_subObjects.push_back(object);
    for (const auto& sub : ObjectList(m_subObjects))
        sub->didReorderInGroupObject(self);
    didChangeValueForKey(kSubObjectsKey);
    for (const auto& sub : ObjectList(m_subObjects))
        sub->markGeometryAsDirty();
    endEdit();
    return towardsTop;
}

void MNGroupObject::sendSubObjectToBack(const std::shared_ptr<MNBaseObject>& object)
{
    reorderSubObjectToIndex(object, 0);
}

// The size is the gap above the last member. For the member already on top it equals j + 1, which
// reorderSubObjectToIndex treats as no change.
void MNGroupObject::bringSubObjectToFront(const std::shared_ptr<MNBaseObject>& object)
{
    reorderSubObjectToIndex(object, static_cast<std::int64_t>(m_subObjects.size()));
}

void MNGroupObject::moveSubObjectOneStepToBack(const std::shared_ptr<MNBaseObject>& object)
{
    auto it = std::find(m_subObjects.begin(), m_subObjects.end(), object);
    if (it == m_subObjects.end())
        return;
    const auto j = static_cast<std::int64_t>(it - m_subObjects.begin());
    if (j >= 1)
        reorderSubObjectToIndex(object, j - 1);
}

// In A, B, C, moving A asks for gap 2; once A has left, that becomes index 1 and the result is B,
// A, C. Asking for j + 1 would be taken as the place it already has.
void MNGroupObject::moveSubObjectOneStepToFront(const std::shared_ptr<MNBaseObject>& object)
{
    auto it = std::find(m_subObjects.begin(), m_subObjects.end(), object);
    if (it == m_subObjects.end())
        return;
    const auto j = static_cast<std::int64_t>(it - m_subObjects.begin());
    // Position j + 2 counts before the object leaves, so it lands just above the next one.
    if (j + 1 < static_cast<std::int64_t>(m_subObjects.size()))
        reorderSubObjectToIndex(object, j + 2);
}

// --- Recursive queries -------------------------------------------------------------------------

bool MNGroupObject::checkIfObjectIsSubObjectRecursively(const std::shared_ptr<MNBaseObject>& object) const
{
    // Looks at members at all depths that the collecting walk reaches, but the group itself is not
    // among them, which is why the callers compare with this group separately.
    if (!object)
        return false;
    return listContains(collectAllSubObjectsRecursively(), object);
}

// --- Nesting -------------------------------------------------------------------------------------

int MNGroupObject::nestingLevel() const
{
    // Counts the group itself, so a group at the top of the canvas has level 1 and one inside it
    // level 2. In a loop of enclosing groups the count ends one past kMaximumDepth.
    int level = 1;
    for (auto group = enclosingGroupObject(); group && group.get() != this && level <= kMaximumDepth;
         group = group->enclosingGroupObject())
        ++level;
    return level;
}

// Measures downwards what nestingLevel measures upwards: a plain object has depth 0, an empty
// group 1, and a group holding a group 2. An embedded document adds
// kNestingLevelsOfInlineDocument, and the groups among its objects add to that.
int MNGroupObject::nestingDepthOf(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return 0;
    // Iterative, and bounded by kMaximumDepth, so a damaged tree (or a document held inside
    // itself) cannot run the stack out.
    int deepest = 0;
    std::vector<std::pair<const MNBaseObject*, int>> pending{{object.get(), 0}};
    while (!pending.empty()) {
        auto [current, above] = pending.back();
        pending.pop_back();
        // Returned at once instead of exploring further: the depth has already passed the bound,
        // and in a loop the pending list would otherwise not run out.
        if (above > kMaximumDepth)
            return above;
        if (const MNGroupObject* group = current->asGroupObject()) {
            const int depth = above + 1;
            deepest = std::max(deepest, depth);
            for (const auto& sub : group->m_subObjects)
                if (sub && sub.get() != group)
                    pending.emplace_back(sub.get(), depth);
        } else if (const auto document = current->inlineDocument()) {
            // The document's own levels, then its objects as if they were grouped right here.
            const int depth = above + kNestingLevelsOfInlineDocument;
            deepest = std::max(deepest, depth);
            for (const auto& container : document->objectsContainers())
                if (container)
                    for (const auto& root : container->objects())
                        if (root)
                            pending.emplace_back(root.get(), depth);
        }
    }
    return deepest;
}

// At the top of a canvas nothing lies above the object, so its own depth is the whole nesting.
std::optional<platform::Error> MNGroupObject::errorForPlacingObjectAtTopLevel(const std::shared_ptr<MNBaseObject>& object)
{
    if (nestingDepthOf(object) > kMaximumNestingDepth)
        return nestedTooDeeplyError();
    return std::nullopt;
}

platform::Error MNGroupObject::nestedTooDeeplyError()
{
    return platform::Error{kErrorDomain, NestedTooDeeply,
                           "Groups and embedded documents cannot be nested more than " + std::to_string(kMaximumNestingDepth) +
                               " levels deep.",
                           "Ungroup some of the enclosing groups first."};
}

// Adds the levels down to and including this group to the levels inside the object. A group at
// level 2 taking an object of depth 3 would reach 5; exactly kMaximumNestingDepth is still
// allowed.
std::optional<platform::Error> MNGroupObject::errorForAddingSubObject(const std::shared_ptr<MNBaseObject>& object) const
{
    if (nestingLevel() + nestingDepthOf(object) > kMaximumNestingDepth)
        return nestedTooDeeplyError();
    return std::nullopt;
}

std::optional<platform::Error> MNGroupObject::errorForGroupingObjects(const ObjectList& objects)
{
    for (const auto& object : objects) {
        if (!object)
            continue;
        // The new group will sit where the object is now, hence the extra 1. For a simple group
        // inside a top-level group that is 1 above, 1 for the new group and 1 of its own: 3.
        const auto enclosing = object->enclosingGroupObject();
        const int above = enclosing ? enclosing->nestingLevel() : 0;
        if (above + 1 + nestingDepthOf(object) > kMaximumNestingDepth)
            return nestedTooDeeplyError();
    }
    return std::nullopt;
}

MNBaseObject::ObjectList MNGroupObject::collectAllSubObjectsRecursively() const
{
    ObjectList all;
    collect(all, 0);
    return all;
}

// Puts a group into the result ahead of its own members and keeps the order of the list. Below
// kMaximumDepth it stops without an error, so a looping tree yields a finite, incomplete list.
void MNGroupObject::collect(ObjectList& into, int depth) const
{
    if (depth >= kMaximumDepth)
        return;
    for (const auto& sub : m_subObjects) {
        if (!sub || sub.get() == this)
            continue;
        into.push_back(sub);
        if (auto group = std::dynamic_pointer_cast<MNGroupObject>(sub))
            group->collect(into, depth + 1);
    }
}

// Groups count along with their contents: two plain members and a group of three give 6.
std::int64_t MNGroupObject::recursiveCountOfAllSubObjects() const
{
    return static_cast<std::int64_t>(collectAllSubObjectsRecursively().size());
}

// Each object may be met once. The set starts with this group, so one failed insertion reveals a
// cycle as well as an object shared by two groups. A null member or too deep a nesting also counts
// as damage. It uses its own stack of pending groups, since this check runs on trees not yet known
// to be finite.
bool MNGroupObject::subObjectsFormATree() const
{
    std::unordered_set<const MNBaseObject*> seen{this};
    // Most groups hold no groups: their members are all the set will see.
    seen.reserve(m_subObjects.size() + 1);
    std::vector<std::pair<const MNGroupObject*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        auto [group, depth] = pending.back();
        pending.pop_back();
        if (depth >= kMaximumDepth)
            return false;
        for (const auto& sub : group->m_subObjects) {
            if (!sub || !seen.insert(sub.get()).second)
                return false;
            if (const MNGroupObject* inner = sub->asGroupObject())
                pending.emplace_back(inner, depth + 1);
        }
    }
    return true;
}

// Links a member walk into the group for its duration, and out again however it ends (unless
// the group went away meanwhile).
class MNGroupObject::MemberWalkScope {
public:
    // Walks form a chain through their outer pointers, innermost first, with the records living on
    // the call stack. The walk starts out reading the group's own list, so a walk during which
    // nothing changes copies no members.
    MemberWalkScope(const MNGroupObject& group, MemberWalk& walk) : m_group(group), m_walk(walk)
    {
        walk.members = &group.m_subObjects;
        walk.outer = group.m_memberWalks;
        group.m_memberWalks = &walk;
    }
    ~MemberWalkScope()
    {
        // Nested walks end in reverse order of their start, so putting the outer one back is
        // enough. After the group is gone this write would touch freed memory.
        if (!m_walk.groupGone)
            m_group.m_memberWalks = m_walk.outer;
    }
    MemberWalkScope(const MemberWalkScope&) = delete;
    MemberWalkScope& operator=(const MemberWalkScope&) = delete;

private:
    const MNGroupObject& m_group;
    MemberWalk& m_walk;
};

// Must be called right before each change of m_subObjects. It discards the cached index and hook
// bits and gives a copy of the present list to walks still reading the live one. If a walk over A,
// B, C is at B when C is removed, it still visits C.
void MNGroupObject::keepMembersForWalksInProgress() const
{
    m_memberHooksOfTheirOwn = -1;
    m_memberIndexIsCurrent = false;
    for (MemberWalk* walk = m_memberWalks; walk; walk = walk->outer) {
        // This walk got its copy at an earlier change and goes on with that one; copying again
        // would change its list in the middle.
        if (walk->members != &m_subObjects)
            continue;
        walk->kept = m_subObjects;
        walk->members = &walk->kept;
    }
}

// Calls each non-null member once while allowing the call to change the list, or even to release
// the group. Main-thread callers pay for a copy just when such a change happens, through
// keepMembersForWalksInProgress.
template <class Prefetch, class Call>
void MNGroupObject::walkMembers(Prefetch prefetch, Call call) const
{
    // Other threads copy the list as they always did: the walks are linked on the main thread,
    // where the list is changed.
    if (!platform::isMainThread()) {
        const ObjectList members = m_subObjects;
        for (std::size_t i = 0; i < members.size(); ++i) {
            prefetch(members, i);
            if (members[i])
                call(*members[i]);
        }
        return;
    }
    MemberWalk walk;
    MemberWalkScope scope(*this, walk);
    // The list is reached through walk.members on each turn, since a call may have switched it to
    // the walk's own copy. That copy is made before the change, so it also keeps the member being
    // called alive.
    for (std::size_t i = 0; i < walk.members->size(); ++i) {
        prefetch(*walk.members, i);
        if (MNBaseObject* member = (*walk.members)[i].get())
            call(*member);
    }
}

namespace {
// What the hooks read of a member: the first lines of the object, and its count, which moving
// it between canvases changes (the walk no longer touches it first by copying the member).
void prefetchHookLines(const MNBaseObjectList& members, std::size_t index)
{
    prefetchObjectAhead(members, index, kObjectBytesTouchedByHooks);
    if (index + kObjectPrefetchDistance < members.size())
        prefetchObjectCount(members[index + kObjectPrefetchDistance].get());
}
void prefetchMemberForBeingDeleted(const MNBaseObjectList& members, std::size_t index)
{
    // Near the end of the list there is no member that far ahead, and the fetch takes a reference,
    // so both the range and the null test must come first.
    const std::size_t ahead = index + kObjectPrefetchDistance;
    if (ahead < members.size() && members[ahead])
        prefetchForBeingDeleted(*members[ahead]);
}
void prefetchMemberForPostProcessing(const MNBaseObjectList& members, std::size_t index)
{
    prefetchObjectForPostProcessing(members, index);
}
} // namespace

void MNGroupObject::sendToEverySubObject(const std::function<void(MNBaseObject&)>& call) const
{
    walkMembers(prefetchHookLines, call);
}

// --- Flags -------------------------------------------------------------------------------------

void MNGroupObject::setIsAntiAliasingGroup(bool yes)
{
    changeValue(m_isAntiAliasingGroup, yes, "isAntiAliasingGroup", &MNGroupObject::setIsAntiAliasingGroup,
                Reported{}, MarksDirty::Content);
}

void MNGroupObject::setRotationForHandles(double degrees)
{
    // Stored at single precision; a NaN never enters the handle frame.
    changeValue(m_rotationForHandles, static_cast<float>(degrees), "rotationForHandles",
                &MNGroupObject::setRotationForHandles, Reported{}, MarksDirty::Content);
}

// Adds the handle rotations of this group and the groups around it. The sum is not brought back
// into one turn: 200 within 200 gives 400. The depth bound ends the climb in a looping tree.
double MNGroupObject::cummulativeRotationForHandlesFromSelfAndAllEnclosingGroupObjects() const
{
    double sum = m_rotationForHandles;
    auto group = enclosingGroupObject();
    for (int depth = 0; group && group.get() != this && depth < kMaximumDepth; ++depth) {
        sum += group->rotationForHandles();
        group = group->enclosingGroupObject();
    }
    return sum;
}

// --- Dirty propagation and preview state ---------------------------------------------------------

void MNGroupObject::subObjectMarkedContentAsDirty()
{
    // The counter is shared with subObjectMarkedGeometryAsDirty and must be lowered again on the
    // way out; a return between the two steps would use up depth for good and in time silence the
    // notices on this thread.
    if (t_dirtyPropagationDepth >= kMaximumDepth)
        return;
    ++t_dirtyPropagationDepth;
    clearCachedRects();
    if (auto group = enclosingGroupObject(); group && group.get() != this)
        group->subObjectMarkedContentAsDirty();
    delayedUpdatePropertiesForPropertyEditorDictionaryBecauseOfSubObjectsChange();
    --t_dirtyPropagationDepth;
}

void MNGroupObject::subObjectMarkedGeometryAsDirty()
{
    if (t_dirtyPropagationDepth >= kMaximumDepth)
        return;
    ++t_dirtyPropagationDepth;
    clearCachedRects();
    if (auto group = enclosingGroupObject(); group && group.get() != this)
        group->subObjectMarkedGeometryAsDirty();
    delayedUpdatePropertiesForPropertyEditorDictionaryBecauseOfSubObjectsChange();
    --t_dirtyPropagationDepth;
}

void MNGroupObject::markContentAsDirty()
{
    // The answer below starts from the member list, which marking the group does not read: asked
    // for first, it arrives while the group is marked instead of after.
    if (!m_subObjects.empty())
        __builtin_prefetch(m_subObjects.data());
    MNBaseObject::markContentAsDirty();
    updateHasAnyContentToPreview();
}

// Groups inside are asked in the same way, so the answer reaches down the tree and stops at the
// first visible member with content. An empty group, or one whose members are all hidden, has
// none.
bool MNGroupObject::hasAnyContentToPreview() const
{
    for (const auto& sub : m_subObjects)
        if (sub && sub->hasAnyContentToPreview() && sub->visible())
            return true;
    return false;
}

void MNGroupObject::updateHasAnyContentToPreview()
{
    const bool answer = hasAnyContentToPreview();
    if (answer == m_hasAnyContentToPreview)
        return;
    // Constructed ahead of the assignment and alive until after it, so the announcement brackets
    // the change. The early return above keeps an unchanged answer from being announced.
    platform::ChangeAnnouncement announce(this, "hasAnyContentToPreview");
    m_hasAnyContentToPreview = answer;
}

// Exactly kMaximumCountForPreview objects, inner groups included, are still acceptable by count;
// the base class is then asked for its own reasons.
bool MNGroupObject::contentIsTooComplexToPreview() const
{
    return recursiveCountOfAllSubObjects() > kMaximumCountForPreview || MNBaseObject::contentIsTooComplexToPreview();
}

// Applies three tests: instances may not be torn from their siblings, each object must accept
// being in a group, and the nesting must stay within its limit. The first looks for instances at
// each depth, so one buried in a selected group matters too.
bool MNGroupObject::canCreateGroupFromObjects(const ObjectList& objects)
{
    const ObjectList all = MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(objects);
    const bool hasInstance = std::any_of(all.begin(), all.end(), [](const std::shared_ptr<MNBaseObject>& object) {
        return object && object->isKindOfClass("MNInstanceObject");
    });
    if (hasInstance) {
        // An instance must stay in the group of its siblings: a group across groups would tear
        // instances from the groups they were made in.
        const ObjectList roots = MNObjectsContainer::rootObjectsOfObjects(objects);
        if (!roots.empty()) {
            // Null when the first root lies at the top of the canvas; the others must then be at
            // the top as well to pass.
            const auto first = roots.front()->enclosingGroupObject();
            for (const auto& root : roots)
                if (root->enclosingGroupObject() != first)
                    return false;
        }
    }
    for (const auto& object : objects)
        if (object && !object->canBeIncludedAsSubObjectInGroup(nullptr))
            return false;
    return !errorForGroupingObjects(objects);
}

// --- Hooks -------------------------------------------------------------------------------------

std::string MNGroupObject::displayName() const
{
    return platform::Bundle::named("core")->localizedStringForKey("_GroupDisplayName", "");
}

void MNGroupObject::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // Read before the base class replaces it, since the old canvas's table has to be prepared as
    // well as the new one's. The members are passed the container even when it has not changed,
    // which brings a member that differs into line. Groups among them pass it on in turn.
    const auto previous = objectsContainer();
    MNBaseObject::setObjectsContainer(container);
    // The members move from the previous canvas to this one right below, each dropped from one
    // identifier table and registered in the other.
    if (previous != container) {
        if (previous)
            previous->prepareForAssigningOrDeassigningObjects(m_subObjects);
        if (container)
            container->prepareForAssigningOrDeassigningObjects(m_subObjects);
    }
    sendToEverySubObject([&](MNBaseObject& sub) { sub.setObjectsContainer(container); });
}

// The group takes the notice first, then its members. A member that is a group does the same, so
// one call on the outermost group reaches the whole tree. The other canvas hooks below follow this
// order.
void MNGroupObject::willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseObject::willBeAddedToObjectsContainer(container);
    sendToEverySubObject([&](MNBaseObject& sub) { sub.willBeAddedToObjectsContainer(container); });
}

void MNGroupObject::willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseObject::willBeRemovedFromObjectsContainer(container);
    walkMembers(prefetchObjectForBeingRemoved, [&](MNBaseObject& sub) { sub.willBeRemovedFromObjectsContainer(container); });
}

void MNGroupObject::willBeDeletedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseObject::willBeDeletedFromObjectsContainer(container);
    // While no object has instances referring to it, members deleted as the base class deletes
    // are told nothing that does anything; when every member is such, the walk over them is left
    // out. Deleting a canvas of groups walked every object of it here, and read nothing else.
    if (MNBaseObject::anyObjectHasReferencingInstances() || anyMemberHasOwnDeletionNotice())
        walkMembers(prefetchMemberForBeingDeleted, [&](MNBaseObject& sub) { sub.willBeDeletedFromObjectsContainer(container); });
}

// Labels filter by object, so a group without a visible label would hide labelled contents along
// with itself. One member at whatever depth with a visible label is enough to keep it shown.
// Without a set of visible labels no filter applies, and the answer is false.
bool MNGroupObject::objectHasBeenHiddenDueToLabelsAndShouldBeVisibleNonetheless() const
{
    auto container = objectsContainer();
    if (!container || !container->visibleLabelsOfObjects())
        return false;
    const auto& visibleLabels = *container->visibleLabelsOfObjects();
    for (const auto& object : collectAllSubObjectsRecursively())
        if (object->assignedLabel() && visibleLabels.count(object->assignedLabel()))
            return true;
    return false;
}

// Completes what initWithCoder leaves open for the current archive form: there the member list is
// read without back references, and this walk supplies those that are missing. The older form sets
// them while decoding.
void MNGroupObject::postProcessAfterLoadingFromFile()
{
    MNBaseObject::postProcessAfterLoadingFromFile();
    auto self = sharedGroup();
    // Reading is no user action: the back references are stored, not recorded for undo.
    sendToEverySubObject([&](MNBaseObject& sub) {
        if (sub.enclosingGroupObject() != self)
            sub.storeEnclosingGroupObject(self);
    });
    updateHasAnyContentToPreview();
}


// Found on first use and kept until the list changes. MNGroupObject has its own version of both
// hooks, so a group that holds another group gets both bits and does walk its members.
std::int32_t MNGroupObject::memberHooksOfTheirOwn() const
{
    if (m_memberHooksOfTheirOwn < 0) {
        std::int32_t hooks = 0;
        for (const auto& member : m_subObjects)
            if (member)
                hooks |= hooksOfItsOwn(*member);
        m_memberHooksOfTheirOwn = hooks;
    }
    return m_memberHooksOfTheirOwn;
}

bool MNGroupObject::anyMemberHasOwnPostProcessing() const
{
    return (memberHooksOfTheirOwn() & kPostProcessingOfItsOwn) != 0;
}

bool MNGroupObject::anyMemberHasOwnDeletionNotice() const
{
    return (memberHooksOfTheirOwn() & kDeletionNoticeOfItsOwn) != 0;
}

std::optional<MNIdentifierReplacementMap>
MNGroupObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers()
{
    // Starts with the group's own replacements and merges the members' into them. If two answers
    // name the same identifier, the later one in list order wins. The result stays without a value
    // when nobody replaced anything.
    std::optional<MNIdentifierReplacementMap> merged =
        MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    // While no object waits for a label, members that post-process as the base class does would
    // do nothing at all; when every member is such, the walk over them is left out. It was a walk
    // over every object of a canvas after deleting it, which read nothing else of them.
    if (MNLabelIdentifierToRestore::anyHeld() || anyMemberHasOwnPostProcessing())
        walkMembers(prefetchMemberForPostProcessing, [&](MNBaseObject& sub) {
            auto answer =
                sub.postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
            if (!answer || answer->empty())
                return;
            if (!merged)
                merged.emplace();
            for (const auto& [identifier, replacement] : *answer)
                (*merged)[identifier] = replacement;
        });
    updateHasAnyContentToPreview();
    return merged;
}

// --- Copy, archive, teardown ---------------------------------------------------------------------

std::shared_ptr<platform::Object> MNGroupObject::copy() const
{
    // The base class makes the new object, and this method fills in what a group adds. Members are
    // copied in turn, inner groups with their whole contents; one that cannot be copied is left
    // out.
    auto made = std::dynamic_pointer_cast<MNGroupObject>(MNBaseObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    ObjectList copies;
    for (const auto& sub : m_subObjects) {
        auto copied = sub ? platform::copyAs<MNBaseObject>(sub) : nullptr;
        if (!copied)
            continue;
        // Carried over by hand before joining. setSubObjects leaves the mode alone, whereas
        // addSubObjectAtIndex would reset it to 0.
        copied->setEnclosingGroupObjectCombineMode(sub->enclosingGroupObjectCombineMode());
        copies.push_back(copied);
    }
    made->setSubObjects(copies);
    made->setRotationForHandles(m_rotationForHandles);
    made->setIsCollapsed(m_isCollapsed);
    made->setIsAntiAliasingGroup(m_isAntiAliasingGroup);
    made->endCopyWithZone();
    return made;
}

// The key combineObjects must not be written here: its mere presence makes initWithCoder read the
// archive in the older form and pass over these values.
void MNGroupObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseObject::encodeWithCoder(coder);
    coder.encodeObjects(m_subObjects, kSubObjectsKey);
    coder.encodeFloat(m_rotationForHandles, "rotationForHandles");
    coder.encodeBool(m_isCollapsed, "isCollapsed");
    coder.encodeBool(m_isAntiAliasingGroup, "isAntiAliasingGroup");
}

void MNGroupObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseObject::initWithCoder(coder);
    auto self = sharedGroup();
    if (!coder.containsValueForKey("combineObjects")) {
        if (coder.containsValueForKey(kSubObjectsKey)) {
            keepMembersForWalksInProgress();
            m_subObjects = coder.decodeObjectsOfClass<MNBaseObject>(kSubObjectsKey);
        }
        m_rotationForHandles = coder.decodeFloat("rotationForHandles");
        m_isCollapsed = coder.decodeBool("isCollapsed");
        m_isAntiAliasingGroup = coder.decodeBool("isAntiAliasingGroup");
    } else {
        // The older form: a root object and the objects combined with it.
        const std::int32_t type = coder.decodeInt32("type");
        auto root = coder.decodeObjectOfClass<MNBaseObject>("rootObject");
        auto combined = coder.decodeObjectsOfClass<MNBaseObject>("combineObjects");
        // Clearing and filling follow without a call in between: one change for the walks.
        keepMembersForWalksInProgress();
        m_subObjects.clear();
        if (root)
            m_subObjects.push_back(root);
        for (const auto& object : combined) {
            // The mode goes to the combined objects and not to the root, which stays first in the
            // list. It is stored rather than set, as the back references below are.
            if (type != 1)
                object->storeEnclosingGroupObjectCombineMode(1);
            m_subObjects.push_back(object);
        }
        for (const auto& object : m_subObjects)
            if (object.get() != this)
                object->storeEnclosingGroupObject(self);
    }
    // One infinite or NaN rotation would spread through the sum over enclosing groups to the
    // groups inside this one.
    if (!std::isfinite(m_rotationForHandles))
        m_rotationForHandles = 0.0f;
    // A file that puts a group inside itself or one object into two groups would send every
    // walk of the tree round for ever: such a file is damaged.
    if (!subObjectsFormATree()) {
        // Dropping the list also breaks the ownership loop the damaged file described.
        keepMembersForWalksInProgress();
        m_subObjects.clear();
        coder.failWithError(platform::keyedArchiveError(
            platform::KeyedArchiveError::Damaged,
            "The archive is damaged: a group contains itself or shares a member with another group."));
    }
}

void MNGroupObject::teardown()
{
    m_cachedSnappingGeometryForCurrentRotate.clear();
    // Stopped before the members go, so that a pending update does not run later against a group
    // that has been taken apart.
    if (m_delayedUpdateForChangedSubObjectsTimer) {
        m_delayedUpdateForChangedSubObjectsTimer->invalidate();
        m_delayedUpdateForChangedSubObjectsTimer.reset();
    }
    keepMembersForWalksInProgress();
    // Moved out first, so a member that looks at the group during its own teardown finds it empty,
    // and the local list keeps the members alive until the loop is done. The base class comes
    // last, once nothing here depends on its state.
    auto subObjects = std::move(m_subObjects);
    m_subObjects.clear();
    for (const auto& sub : subObjects)
        if (sub && sub.get() != this)
            sub->teardown();
    MNBaseObject::teardown();
}
