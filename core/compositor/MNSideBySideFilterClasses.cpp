#include "core/compositor/MNSideBySideFilterClasses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>

namespace {

// A handful of classes: a fixed table read without a lock, since the pass asks for every
// filter of every representation of a wave.
constexpr std::size_t kCapacity = 32;
std::array<std::atomic<const platform::ClassInfo*>, kCapacity> s_classes{};
std::atomic<std::size_t> s_count{0};

} // namespace

namespace MNSideBySideFilterClasses {

void add(const platform::ClassInfo& filterClass)
{
    if (contains(filterClass))
        return;
    const std::size_t slot = s_count.fetch_add(1);
    // A class beyond the table stays out: its users share lanes, as before it was listed.
    if (slot < kCapacity)
        s_classes[slot].store(&filterClass, std::memory_order_release);
}

bool contains(const platform::ClassInfo& filterClass)
{
    const std::size_t count = std::min(s_count.load(std::memory_order_acquire), kCapacity);
    for (std::size_t i = 0; i < count; ++i)
        if (s_classes[i].load(std::memory_order_acquire) == &filterClass)
            return true;
    return false;
}

} // namespace MNSideBySideFilterClasses
