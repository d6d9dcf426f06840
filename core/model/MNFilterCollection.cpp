/*
 * Keeps an ordered stack of filters and tells those concerned when it changes. The stack is an
 * immutable list behind a shared pointer: an edit copies it, changes the copy and installs that
 * through replaceStack, so a reader holding a snapshot never sees a half-made change. Adding,
 * removing, setting and moving filters also register the old list for undo, announce the "filters"
 * key, mark the using objects as dirty and draw a new magic number. A collection is set up either
 * for a single object, with a canvas, or as shared, with a shared container; it holds these, its
 * users and its delegates weakly. Reading an archive and tearing down install a list directly,
 * without undo or announcements.
 */
#include "core/model/MNFilterCollection.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollectionDelegate.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/helpers/HVCountString.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNBaseCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <atomic>
#include <algorithm>
#include <cstdio>

namespace {

std::string localized(std::string_view key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// Compares by identity, not by content: two filters of one class with equal parameters count as
// different, while the same instance twice is a duplicate.
bool contains(const MNFilterCollection::FilterList& list, const std::shared_ptr<MNBaseFilter>& filter)
{
    return std::find(list.begin(), list.end(), filter) != list.end();
}

platform::Value boxed(const std::shared_ptr<MNBaseFilter>& filter)
{
    return platform::Value(std::static_pointer_cast<platform::Object>(filter));
}

// Compared with what principalCategory() returns in the placement rules below, so these numbers
// must stay equal to the ones the filters report.
constexpr std::int32_t kCategoryFill = 0;
constexpr std::int32_t kCategoryBorder = 1;
constexpr std::int32_t kCategoryShadow = 2;
constexpr std::int32_t kCategoryGenerator = 5;
constexpr std::int32_t kCategoryDistorter = 6;

} // namespace

const platform::ClassInfo& MNFilterCollection::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFilterCollection>("MNFilterCollection", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("isSharedFilterCollection", &MNFilterCollection::isSharedFilterCollection,
                      &MNFilterCollection::setIsSharedFilterCollection)
            // The style in order, read-only (key paths pick a filter by class name).
            .valueProperty("filters", platform::Value::Kind::Array,
                           [](const MNFilterCollection& collection) {
                               // Builds a fresh array on each read: changing the array leaves the
                               // stack as it is, though its entries are the live filters.
                               platform::ValueArray filters;
                               for (const auto& filter : collection.filters())
                                   filters.push_back(platform::Value(filter));
                               return platform::Value(std::move(filters));
                           })
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFilterCollection)

namespace {
// Most styles carry no filters. They share one empty list instead of each keeping a list of its
// own: a pass over every object of a large canvas then finds that list in the cache instead of
// loading one more line per style. The list is never changed in place, so sharing it is safe.
const std::shared_ptr<const MNFilterCollection::FilterList>& sharedEmptyFilterList()
{
    static const auto empty = std::make_shared<const MNFilterCollection::FilterList>();
    return empty;
}

// One counter for all collections in the process. It rises by one with each replaceStack, so an
// equal value read twice means that no stack was replaced in between; a different value does not
// say which collection changed.
std::atomic<std::uint64_t> g_filterStacksGeneration{1};
} // namespace

std::uint64_t MNFilterCollection::filterStacksGeneration()
{
    return g_filterStacksGeneration.load(std::memory_order_acquire);
}

// Starting from the shared empty list means m_filters is never null, so readers need no check
// before they use it.
MNFilterCollection::MNFilterCollection() : m_filters(sharedEmptyFilterList())
{
}

// Works only once a shared_ptr owns the collection, since shared_from_this throws otherwise. The
// editing methods call it, so they cannot run from the constructor or on an instance on the stack.
std::shared_ptr<MNFilterCollection> MNFilterCollection::self() const
{
    return std::const_pointer_cast<MNFilterCollection>(
        std::static_pointer_cast<const MNFilterCollection>(shared_from_this()));
}

// --- Creation and identity -----------------------------------------------------------------------

std::shared_ptr<MNFilterCollection>
MNFilterCollection::createForSingleObject(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto collection = std::make_shared<MNFilterCollection>();
    collection->initAsFilterContainerForSingleObjectWithObjectsContainer(container);
    return collection;
}

std::shared_ptr<MNFilterCollection>
MNFilterCollection::createAsShared(const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer)
{
    auto collection = std::make_shared<MNFilterCollection>();
    collection->initAsSharedFilterCollectionWithSharedFilterCollectionsContainer(sharedContainer);
    return collection;
}

void MNFilterCollection::initAsFilterContainerForSingleObjectWithObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    // The two kinds of owner exclude each other: setting one clears the other, and the flag
    // follows. The undo manager is replaced only when the container has one, so passing null keeps
    // the manager known before.
    m_objectsContainer = container;
    m_sharedFilterCollectionsContainer.reset();
    m_isSharedFilterCollection = false;
    if (container && container->undoManager())
        setLatestUndoManager(container->undoManager());
}

