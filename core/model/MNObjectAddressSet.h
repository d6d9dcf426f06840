#pragma once

// A set of object addresses for one pass over many objects: a single flat array probed in
// place, with no allocation per entry. Collecting 100,000 objects into a node-based set cost
// an allocation and a cache miss or two for each; here an entry is one word of one array.
// Null is never a member. There is no removal: a pass only ever adds.

#include "core/modelbase/MNObjectAddressHash.h"
#include "core/modelbase/MNObjectCollections.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class MNObjectAddressSet {
public:
    explicit MNObjectAddressSet(std::size_t expected = 0);

    // Makes room for `count` entries in all, so adding that many never grows the array again.
    void reserve(std::size_t count);
    // True when `address` was not a member before (and is one now); false for null.
    bool insert(const void* address);
    bool contains(const void* address) const;
    // Starts loading the slot an insert or look-up of `address` begins at: a pass adding many
    // objects asks a few ahead, so that their slots, scattered over the whole array, overlap.
    void prefetch(const void* address) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[slotOf(address)]);
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    std::size_t slotOf(const void* address) const { return static_cast<std::size_t>(objectAddressHash(address) >> m_shift); }
    void rehash(unsigned shift);

    std::vector<const void*> m_slots;
    std::size_t m_size = 0;
    // The table has 2^(64 - m_shift) slots; a multiplicative hash keeps its top bits.
    unsigned m_shift = 64;
};

// Appends to `out` each object of `objects` that `seen` does not hold yet, in the order met,
// and adds it to `seen`: the union of several change sets as one list, without building a
// merged set first.
template <class Objects, class List>
void appendObjectsNotYetSeen(const Objects& objects, MNObjectAddressSet& seen, List& out)
{
    constexpr std::size_t kSlotPrefetchDistance = 16;
    auto ahead = objects.begin();
    for (std::size_t skipped = 0; skipped < kSlotPrefetchDistance && ahead != objects.end(); ++skipped)
        ++ahead;
    for (const auto& object : objects) {
        if (ahead != objects.end()) {
            seen.prefetch(ahead->get());
            ++ahead;
        }
        if (seen.insert(object.get()))
            out.push_back(object);
    }
}

// The objects of all `sets`, each once, as one list in the order met. When at most one of the
// sets holds anything (undoing a large delete reports only additions) nothing can repeat and
// the list is a plain copy.
MNBaseObjectList listOfObjectsInAnyOf(std::initializer_list<const MNBaseObjectSet*> sets);

// The objects of `set` as a list in the set's own order, taken rather than copied: the set is
// left empty. Taking a delivered set's objects this way touches no object (the set's members
// already are such a list), where copying them and letting go of the copy and then of the set
// touched every object three times.
MNBaseObjectList takeObjectsOutOf(MNBaseObjectSet& set);
