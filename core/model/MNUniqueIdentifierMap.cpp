#include "core/model/MNUniqueIdentifierMap.h"

#include "core/model/MNBaseObject.h"

#include <functional>

namespace {
// At most three quarters full, so a probe mostly ends within the entry's own cache line or the next.
constexpr std::size_t kLoadNumerator = 3;
constexpr std::size_t kLoadDenominator = 4;
constexpr std::size_t kSmallestTable = 16;
} // namespace

std::uint64_t MNUniqueIdentifierMap::hashOf(std::string_view identifier)
{
    return std::hash<std::string_view>{}(identifier);
}

std::size_t MNUniqueIdentifierMap::slotFor(std::string_view identifier, std::uint64_t hash) const
{
    const std::size_t mask = m_entries.size() - 1;
    for (std::size_t slot = homeOf(hash);; slot = (slot + 1) & mask) {
        const Entry& entry = m_entries[slot];
        if (!entry.object || (entry.hash == hash && entry.identifier == identifier))
            return slot;
    }
}

std::shared_ptr<MNBaseObject> MNUniqueIdentifierMap::objectFor(std::string_view identifier) const
{
    if (m_size == 0)
        return nullptr;
    return m_entries[slotFor(identifier, hashOf(identifier))].object;
}

std::pair<std::shared_ptr<MNBaseObject>, bool> MNUniqueIdentifierMap::tryAdd(std::string_view identifier,
                                                                             const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return {objectFor(identifier), false};
    growFor(m_size + 1);
    const std::uint64_t hash = hashOf(identifier);
    Entry& entry = m_entries[slotFor(identifier, hash)];
    if (entry.object)
        return {entry.object, false};
    entry.hash = hash;
    entry.object = object;
    entry.identifier.assign(identifier);
    ++m_size;
    return {object, true};
}

void MNUniqueIdentifierMap::set(std::string_view identifier, const std::shared_ptr<MNBaseObject>& object)
{
    if (!object) {
        if (m_size != 0) {
            const std::size_t slot = slotFor(identifier, hashOf(identifier));
            if (m_entries[slot].object)
                removeAt(slot);
        }
        return;
    }
    auto [registered, added] = tryAdd(identifier, object);
    if (!added)
        m_entries[slotFor(identifier, hashOf(identifier))].object = object;
}

bool MNUniqueIdentifierMap::removeIfRegisteredAs(std::string_view identifier, const MNBaseObject* object)
{
    if (m_size == 0 || !object)
        return false;
    const std::size_t slot = slotFor(identifier, hashOf(identifier));
    if (m_entries[slot].object.get() != object)
        return false;
    removeAt(slot);
    return true;
}

// Linear probing without tombstones: the entries after the freed slot that would have been
// found there move back, so every lookup still ends at its first free slot.
void MNUniqueIdentifierMap::removeAt(std::size_t slot)
{
    const std::size_t mask = m_entries.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; m_entries[next].object; next = (next + 1) & mask) {
        const std::size_t home = homeOf(m_entries[next].hash);
        // The entry at `next` may fill the hole unless its home lies cyclically in (hole, next].
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole)
            continue;
        m_entries[hole] = std::move(m_entries[next]);
        hole = next;
    }
    m_entries[hole] = Entry();
    --m_size;
}

void MNUniqueIdentifierMap::clear()
{
    m_entries.clear();
    m_size = 0;
}

void MNUniqueIdentifierMap::reserve(std::size_t count)
{
    growFor(count);
}

void MNUniqueIdentifierMap::growFor(std::size_t count)
{
    std::size_t capacity = m_entries.empty() ? kSmallestTable : m_entries.size();
    while (count * kLoadDenominator > capacity * kLoadNumerator)
        capacity *= 2;
    if (capacity == m_entries.size())
        return;
    std::vector<Entry> old(capacity);
    old.swap(m_entries);
    const std::size_t mask = m_entries.size() - 1;
    for (Entry& entry : old) {
        if (!entry.object)
            continue;
        std::size_t slot = homeOf(entry.hash);
        while (m_entries[slot].object)
            slot = (slot + 1) & mask;
        m_entries[slot] = std::move(entry);
    }
}
