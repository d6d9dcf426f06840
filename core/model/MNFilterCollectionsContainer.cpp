/*
 * Keeps the ordered list of styles that the objects of a canvas can share, each held once by
 * identity. An edit of the list saves the old list for undo, changes the member, tells styles that
 * joined or left which container they now have, and then tells the delegates. Every undo step goes
 * back through setSharedFilterCollections, so undoing binds and unbinds styles just as a direct
 * edit does. An object arriving with a shared style of its own is matched to the list by magic
 * number, which copies of a style keep. Loading and teardown write the list directly, with no undo
 * step and no delegate call.
 */
#include "core/model/MNFilterCollectionsContainer.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainerDelegate.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

namespace {
// Compares pointers, not contents: two styles with the same filters and magic number still count
// as different entries.
bool contains(const MNFilterCollectionsContainer::CollectionList& list, const std::shared_ptr<MNFilterCollection>& c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}
} // namespace

const platform::ClassInfo& MNFilterCollectionsContainer::classInfo()
{
    // Built on the first call; later calls return the same registered entry.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFilterCollectionsContainer>("MNFilterCollectionsContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFilterCollectionsContainer)

std::shared_ptr<MNFilterCollectionsContainer>
MNFilterCollectionsContainer::create(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto shared = std::make_shared<MNFilterCollectionsContainer>();
    shared->initWithObjectsContainer(container);
    return shared;
}

// Needs a shared_ptr that already owns this container, as create() arranges, so it can't be used
// from a constructor. The const cast lets const methods hand out a mutable pointer.
std::shared_ptr<MNFilterCollectionsContainer> MNFilterCollectionsContainer::self() const
{
    return std::const_pointer_cast<MNFilterCollectionsContainer>(
        std::static_pointer_cast<const MNFilterCollectionsContainer>(shared_from_this()));
}

// Starts with an empty list and no undo manager, so edits register no undo until setUndoManager is
// called. Delegates stay as they are.
void MNFilterCollectionsContainer::initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    m_objectsContainer = container;
    m_sharedFilterCollections.clear();
    m_undoManager.reset();
}

void MNFilterCollectionsContainer::tellDelegates()
{
    // Works on a copy because a delegate may add or remove delegates while being told, which would
    // invalidate the iteration over the member.
    const auto delegates = m_delegates;
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            delegate->filterCollectionsContainerDidChangeSharedFilterCollections(*this);
}

// Replaces the whole list, dropping nulls and later repeats. With [A, B] held and [B, null, C, B]
// requested, the new list is [B, C]: A is unbound, C is bound and B hears nothing. A pure
// reordering moves no style but still registers undo and tells the delegates.
void MNFilterCollectionsContainer::setSharedFilterCollections(const CollectionList& requested)
{
    CollectionList incoming;
    for (const auto& collection : requested)
        if (collection && !contains(incoming, collection))
            incoming.push_back(collection);
    // An unchanged list must leave no empty undo step behind.
    if (incoming == m_sharedFilterCollections)
        return;
    const CollectionList old = m_sharedFilterCollections;
    // Run as an undo, this call registers the list it replaces in turn, and that becomes the redo.
    // The captured list holds its styles strongly, so a removed style lives as long as the undo
    // step does.
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old](MNFilterCollectionsContainer& c) { c.setSharedFilterCollections(old); });
    m_sharedFilterCollections = incoming;
    auto me = self();
    for (const auto& collection : old)
        if (!contains(incoming, collection))
            collection->filterCollectionHasBeenMovedToFilterCollectionContainer(nullptr);
    for (const auto& collection : incoming)
        if (!contains(old, collection))
            collection->filterCollectionHasBeenMovedToFilterCollectionContainer(me);
    tellDelegates();
}

// A null or already listed style is ignored, without an undo step or a delegate call.
void MNFilterCollectionsContainer::addSharedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    if (!collection || contains(m_sharedFilterCollections, collection))
        return;
    const CollectionList old = m_sharedFilterCollections;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old](MNFilterCollectionsContainer& c) { c.setSharedFilterCollections(old); });
    m_sharedFilterCollections.push_back(collection);
    collection->filterCollectionHasBeenMovedToFilterCollectionContainer(self());
    tellDelegates();
}

// Objects using the style are first given a private one, so none is left pointing at a style that
// has gone from the list. With copyToUsedObjects each gets its own copy and keeps its look;
// otherwise each gets an empty style on its own canvas. A style that isn't listed is left alone,
// along with its users.
void MNFilterCollectionsContainer::removeSharedFilterCollectionAndCopySharedFilterCollectionToUsedObjects(
    const std::shared_ptr<MNFilterCollection>& collection, bool copyToUsedObjects)
{
    if (!collection || !contains(m_sharedFilterCollections, collection))
        return;
    const CollectionList old = m_sharedFilterCollections;
    if (m_undoManager)
        m_undoManager->registerUndo(*this, [old](MNFilterCollectionsContainer& c) { c.setSharedFilterCollections(old); });
    // usedInObjects() returns its own list, so users may drop out of the style while the loop
    // reassigns them.
    for (const auto& object : collection->usedInObjects()) {
        std::shared_ptr<MNFilterCollection> replacement =
            copyToUsedObjects ? platform::copyAs<MNFilterCollection>(*collection)
                              : MNFilterCollection::createForSingleObject(object->objectsContainer());
        object->setFilterCollection(replacement);
    }
    std::erase(m_sharedFilterCollections, collection);
    collection->filterCollectionHasBeenMovedToFilterCollectionContainer(nullptr);
    tellDelegates();
}

