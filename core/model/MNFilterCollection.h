#pragma once

// A style: the ordered stack of filters an object draws with (index 0 is applied first). It is
// private to one object of one canvas, or shared through the canvas's shared styles and used
// by several objects. It inserts new filters where their class asks, moves and removes them
// with undo, marks its users for re-rendering, carries a magic number that changes with every
// change (copies keep it), and renders previews.
//
// Threads: edited on the main thread. The render pass reads the stack through
// filtersSnapshot(), an immutable list swapped whole under a lock, so an edit never frees a
// list a render is walking.

#include "core/model/MNSharedFilterCollectionFlag.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNFilterCollectionDelegate;
class MNFilterCollectionsContainer;
class MNObjectsContainer;
class MNObjectsChangeManager;

class MNFilterCollection : public MNTimelineAnimateableObject {
public:
    using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;
    using ObjectList = std::vector<std::shared_ptr<MNBaseObject>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    MNFilterCollection();

    // --- Creation and identity
    // A new private, empty style bound to `container` (which may be none).
    static std::shared_ptr<MNFilterCollection> createForSingleObject(const std::shared_ptr<MNObjectsContainer>& container);
    static std::shared_ptr<MNFilterCollection>
    createAsShared(const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer);
    void initAsFilterContainerForSingleObjectWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void initAsSharedFilterCollectionWithSharedFilterCollectionsContainer(
        const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer);

    // The own canvas, else that of the shared-styles container.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const;
    std::shared_ptr<MNFilterCollectionsContainer> sharedFilterCollectionsContainer() const
    {
        return m_sharedFilterCollectionsContainer.lock();
    }
    bool isSharedFilterCollection() const { return m_isSharedFilterCollection; }
    void setIsSharedFilterCollection(bool shared) { m_isSharedFilterCollection = shared; }
    // Whether any style alive is shared: while none is, no object need ask its own style.
    static bool anyFilterCollectionIsShared() { return MNSharedFilterCollectionFlag::sharedCount() != 0; }
    const std::optional<std::string>& name() const { return m_name; }
    // A different name gives a new magic number.
    void setName(const std::optional<std::string>& name);
    // The name, or the localised "unnamed" text.
    std::string displayName() const;
    std::int64_t currentMagicNumber() const { return m_magicNumber; }
    void setCurrentMagicNumber(std::int64_t magicNumber) { m_magicNumber = magicNumber; }

    // The change manager of a private style's canvas; a shared style reports to none (its
    // filters do).
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;

    // --- The stack
    // Main thread.
    const FilterList& filters() const { return *m_filters; }
    // Any thread: the stack as it stands, never changed afterwards.
    std::shared_ptr<const FilterList> filtersSnapshot() const;
    // Changes whenever the stack of any style is replaced (never 0): an answer found from a
    // style's filters holds while this stays the same and the object keeps that style.
    static std::uint64_t filterStacksGeneration();

