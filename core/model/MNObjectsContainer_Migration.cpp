#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

std::shared_ptr<MNBaseObject> MNObjectsContainer::migrateObjectFromDifferentContainer(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return nullptr;
    const auto source = object->objectsContainer();
    // Objects inside a group move with their group; an object already here has nowhere to go.
    if (!source || source.get() == this || object->enclosingGroupObject())
        return nullptr;
    source->removeObject(object);
    addObject(object);
    return object;
}
