#pragma once

// A growable block of fixed-size records, read and written directly through items() and
// count() by its users. Creators set itemSize and preallocCount after construction; the block
// is allocated with that capacity at the first addition and grows by doubling.

#include "platform/foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class StructArray : public platform::Object {
public:
    StructArray() = default;
    StructArray(const StructArray& other);
    StructArray& operator=(const StructArray&) = delete;
    ~StructArray() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new array of the given record size and capacity.
    static std::shared_ptr<StructArray> create(std::size_t itemSize, std::int64_t preallocCount);

    void* items() { return m_items; }
    const void* items() const { return m_items; }
    template <class T>
    T* itemsAs() { return static_cast<T*>(static_cast<void*>(m_items)); }
    template <class T>
    const T* itemsAs() const { return static_cast<const T*>(static_cast<const void*>(m_items)); }

    std::size_t itemSize() const { return m_itemSize; }
    void setItemSize(std::size_t itemSize) { m_itemSize = itemSize; }
    std::int64_t count() const { return m_count; }
    // For users that write records directly; clamped to 0 ... preallocCount.
    void setCount(std::int64_t count);
    std::int64_t preallocCount() const { return m_preallocCount; }
    // At least 1; a larger value than the current block reserves room at once.
    void setPreallocCount(std::int64_t preallocCount);

    // Replaces the block by a new one of preallocCount records holding count records copied
    // from items (preallocCount is raised to count when smaller).
    void setItemsWithCountAndPreallocCount(const void* items, std::int64_t count, std::int64_t preallocCount);
    std::shared_ptr<platform::Object> copy() const override;

    void addItem(const void* item);
    // Inserts the record first; the index is not used.
    void addItemAtIndex(const void* item, std::int64_t index);
    // A length of 0 or a range outside the records removes nothing and sounds the alert.
    void removeItemsInRange(std::int64_t location, std::int64_t length);
    void reverseItemsOrder();
    // Rotates the records so that the one at index comes first; an index outside the records
    // changes nothing.
    void reorderAllItemsByMakingItemAtIndexFirstItem(std::int64_t index);

private:
    // Makes room for one more record; false (nothing changed) when the size cannot be held.
    bool reserveOneMore();
    bool allocate(std::int64_t capacity);

    unsigned char* m_items = nullptr;
    std::size_t m_itemSize = 0;
    std::int64_t m_count = 0;
    std::int64_t m_preallocCount = 1;
    std::int64_t m_allocatedCount = 0;
};
