#include "platform/gpu/MemoryAccount.h"

namespace platform::gpu {

bool MemoryAccount::tryCharge(uint64_t bytes)
{
    uint64_t current = used_.load(std::memory_order_relaxed);
    do {
        if (bytes > limit_ || current > limit_ - bytes)
            return false;
    } while (!used_.compare_exchange_weak(current, current + bytes, std::memory_order_relaxed));
    return true;
}

} // namespace platform::gpu