void MNFilterCollection::initAsSharedFilterCollectionWithSharedFilterCollectionsContainer(
    const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer)
{
    m_objectsContainer.reset();
    m_sharedFilterCollectionsContainer = sharedContainer;
    m_isSharedFilterCollection = true;
    if (sharedContainer && sharedContainer->undoManager())
        setLatestUndoManager(sharedContainer->undoManager());
}

std::shared_ptr<MNObjectsContainer> MNFilterCollection::objectsContainer() const
{
    // The collection's own canvas wins; a shared collection has none and answers with the canvas
    // of its shared container. Null when neither is alive.
    if (auto own = m_objectsContainer.lock())
        return own;
    if (auto shared = m_sharedFilterCollectionsContainer.lock())
        return shared->objectsContainer();
    return nullptr;
}

// Undo calls this same method with the old name, which registers the opposite step, so redo needs
// no code of its own. No name and an empty name count as different here, although displayName()
// shows both as unnamed. The using objects are not marked as dirty, unlike after a change to the
// stack.
void MNFilterCollection::setName(const std::optional<std::string>& name)
{
    if (name == m_name)
        return;
    auto old = m_name;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setName(old); });
    {
        platform::ChangeAnnouncement announce(this, "name");
        m_name = name;
    }
    takeNewMagicNumber();
    forEachDelegate([this](MNFilterCollectionDelegate& d) { d.filterCollectionHasBeenChanged(*this); });
}

std::string MNFilterCollection::displayName() const
{
    if (m_name && !m_name->empty())
        return *m_name;
    return localized("_MNFilterCollection_Unnamed");
}

// Asks only the collection's own canvas, so a shared collection gets null and the editing methods
// skip their change manager calls for it.
std::shared_ptr<MNObjectsChangeManager> MNFilterCollection::changeManager() const
{
    auto container = m_objectsContainer.lock();
    return container ? container->changeManager() : nullptr;
}

std::shared_ptr<platform::UndoManager> MNFilterCollection::undoManager() const
{
    if (auto container = m_objectsContainer.lock())
        if (auto undo = container->undoManager())
            return undo;
    if (auto shared = m_sharedFilterCollectionsContainer.lock())
        if (shared->undoManager())
            return shared->undoManager();
    // The manager remembered last keeps edits undoable after the container is gone or while it has
    // no manager. It can be null too, which is why the callers test the result.
    return latestUndoManager();
}

void MNFilterCollection::takeNewMagicNumber()
{
    // Drawn from the process-wide generator: rand() is not safe from the rendering threads
    // that also take magic numbers.
    m_magicNumber = static_cast<std::int64_t>(ProcessRandom::next()) * static_cast<std::int64_t>(ProcessRandom::next());
}

// --- The stack -----------------------------------------------------------------------------------

std::shared_ptr<const MNFilterCollection::FilterList> MNFilterCollection::filtersSnapshot() const
{
    // The lock covers only the copying of the pointer, which another thread may be replacing at
    // that moment. The list it points at stays alive and unchanged for as long as the caller holds
    // it.
    std::lock_guard lock(m_filtersLock);
    return m_filters;
}

