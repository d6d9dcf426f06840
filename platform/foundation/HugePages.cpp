/*
 * Trims a block inward to whole 2 MiB pages and advises just that range.
 */
#include "platform/foundation/HugePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace platform {

void adviseHugePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (!data || bytes < kHugePageAdviceFrom)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up, end rounds down: a block from 3 to 9 MiB is advised from 4 to 8 MiB.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace platform
