#include "core/modelbase/MNObjectSet.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {
// The table stays at most half full, erased slots counted, so probes stay short.
constexpr std::size_t kLoadDivisor = 2;
constexpr std::size_t kSmallestTable = 16;
} // namespace

MNObjectSet::MNObjectSet(std::initializer_list<value_type> objects)
{
    insert(objects);
}

MNObjectSet::MNObjectSet(MNObjectSet&& other) noexcept
    : m_entries(std::move(other.m_entries))
    , m_slots(std::move(other.m_slots))
    , m_erasedSlots(std::exchange(other.m_erasedSlots, 0))
    , m_shift(std::exchange(other.m_shift, 64))
{
    other.m_entries.clear();
    other.m_slots.clear();
}

MNObjectSet& MNObjectSet::operator=(MNObjectSet&& other) noexcept
{
    if (this != &other) {
        MNObjectSet taken(std::move(other));
        swap(taken);
    }
    return *this;
}

void MNObjectSet::swap(MNObjectSet& other) noexcept
{
    m_entries.swap(other.m_entries);
    m_slots.swap(other.m_slots);
    std::swap(m_erasedSlots, other.m_erasedSlots);
    std::swap(m_shift, other.m_shift);
}

void MNObjectSet::insert(std::initializer_list<value_type> objects)
{
    for (const auto& object : objects)
        insert(object);
}

std::pair<MNObjectSet::iterator, bool> MNObjectSet::insert(const value_type& object)
{
    return insertObject(object);
}

std::pair<MNObjectSet::iterator, bool> MNObjectSet::insert(value_type&& object)
{
    return insertObject(std::move(object));
}

template <class Object>
std::pair<MNObjectSet::iterator, bool> MNObjectSet::insertObject(Object&& object)
{
    if ((m_entries.size() + m_erasedSlots + 1) * kLoadDivisor > m_slots.size())
        makeRoomForOneMore();
    const void* address = object.get();
    const std::uint64_t hash = objectAddressHash(address);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t reusable = kNoSlot;
    std::size_t slot = hash >> m_shift;
    for (;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held == kFreeSlot)
            break;
        if (held == kErasedSlot) {
            if (reusable == kNoSlot)
                reusable = slot;
            continue;
        }
        const std::size_t place = (held & kPlaceMask) - 1;
        if ((held >> kPlaceBits) == tag && m_entries[place].get() == address)
            return {m_entries.begin() + static_cast<difference_type>(place), false};
    }
    if (reusable != kNoSlot) {
        slot = reusable;
        --m_erasedSlots;
    }
    const std::size_t place = m_entries.size();
    // A place of all ones would read as an erased slot; the table grows only every so often,
    // so the bound is checked here rather than in rebuildTable alone.
    if (place + 1 >= kPlaceMask)
        throw std::length_error("MNObjectSet: too many objects");
    m_entries.push_back(std::forward<Object>(object));
    m_slots[slot] = (tag << kPlaceBits) | static_cast<std::uint32_t>(place + 1);
    return {m_entries.begin() + static_cast<difference_type>(place), true};
}

void MNObjectSet::makeRoomForOneMore()
{
    const std::size_t needed = m_entries.size() + 1;
    std::size_t slots = std::max(kSmallestTable, m_slots.size());
    while (needed * kLoadDivisor > slots)
        slots *= 2;
    // Erased slots filling the table are cleared at the same size while the members fill at most
    // a quarter of it; past that it doubles too, so erasing and inserting by turns near half
    // full does not clear the table at every step.
    if (slots == m_slots.size() && needed * kLoadDivisor * 2 > slots)
        slots *= 2;
    rebuildTable(slots);
}

void MNObjectSet::reserve(size_type count)
{
    if (count == 0)
        return;
    m_entries.reserve(count);
    const std::size_t slots = std::max(kSmallestTable, std::bit_ceil(count * kLoadDivisor));
    if (slots > m_slots.size())
        rebuildTable(slots);
}

