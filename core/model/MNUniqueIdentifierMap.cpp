#include "core/model/MNUniqueIdentifierMap.h"

#include "core/model/MNBaseObject.h"

#include <algorithm>
#include <functional>

namespace {
// At most three quarters full, so a probe mostly ends within the slot's own cache line.
constexpr std::size_t kLoadNumerator = 3;
constexpr std::size_t kLoadDenominator = 4;
constexpr std::size_t kSmallestSlotCount = 16;
// The smallest power-of-two slot count from `smallest` up that holds `count` entries.
std::size_t slotCountFor(std::size_t count, std::size_t smallest = kSmallestSlotCount)
{
    std::size_t capacity = smallest;
    while (count * kLoadDenominator > capacity * kLoadNumerator)
        capacity *= 2;
    return capacity;
}
// The length of a generated identifier (a UUID string), for reserving texts of entries to come.
constexpr std::size_t kGeneratedIdentifierLength = 36;
// Let-go entries are compacted away once they outnumber the kept ones this many times over.
constexpr std::size_t kDroppedEntriesPerKeptEntry = 3;
} // namespace

std::uint64_t MNUniqueIdentifierMap::hashOf(std::string_view identifier)
{
    return std::hash<std::string_view>{}(identifier);
}

const MNBaseObject* MNUniqueIdentifierMap::ownerOf(std::string_view identifier, const MNBaseObject* object)
{
    if (!object)
        return nullptr;
    const std::string& own = object->uniqueIdentifier();
    return identifier.data() == own.data() && identifier.size() == own.size() ? object : nullptr;
}

std::uint64_t MNUniqueIdentifierMap::ownIdentifierVersionOf(std::string_view identifier, const MNBaseObject* object)
{
    const MNBaseObject* owner = ownerOf(identifier, object);
    return owner ? owner->uniqueIdentifierVersion() + 1 : 0;
}

std::size_t MNUniqueIdentifierMap::findSlot(std::string_view identifier, std::uint64_t hash, const MNBaseObject* owner) const
{
    if (m_size == 0)
        return kNotFound;
    const std::uint32_t tag = tagOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = homeOf(tag);; slot = (slot + 1) & mask) {
        const Slot& probe = m_slots[slot];
        if (probe.position == 0)
            return kNotFound;
        if (probe.tag != tag)
            continue;
        const Entry& entry = m_entries[probe.position - 1];
        if (entry.hash != hash)
            continue;
        // Registered under the owner's own identifier, which has not changed since: the
        // entry's text is the owner's identifier, which is `identifier`.
        if (owner && entry.object.get() == owner && entry.ownIdentifierVersion != 0 &&
            entry.ownIdentifierVersion == owner->uniqueIdentifierVersion() + 1)
            return slot;
        if (textOf(entry) == identifier)
            return slot;
    }
}

std::size_t MNUniqueIdentifierMap::freeSlotFor(std::uint32_t tag) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = homeOf(tag);
    while (m_slots[slot].position != 0)
        slot = (slot + 1) & mask;
    return slot;
}

void MNUniqueIdentifierMap::prefetchHash(std::uint64_t hash) const
{
    if (m_slots.empty())
        return;
    __builtin_prefetch(&m_slots[homeOf(tagOf(hash))]);
}

std::shared_ptr<MNBaseObject> MNUniqueIdentifierMap::objectFor(std::string_view identifier) const
{
    const std::size_t slot = findSlot(identifier, hashOf(identifier));
    return slot == kNotFound ? nullptr : m_entries[m_slots[slot].position - 1].object;
}

std::pair<std::shared_ptr<MNBaseObject>, bool> MNUniqueIdentifierMap::tryAdd(std::string_view identifier,
                                                                             std::uint64_t hash,
                                                                             const std::shared_ptr<MNBaseObject>& object)
{
    if (!object)
        return {objectFor(identifier), false};
    if (const std::size_t slot = findSlot(identifier, hash, ownerOf(identifier, object.get())); slot != kNotFound)
        return {m_entries[m_slots[slot].position - 1].object, false};
    growFor(m_size + 1);
    const std::uint32_t tag = tagOf(hash);
    const std::uint64_t offset = m_texts.size();
    m_texts.append(identifier);
    m_entries.push_back(Entry{hash, object, offset, identifier.size(),
                              ownIdentifierVersionOf(identifier, object.get())});
    m_slots[freeSlotFor(tag)] = Slot{tag, static_cast<std::uint32_t>(m_entries.size())};
    ++m_size;
    return {object, true};
}

