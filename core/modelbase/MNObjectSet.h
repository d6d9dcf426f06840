#pragma once

// A set of objects by identity, as a canvas collects them between deliveries to its delegates:
// the members in one dense list, found through a flat table of their places in that list.
// A node-based set spent an allocation per object and, at 100,000 objects, a cache miss on its
// bucket array and another on the bucket's node for every insert, and every later pass over it
// walked nodes scattered over the heap. Here an insert touches one slot of a table a quarter of
// the size, and a pass over the members is a walk of one array.
// It answers as a standard unordered set of shared pointers does: members are compared by
// address (so a pointer that does not own its object finds the member that does), null may be
// a member, and the order of iteration is no promise (erasing moves the last member into the
// hole, so erasing at an iterator returns one to the member not yet visited).

#include "core/modelbase/MNObjectAddressHash.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class MNBaseObject;

// How many objects ahead a batch of inserts asks for the table slots: the slots are loads of
// their own that need nothing of the objects, so they can be asked for well ahead.
inline constexpr std::size_t kObjectSetSlotPrefetchDistance = 16;

class MNObjectSet {
public:
    using value_type = std::shared_ptr<MNBaseObject>;
    using key_type = value_type;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const value_type&;
    using const_reference = const value_type&;
    using Entries = std::vector<value_type>;
    using const_iterator = Entries::const_iterator;
    using iterator = const_iterator;

    MNObjectSet() = default;
    MNObjectSet(std::initializer_list<value_type> objects);
    template <class InputIt>
    MNObjectSet(InputIt first, InputIt last)
    {
        insert(first, last);
    }
    MNObjectSet(const MNObjectSet&) = default;
    MNObjectSet(MNObjectSet&& other) noexcept;
    MNObjectSet& operator=(const MNObjectSet&) = default;
    MNObjectSet& operator=(MNObjectSet&& other) noexcept;
    ~MNObjectSet() = default;

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.begin(); }
    const_iterator cend() const { return m_entries.end(); }
    size_type size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // The members in the set's order of iteration.
    const Entries& entries() const { return m_entries; }

    std::pair<iterator, bool> insert(const value_type& object);
    // A member already held leaves `object` as it was: the set takes only what it inserts.
    std::pair<iterator, bool> insert(value_type&& object);
    template <class InputIt>
    void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }
    void insert(std::initializer_list<value_type> objects);

    size_type erase(const value_type& object);
    // Returns the iterator to the member that now stands where the erased one stood (the last
    // member, moved into the hole), or end() when the erased member was the last.
    iterator erase(const_iterator position);
    // Members let go of after the set is empty, so what their release sets off meets a sound set.
    void clear();
    // Makes room for `count` members in all, so inserting that many grows nothing.
    void reserve(size_type count);
    void swap(MNObjectSet& other) noexcept;

    const_iterator find(const value_type& object) const;
    size_type count(const value_type& object) const { return find(object) == end() ? 0 : 1; }
    bool contains(const value_type& object) const { return find(object) != end(); }

    // Starts loading the table slot where the object at `address` is looked up, so a batch of
    // inserts asking a few objects ahead overlaps the loads of the table with its other work.
    void prefetchSlotOf(const void* address) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[objectAddressHash(address) >> m_shift], 1);
    }

    // The members as a list, taken rather than copied (no object is touched); the set is left empty.
    Entries takeEntries();

    friend bool operator==(const MNObjectSet& a, const MNObjectSet& b);

private:
    // A slot holds 0 (never used), kErasedSlot, or a member's place plus one in its low bits with
    // a few more bits of its hash above them, so a probe rarely reads a member it does not want.
    static constexpr unsigned kPlaceBits = 26;
    static constexpr std::uint32_t kPlaceMask = (std::uint32_t{1} << kPlaceBits) - 1;
    static constexpr unsigned kTagBits = 32 - kPlaceBits;
    static constexpr std::uint32_t kFreeSlot = 0;
    static constexpr std::uint32_t kErasedSlot = ~std::uint32_t{0};
    static constexpr std::size_t kNoSlot = ~std::size_t{0};

    std::uint32_t tagOf(std::uint64_t hash) const
    {
        return static_cast<std::uint32_t>(hash >> (m_shift - kTagBits)) & ((std::uint32_t{1} << kTagBits) - 1);
    }
    std::size_t slotHolding(const void* address) const;
    std::size_t slotOfPlace(std::size_t place) const;
    template <class Object>
    std::pair<iterator, bool> insertObject(Object&& object);
    void makeRoomForOneMore();
    void rebuildTable(std::size_t slots);
    void eraseAt(std::size_t slot, std::size_t place);

    Entries m_entries;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_erasedSlots = 0;
    // The table has 2^(64 - m_shift) slots; the hash's top bits choose the first one probed.
    unsigned m_shift = 64;
};

inline void swap(MNObjectSet& a, MNObjectSet& b) noexcept
{
    a.swap(b);
}
