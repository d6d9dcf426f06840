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
// Let-go entries are compacted away once they outnumber the kept ones this many times over.
// Each compaction moves the kept entries and their texts: dropping a whole canvas in order
// moved a third of it again at three to one, a seventh at seven. A let-go entry holds no object,
// only its text and two slots' worth of table.
constexpr std::size_t kDroppedEntriesPerKeptEntry = 7;
} // namespace

MNUniqueIdentifierMap::~MNUniqueIdentifierMap()
{
    clear();
}

std::string_view MNUniqueIdentifierMap::textOf(const Entry& entry) const
{
    if (entry.textLength == kObjectsOwnText)
        return entry.object->uniqueIdentifier();
    return {m_texts.data() + entry.textOffset, entry.textLength};
}

void MNUniqueIdentifierMap::returnBorrowedText(const Entry& entry)
{
    if (entry.textLength == kObjectsOwnText && entry.object)
        entry.object->setIdentifierTextBorrower(nullptr);
}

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
        // A dropped entry's slot stays until the slots are rebuilt; lookups pass over it.
        if (entry.hash != hash || !entry.object)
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
    Entry entry{hash, object, 0, 0, ownIdentifierVersionOf(identifier, object.get())};
    assignText(entry, identifier);
    m_entries.push_back(std::move(entry));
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
            dropEntry(m_slots[slot].position - 1);
        return;
    }
    if (slot != kNotFound) {
        Entry& entry = m_entries[m_slots[slot].position - 1];
        returnBorrowedText(entry);
        entry.object = object;
        entry.ownIdentifierVersion = ownIdentifierVersionOf(identifier, object.get());
        assignText(entry, identifier);
    } else {
        tryAdd(identifier, hash, object);
    }
}

std::shared_ptr<MNBaseObject> MNUniqueIdentifierMap::takeIfRegisteredAs(std::string_view identifier, std::uint64_t hash,
                                                                        const MNBaseObject* object)
{
    if (!object)
        return nullptr;
    const MNBaseObject* owner = ownerOf(identifier, object);
    // A canvas drops its objects in the order it registered them, so the entry is most often
    // the first one kept; found there, the slots are not read at all.
    if (m_droppedPrefix < m_entries.size()) {
        const Entry& first = m_entries[m_droppedPrefix];
        if (first.object.get() == object && first.hash == hash &&
            ((owner && first.ownIdentifierVersion != 0 && first.ownIdentifierVersion == owner->uniqueIdentifierVersion() + 1) ||
             textOf(first) == identifier))
            return dropEntry(m_droppedPrefix);
    }
    const std::size_t slot = findSlot(identifier, hash, owner);
    if (slot == kNotFound || m_entries[m_slots[slot].position - 1].object.get() != object)
        return nullptr;
    return dropEntry(m_slots[slot].position - 1);
}

// The entry is let go and its slot stays, pointing at it, until the slots are rebuilt: lookups
// pass over it, and dropping needs no slot at all (nor moves any back), so dropping a canvas
// in order reads only its entries, front to back. The entries array is compacted, and the slots
// rebuilt without the dropped ones, once most of it is dropped, and everything is emptied
// outright with the last entry.
std::shared_ptr<MNBaseObject> MNUniqueIdentifierMap::dropEntry(std::size_t index)
{
    returnBorrowedText(m_entries[index]);
    std::shared_ptr<MNBaseObject> dropped = std::move(m_entries[index].object);
    --m_size;
    if (index == m_droppedPrefix)
        while (m_droppedPrefix < m_entries.size() && !m_entries[m_droppedPrefix].object)
            ++m_droppedPrefix;

    if (m_size == 0) {
        clear();
        return dropped;
    }
    if (!m_compactionDeferred)
        compactIfMostlyDropped();
    return dropped;
}

void MNUniqueIdentifierMap::compactIfMostlyDropped()
{
    // The slot array shrinks with the entries: dropping a large canvas then compacts into ever
    // smaller arrays instead of clearing and refilling the full-sized one at every compaction.
    if (m_entries.size() >= kSmallestSlotCount && m_size * kDroppedEntriesPerKeptEntry < m_entries.size() - m_size)
        rebuildSlots(std::min(m_slots.size(), slotCountFor(m_size)));
}

