#pragma once

// Adding a path distorter to an object the way every layout recipe does: a fresh filter that
// takes the defaults its collection assigns on insertion, after which the recipe sets only the
// properties it names.

#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"

#include <memory>

template <class Filter> std::shared_ptr<Filter> addPathDistorterFilterToObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (!object || !object->filterCollection())
        return nullptr;
    auto filter = std::make_shared<Filter>();
    filter->initForCopyOrDecoder(false);
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}