// Only swaps the list: undo, announcements, the filters' back pointers and dirty marks are left to
// the caller. Callers that still need the old list copy it first, because the swap may free it.
void MNFilterCollection::replaceStack(FilterList filters)
{
    auto next = std::make_shared<const FilterList>(std::move(filters));
    std::lock_guard lock(m_filtersLock);
    m_filters = std::move(next);
    // Raised after the new list is in place, so a thread that sees the new number and then takes a
    // snapshot gets this list or a later one, never the one before it.
    g_filterStacksGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// Gives the index at which the filter would be inserted into the present stack, from 0 to its
// size. Disabled filters neither stop a scan nor serve as an anchor. Example: with an enabled
// fill, an enabled shadow and a disabled border, code 5 passes over the border and the shadow,
// finds the fill at 0 and gives 1; code 6 accepts the shadow at 1 and gives 2.
std::size_t MNFilterCollection::defaultPlacementIndexForFilterForObject(const MNBaseFilter& filter,
                                                                        const std::shared_ptr<MNBaseObject>& object) const
{
    const FilterList& stack = filters();
    const std::size_t n = stack.size();
    const std::int32_t code = filter.defaultFilterPlacement();
    // The new filter goes directly before the first enabled filter that meets the test, or to the
    // end when none does.
    auto scanUp = [&](auto decides) -> std::size_t {
        for (std::size_t i = 0; i < n; ++i)
            if (stack[i] && stack[i]->enabled() && decides(*stack[i]))
                return i;
        return n;
    };
    // The new filter goes directly after the last enabled anchor, or to the very front when there
    // is none.
    auto afterLast = [&](auto anchors) -> std::size_t {
        // The test comes before the decrement, so the unsigned index does not wrap: an empty stack
        // ends the loop at once, and a stack of three visits 2, 1 and 0.
        for (std::size_t i = n; i-- > 0;)
            if (stack[i] && stack[i]->enabled() && anchors(*stack[i]))
                return i + 1;
        return 0;
    };
    switch (code) {
    case 1:
        // Places the filter behind the distorters that lead the stack: distorter, distorter, fill
        // gives 2.
        return scanUp([](const MNBaseFilter& f) { return f.principalCategory() != kCategoryDistorter; });
    case 2:
        return scanUp([&](const MNBaseFilter& f) {
            // Without an object no filter can meet this test, so the new one goes to the end.
            return object && f.canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *object);
        });
    case 3:
        return scanUp([](const MNBaseFilter& f) { return !f.resultsInPlanesStillSuitableForObjectOutline(); });
    case 4:
        return afterLast([](const MNBaseFilter& f) {
            const auto c = f.principalCategory();
            // A generator of type 3 is no anchor here but is one under codes 5 and 6. A stack
            // holding only such a generator, enabled, gives 0 for code 4 and 1 for code 5.
            return c == kCategoryFill || c == kCategoryDistorter || (c == kCategoryGenerator && f.filterType() != 3);
        });
    case 5:
        return afterLast([](const MNBaseFilter& f) {
            const auto c = f.principalCategory();
            return c == kCategoryFill || c == kCategoryBorder || c == kCategoryGenerator || c == kCategoryDistorter;
        });
    case 6:
        return afterLast([](const MNBaseFilter& f) {
            const auto c = f.principalCategory();
            return c == kCategoryFill || c == kCategoryBorder || c == kCategoryShadow || c == kCategoryGenerator ||
                   c == kCategoryDistorter;
        });
    default:
        return n;
    }
}

