/*
 * Keeps a list of shared canvas objects together with a bit mask of roles. Membership goes by
 * pointer within one canvas, while moving a group to another canvas goes by unique identifier and
 * builds a new group.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>

using FilterGroup = MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup;

const platform::ClassInfo& FilterGroup::classInfo()
{
    // Hints pass through the property as a signed 64-bit number, so the top bit (Background) reads
    // as 2147483648 and not as a negative value. Writing keeps the low 32 bits.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<FilterGroup>("MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup",
                                            platform::Object::classInfo())
            .property("styleHints", [](const FilterGroup& g) { return std::int64_t(g.styleHints()); },
                      [](FilterGroup& g, std::int64_t v) { g.setStyleHints(std::uint32_t(v)); })
            .registerClass();
    return info;
}

FilterGroup::GroupPointer FilterGroup::createWithObjects(const ObjectList& objects)
{
    auto made = std::make_shared<FilterGroup>();
    made->initWithObjects(objects);
    return made;
}

void FilterGroup::teardown()
{
    m_objects.clear();
    platform::Object::teardown();
}

void FilterGroup::addObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (object)
        m_objects.push_back(object);
}

// Compares pointers and removes every occurrence, so an object added twice is gone after one call.
void FilterGroup::removeObject(const std::shared_ptr<MNBaseObject>& object)
{
    std::erase(m_objects, object);
}

// This group is left as it is. A null container gives an empty group that still carries the hints.
FilterGroup::GroupPointer FilterGroup::migrateFilterGroupToNewObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) const
{
    ObjectList found;
    if (container)
        for (const auto& object : m_objects)
            if (object)
                if (auto there = container->objectWithUniqueIdentifier(object->uniqueIdentifier()))
                    found.push_back(std::move(there));
    auto made = createWithObjects(found);
    made->setStyleHints(m_styleHints);
    return made;
}

// Null groups are skipped, but an object that sits in two groups appears twice.
std::optional<FilterGroup::ObjectList> FilterGroup::allObjectsFromFilterGroups(const std::vector<GroupPointer>& groups)
{
    ObjectList all;
    for (const auto& group : groups)
        if (group)
            all.insert(all.end(), group->objects().begin(), group->objects().end());
    if (all.empty())
        return std::nullopt;
    return all;
}
