<<<<<<< HEAD
=======
// Instances that depend on objects: the search behind the warning about instances left
// showing a deleted object.

>>>>>>> issue-38
#include "core/model/MNObjectsContainer.h"

#include "core/objects/MNInstanceObject.h"

<<<<<<< HEAD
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
=======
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
>>>>>>> issue-38
            pending.push_back(instance);
        }
    }
    return result;
}

<<<<<<< HEAD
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
=======
MNBaseObjectList MNObjectsContainer::findAllInstanceReferringDirectlyOrIndirectlyToObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return findAllInstanceReferringDirectlyOrIndirectlyToObjects({object});
}

bool MNObjectsContainer::needsToWarnAboutOrphanedInstancesWhenDeletingObjects(const MNBaseObjectList& objects) const
{
    const MNBaseObjectList deleted = collectAllObjectsAndSubObjectsFromObjects(objects);
    for (const auto& instance : findAllInstanceReferringDirectlyOrIndirectlyToObjects(objects))
        if (std::find(deleted.begin(), deleted.end(), instance) == deleted.end())
>>>>>>> issue-38
            return true;
    return false;
}