void MNUniqueIdentifierMap::set(std::string_view identifier, const std::shared_ptr<MNBaseObject>& object)
{
    const std::uint64_t hash = hashOf(identifier);
    const std::size_t slot = findSlot(identifier, hash, ownerOf(identifier, object.get()));
    if (!object) {
        if (slot != kNotFound)
            removeSlot(slot);
        return;
    }
    if (slot != kNotFound) {
        Entry& entry = m_entries[m_slots[slot].position - 1];
        entry.object = object;
        entry.ownIdentifierVersion = ownIdentifierVersionOf(identifier, object.get());
    } else {
        tryAdd(identifier, hash, object);
    }
}

bool MNUniqueIdentifierMap::removeIfRegisteredAs(std::string_view identifier, std::uint64_t hash,
                                                 const MNBaseObject* object)
{
    if (!object)
        return false;
    const std::size_t slot = findSlot(identifier, hash, ownerOf(identifier, object));
    if (slot == kNotFound || m_entries[m_slots[slot].position - 1].object.get() != object)
        return false;
    removeSlot(slot);
    return true;
}

// Linear probing without tombstones: the slots after the freed one that would have been
// found there move back, so every lookup still ends at its first free slot. The entry itself
// is only let go; the entries array is compacted once most of it is dropped, and emptied
// outright with the last entry, so dropping everything in order never shifts anything.
void MNUniqueIdentifierMap::removeSlot(std::size_t slot)
{
    const std::size_t index = m_slots[slot].position - 1;
    m_entries[index].object.reset();
    --m_size;
    if (index == m_droppedPrefix)
        while (m_droppedPrefix < m_entries.size() && !m_entries[m_droppedPrefix].object)
            ++m_droppedPrefix;

    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = slot;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].position != 0; next = (next + 1) & mask) {
        const std::size_t home = homeOf(m_slots[next].tag);
        // The slot at `next` may fill the hole unless its home lies cyclically in (hole, next].
        const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (homeAfterHole)
            continue;
        m_slots[hole] = m_slots[next];
        hole = next;
    }
    m_slots[hole] = Slot();

    if (m_size == 0) {
        m_entries.clear();
        m_texts.clear();
        m_droppedPrefix = 0;
        return;
    }
    while (!m_entries.empty() && !m_entries.back().object)
        m_entries.pop_back();
    m_droppedPrefix = std::min(m_droppedPrefix, m_entries.size());
    // The slot array shrinks with the entries: dropping a large canvas then compacts into ever
    // smaller arrays instead of clearing and refilling the full-sized one at every compaction.
    if (m_entries.size() >= kSmallestSlotCount && m_size * kDroppedEntriesPerKeptEntry < m_entries.size() - m_size)
        rebuildSlots(std::min(m_slots.size(), slotCountFor(m_size)));
}

void MNUniqueIdentifierMap::clear()
{
    m_slots.clear();
    m_entries.clear();
    m_texts.clear();
    m_size = 0;
    m_droppedPrefix = 0;
}

void MNUniqueIdentifierMap::reserve(std::size_t count)
{
    growFor(count);
    if (count > m_entries.size()) {
        // The texts grow too: at the length of those held so far, or of a generated identifier
        // when none is held, so that a large batch does not copy the buffer at every doubling.
        const std::size_t length = m_entries.empty() ? kGeneratedIdentifierLength : m_texts.size() / m_entries.size();
        m_texts.reserve(m_texts.size() + (count - m_entries.size()) * length);
        m_entries.reserve(count);
    }
}

void MNUniqueIdentifierMap::growFor(std::size_t count)
{
    const std::size_t capacity = slotCountFor(count, m_slots.empty() ? kSmallestSlotCount : m_slots.size());
    if (capacity != m_slots.size())
        rebuildSlots(capacity);
}

// Drops the let-go entries (keeping the order of the others) and probes every entry into a
// fresh slot array of `slotCount` slots.
void MNUniqueIdentifierMap::rebuildSlots(std::size_t slotCount)
{
    if (m_size != m_entries.size()) {
        std::size_t keptLength = 0;
        for (std::size_t i = m_droppedPrefix; i < m_entries.size(); ++i)
            if (m_entries[i].object)
                keptLength += m_entries[i].textLength;
        std::string texts;
        texts.reserve(keptLength);
        std::size_t kept = 0;
        for (std::size_t i = m_droppedPrefix; i < m_entries.size(); ++i) {
            if (!m_entries[i].object)
                continue;
            if (kept != i)
                m_entries[kept] = std::move(m_entries[i]);
            Entry& entry = m_entries[kept];
            const std::uint64_t offset = texts.size();
            texts.append(textOf(entry));
            entry.textOffset = offset;
            ++kept;
        }
        m_entries.resize(kept);
        m_texts.swap(texts);
        m_droppedPrefix = 0;
    }
    m_slots.assign(slotCount, Slot());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::uint32_t tag = tagOf(m_entries[i].hash);
        m_slots[freeSlotFor(tag)] = Slot{tag, static_cast<std::uint32_t>(i + 1)};
    }
}