void MNObjectSet::rebuildTable(std::size_t slots)
{
    // Places are kept in the low bits of a slot, with all ones saying erased.
    if (m_entries.size() + 1 >= kPlaceMask)
        throw std::length_error("MNObjectSet: too many objects");
    m_slots.assign(slots, kFreeSlot);
    m_shift = 64 - static_cast<unsigned>(std::countr_zero(slots));
    m_erasedSlots = 0;
    const std::size_t mask = slots - 1;
    for (std::size_t place = 0; place < m_entries.size(); ++place) {
        const std::uint64_t hash = objectAddressHash(m_entries[place].get());
        std::size_t slot = hash >> m_shift;
        while (m_slots[slot] != kFreeSlot)
            slot = (slot + 1) & mask;
        m_slots[slot] = (tagOf(hash) << kPlaceBits) | static_cast<std::uint32_t>(place + 1);
    }
}

std::size_t MNObjectSet::slotHolding(const void* address) const
{
    if (m_entries.empty())
        return kNoSlot;
    const std::uint64_t hash = objectAddressHash(address);
    const std::uint32_t tag = tagOf(hash);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash >> m_shift;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held == kFreeSlot)
            return kNoSlot;
        if (held != kErasedSlot && (held >> kPlaceBits) == tag && m_entries[(held & kPlaceMask) - 1].get() == address)
            return slot;
    }
}

// The slot of the member at `place`, which is held: found by its place, not its address, so a
// null or repeated address cannot mislead it.
std::size_t MNObjectSet::slotOfPlace(std::size_t place) const
{
    const std::uint64_t hash = objectAddressHash(m_entries[place].get());
    const std::size_t mask = m_slots.size() - 1;
    const auto wanted = static_cast<std::uint32_t>(place + 1);
    for (std::size_t slot = hash >> m_shift;; slot = (slot + 1) & mask) {
        const std::uint32_t held = m_slots[slot];
        if (held != kErasedSlot && (held & kPlaceMask) == wanted)
            return slot;
    }
}

MNObjectSet::const_iterator MNObjectSet::find(const value_type& object) const
{
    const std::size_t slot = slotHolding(object.get());
    if (slot == kNoSlot)
        return end();
    return m_entries.begin() + static_cast<difference_type>((m_slots[slot] & kPlaceMask) - 1);
}

MNObjectSet::size_type MNObjectSet::erase(const value_type& object)
{
    const std::size_t slot = slotHolding(object.get());
    if (slot == kNoSlot)
        return 0;
    eraseAt(slot, (m_slots[slot] & kPlaceMask) - 1);
    return 1;
}

MNObjectSet::iterator MNObjectSet::erase(const_iterator position)
{
    const auto place = static_cast<std::size_t>(position - m_entries.cbegin());
    eraseAt(slotOfPlace(place), place);
    return m_entries.begin() + static_cast<difference_type>(place);
}

void MNObjectSet::eraseAt(std::size_t slot, std::size_t place)
{
    m_slots[slot] = kErasedSlot;
    ++m_erasedSlots;
    value_type gone = std::move(m_entries[place]);
    const std::size_t last = m_entries.size() - 1;
    if (place != last) {
        const std::size_t lastSlot = slotOfPlace(last);
        m_entries[place] = std::move(m_entries[last]);
        m_slots[lastSlot] = (m_slots[lastSlot] & ~kPlaceMask) | static_cast<std::uint32_t>(place + 1);
    }
    m_entries.pop_back();
    // `gone` lets go of its object here, with the set whole again.
}

void MNObjectSet::clear()
{
    Entries gone;
    gone.swap(m_entries);
    std::fill(m_slots.begin(), m_slots.end(), kFreeSlot);
    m_erasedSlots = 0;
}

MNObjectSet::Entries MNObjectSet::takeEntries()
{
    Entries taken;
    taken.swap(m_entries);
    m_slots = std::vector<std::uint32_t>();
    m_erasedSlots = 0;
    m_shift = 64;
    return taken;
}

bool operator==(const MNObjectSet& a, const MNObjectSet& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& object : a)
        if (!b.contains(object))
            return false;
    return true;
}
