#pragma once

// Passes over every object of a large canvas spend most of their time waiting for each
// object's memory, which lies far from the last one's. Asking for an object a few places
// ahead while the current one is worked on lets those loads overlap.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectCollections.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// How far ahead of the current object a pass asks for memory.
inline constexpr std::size_t kObjectPrefetchDistance = 4;
// The part of an object that the container hooks, marking and post-processing reach: the
// fields they read lie together in the first four lines (up to the identifier; see the end of
// MNBaseObject.h), and marking no longer reaches the rect caches behind them.
inline constexpr std::size_t kObjectBytesTouchedByHooks = 256;

// Marking an object dirty reads less of it: its class and count, and the fields from its group
// up to its canvas (checked where marking is written). Asking for the whole hook window there
// kept the outstanding loads busy with lines the pass never reads.
inline constexpr std::size_t kObjectBytesTouchedByMarking = 160;

// Starts loading the first `bytes` of the object `distance` places after `index`, if any, and
// its count just before it (make_shared keeps it there): every line they touch, whatever the
// object's place within a line.
inline void prefetchObjectAndCount(const MNBaseObject& object, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(&object);
    const std::uintptr_t end = start + bytes;
    for (std::uintptr_t line = (start - 16) & ~std::uintptr_t(63); line < end; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}
inline void prefetchObjectAhead(const MNBaseObjectList& objects, std::size_t index, std::size_t bytes)
{
    const std::size_t ahead = index + kObjectPrefetchDistance;
    if (ahead < objects.size() && objects[ahead])
        prefetchObjectAndCount(*objects[ahead], bytes);
}

// Copying or letting go of an object held in a list changes its count, which make_shared keeps
// just before the object. A pass that does only that has little else to overlap with the wait
// for each object's line, so it asks much further ahead than the passes that call hooks.
inline constexpr std::size_t kObjectCountPrefetchDistance = 16;
inline constexpr std::size_t kObjectCountBytesBeforeObject = 16;

// Starts loading the line holding the count of `object` (made by make_shared), for writing.
inline void prefetchObjectCount(const void* object)
{
    if (object)
        __builtin_prefetch(static_cast<const char*>(object) - kObjectCountBytesBeforeObject, 1);
}

// Whether `entry` holds a count of its object, told from the entry alone. An entry that borrows
// another owner's reference (made by the aliasing constructor from an empty pointer) holds none:
// letting it go changes no count.
inline bool holdsObjectCount(const std::shared_ptr<MNBaseObject>& entry)
{
    return std::shared_ptr<void>().owner_before(entry);
}

// The same list as `objects`, copied in order while the counts of objects ahead are loaded.
inline MNBaseObjectList copyOfObjectList(const MNBaseObjectList& objects)
{
    MNBaseObjectList copy;
    copy.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i + kObjectCountPrefetchDistance < objects.size()) {
            const auto& ahead = objects[i + kObjectCountPrefetchDistance];
            if (holdsObjectCount(ahead))
                prefetchObjectCount(ahead.get());
        }
        copy.push_back(objects[i]);
    }
    return copy;
}

// Lets go of every object of `objects` front to back, as the list's destructor would, while
// the counts of objects ahead are loaded; the list is left empty. The counts of entries that
// borrow their references are not asked for: a list made of borrowing entries (the objects a
// structure edit post-processes, those an undo hands to the pending sets) asked for the line of
// every object of the canvas once more, and never used one.
inline void releaseObjectList(MNBaseObjectList& objects)
{
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i + kObjectCountPrefetchDistance < objects.size()) {
            const auto& ahead = objects[i + kObjectCountPrefetchDistance];
            if (holdsObjectCount(ahead))
                prefetchObjectCount(ahead.get());
        }
        objects[i].reset();
    }
    objects.clear();
}

// Post-processing after a structure edit reads little of each object: its first line (class and
// count) and, while any object at all waits for a label, the one saying whether it does. Asking for the whole hook
// window instead kept the processor's outstanding loads full of lines never read, and this pass
// does so little per object that it asks further ahead.
inline constexpr std::size_t kPostProcessingPrefetchDistance = 12;