void MNFilterCollection::addFilterAndReorderFilterToDefaultPlacementForObjectAssignDefaultValues(
    const std::shared_ptr<MNBaseFilter>& filter, bool reorderToDefaultPlacement, const std::shared_ptr<MNBaseObject>& object,
    bool assignDefaultValues)
{
    // An instance stands in the stack at most once, so adding it again does nothing: no undo step
    // and no notification.
    if (!filter || contains(filters(), filter))
        return;
    auto me = self();
    auto manager = changeManager();
    if (manager)
        manager->objectWillAddObjectToCollectionWithKey(me, boxed(filter), "filters");
    {
        platform::ChangeAnnouncement announceFilters(this, "filters");
        platform::ChangeAnnouncement announceValidity(filter.get(), "isValidForObject");
        const FilterList old = filters();
        // The undo step holds the whole former list. Undoing goes through setFilters, which works
        // out what to add or remove and registers its own opposite step for redo.
        if (auto undo = undoManager())
            undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setFilters(old); });
        FilterList next = old;
        // The index is found before the insertion, on the stack without the new filter, as
        // defaultPlacementIndexForFilterForObject expects.
        const std::size_t index =
            reorderToDefaultPlacement ? std::min(defaultPlacementIndexForFilterForObject(*filter, object), next.size())
                                      : next.size();
        next.insert(next.begin() + static_cast<std::ptrdiff_t>(index), filter);
        replaceStack(std::move(next));
        // The filter knows its collection, and the stack already holds it, before it is asked for
        // default values, so choosing them may depend on either.
        filter->setFilterCollection(me);
        if (assignDefaultValues)
            filter->assignDefaultValuesForNewlyCreatedFilterForObject(object);
        filterWantsObjectsMarkedAsDirty();
    }
    for (const auto& user : usedInObjects())
        user->wantsObjectsChangedCallsValueHasBeenChanged();
    if (manager)
        manager->objectDidAddObjectToCollectionWithKey(me, boxed(filter), "filters");
}

void MNFilterCollection::removeFilter(const std::shared_ptr<MNBaseFilter>& filter)
{
    if (!filter || !contains(filters(), filter))
        return;
    auto me = self();
    auto manager = changeManager();
    if (manager)
        manager->objectWillRemoveObjectFromCollectionWithKey(me, boxed(filter), "filters");
    {
        platform::ChangeAnnouncement announce(this, "filters");
        const FilterList old = filters();
        // The captured list also keeps the removed filter alive, so undo brings back the same
        // instance with its parameters, not a copy.
        if (auto undo = undoManager())
            undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setFilters(old); });
        FilterList next = old;
        std::erase(next, filter);
        replaceStack(std::move(next));
        filter->setFilterCollection(nullptr);
    }
    if (manager)
        manager->objectDidRemoveObjectFromCollectionWithKey(me, boxed(filter), "filters");
    for (const auto& user : usedInObjects())
        user->wantsObjectsChangedCallsValueHasBeenChanged();
    filterWantsObjectsMarkedAsDirty();
}

void MNFilterCollection::setFilters(const FilterList& requested)
{
    // Nulls never enter the stack: every reader of it may take each entry as a filter.
    FilterList incoming;
    // The first occurrence decides the place of a duplicate: A, null, B, A becomes A, B.
    for (const auto& filter : requested)
        if (filter && !contains(incoming, filter))
            incoming.push_back(filter);
    auto me = self();
    auto manager = changeManager();
    const FilterList old = filters();
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setFilters(old); });
    // Only filters that really leave or join are reported and get a new back pointer. Going from
    // A, B, C to C, A, D removes B and adds D, while A and C merely change place.
    FilterList removed;
    FilterList added;
    {
        platform::ChangeAnnouncement announce(this, "filters");
        for (const auto& filter : old)
            if (!contains(incoming, filter)) {
                removed.push_back(filter);
                if (manager)
                    manager->objectWillRemoveObjectFromCollectionWithKey(me, boxed(filter), "filters");
                // Back pointers change before the stack is swapped, so until replaceStack runs a
                // leaving filter is still listed without an owner, and a joining one has an owner
                // that does not list it yet.
                filter->setFilterCollection(nullptr);
            }
        for (const auto& filter : incoming)
            if (!contains(old, filter)) {
                added.push_back(filter);
                if (manager)
                    manager->objectWillAddObjectToCollectionWithKey(me, boxed(filter), "filters");
                filter->setFilterCollection(me);
            }
        replaceStack(incoming);
        for (const auto& filter : added) {
            if (manager)
                manager->objectDidAddObjectToCollectionWithKey(me, boxed(filter), "filters");
            // Lives for one pass of the loop, so the filter's validity is announced when the new
            // stack is already in place and observers can ask for the new answer.
            platform::ChangeAnnouncement validity(filter.get(), "isValidForObject");
        }
        for (const auto& filter : removed) {
            if (manager)
                manager->objectDidRemoveObjectFromCollectionWithKey(me, boxed(filter), "filters");
            platform::ChangeAnnouncement validity(filter.get(), "isValidForObject");
        }
    }
    for (const auto& user : usedInObjects())
        user->wantsObjectsChangedCallsValueHasBeenChanged();
    filterWantsObjectsMarkedAsDirty();
}

