#pragma once

// A canvas's identifier -> object table, kept flat: one array of entries probed in place.
// Reading, deleting or undoing a delete of a large canvas registers or drops every object
// here; a node-based map allocated and freed a node per object and reached it through a
// bucket and a chain, several cache misses each once the canvas outgrew the caches.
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
    // The object registered under `identifier`, or null.
    std::shared_ptr<MNBaseObject> objectFor(std::string_view identifier) const;
    // Registers `object` under `identifier` unless the identifier is taken. Answers the object
    // now registered there and whether it is the one just added.
    std::pair<std::shared_ptr<MNBaseObject>, bool> tryAdd(std::string_view identifier,
                                                          const std::shared_ptr<MNBaseObject>& object);
    // Registers `object` under `identifier`, replacing whatever was there.
    void set(std::string_view identifier, const std::shared_ptr<MNBaseObject>& object);
    // Drops the entry for `identifier` only when it holds exactly `object`; answers whether it did.
    bool removeIfRegisteredAs(std::string_view identifier, const MNBaseObject* object);

    void clear();
    // Makes room for `count` entries in all, so registering that many never grows the table again.
    void reserve(std::size_t count);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::shared_ptr<MNBaseObject> object; // null: the slot is free
        std::string identifier;
    };

    static std::uint64_t hashOf(std::string_view identifier);
    // The slot holding `identifier`, or the free slot where it would go.
    std::size_t slotFor(std::string_view identifier, std::uint64_t hash) const;
    std::size_t homeOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & (m_entries.size() - 1); }
    void growFor(std::size_t count);
    void removeAt(std::size_t slot);

    std::vector<Entry> m_entries;
    std::size_t m_size = 0;
};
