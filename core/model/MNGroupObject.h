#pragma once

// Minimal form until the groups work lands.
// An object holding ordered sub-objects (the first at the bottom). Only the list operations
// and notifications that the canvas and the base object rely on are here; the group's
// brackets, undo steps, transforms, rects and archive come with the groups work.

#include "core/model/MNBaseObject.h"

#include <cstdint>
#include <memory>

class MNGroupObject : public MNBaseObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNGroupObject> create(const std::shared_ptr<MNObjectsContainer>& container,
                                                 std::optional<std::string> uniqueIdentifier = std::nullopt);

    const ObjectList& subObjects() const { return m_subObjects; }
    virtual void setSubObjects(const ObjectList& subObjects);
    void addSubObject(const std::shared_ptr<MNBaseObject>& object) { addSubObjectAtIndex(object, INT64_MAX); }
    virtual void addSubObjectAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);
    virtual void removeSubObject(const std::shared_ptr<MNBaseObject>& object);
    // The halves of a move between groups or a group and the top level: the object keeps its
    // canvas and the canvas's delegates are not told.
    virtual void addSubObjectFromMoveAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);
    virtual void removeSubObjectForMove(const std::shared_ptr<MNBaseObject>& object);
    // `index` counts positions before the object is taken out; NO when nothing moves.
    virtual bool reorderSubObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index);

    bool checkIfObjectIsSubObjectRecursively(const std::shared_ptr<MNBaseObject>& object) const;
    // Depth first, each sub-object followed by its own sub-objects.
    ObjectList collectAllSubObjectsRecursively() const;
    std::int64_t recursiveCountOfAllSubObjects() const;

    // Sent by a sub-object's dirty marking: clears this group's rect caches and passes the
    // call outward.
    virtual void subObjectMarkedContentAsDirty();
    virtual void subObjectMarkedGeometryAsDirty();

    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    bool supportsPathDescriptor() const override { return true; }
    bool supportsBrush() const override { return false; }
    void teardown() override;

private:
    // Walks nested groups at most this deep, so a damaged tree cannot recurse for ever.
    static constexpr int kMaximumDepth = 256;
    void collect(ObjectList& into, int depth) const;

    ObjectList m_subObjects;
};
