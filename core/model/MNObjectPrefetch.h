#pragma once

// Passes over every object of a large canvas spend most of their time waiting for each
// object's memory, which lies far from the last one's. Asking for an object a few places
// ahead while the current one is worked on lets those loads overlap.

#include "core/model/MNObjectCollections.h"

#include <cstddef>

// How far ahead of the current object a pass asks for memory.
inline constexpr std::size_t kObjectPrefetchDistance = 4;
// The part of an object that the container hooks, marking and post-processing reach: the
// fields they read lie together in the first few lines (see the end of MNBaseObject.h).
inline constexpr std::size_t kObjectBytesTouchedByHooks = 384;

// Starts loading the first `bytes` of the object `distance` places after `index`, if any.
inline void prefetchObjectAhead(const MNBaseObjectList& objects, std::size_t index, std::size_t bytes)
{
    const std::size_t ahead = index + kObjectPrefetchDistance;
    if (ahead >= objects.size() || !objects[ahead])
        return;
    const char* first = reinterpret_cast<const char*>(objects[ahead].get());
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset);
}
