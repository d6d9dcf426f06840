#pragma once

// A canvas's identifier -> object table, kept flat: one array of entries probed in place.
// Reading, deleting or undoing a delete of a large canvas registers or drops every object
// here; a node-based map allocated and freed a node per object and reached it through a
// bucket and a chain, several cache misses each once the canvas outgrew the caches.
//
// The probed array holds only a short tag and a position per slot (eight bytes), so at
// 100,000 objects it stays small enough to live in the processor's caches; the entries
// themselves sit in a second array in the order they were registered, which is also the
// order a whole canvas is registered and dropped in, so those walks read it front to back.
// A dropped entry keeps its slot until the slots are rebuilt, and dropping the first kept
// entry (as dropping a canvas in order does, object after object) reads no slot at all.
//
// The identifiers' texts sit in one buffer, also in registration order, rather than in an
// allocation of their own per entry: registering and dropping a canvas allocated and freed one
// per object, and comparing an entry's text meant a further miss once the entry was found.
// An entry registered under its object's own identifier notes that identifier's version; while
// the object still has that version, the entry's text is known to equal the object's identifier
// and dropping or re-registering the object under it reads neither text.
//
// An entry made under its object's own identifier does not copy the text at all: it reads it
// from the object, which holds it anyway. The object notes the one table that borrows its text
// and tells that table before its identifier changes, so the entry then copies the text it was
// registered under, which it keeps. Registering and dropping a large canvas then neither reads
// nor writes any identifier's text.
//
// Behaves as the map it replaces: an identifier maps to at most one object; an entry keeps
// the identifier it was registered under even when the object's own identifier changes later.
// Null objects are never stored.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MNBaseObject;

class MNUniqueIdentifierMap {
public:
    MNUniqueIdentifierMap() = default;
    // Objects note the table that borrows their identifier's text by its address.
    MNUniqueIdentifierMap(const MNUniqueIdentifierMap&) = delete;
    MNUniqueIdentifierMap& operator=(const MNUniqueIdentifierMap&) = delete;
    ~MNUniqueIdentifierMap();

    // The hash every lookup of `identifier` starts from. An object keeps its own identifier's
    // hash (MNBaseObject::uniqueIdentifierHash), so the calls below that take it never read the
    // identifier's text to find a slot; they read it only to confirm an entry that matches.
    static std::uint64_t hashOf(std::string_view identifier);

    // The object registered under `identifier`, or null.
    std::shared_ptr<MNBaseObject> objectFor(std::string_view identifier) const;
    // Registers `object` under `identifier` unless the identifier is taken. Answers the object
    // now registered there and whether it is the one just added.
    std::pair<std::shared_ptr<MNBaseObject>, bool> tryAdd(std::string_view identifier,
                                                          const std::shared_ptr<MNBaseObject>& object)
    {
        return tryAdd(identifier, hashOf(identifier), object);
    }
    // The same with `hash` == hashOf(identifier), known already.
    std::pair<std::shared_ptr<MNBaseObject>, bool> tryAdd(std::string_view identifier, std::uint64_t hash,
                                                          const std::shared_ptr<MNBaseObject>& object);
    // Registers `object` under `identifier`, replacing whatever was there.
    void set(std::string_view identifier, const std::shared_ptr<MNBaseObject>& object);
    // Drops the entry for `identifier` only when it holds exactly `object`; answers whether it did.
    bool removeIfRegisteredAs(std::string_view identifier, const MNBaseObject* object)
    {
        return removeIfRegisteredAs(identifier, hashOf(identifier), object);
    }
    // The same with `hash` == hashOf(identifier), known already.
    bool removeIfRegisteredAs(std::string_view identifier, std::uint64_t hash, const MNBaseObject* object)
    {
        return takeIfRegisteredAs(identifier, hash, object) != nullptr;
    }
    // The same, handing the table's reference to the object to the caller (null when nothing was
    // dropped) instead of letting it go here: an object leaving its canvas is kept alive by it
    // through the rest of the move and need not count itself in and out once more.
    std::shared_ptr<MNBaseObject> takeIfRegisteredAs(std::string_view identifier, std::uint64_t hash,
                                                     const MNBaseObject* object);

