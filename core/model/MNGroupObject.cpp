#include "core/model/MNGroupObject.h"

#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>

const platform::ClassInfo& MNGroupObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGroupObject>("MNGroupObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGroupObject)

std::shared_ptr<MNGroupObject> MNGroupObject::create(const std::shared_ptr<MNObjectsContainer>& container,
                                                     std::optional<std::string> uniqueIdentifier)
{
    auto group = std::make_shared<MNGroupObject>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    return group;
}

void MNGroupObject::setSubObjects(const ObjectList& subObjects)
{
    if (subObjects == m_subObjects)
        return;
    auto self = std::static_pointer_cast<MNGroupObject>(shared_from_this());
    for (const auto& old : m_subObjects)
        if (std::find(subObjects.begin(), subObjects.end(), old) == subObjects.end() && old->enclosingGroupObject() == self)
            old->setEnclosingGroupObject(nullptr);
    {
        platform::ChangeAnnouncement announce(this, "subObjects");
        m_subObjects = subObjects;
    }
    for (const auto& object : m_subObjects) {
        if (object->objectsContainer() != objectsContainer())
            object->setObjectsContainer(objectsContainer());
        object->didReorderInGroupObject(self);
        if (object->enclosingGroupObject() != self) {
            object->willBeAddedToGroupObject(self);
            object->setEnclosingGroupObject(self);
        }
    }
    markContentAsDirty();
}

void MNGroupObject::addSubObjectAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    if (!object || object.get() == this ||
        std::find(m_subObjects.begin(), m_subObjects.end(), object) != m_subObjects.end())
        return;
    addSubObjectFromMoveAtIndex(object, index);
    if (object->objectsContainer() != objectsContainer())
        object->setObjectsContainer(objectsContainer());
}

void MNGroupObject::removeSubObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (std::find(m_subObjects.begin(), m_subObjects.end(), object) == m_subObjects.end())
        return;
    removeSubObjectForMove(object);
    object->setObjectsContainer(nullptr);
}

void MNGroupObject::addSubObjectFromMoveAtIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    auto self = std::static_pointer_cast<MNGroupObject>(shared_from_this());
    if (!object || object.get() == this)
        return;
    if (std::find(m_subObjects.begin(), m_subObjects.end(), object) != m_subObjects.end()) {
        if (object->enclosingGroupObject() != self)
            object->setEnclosingGroupObject(self);
        return;
    }
    const auto count = static_cast<std::int64_t>(m_subObjects.size());
    index = std::clamp<std::int64_t>(index, 0, count);
    object->setEnclosingGroupObject(self);
    object->setEnclosingGroupObjectCombineMode(0);
    {
        platform::ChangeAnnouncement announce(this, "subObjects");
        m_subObjects.insert(m_subObjects.begin() + index, object);
    }
    for (const auto& sub : m_subObjects)
        sub->didReorderInGroupObject(self);
    object->willBeAddedToGroupObject(self);
    markContentAsDirty();
}

void MNGroupObject::removeSubObjectForMove(const std::shared_ptr<MNBaseObject>& object)
{
    auto it = std::find(m_subObjects.begin(), m_subObjects.end(), object);
    if (it == m_subObjects.end())
        return;
    auto self = std::static_pointer_cast<MNGroupObject>(shared_from_this());
    object->setEnclosingGroupObject(nullptr);
    {
        platform::ChangeAnnouncement announce(this, "subObjects");
        m_subObjects.erase(it);
    }
    for (const auto& sub : m_subObjects)
        sub->didReorderInGroupObject(self);
    object->willBeRemovedFromGroupObject(self);
    markContentAsDirty();
}

bool MNGroupObject::reorderSubObjectToIndex(const std::shared_ptr<MNBaseObject>& object, std::int64_t index)
{
    auto it = std::find(m_subObjects.begin(), m_subObjects.end(), object);
    if (it == m_subObjects.end())
        return false;
    const auto j = static_cast<std::int64_t>(it - m_subObjects.begin());
    if (index == j)
        return false;
    auto self = std::static_pointer_cast<MNGroupObject>(shared_from_this());
    bool answer = false;
    {
        platform::ChangeAnnouncement announce(this, "subObjects");
        m_subObjects.erase(it);
        if (j < index) {
            answer = true;
            --index;
        }
        if (index < 0)
            index = 0;
        if (index < static_cast<std::int64_t>(m_subObjects.size()))
            m_subObjects.insert(m_subObjects.begin() + index, object);
        else
            m_subObjects.push_back(object);
        for (const auto& sub : m_subObjects)
            sub->didReorderInGroupObject(self);
    }
    for (const auto& sub : m_subObjects)
        sub->markGeometryAsDirty();
    return answer;
}

bool MNGroupObject::checkIfObjectIsSubObjectRecursively(const std::shared_ptr<MNBaseObject>& object) const
{
    const ObjectList all = collectAllSubObjectsRecursively();
    return std::find(all.begin(), all.end(), object) != all.end();
}

MNBaseObject::ObjectList MNGroupObject::collectAllSubObjectsRecursively() const
{
    ObjectList all;
    collect(all, 0);
    return all;
}

void MNGroupObject::collect(ObjectList& into, int depth) const
{
    if (depth >= kMaximumDepth)
        return;
    for (const auto& sub : m_subObjects) {
        if (!sub || sub.get() == this)
            continue;
        into.push_back(sub);
        if (auto group = std::dynamic_pointer_cast<MNGroupObject>(sub))
            group->collect(into, depth + 1);
    }
}

std::int64_t MNGroupObject::recursiveCountOfAllSubObjects() const
{
    return static_cast<std::int64_t>(collectAllSubObjectsRecursively().size());
}

void MNGroupObject::subObjectMarkedContentAsDirty()
{
    // Walked outward without recursion and with a depth limit, so a loop of groups read from
    // a damaged file cannot run for ever.
    clearCachedRects();
    auto group = enclosingGroupObject();
    for (int depth = 0; group && group.get() != this && depth < kMaximumDepth; ++depth) {
        group->clearCachedRects();
        group = group->enclosingGroupObject();
    }
}

void MNGroupObject::subObjectMarkedGeometryAsDirty()
{
    subObjectMarkedContentAsDirty();
}

void MNGroupObject::setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseObject::setObjectsContainer(container);
    for (const auto& sub : m_subObjects)
        if (sub && sub.get() != this)
            sub->setObjectsContainer(container);
}

void MNGroupObject::teardown()
{
    auto subObjects = std::move(m_subObjects);
    m_subObjects.clear();
    for (const auto& sub : subObjects)
        if (sub && sub.get() != this)
            sub->teardown();
    MNBaseObject::teardown();
}