// The test matters because setFilters registers an undo step and marks the objects as dirty even
// when the list stays the same.
void MNFilterCollection::flushFilters()
{
    if (!filters().empty())
        setFilters({});
}

// The index is the place the filter would have in the finished stack, so it must be below the
// present size. The move is tried on a copy and changes nothing.
bool MNFilterCollection::canMoveFilterToIndexInObject(const std::shared_ptr<MNBaseFilter>& filter, std::int64_t index,
                                                      const std::shared_ptr<MNBaseObject>& object) const
{
    const FilterList& stack = filters();
    if (index < 0 || index >= static_cast<std::int64_t>(stack.size()) || !contains(stack, filter))
        return false;
    FilterList moved = stack;
    std::erase(moved, filter);
    moved.insert(moved.begin() + index, filter);
    // Every filter is asked, not only the moved one, since its neighbours change too. Moving A to
    // 2 in A, B, C gives B, C, A; B is then asked with nothing before it and C, A after it.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const FilterList before(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(i));
        const FilterList after(moved.begin() + static_cast<std::ptrdiff_t>(i) + 1, moved.end());
        if (!moved[i]->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(before, after, object))
            return false;
    }
    return true;
}

void MNFilterCollection::moveFilterToIndex(const std::shared_ptr<MNBaseFilter>& filter, std::int64_t index)
{
    const FilterList& stack = filters();
    auto at = std::find(stack.begin(), stack.end(), filter);
    // Outside the stack the move has no meaning; the panel asks canMove first.
    if (at == stack.end() || index < 0 || index >= static_cast<std::int64_t>(stack.size()))
        return;
    // Staying in place is no edit and must not leave an empty undo step.
    if (at - stack.begin() == index)
        return;
    const FilterList old = stack;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNFilterCollection& c) { c.setFilters(old); });
    {
        platform::ChangeAnnouncement announce(this, "filters");
        FilterList next = old;
        std::erase(next, filter);
        // After the erase the list is one shorter, so the highest index allowed, size minus one,
        // is exactly its end. In A, B, C moving A to 2 leaves B, C and inserts behind C.
        next.insert(next.begin() + index, filter);
        replaceStack(std::move(next));
        filterWantsObjectsMarkedAsDirty();
    }
    // A move changes what stands before and after other filters as well, so the validity of the
    // whole stack is announced.
    for (const auto& f : filters())
        platform::ChangeAnnouncement validity(f.get(), "isValidForObject");
}

void MNFilterCollection::filterWantsObjectsMarkedAsDirty()
{
    for (const auto& object : usedInObjects())
        object->markContentAsDirty();
    forEachDelegate([this](MNFilterCollectionDelegate& d) { d.filterCollectionHasBeenChanged(*this); });
    takeNewMagicNumber();
}

// --- Users and delegates -------------------------------------------------------------------------

template <class F> void MNFilterCollection::forEachDelegate(F call)
{
    // A copy: a delegate may remove itself while it is told.
    const auto delegates = m_delegates;
    // The locked pointer keeps the delegate alive during its call. Because the loop runs over a
    // copy, a delegate added meanwhile is not called in this round, and one removed meanwhile is
    // still called if it is alive.
    for (const auto& weak : delegates)
        if (auto delegate = weak.lock())
            call(*delegate);
}