    void addFilterAndReorderFilterToDefaultPlacementForObjectAssignDefaultValues(
        const std::shared_ptr<MNBaseFilter>& filter, bool reorderToDefaultPlacement,
        const std::shared_ptr<MNBaseObject>& object, bool assignDefaultValues);
    void addFilterAndReorderFilterToDefaultPlacementForObject(const std::shared_ptr<MNBaseFilter>& filter,
                                                              bool reorderToDefaultPlacement,
                                                              const std::shared_ptr<MNBaseObject>& object)
    {
        addFilterAndReorderFilterToDefaultPlacementForObjectAssignDefaultValues(filter, reorderToDefaultPlacement, object,
                                                                               false);
    }
    // As the user adds a filter: at its placement, with defaults for the object.
    void addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(const std::shared_ptr<MNBaseFilter>& filter,
                                                                          const std::shared_ptr<MNBaseObject>& object)
    {
        addFilterAndReorderFilterToDefaultPlacementForObjectAssignDefaultValues(filter, true, object, true);
    }
    // Appends (style presets).
    void addFilterWithoutAssigningNewDefaultValues(const std::shared_ptr<MNBaseFilter>& filter)
    {
        addFilterAndReorderFilterToDefaultPlacementForObjectAssignDefaultValues(filter, false, nullptr, false);
    }
    // Where a filter of this class would go by its placement code (disabled filters never
    // decide a position).
    std::size_t defaultPlacementIndexForFilterForObject(const MNBaseFilter& filter,
                                                        const std::shared_ptr<MNBaseObject>& object) const;
    void removeFilter(const std::shared_ptr<MNBaseFilter>& filter);
    // Undoable replacement of the whole stack (also the undo of every stack edit).
    void setFilters(const FilterList& filters);
    void flushFilters();
    bool canMoveFilterToIndexInObject(const std::shared_ptr<MNBaseFilter>& filter, std::int64_t index,
                                      const std::shared_ptr<MNBaseObject>& object) const;
    void moveFilterToIndex(const std::shared_ptr<MNBaseFilter>& filter, std::int64_t index);
    // Re-renders every user, tells the delegates and takes a new magic number.
    void filterWantsObjectsMarkedAsDirty();

    // --- Users and delegates
    // Users are held weakly, each once (identity); null is ignored.
    void addObjectToUsedObjects(const std::shared_ptr<MNBaseObject>& object);
    void removeObjectFromUsedObjects(const std::shared_ptr<MNBaseObject>& object);
    ObjectList usedInObjects() const;
    std::shared_ptr<MNBaseObject> representativeObjectWithSelectedObjectOnCanvas(const ObjectList& selected) const;
    std::string usedInObjectsLocalizedCountString() const;
    bool canAssignFilterCollectionToObjects(const ObjectList& objects) const;
    // Held weakly, once each (identity).
    void addDelegate(const std::shared_ptr<MNFilterCollectionDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNFilterCollectionDelegate>& delegate);

    // --- Moving between canvases
    // Ignored by a shared style.
    void filterCollectionHasBeenMovedByObjectToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    // Ignored by a private style.
    void filterCollectionHasBeenMovedToFilterCollectionContainer(
        const std::shared_ptr<MNFilterCollectionsContainer>& sharedContainer);

    // --- Copies: same filters (copied), name and magic number
    // Private, without canvas.
    std::shared_ptr<platform::Object> copy() const override;
    std::shared_ptr<MNFilterCollection> copyMaintainingIsSharedFilterCollectionFlag() const;
    std::shared_ptr<MNFilterCollection> copyAsSharedFilterCollection() const;

    // --- Previews (images the compositor renders; null when it renders none)
    platform::Image thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(
        const std::shared_ptr<MNBaseObject>& object, double contentsScale, platform::Size maximumSize,
        const std::optional<std::string>& colorSpace) const;
    platform::Image rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(float contentsScale, platform::Size maximumSize,
                                                                              const std::optional<std::string>& colorSpace) const;

    void postProcessAfterLoadingFromFile();
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    std::shared_ptr<MNFilterCollection> self() const;
    void replaceStack(FilterList filters);
    void takeNewMagicNumber();
    template <class F> void forEachDelegate(F call);

    // What moving an object between canvases and asking for its filters read, kept together so
    // those passes over a large canvas load as few lines of each style as they can.
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    MNSharedFilterCollectionFlag m_isSharedFilterCollection;
    // Replaced whole on the main thread, under the lock; never changed in place.
    std::shared_ptr<const FilterList> m_filters;
    std::weak_ptr<MNFilterCollectionsContainer> m_sharedFilterCollectionsContainer;
    std::optional<std::string> m_name;
    mutable std::mutex m_filtersLock;
    std::vector<std::weak_ptr<MNBaseObject>> m_usedInObjects;
    std::int64_t m_magicNumber = 0;
    std::vector<std::weak_ptr<MNFilterCollectionDelegate>> m_delegates;
};
