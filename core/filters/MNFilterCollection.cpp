/*
 * Keeps an ordered filter list and the links around it: filters point back to the collection,
 * which holds weak references to the objects using it. Edits go through setFilters(), which
 * records undo, announces the change, relinks the filters and marks the users dirty. Copying and
 * decoding write the list directly and only relink. The container follows the owning object's
 * moves, except for a shared collection.
 */
#include "core/filters/MNFilterCollection.h"

#include "core/filters/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>

const platform::ClassInfo& MNFilterCollection::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFilterCollection>("MNFilterCollection", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("isSharedFilterCollection", &MNFilterCollection::isSharedFilterCollection,
                      &MNFilterCollection::setIsSharedFilterCollection)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFilterCollection)

std::shared_ptr<MNFilterCollection>
MNFilterCollection::createForSingleObject(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto collection = std::make_shared<MNFilterCollection>();
    collection->initAsFilterContainerForSingleObjectWithObjectsContainer(container);
    return collection;
}

void MNFilterCollection::initAsFilterContainerForSingleObjectWithObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    m_objectsContainer = container;
    m_isSharedFilterCollection = false;
    m_filters.clear();
}

std::shared_ptr<MNObjectsChangeManager> MNFilterCollection::changeManager() const
{
    auto container = objectsContainer();
    return container ? container->changeManager() : nullptr;
}

// Falls back to the manager remembered at the last move, so a collection whose object has left its
// container can still record undo. The result may be null, which setFilters() allows for.
std::shared_ptr<platform::UndoManager> MNFilterCollection::undoManager() const
{
    auto container = objectsContainer();
    if (container && container->undoManager())
        return container->undoManager();
    return latestUndoManager();
}

void MNFilterCollection::setFilters(const FilterList& filters)
{
    // Compares the pointers in order, so setting the same list again leaves no undo step and
    // dirties nothing.
    if (filters == m_filters)
        return;
    FilterList old = m_filters;
    // The captured list keeps removed filters alive for undo. Going from [fill] to [fill, blur]
    // records "set [fill]"; undoing runs this method again, which records [fill, blur] for redo.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setFilters(old); });
    {
        // The block ends the announcement's life right after the assignment, before the filters
        // are relinked and the objects told.
        platform::ChangeAnnouncement announce(this, "filters");
        m_filters = filters;
    }
    // Needs the collection to be owned by a shared_ptr already; shared_from_this() throws
    // otherwise.
    auto self = std::static_pointer_cast<MNFilterCollection>(shared_from_this());
    for (const auto& filter : m_filters)
        if (filter)
            filter->setFilterCollection(self);
    for (const auto& object : usedInObjects())
        object->wantsObjectsChangedCallsValueHasBeenChanged();
    filterWantsObjectsMarkedAsDirty();
}

void MNFilterCollection::addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(
    const std::shared_ptr<MNBaseFilter>& filter, const std::shared_ptr<MNBaseObject>&)
{
    if (!filter)
        return;
    // Works on a copy because setFilters() compares with the current list: pushing into m_filters
    // first would make both equal and skip undo, linking and dirtying. The new filter goes last,
    // whatever the object is.
    FilterList filters = m_filters;
    filters.push_back(filter);
    setFilters(filters);
}

void MNFilterCollection::addObjectToUsedObjects(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    // An object is listed once, however often it is added, so it is not notified twice per change.
    for (const auto& used : m_usedInObjects)
        if (used.lock() == object)
            return;
    m_usedInObjects.push_back(object);
}

void MNFilterCollection::removeObjectFromUsedObjects(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    // Expired entries are swept out along with the given object.
    std::erase_if(m_usedInObjects, [&](const std::weak_ptr<MNBaseObject>& used) {
        auto live = used.lock();
        return !live || live == object;
    });
}

// Hands out strong references in a separate list, so objects stay alive, and the loop stays valid,
// even if a notified object changes the set of users.
std::vector<std::shared_ptr<MNBaseObject>> MNFilterCollection::usedInObjects() const
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (const auto& used : m_usedInObjects)
        if (auto live = used.lock())
            objects.push_back(live);
    return objects;
}

std::shared_ptr<platform::Object> MNFilterCollection::copy() const
{
    auto made = std::dynamic_pointer_cast<MNFilterCollection>(objectClass().create());
    if (!made)
        return nullptr;
    // The copy starts with no container, no users and the shared flag off. A filter that cannot be
    // copied is left out, and the rest are linked to the copy once its list is complete.
    made->initAsFilterContainerForSingleObjectWithObjectsContainer(nullptr);
    for (const auto& filter : m_filters)
        if (auto copied = platform::copyAs<MNBaseFilter>(filter))
            made->m_filters.push_back(copied);
    for (const auto& filter : made->m_filters)
        filter->setFilterCollection(made);
    return made;
}

std::shared_ptr<MNFilterCollection> MNFilterCollection::copyMaintainingIsSharedFilterCollectionFlag() const
{
    // copy() clears the flag, so it is carried over afterwards.
    auto made = platform::copyAs<MNFilterCollection>(*this);
    if (made)
        made->m_isSharedFilterCollection = m_isSharedFilterCollection;
    return made;
}

void MNFilterCollection::filterCollectionHasBeenMovedByObjectToObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    // A shared collection does not belong to one object, so one user's move must not change its
    // container.
    if (m_isSharedFilterCollection)
        return;
    m_objectsContainer = container;
    // Only a real manager replaces the remembered one; moving to no container keeps the last for
    // undoManager().
    if (container && container->undoManager())
        setLatestUndoManager(container->undoManager());
}

void MNFilterCollection::filterWantsObjectsMarkedAsDirty()
{
    for (const auto& object : usedInObjects())
        object->markContentAsDirty();
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFilterCollection::animateableSubObjects() const
{
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> list;
    for (const auto& filter : m_filters)
        list.push_back(filter);
    return list;
}

void MNFilterCollection::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObjects(m_filters, "filters");
    coder.encodeBool(m_isSharedFilterCollection, "isSharedFilterCollection");
}

void MNFilterCollection::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // Retired filter classes arrive as the null marker and are left out.
    m_filters = coder.decodeObjectsOfClass<MNBaseFilter>("filters", {"NSNull"});
    m_isSharedFilterCollection = coder.decodeBool("isSharedFilterCollection");
    // The back link is not archived, so it is rebuilt here.
    for (const auto& filter : m_filters)
        filter->setFilterCollection(std::static_pointer_cast<MNFilterCollection>(shared_from_this()));
}

void MNFilterCollection::teardown()
{
    // Once the users are cleared, a late change to a filter marks no object dirty.
    m_usedInObjects.clear();
    m_objectsContainer.reset();
    MNTimelineAnimateableObject::teardown();
}