void MNFilterCollection::addObjectToUsedObjects(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    for (const auto& used : m_usedInObjects)
        if (used.lock() == object)
            return;
    // Users that no longer exist are cleared out only when a new one joins or one is removed;
    // until then readers pass over them.
    std::erase_if(m_usedInObjects, [](const std::weak_ptr<MNBaseObject>& used) { return used.expired(); });
    m_usedInObjects.push_back(object);
    forEachDelegate([&](MNFilterCollectionDelegate& d) { d.filterCollectionHasAddedUsedObject(*this, *object); });
}

void MNFilterCollection::removeObjectFromUsedObjects(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return;
    // Tells a real removal from mere clearing of expired entries: the delegates hear of it only if
    // the object was listed.
    bool found = false;
    std::erase_if(m_usedInObjects, [&](const std::weak_ptr<MNBaseObject>& used) {
        auto live = used.lock();
        if (live == object)
            found = true;
        return !live || live == object;
    });
    if (found)
        forEachDelegate([&](MNFilterCollectionDelegate& d) { d.filterCollectionHasRemovedUsedObject(*this, *object); });
}

// The result holds strong references in the order the users joined. It is a list of its own, so
// callers can walk it while the calls they make add or remove users.
MNFilterCollection::ObjectList MNFilterCollection::usedInObjects() const
{
    ObjectList objects;
    for (const auto& used : m_usedInObjects)
        if (auto live = used.lock())
            objects.push_back(live);
    return objects;
}

// The order of the selection decides, not that of the users. With users A, B and selection C, B, A
// the answer is B; with only C selected it falls back to A, the first user. Null when nothing uses
// the collection.
std::shared_ptr<MNBaseObject> MNFilterCollection::representativeObjectWithSelectedObjectOnCanvas(const ObjectList& selected) const
{
    const auto users = usedInObjects();
    for (const auto& object : selected)
        if (std::find(users.begin(), users.end(), object) != users.end())
            return object;
    return users.empty() ? nullptr : users.front();
}

std::string MNFilterCollection::usedInObjectsLocalizedCountString() const
{
    return HVCountString::localizedObjectsCountString(usedInObjects().size());
}

bool MNFilterCollection::canAssignFilterCollectionToObjects(const ObjectList& objects) const
{
    // One object with another collection, or with none, is enough for true. Null entries are
    // skipped and an empty list gives false.
    for (const auto& object : objects)
        if (object && object->filterCollection().get() != this)
            return true;
    return false;
}

void MNFilterCollection::addDelegate(const std::shared_ptr<MNFilterCollectionDelegate>& delegate)
{
    if (!delegate)
        return;
    for (const auto& weak : m_delegates)
        if (weak.lock() == delegate)
            return;
    m_delegates.push_back(delegate);
}

void MNFilterCollection::removeDelegate(const std::shared_ptr<MNFilterCollectionDelegate>& delegate)
{
    // Also drops delegates that have expired; passing null does just that.
    std::erase_if(m_delegates, [&](const std::weak_ptr<MNFilterCollectionDelegate>& weak) {
        auto live = weak.lock();
        return !live || live == delegate;
    });
}

// --- Moving between canvases ---------------------------------------------------------------------

void MNFilterCollection::filterCollectionHasBeenMovedByObjectToObjectsContainer(
    const std::shared_ptr<MNObjectsContainer>& container)
{
    // A shared collection belongs to its shared container, so moving one of the objects that use
    // it must not tie it to that object's canvas.
    if (m_isSharedFilterCollection)
        return;
    // Storing the canvas or the undo manager the style holds already changes nothing; skipped,
    // a pass over every object of a large canvas leaves the counts of both alone and does not
    // load the line of the style that only the undo manager's store would reach.
    const bool sameCanvas = !m_objectsContainer.owner_before(container) && !container.owner_before(m_objectsContainer);
    // The comparison is by ownership, so it needs no lock() and also holds for a canvas that has
    // died: a new one at the same address still counts as different. A null container clears the
    // canvas but leaves the undo manager.
    if (!sameCanvas)
        m_objectsContainer = container;
    if (container) {
        auto undo = container->undoManager();
        if (undo && undo != latestUndoManager())
            setLatestUndoManager(std::move(undo));
    }
    // The filters are told even when the canvas is the same, since the shortcut above covers only
    // this collection's own fields.
    for (const auto& filter : filters())
        filter->didMoveToObjectsContainer(container);
}