// Starts loading what post-processing reads of `object`.
inline void prefetchForPostProcessing(const MNBaseObject& object)
{
    __builtin_prefetch(&object);
    if (!MNLabelIdentifierToRestore::anyHeld())
        return;
    const auto& waitingLabel = object.labelUniqueIdentifierToRestoreAfterCopy();
    __builtin_prefetch(reinterpret_cast<const char*>(&waitingLabel) + sizeof(waitingLabel) - 1);
}

// Starts loading what post-processing reads of the object that many places after `index`.
inline void prefetchObjectForPostProcessing(const MNBaseObjectList& objects, std::size_t index)
{
    const std::size_t ahead = index + kPostProcessingPrefetchDistance;
    if (ahead >= objects.size() || !objects[ahead])
        return;
    prefetchForPostProcessing(*objects[ahead]);
}

// Moving an object between canvases reads its style's canvas, shared flag and the address of
// its filter list, which lie from the first to the last of these bytes of the style (see the
// end of MNFilterCollection.h), and, arriving at a canvas, the undo manager right before them.
inline constexpr std::size_t kStyleUndoManagerByte = 48;
inline constexpr std::size_t kStyleFirstByteReadByMove = 64;
inline constexpr std::size_t kStyleLastByteReadByMove = 95;

// Starts loading what moving an object to a canvas (`arriving`) or away from one reads of its
// style: one line or two.
inline void prefetchStyleForMove(const void* style, bool arriving)
{
    const char* first = static_cast<const char*>(style);
    __builtin_prefetch(first + (arriving ? kStyleUndoManagerByte : kStyleFirstByteReadByMove));
    __builtin_prefetch(first + kStyleLastByteReadByMove);
}

// Removing an object from its canvas and then taking it out of the canvas read of the object its
// count (the identifier table lets go of it), its class, and its fields from the canvas to the
// identifier (canvas, style, label, the identifier's hash and version, the table borrowing its
// text, the identifier's address and length), which lie together at the end of MNBaseObject.h.
inline void prefetchForLeavingCanvas(const MNBaseObject& object)
{
    const char* first = reinterpret_cast<const char*>(&object);
    __builtin_prefetch(first - kObjectCountBytesBeforeObject);
    __builtin_prefetch(first);
    const auto from = reinterpret_cast<std::uintptr_t>(&object.filterCollection()) - sizeof(std::weak_ptr<void>);
    const auto to = reinterpret_cast<std::uintptr_t>(&object.uniqueIdentifier()) + 2 * sizeof(void*);
    for (std::uintptr_t line = from & ~std::uintptr_t(63); line < to; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// Being removed from a canvas also reads whether the object's style is shared: the object's
// lines are asked for further ahead, so that the style's address can be read from them in time
// to ask for the style too. They are the lines taking the object out of the canvas reads next.
// (Used for a group's members, and for the top-level objects of a canvas removed together.)
inline void prefetchObjectForBeingRemoved(const MNBaseObjectList& objects, std::size_t index)
{
    const std::size_t far = index + 2 * kObjectPrefetchDistance;
    if (far < objects.size() && objects[far])
        prefetchForLeavingCanvas(*objects[far]);
    const std::size_t near = index + kObjectPrefetchDistance;
    if (near < objects.size() && objects[near])
        if (const auto& style = objects[near]->filterCollection())
            prefetchStyleForMove(style.get(), false);
}

// Telling every member of a group that it is about to be deleted is a walk of its own over the
// whole canvas that reads little of each member: its class, and while any object has instances
// referring to it, its undo manager and those instances. Asking for the whole hook window there
// kept the outstanding loads full of lines never read. (The walks that follow it, removing and
// changing canvas, read most of that window, and the first of them brings it in for the rest.)
inline void prefetchObjectLines(const MNBaseObject& object, std::size_t bytes)
{
    const char* first = reinterpret_cast<const char*>(&object);
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset);
}
// Deleting reads the object's class and, only while some object has instances referring to it,
// the undo manager and the instances referring to the object.
inline void prefetchForBeingDeleted(const MNBaseObject& object)
{
    __builtin_prefetch(&object);
    if (!MNBaseObject::anyObjectHasReferencingInstances())
        return;
    __builtin_prefetch(&object.referencingInstanceObjects());
    __builtin_prefetch(&object.latestUndoManager());
}
