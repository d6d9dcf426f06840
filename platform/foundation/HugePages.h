#pragma once

// A large buffer or table that is filled soon after it is made (an archive being written, the
// archiver's tables, a file being read) takes a page fault for every 4 KiB page the first time
// it is written. Where faults are expensive (under a hypervisor, about 13 µs each here) a save
// of 100,000 objects spent a third of its time in them. Huge pages take one fault per 2 MiB.

#include <cstddef>
#include <iterator>
#include <vector>

namespace platform {

// Below this size a buffer holds less than two whole huge pages once aligned, and is left as
// it is.
inline constexpr std::size_t kHugePageAdviceFrom = std::size_t(4) << 20;

// Asks the system to back the whole 2 MiB pages inside [data, data + bytes) with huge pages.
// Only advice, about the block's own pages: where it is refused, or `bytes` is below
// kHugePageAdviceFrom, nothing changes. The block may lie in the allocator's heap, which the
// allocator's own huge-page mode advises the same way.
void adviseHugePages(void* data, std::size_t bytes);

// Makes room in `list` for `capacity` elements, as reserve does, but advises the new storage
// before the elements are moved into it, so that the move is the first write to its pages.
template <class T>
void reserveWithHugePages(std::vector<T>& list, std::size_t capacity)
{
    if (capacity <= list.capacity())
        return;
    if (capacity * sizeof(T) < kHugePageAdviceFrom) {
        list.reserve(capacity);
        return;
    }
    std::vector<T> larger;
    larger.reserve(capacity);
    adviseHugePages(larger.data(), larger.capacity() * sizeof(T));
    larger.insert(larger.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    list.swap(larger);
}

// Room for one more element at the end of `list`, growing it twofold as push_back would.
template <class T>
void reserveOneMoreWithHugePages(std::vector<T>& list)
{
    if (list.size() == list.capacity())
        reserveWithHugePages(list, list.capacity() < 32 ? 64 : 2 * list.capacity());
}

} // namespace platform