void MNFilterCollection::filterCollectionHasBeenMovedToFilterCollectionContainer(
    const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer)
{
    // The counterpart of the method above: only a shared collection follows a shared container. A
    // copy must therefore have its flag set before it is handed to one.
    if (!m_isSharedFilterCollection)
        return;
    m_sharedFilterCollectionsContainer = sharedContainer;
    if (sharedContainer && sharedContainer->undoManager())
        setLatestUndoManager(sharedContainer->undoManager());
    const auto container = sharedContainer ? sharedContainer->objectsContainer() : nullptr;
    for (const auto& filter : filters())
        filter->didMoveToObjectsContainer(container);
}

// --- Copies --------------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNFilterCollection::copy() const
{
    // Created from the object's actual class, so a subclass copies as itself. The copy owns copies
    // of the filters and starts without canvas, users or delegates, and as not shared; a filter
    // that cannot be copied is left out.
    auto made = std::dynamic_pointer_cast<MNFilterCollection>(objectClass().create());
    if (!made)
        return nullptr;
    made->initAsFilterContainerForSingleObjectWithObjectsContainer(nullptr);
    FilterList copies;
    for (const auto& filter : filters())
        if (auto copied = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter)))
            copies.push_back(copied);
    if (!copies.empty())
        made->setFilters(copies);
    made->m_name = m_name;
    // Must come after setFilters, which draws a new number. The copy keeps the original's number
    // until its first change.
    made->m_magicNumber = m_magicNumber;
    return made;
}

std::shared_ptr<MNFilterCollection> MNFilterCollection::copyMaintainingIsSharedFilterCollectionFlag() const
{
    auto made = platform::copyAs<MNFilterCollection>(*this);
    // copy() clears the flag, so it is put back here. Only the flag is carried over: the copy has
    // no shared container until it is moved into one.
    if (made)
        made->m_isSharedFilterCollection = m_isSharedFilterCollection;
    return made;
}

std::shared_ptr<MNFilterCollection> MNFilterCollection::copyAsSharedFilterCollection() const
{
    auto made = platform::copyAs<MNFilterCollection>(*this);
    if (made)
        made->m_isSharedFilterCollection = true;
    return made;
}

// --- Archive and lifecycle -----------------------------------------------------------------------

void MNFilterCollection::postProcessAfterLoadingFromFile()
{
    for (const auto& filter : filters())
        filter->postProcessAfterLoadingFromFile();
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFilterCollection::animateableSubObjects() const
{
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> list;
    for (const auto& filter : filters())
        list.push_back(filter);
    return list;
}

void MNFilterCollection::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeObjects(filters(), "filters");
    // The weak references are locked for writing, so a container that is gone is written as null.
    // The keys here must match those in initWithCoder.
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_objectsContainer.lock())),
                       "objectsContainer");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_sharedFilterCollectionsContainer.lock())),
                       "sharedFilterCollectionsContainer");
    coder.encodeObject(m_name ? platform::Value(*m_name) : platform::Value(), "name");
    coder.encodeObjects(usedInObjects(), "usedInObjects");
    coder.encodeBool(m_isSharedFilterCollection, "isSharedFilterCollection");
    coder.encodeInt64(m_magicNumber, "magicNumber");
}

