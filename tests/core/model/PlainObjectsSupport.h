#pragma once

// Objects with nothing of their own, for tests of the lists and sets that hold objects.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectCollections.h"

#include <cstddef>
#include <memory>

inline MNBaseObjectList plainObjects(std::size_t count)
{
    MNBaseObjectList objects;
    for (std::size_t i = 0; i < count; ++i)
        objects.push_back(std::make_shared<MNBaseObject>());
    return objects;
}
