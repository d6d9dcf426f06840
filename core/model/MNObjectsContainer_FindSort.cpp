// Queries over the flat order of a canvas (depth first, parent before children, back-most
// root first): a higher flat index is nearer the front.

#include "core/model/MNObjectsContainer.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {
// Keys are plain addresses that are looked up but never dereferenced, so the list may be a
// temporary. An object listed twice keeps its first index.
std::unordered_map<const MNBaseObject*, std::int64_t> flatIndices(const MNBaseObjectList& flat)
{
    std::unordered_map<const MNBaseObject*, std::int64_t> indices;
    indices.reserve(flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        indices.emplace(flat[i].get(), static_cast<std::int64_t>(i));
    return indices;
}
} // namespace

// Front-most first: flat indices 2, 7 and 4 come back as 7, 4, 2. Objects that are not on this
// canvas get the largest key, so they lead the result in their given order.
MNBaseObjectList MNObjectsContainer::sortObjectsAccordingToSortOrderInObjectsContainer(const MNBaseObjectList& objects) const
{
    // Placing every new object asks this of the selection, most often empty: no tree walk then.
    if (objects.size() < 2)
        return objects;
    const auto indices = flatIndices(allObjectsIncludingSubObjects());
    const auto key = [&](const std::shared_ptr<MNBaseObject>& object) {
        auto it = indices.find(object.get());
        return it != indices.end() ? it->second : std::numeric_limits<std::int64_t>::max();
    };
    MNBaseObjectList sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return key(a) > key(b); });
    return sorted;
}

// The search runs from the back, so of several objects with the same name the back-most is
// returned, or null without a match. Objects without a user name never match, even for an empty
// name.
std::shared_ptr<MNBaseObject> MNObjectsContainer::findFirstObjectWithUserName(const std::string& name) const
{
    for (const auto& object : allObjectsIncludingSubObjects())
        if (object->userName() && *object->userName() == name)
            return object;
    return nullptr;
}

// No match is reported as no value, never as an empty list; matches keep the flat order.
std::optional<MNBaseObjectList> MNObjectsContainer::findObjectsOfClass(const platform::ClassInfo& cls) const
{
    MNBaseObjectList found;
    for (const auto& object : allObjectsIncludingSubObjects())
        if (object->isKindOfClass(cls.name()))
            found.push_back(object);
    if (found.empty())
        return std::nullopt;
    return found;
}

// Positive when "to" is nearer the front: indices 2 and 5 give 3, and swapping the arguments gives
// -3. The largest integer means that one of them is null or not on this canvas, so test for it
// before calculating with the result.
std::int64_t MNObjectsContainer::relativeSortingOfObjectToObject(const std::shared_ptr<MNBaseObject>& from,
                                                                 const std::shared_ptr<MNBaseObject>& to) const
{
    const auto indices = flatIndices(allObjectsIncludingSubObjects());
    auto a = indices.find(from.get());
    auto b = indices.find(to.get());
    if (!from || !to || a == indices.end() || b == indices.end())
        return std::numeric_limits<std::int64_t>::max();
    return b->second - a->second;
}

std::shared_ptr<MNBaseObject> MNObjectsContainer::findMostRecentlyCreatedObjectOfClassType(const platform::ClassInfo& cls) const
{
    std::shared_ptr<MNBaseObject> candidate;
    for (const auto& object : allObjectsIncludingSubObjects()) {
        if (!object->isKindOfClass(cls.name()))
            continue;
        // The strict comparison keeps the earlier object on equal dates, which is the one further
        // back.
        if (!candidate || object->creationDate().timeIntervalSinceReferenceDate() >
                              candidate->creationDate().timeIntervalSinceReferenceDate())
            candidate = object;
    }
    return candidate;
}

std::shared_ptr<MNBaseObject> MNObjectsContainer::findMostRecentlyCreatedObject() const
{
    return findMostRecentlyCreatedObjectOfClassType(MNBaseObject::classInfo());
}

// A null entry in the set selects objects without a label. Each hit is followed by its enclosing
// groups, whatever their own label, so the result is not in flat order.
MNBaseObjectList MNObjectsContainer::findObjectsWithAssignedLabels(const LabelSet& labels) const
{
    MNBaseObjectList found;
    std::unordered_set<const MNBaseObject*> listed;
    // Siblings share their groups, and a group may match by itself; the set keeps each object to
    // one entry.
    const auto add = [&](const std::shared_ptr<MNBaseObject>& object) {
        if (listed.insert(object.get()).second)
            found.push_back(object);
    };
    for (const auto& object : allObjectsIncludingSubObjects()) {
        if (!labels.count(object->assignedLabel()))
            continue;
        add(object);
        if (auto groups = object->allEnclosingGroupObjects())
            for (const auto& group : *groups)
                add(group);
    }
    return found;
}