void MNFilterCollection::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // The canvas wins if both containers were archived. With neither, the collection starts as one
    // for a single object, and the flag read further down corrects that where needed.
    if (auto container = coder.decodeObjectOfClass<MNObjectsContainer>("objectsContainer"))
        initAsFilterContainerForSingleObjectWithObjectsContainer(container);
    else if (auto shared = coder.decodeObjectOfClass<MNFilterCollectionsContainer>("sharedFilterCollectionsContainer"))
        initAsSharedFilterCollectionWithSharedFilterCollectionsContainer(shared);
    else
        initAsFilterContainerForSingleObjectWithObjectsContainer(nullptr);
    // Entries of retired classes arrive as the null marker; they, and duplicates, are left out.
    FilterList read;
    for (auto& filter : coder.decodeObjectsOfClass<MNBaseFilter>("filters", {"NSNull"}))
        if (!contains(read, filter))
            read.push_back(std::move(filter));
    // Installed directly instead of through setFilters, so reading leaves no undo step, announces
    // nothing and marks no object as dirty.
    replaceStack(read);
    m_name = coder.decodeString("name");
    // Users read inside this list add themselves as they are read; the archived order wins.
    const auto users = coder.decodeObjectsOfClass<MNBaseObject>("usedInObjects");
    m_usedInObjects.clear();
    for (const auto& object : users)
        addObjectToUsedObjects(object);
    // Read after the container because the init methods set the flag themselves: a shared
    // collection archived without its container would otherwise come back as not shared.
    m_isSharedFilterCollection = coder.decodeBool("isSharedFilterCollection");
    m_magicNumber = coder.decodeInt64("magicNumber");
    // Filters written before they archived their owner still need it.
    auto me = self();
    for (const auto& filter : read)
        if (filter->filterCollection() != me)
            filter->setFilterCollection(me);
}

void MNFilterCollection::teardown()
{
    m_objectsContainer.reset();
    m_sharedFilterCollectionsContainer.reset();
    // A copy, so the filters stay alive and the loop stays valid even if a filter's teardown
    // reaches back into this collection.
    const FilterList stack = filters();
    for (const auto& filter : stack)
        filter->teardown();
    replaceStack({});
    m_delegates.clear();
    m_usedInObjects.clear();
    MNTimelineAnimateableObject::teardown();
}

// --- Previews ------------------------------------------------------------------------------------

platform::Image MNFilterCollection::thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
    const std::shared_ptr<MNBaseObject>& object, double contentsScale, platform::Size maximumSize,
    const std::optional<std::string>& colorSpace) const
{
    if (!object)
        return {};
    // Draws a copy of the object wearing a copy of this style, so the real object keeps its own
    // style and does not become a user of this one.
    auto copy = platform::copyAs<MNBaseObject>(std::static_pointer_cast<platform::Object>(object));
    if (!copy)
        return {};
    copy->setFilterCollection(platform::copyAs<MNFilterCollection>(*this));
    // Can be null, in which case the result is an empty image; the copied object is torn down
    // either way.
    const auto* services = MNBaseCompositor::loneObjectServices();
    auto descriptor =
        services
            ? services
                  ->imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
                      copy, maximumSize, contentsScale, false, true, colorSpace)
            : nullptr;
    platform::Image image;
    if (descriptor) {
        // The image is taken before the descriptor is torn down.
        image = descriptor->createCGImageRef();
        descriptor->teardown();
    }
    copy->teardown();
    return image;
}

platform::Image MNFilterCollection::rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(
    float contentsScale, platform::Size maximumSize, const std::optional<std::string>& colorSpace) const
{
    // The rectangle's class lives above the styles: made by name and sized by key.
    const platform::ClassInfo* rectClass = platform::ClassRegistry::shared().classNamed("MNRectObject");
    // Null when the class is not registered or makes something other than an MNBaseObject; the
    // preview is then an empty image.
    auto rect = rectClass ? std::dynamic_pointer_cast<MNBaseObject>(rectClass->create()) : nullptr;
    if (!rect)
        return {};
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    // The sample is 100 by 100, whatever maximum size was asked for; that limit is applied only
    // when the image is made.
    rect->setValueForKey(platform::Value(platform::Size{100, 100}), "scale");
    auto image = thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(rect, contentsScale, maximumSize, colorSpace);
    // The thumbnail method tears down only its own copy, so the rectangle made here has to be torn
    // down here.
    rect->teardown();
    return image;
}