    // Starts loading the slot a lookup of `identifier` begins at, for a lookup that follows soon:
    // a batch of objects registered or dropped together then waits for memory once, not per object.
    void prefetch(std::string_view identifier) const { prefetchHash(hashOf(identifier)); }
    // The same for the identifier whose hashOf is `hash`.
    void prefetchHash(std::uint64_t hash) const;

    // Called by an object whose identifier text this table borrows, just before the identifier
    // changes: the entry copies the text it was registered under.
    void identifierOfObjectWillChange(MNBaseObject& object);

    // While deferred (between these two calls), dropping entries never compacts the table: a
    // structure edit that drops a whole canvas empties the table with its last drop anyway, and
    // compacting on the way there moved the kept entries and rebuilt the slots again and again.
    // The end compacts once, by the rule a drop applies. Lookups answer the same throughout: a
    // dropped entry's slot is passed over, and dropping never adds slots, so probes get no longer.
    void deferCompaction() { m_compactionDeferred = true; }
    void endDeferringCompaction();
    // Entries held, dropped ones waiting for compaction included (for checks of compaction).
    std::size_t entriesHeld() const { return m_entries.size(); }

    void clear();
    // Makes room for `count` entries in all, so registering that many never grows the table again.
    void reserve(std::size_t count);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::shared_ptr<MNBaseObject> object; // null: dropped, waiting for the next compaction
        // The identifier's text: m_texts from textOffset, textLength bytes.
        std::uint64_t textOffset = 0;
        std::uint64_t textLength = 0;
        // The object's uniqueIdentifierVersion() plus one when registered under the object's
        // own identifier, else 0.
        std::uint64_t ownIdentifierVersion = 0;
    };
    // `position` is the entry's index plus one; 0 marks a free slot. `tag` is the upper half
    // of the identifier's hash, which also gives the slot's home.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t position = 0;
    };
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    std::size_t homeOf(std::uint32_t tag) const { return tag & (m_slots.size() - 1); }
    // `object` when `identifier` is the very text the object holds as its own identifier,
    // else null.
    static const MNBaseObject* ownerOf(std::string_view identifier, const MNBaseObject* object);
    // What an entry for `object` under `identifier` notes as ownIdentifierVersion.
    static std::uint64_t ownIdentifierVersionOf(std::string_view identifier, const MNBaseObject* object);
    // The textLength of an entry whose text is its object's own identifier, read from the object.
    static constexpr std::uint64_t kObjectsOwnText = ~std::uint64_t(0);
    std::string_view textOf(const Entry& entry) const;
    // Lets go of an entry's borrowed text, if it has one; the entry's object is still set.
    static void returnBorrowedText(const Entry& entry);
    void assignText(Entry& entry, std::string_view identifier);
    // The slot whose entry holds `identifier`, or kNotFound. `owner`, when not null, holds
    // `identifier` as its own identifier (see ownerOf).
    std::size_t findSlot(std::string_view identifier, std::uint64_t hash, const MNBaseObject* owner = nullptr) const;
    std::size_t freeSlotFor(std::uint32_t tag) const;
    void growFor(std::size_t count);
    void rebuildSlots(std::size_t slotCount);
    // Answers the entry's object, which the table no longer holds.
    std::shared_ptr<MNBaseObject> dropEntry(std::size_t index);
    // Compacts once the dropped entries outnumber the kept ones by far.
    void compactIfMostlyDropped();

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
    // The texts of the entries, one after another; a dropped entry's text stays until compaction.
    std::string m_texts;
    std::size_t m_size = 0;
    // The entries before this one are all dropped. A canvas drops its objects in the order it
    // registered them, so compaction starts here instead of reading every dropped entry again.
    std::size_t m_droppedPrefix = 0;
    bool m_compactionDeferred = false;
};
