// Instances that depend on objects: the search behind the warning about instances left
// showing a deleted object.

#include "core/model/MNObjectsContainer.h"

#include "core/objects/MNInstanceObject.h"

#include <algorithm>
#include <unordered_set>

MNBaseObjectList MNObjectsContainer::findAllInstanceReferringDirectlyOrIndirectlyToObjects(const MNBaseObjectList& objects) const
{
    std::vector<std::shared_ptr<MNInstanceObject>> instances;
    for (const auto& object : allObjectsIncludingSubObjects())
        if (auto instance = std::dynamic_pointer_cast<MNInstanceObject>(object))
            instances.push_back(instance);

    // Breadth first over "is shown by": every object is expanded once, so roots that form a
    // cycle (possible in files) end the search.
    MNBaseObjectList result;
    std::unordered_set<const MNBaseObject*> expanded;
    MNBaseObjectList pending = collectAllObjectsAndSubObjectsFromObjects(objects);
    while (!pending.empty()) {
        auto object = pending.back();
        pending.pop_back();
        if (!object || !expanded.insert(object.get()).second)
            continue;
        for (const auto& instance : instances) {
            if (instance->rootObjectOfInstance() != object)
                continue;
            if (std::find(result.begin(), result.end(), instance) == result.end())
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
    for (const auto& instance : findAllInstanceReferringDirectlyOrIndirectlyToObjects(objects))
        if (std::find(deleted.begin(), deleted.end(), instance) == deleted.end())
            return true;
    return false;
}
