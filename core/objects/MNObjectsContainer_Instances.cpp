// Instances that depend on objects: the search behind the warning about instances left
// showing a deleted object.

#include "core/model/MNObjectsContainer.h"

#include "core/objects/MNInstanceObject.h"

#include <unordered_set>
#include <vector>

MNBaseObjectList
MNObjectsContainer::findAllInstanceReferringDirectlyOrIndirectlyToObjects(const MNBaseObjectList& objects) const
{
    std::vector<std::shared_ptr<MNInstanceObject>> instances;
    forEachObjectIncludingSubObjects([&](const std::shared_ptr<MNBaseObject>& object) {
        if (auto instance = std::dynamic_pointer_cast<MNInstanceObject>(object))
            instances.push_back(std::move(instance));
    });
    // Breadth first over the objects still to look at; each instance is taken once, so chains
    // of instances, even circular ones from a damaged file, end.
    MNBaseObjectList pending = collectAllObjectsAndSubObjectsFromObjects(objects);
    std::unordered_set<const MNBaseObject*> found;
    MNBaseObjectList result;
    while (!pending.empty()) {
        const auto object = pending.back();
        pending.pop_back();
        for (const auto& instance : instances) {
            if (!object || instance->rootObjectOfInstance() != object || !found.insert(instance.get()).second)
                continue;
            result.push_back(instance);
            pending.push_back(instance);
        }
    }
    return result;
}

MNBaseObjectList MNObjectsContainer::findAllInstanceReferringDirectlyOrIndirectlyToObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return findAllInstanceReferringDirectlyOrIndirectlyToObjects({object});
}

bool MNObjectsContainer::needsToWarnAboutOrphanedInstancesWhenDeletingObjects(const MNBaseObjectList& objects) const
{
    const MNBaseObjectList deleted = collectAllObjectsAndSubObjectsFromObjects(objects);
    const std::unordered_set<const MNBaseObject*> deletedSet = [&] {
        std::unordered_set<const MNBaseObject*> set;
        for (const auto& object : deleted)
            set.insert(object.get());
        return set;
    }();
    for (const auto& instance : findAllInstanceReferringDirectlyOrIndirectlyToObjects(objects))
        if (!deletedSet.count(instance.get()))
            return true;
    return false;
}
