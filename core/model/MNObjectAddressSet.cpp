/*
 * Stores addresses in one power-of-two array, probing onward from the hashed slot until it meets
 * the address or a null slot. Inserting grows the array first when it would pass half full, so a
 * null slot always remains to end the probe. The list functions use such a set to merge object
 * sets without repeats, and skip it when at most one set holds anything.
 */
#include "core/model/MNObjectAddressSet.h"

#include "core/modelbase/MNObjectAddressHash.h"
#include "core/model/MNObjectPrefetch.h"

namespace {
// Tables stay at most half full, so a probe rarely runs past a couple of slots.
constexpr std::size_t kLoadDivisor = 2;
constexpr unsigned kSmallestShift = 60; // 16 slots
} // namespace

MNObjectAddressSet::MNObjectAddressSet(std::size_t expected)
{
    reserve(expected);
}

void MNObjectAddressSet::reserve(std::size_t count)
{
    unsigned shift = m_slots.empty() ? kSmallestShift : m_shift;
    // Each step down doubles the slots: 100 entries need 200, so the shift stops at 56 with 256
    // slots. Starting from the current shift means the table never shrinks.
    while ((std::size_t{1} << (64 - shift)) < count * kLoadDivisor && shift > 1)
        --shift;
    if (m_slots.empty() || shift != m_shift)
        rehash(shift);
}

bool MNObjectAddressSet::insert(const void* address)
{
    if (!address)
        return false;
    // The ninth address in 16 slots asks for room for 18, giving 64 slots.
    if (m_slots.empty() || (m_size + 1) * kLoadDivisor > m_slots.size())
        reserve(m_size + 1 < 8 ? 8 : (m_size + 1) * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = slotOf(address);; slot = (slot + 1) & mask) {
        if (m_slots[slot] == address)
            return false;
        if (!m_slots[slot]) {
            m_slots[slot] = address;
            ++m_size;
            return true;
        }
    }
}

bool MNObjectAddressSet::contains(const void* address) const
{
    if (!address || m_slots.empty())
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = slotOf(address);; slot = (slot + 1) & mask) {
        if (m_slots[slot] == address)
            return true;
        if (!m_slots[slot])
            return false;
    }
}

void MNObjectAddressSet::rehash(unsigned shift)
{
    std::vector<const void*> old;
    old.swap(m_slots);
    // Set before re-inserting, because slotOf() depends on it; m_size restarts at 0 because
    // insert() counts again.
    m_shift = shift;
    m_slots.assign(std::size_t{1} << (64 - shift), nullptr);
    m_size = 0;
    for (const void* address : old)
        if (address)
            insert(address);
}

MNBaseObjectList listOfObjectsInAnyOf(std::initializer_list<const MNBaseObjectSet*> sets)
{
    std::size_t total = 0;
    std::size_t nonEmpty = 0;
    for (const MNBaseObjectSet* set : sets) {
        total += set->size();
        nonEmpty += set->empty() ? 0 : 1;
    }
    MNBaseObjectList out;
    if (nonEmpty <= 1) {
        // Nothing can repeat: the list is a copy of the one set's own list of members, which
        // counts every object in with the counts of objects ahead asked for meanwhile.
        for (const MNBaseObjectSet* set : sets)
            if (!set->empty())
                return copyOfObjectList(set->entries());
        return out;
    }
    // The total counts repeats too, so neither the list nor the set grows during the merge.
    out.reserve(total);
    MNObjectAddressSet seen(total);
    for (const MNBaseObjectSet* set : sets)
        appendObjectsNotYetSeen(*set, seen, out);
    return out;
}

MNBaseObjectList takeObjectsOutOf(MNBaseObjectSet& set)
{
    return set.takeEntries();
}