void MNUniqueIdentifierMap::endDeferringCompaction()
{
    if (!m_compactionDeferred)
        return;
    m_compactionDeferred = false;
    compactIfMostlyDropped();
}

void MNUniqueIdentifierMap::identifierOfObjectWillChange(MNBaseObject& object)
{
    auto keepsCopy = [&](Entry& entry) {
        if (entry.object.get() != &object || entry.textLength != kObjectsOwnText)
            return false;
        const std::string& text = object.uniqueIdentifier();
        entry.textOffset = m_texts.size();
        m_texts.append(text);
        entry.textLength = text.size();
        return true;
    };
    const std::size_t slot = findSlot(object.uniqueIdentifier(), object.uniqueIdentifierHash(), &object);
    // The entry is found by the object's identifier, which it still holds; the search of every
    // entry only guards against a table that lost track, so no entry's text ever changes.
    if (slot == kNotFound || !keepsCopy(m_entries[m_slots[slot].position - 1]))
        for (std::size_t i = m_droppedPrefix; i < m_entries.size(); ++i)
            if (keepsCopy(m_entries[i]))
                break;
    object.setIdentifierTextBorrower(nullptr);
}

// Borrows the object's own text when `identifier` is it and no other table borrows it, else
// copies `identifier`.
void MNUniqueIdentifierMap::assignText(Entry& entry, std::string_view identifier)
{
    MNBaseObject* object = entry.object.get();
    if (ownerOf(identifier, object) && !object->identifierTextBorrower()) {
        object->setIdentifierTextBorrower(this);
        entry.textOffset = 0;
        entry.textLength = kObjectsOwnText;
        return;
    }
    entry.textOffset = m_texts.size();
    m_texts.append(identifier);
    entry.textLength = identifier.size();
}

void MNUniqueIdentifierMap::clear()
{
    for (std::size_t i = m_droppedPrefix; i < m_entries.size(); ++i)
        returnBorrowedText(m_entries[i]);
    m_slots.clear();
    m_entries.clear();
    m_texts.clear();
    m_size = 0;
    m_droppedPrefix = 0;
}

void MNUniqueIdentifierMap::reserve(std::size_t count)
{
    growFor(count);
    // The texts are not reserved for: entries made under their objects' own identifiers, as a
    // large batch's are, copy none, and the few that do grow the buffer as they come.
    if (count > m_entries.size())
        m_entries.reserve(count);
}

// Every dropped entry still holds its slot until the slots are rebuilt, so they count as taken.
// When they fill the array it is rebuilt without them, at least twice as large as the kept
// entries need, so that as many additions again fit before the next rebuild.
void MNUniqueIdentifierMap::growFor(std::size_t count)
{
    const std::size_t dropped = m_entries.size() - m_size;
    if (!m_slots.empty() && (count + dropped) * kLoadDenominator <= m_slots.size() * kLoadNumerator)
        return;
    std::size_t capacity = slotCountFor(count, m_slots.empty() ? kSmallestSlotCount : m_slots.size());
    if (dropped != 0)
        capacity = std::max(capacity, slotCountFor(2 * count));
    rebuildSlots(capacity);
}

// Drops the let-go entries (keeping the order of the others) and probes every entry into a
// fresh slot array of `slotCount` slots.
void MNUniqueIdentifierMap::rebuildSlots(std::size_t slotCount)
{
    if (m_size != m_entries.size()) {
        std::size_t keptLength = 0;
        for (std::size_t i = m_droppedPrefix; i < m_entries.size(); ++i)
            if (m_entries[i].object && m_entries[i].textLength != kObjectsOwnText)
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
            if (entry.textLength != kObjectsOwnText) {
                const std::uint64_t offset = texts.size();
                texts.append(textOf(entry));
                entry.textOffset = offset;
            }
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