// The argument is ignored: the new style gets its canvas through this container.
std::shared_ptr<MNFilterCollection>
MNFilterCollectionsContainer::addNewSharedFilterCollectionInObjectsContainer(const std::shared_ptr<MNObjectsContainer>&)
{
    auto collection = MNFilterCollection::createAsShared(self());
    addSharedFilterCollection(collection);
    return collection;
}

std::shared_ptr<MNFilterCollection>
MNFilterCollectionsContainer::makeNewSharedFilterCollectionFromObjectsFilterCollection(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || !object->filterCollection())
        return nullptr;
    // The object's own style is left unchanged; a copy of it becomes the shared one.
    auto collection = object->filterCollection()->copyAsSharedFilterCollection();
    // Listed before the object takes it, so the style is already bound to this container by then.
    addSharedFilterCollection(collection);
    object->setFilterCollection(collection);
    return collection;
}

std::shared_ptr<MNFilterCollection>
MNFilterCollectionsContainer::duplicateSharedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    if (!collection)
        return nullptr;
    auto duplicate = collection->copyMaintainingIsSharedFilterCollectionFlag();
    addSharedFilterCollection(duplicate);
    return duplicate;
}

// Ties an object that arrives with a shared style to this list. If its style has magic number 42
// and a listed one has 42 too, the object switches to the listed one, so edits to that style reach
// it; with no match, its own style joins the list. Where several listed styles have the same
// number, the first wins.
void MNFilterCollectionsContainer::reassignFilterCollectionOfObjectToSharedIfNecessary(const std::shared_ptr<MNBaseObject>& object)
{
    // Undo steps put back the list themselves; adding a style here as well would change it a
    // second time.
    if (m_undoManager && (m_undoManager->isUndoing() || m_undoManager->isRedoing()))
        return;
    if (!object)
        return;
    const auto own = object->filterCollection();
    if (!own || !own->isSharedFilterCollection())
        return;
    for (const auto& collection : m_sharedFilterCollections)
        if (collection->currentMagicNumber() == own->currentMagicNumber()) {
            object->setFilterCollection(collection);
            return;
        }
    addSharedFilterCollection(own);
}

void MNFilterCollectionsContainer::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    // Stored before the loop, because a shared style finds its canvas through this container. The
    // styles are told again although their container is the same, since what they reach through it
    // has changed.
    m_objectsContainer = container;
    auto me = self();
    for (const auto& collection : m_sharedFilterCollections)
        collection->filterCollectionHasBeenMovedToFilterCollectionContainer(me);
}

void MNFilterCollectionsContainer::setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager)
{
    // Set first, so a style that looks up the undo manager through this container while being told
    // finds the new one.
    m_undoManager = undoManager;
    auto me = self();
    for (const auto& collection : m_sharedFilterCollections)
        collection->filterCollectionHasBeenMovedToFilterCollectionContainer(me);
}

void MNFilterCollectionsContainer::addDelegate(const std::shared_ptr<MNFilterCollectionsContainerDelegate>& delegate)
{
    if (!delegate)
        return;
    // An expired entry locks to null and so never equals the delegate being added.
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void MNFilterCollectionsContainer::removeDelegate(const std::shared_ptr<MNFilterCollectionsContainerDelegate>& delegate)
{
    // Also clears out entries whose delegate has died; passing null does just that.
    std::erase_if(m_delegates, [&](const std::weak_ptr<MNFilterCollectionsContainerDelegate>& weak) {
        auto live = weak.lock();
        return !live || live == delegate;
    });
}

// Undo manager and delegates aren't stored and must be set again after loading.
void MNFilterCollectionsContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(std::shared_ptr<platform::Object>(objectsContainer())), "objectsContainer");
    coder.encodeObjects(m_sharedFilterCollections, "sharedFilterCollections");
}

void MNFilterCollectionsContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    m_objectsContainer = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer");
    m_sharedFilterCollections.clear();
    // Only shared styles belong here; anything else in the list (a damaged file) is left out.
    for (auto& collection : coder.decodeObjectsOfClass<MNFilterCollection>("sharedFilterCollections", {"NSNull"}))
        if (!contains(m_sharedFilterCollections, collection)) {
            // Marked as shared whatever flag the style was stored with, and before the move below
            // empties the pointer.
            collection->setIsSharedFilterCollection(true);
            m_sharedFilterCollections.push_back(std::move(collection));
        }
}

// The copy has no canvas, undo manager or delegates, so adding to it registers no undo. Its styles
// are copies too, in the same order, with their shared flag and magic numbers kept, so objects can
// still be matched to them.
std::shared_ptr<platform::Object> MNFilterCollectionsContainer::copy() const
{
    auto made = std::make_shared<MNFilterCollectionsContainer>();
    made->initWithObjectsContainer(nullptr);
    for (const auto& collection : m_sharedFilterCollections)
        made->addSharedFilterCollection(collection->copyMaintainingIsSharedFilterCollectionFlag());
    return made;
}

void MNFilterCollectionsContainer::teardown()
{
    m_objectsContainer.reset();
    // Taken out of the member first, so code reached from a style's teardown sees an empty list,
    // while the local one keeps the styles alive until the loop ends.
    const CollectionList collections = std::move(m_sharedFilterCollections);
    m_sharedFilterCollections.clear();
    for (const auto& collection : collections)
        collection->teardown();
    m_undoManager.reset();
    m_delegates.clear();
    platform::Object::teardown();
}
