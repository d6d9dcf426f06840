#pragma once

// The shared styles of one canvas: styles that several of its objects draw with, in the order
// the user sees them. Adds, creates, duplicates and removes them with undo, turns an object's
// private style into a shared one, and re-links objects arriving from elsewhere (paste,
// duplicate) to the shared style they came from, matched by magic number. Main thread only.

#include "platform/foundation/Object.h"

#include <memory>
#include <vector>

namespace platform {
class UndoManager;
}
class MNBaseObject;
class MNFilterCollection;
class MNFilterCollectionsContainerDelegate;
class MNObjectsContainer;

class MNFilterCollectionsContainer : public platform::Object {
public:
    using CollectionList = std::vector<std::shared_ptr<MNFilterCollection>>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNFilterCollectionsContainer> create(const std::shared_ptr<MNObjectsContainer>& container);
    void initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    const CollectionList& sharedFilterCollections() const { return m_sharedFilterCollections; }
    // Undoable replacement (also the undo of every change of the list).
    void setSharedFilterCollections(const CollectionList& collections);
    // Appends a style not yet in the list (identity), with undo.
    void addSharedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);
    // Its users get private copies (flag YES) or new empty private styles (NO), with undo.
    void removeSharedFilterCollectionAndCopySharedFilterCollectionToUsedObjects(
        const std::shared_ptr<MNFilterCollection>& collection, bool copyToUsedObjects);
    std::shared_ptr<MNFilterCollection> addNewSharedFilterCollectionInObjectsContainer(
        const std::shared_ptr<MNObjectsContainer>& unused = nullptr);
    std::shared_ptr<MNFilterCollection> makeNewSharedFilterCollectionFromObjectsFilterCollection(
        const std::shared_ptr<MNBaseObject>& object);
    std::shared_ptr<MNFilterCollection> duplicateSharedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);
    // An inserted object with a shared style joins the shared style of equal magic number, or
    // brings its style into the list. Not while undoing or redoing.
    void reassignFilterCollectionOfObjectToSharedIfNecessary(const std::shared_ptr<MNBaseObject>& object);

    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);
    const std::shared_ptr<platform::UndoManager>& undoManager() const { return m_undoManager; }
    void setUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager);

    // Held weakly, once each (identity).
    void addDelegate(const std::shared_ptr<MNFilterCollectionsContainerDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNFilterCollectionsContainerDelegate>& delegate);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Copies of every shared style, shared; not bound to any canvas until setObjectsContainer.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

private:
    std::shared_ptr<MNFilterCollectionsContainer> self() const;
    void tellDelegates();

    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    std::shared_ptr<platform::UndoManager> m_undoManager;
    CollectionList m_sharedFilterCollections;
    std::vector<std::weak_ptr<MNFilterCollectionsContainerDelegate>> m_delegates;
};
