/*
 * Holds records of one fixed byte size in a single heap block that grows by doubling. Adding goes
 * through reserveOneMore, which calls allocate when the block is missing or full; replacing,
 * reversing and rotating build a new block and swap it in. When memory runs out these calls return
 * quietly with the old contents in place. Pointers into the block do not survive a call that grows
 * or swaps it.
 */
#include "core/helpers/StructArray.h"

#include "core/helpers/HelperLog.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The system alert: headless code has no sound, so the complaint goes to the system log.
void alertInvalidRange()
{
    HelperLog::systemLog("StructArray: invalid range, nothing removed");
}

// Computes the size of a block, refusing negative counts and products that overflow. With 16-byte
// records and a 64-bit size_t, the limit is 2^60 - 1 records. `bytes` is written only on success.
bool byteCount(std::int64_t records, std::size_t itemSize, std::size_t* bytes)
{
    if (records < 0)
        return false;
    if (itemSize != 0 && static_cast<std::uint64_t>(records) > std::numeric_limits<std::size_t>::max() / itemSize)
        return false;
    *bytes = static_cast<std::size_t>(records) * itemSize;
    return true;
}

} // namespace

const platform::ClassInfo& StructArray::classInfo()
{
    // The static local makes the registration run once, at the first call.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<StructArray>("StructArray", platform::Object::classInfo()).registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(StructArray)

StructArray::StructArray(const StructArray& other)
    : platform::Object(other)
    , m_itemSize(other.m_itemSize)
    , m_preallocCount(other.m_preallocCount)
{
    // The copy gets its own block with at least the same capacity. If the source has no block or
    // the allocation fails, the copy holds no records.
    if (other.m_items && allocate(std::max(other.m_allocatedCount, other.m_preallocCount))) {
        std::memcpy(m_items, other.m_items, static_cast<std::size_t>(other.m_count) * m_itemSize);
        m_count = other.m_count;
    }
}

StructArray::~StructArray()
{
    std::free(m_items);
}

std::shared_ptr<StructArray> StructArray::create(std::size_t itemSize, std::int64_t preallocCount)
{
    auto array = std::make_shared<StructArray>();
    array->setItemSize(itemSize);
    array->setPreallocCount(preallocCount);
    return array;
}

std::shared_ptr<platform::Object> StructArray::copy() const
{
    return std::make_shared<StructArray>(*this);
}

void StructArray::setCount(std::int64_t count)
{
    // Raising the count writes nothing: the added records are whatever bytes the block holds
    // there, so they must be filled before they are read.
    m_count = std::clamp<std::int64_t>(count, 0, m_allocatedCount);
}

void StructArray::setPreallocCount(std::int64_t preallocCount)
{
    // A capacity of 0 would double to 0 and never grow.
    m_preallocCount = std::max<std::int64_t>(1, preallocCount);
    // Before the first allocation the number is only remembered. Later it can enlarge the block
    // but never shrink it.
    if (m_items && m_preallocCount > m_allocatedCount)
        allocate(m_preallocCount);
}

bool StructArray::allocate(std::int64_t capacity)
{
    capacity = std::max<std::int64_t>(1, capacity);
    std::size_t bytes = 0;
    // Counting a record size of 0 as 1 keeps the request above zero bytes, for which realloc has
    // no dependable result.
    if (!byteCount(capacity, std::max<std::size_t>(m_itemSize, 1), &bytes))
        return false;
    // The result goes to a separate pointer, because a failed realloc leaves the old block alive
    // and m_items must still own it.
    void* grown = std::realloc(m_items, bytes);
    if (!grown)
        return false;
    m_items = static_cast<unsigned char*>(grown);
    m_allocatedCount = capacity;
    m_preallocCount = std::max(m_preallocCount, capacity);
    return true;
}

bool StructArray::reserveOneMore()
{
    // With a preallocation of 4, the first item allocates room for 4 records, the fifth grows it
    // to 8 and the ninth to 16.
    if (!m_items)
        return allocate(std::max(m_preallocCount, m_count + 1));
    if (m_count < m_allocatedCount)
        return true;
    if (m_allocatedCount > std::numeric_limits<std::int64_t>::max() / 2)
        return false;
    return allocate(m_allocatedCount * 2);
}

void StructArray::setItemsWithCountAndPreallocCount(const void* items, std::int64_t count, std::int64_t preallocCount)
{
    count = std::max<std::int64_t>(0, count);
    const std::int64_t capacity = std::max<std::int64_t>({1, preallocCount, count});
    std::size_t bytes = 0, used = 0;
    if (!byteCount(capacity, std::max<std::size_t>(m_itemSize, 1), &bytes) || !byteCount(count, m_itemSize, &used))
        return;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (!block)
        return;
    // The copy is made before the old block is freed, so `items` may point into this array's own
    // records.
    if (used && items)
        std::memcpy(block, items, used);
    std::free(m_items);
    m_items = block;
    m_allocatedCount = capacity;
    m_preallocCount = capacity;
    // Without source data the capacity is still reserved, but the array counts as empty.
    m_count = items ? count : 0;
}

void StructArray::addItem(const void* item)
{
    if (!reserveOneMore())
        return;
    std::memcpy(m_items + static_cast<std::size_t>(m_count) * m_itemSize, item, m_itemSize);
    ++m_count;
}

void StructArray::addItemAtIndex(const void* item, std::int64_t /*index*/)
{
    if (!reserveOneMore())
        return;
    std::memmove(m_items + m_itemSize, m_items, static_cast<std::size_t>(m_count) * m_itemSize);
    std::memcpy(m_items, item, m_itemSize);
    ++m_count;
}

void StructArray::removeItemsInRange(std::int64_t location, std::int64_t length)
{
    // Comparing with m_count - location avoids the sum location + length, which could overflow. An
    // empty range is rejected as well.
    if (length <= 0 || location < 0 || location > m_count || length > m_count - location) {
        alertInvalidRange();
        return;
    }
    // With 5 records, removing 2 at location 1 leaves 2 following ones, which move from 3 to 1.
    // The capacity stays as it was.
    const std::int64_t following = m_count - location - length;
    std::memmove(m_items + static_cast<std::size_t>(location) * m_itemSize,
                 m_items + static_cast<std::size_t>(location + length) * m_itemSize,
                 static_cast<std::size_t>(following) * m_itemSize);
    m_count -= length;
}

void StructArray::reverseItemsOrder()
{
    if (!m_items || m_count < 2)
        return;
    // The new block has the full capacity, not just the used part, so m_allocatedCount remains
    // true after the swap.
    std::size_t bytes = 0;
    if (!byteCount(m_allocatedCount, std::max<std::size_t>(m_itemSize, 1), &bytes))
        return;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (!block)
        return;
    for (std::int64_t i = 0; i < m_count; ++i)
        std::memcpy(block + static_cast<std::size_t>(i) * m_itemSize,
                    m_items + static_cast<std::size_t>(m_count - 1 - i) * m_itemSize, m_itemSize);
    std::free(m_items);
    m_items = block;
}

void StructArray::reorderAllItemsByMakingItemAtIndexFirstItem(std::int64_t index)
{
    if (!m_items || index < 0 || index >= m_count)
        return;
    std::size_t bytes = 0;
    if (!byteCount(m_allocatedCount, std::max<std::size_t>(m_itemSize, 1), &bytes))
        return;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (!block)
        return;
    // Rotates the records: for A B C D and index 2 the sources are 2, 3, 0, 1, giving C D A B.
    for (std::int64_t i = 0; i < m_count; ++i)
        std::memcpy(block + static_cast<std::size_t>(i) * m_itemSize,
                    m_items + static_cast<std::size_t>((index + i) % m_count) * m_itemSize, m_itemSize);
    std::free(m_items);
    m_items = block;
}
