#pragma once

// Minimal form until the filter framework work lands.
// An object's style: its ordered filters, the objects that use it, and whether it is shared
// through the canvas's shared styles.

#include "core/model/MNTimelineAnimateableObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MNBaseFilter;
class MNBaseObject;
class MNObjectsContainer;
class MNObjectsChangeManager;

class MNFilterCollection : public MNTimelineAnimateableObject {
public:
    using FilterList = std::vector<std::shared_ptr<MNBaseFilter>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new, unshared, empty style bound to `container` (which may be none).
    static std::shared_ptr<MNFilterCollection> createForSingleObject(const std::shared_ptr<MNObjectsContainer>& container);
    void initAsFilterContainerForSingleObjectWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;

    const FilterList& filters() const { return m_filters; }
    // Undoable; announces "filters".
    void setFilters(const FilterList& filters);
    // Appends the filter (the stand-in knows no stacking places or defaults).
    void addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(const std::shared_ptr<MNBaseFilter>& filter,
                                                                          const std::shared_ptr<MNBaseObject>& object);

    // Users, held weakly, by identity; none is ignored.
    void addObjectToUsedObjects(const std::shared_ptr<MNBaseObject>& object);
    void removeObjectFromUsedObjects(const std::shared_ptr<MNBaseObject>& object);
    std::vector<std::shared_ptr<MNBaseObject>> usedInObjects() const;

    bool isSharedFilterCollection() const { return m_isSharedFilterCollection; }
    void setIsSharedFilterCollection(bool shared) { m_isSharedFilterCollection = shared; }
    // A copy with copied filters, unshared.
    std::shared_ptr<platform::Object> copy() const override;
    std::shared_ptr<MNFilterCollection> copyMaintainingIsSharedFilterCollectionFlag() const;

    // An unshared style follows its object to the new canvas and takes its undo manager.
    void filterCollectionHasBeenMovedByObjectToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    void postProcessAfterLoadingFromFile() {}
    // Marks the objects using the style for re-rendering.
    void filterWantsObjectsMarkedAsDirty();

    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    FilterList m_filters;
    std::vector<std::weak_ptr<MNBaseObject>> m_usedInObjects;
    bool m_isSharedFilterCollection = false;
};
