#pragma once

// Live bytes charged to a device or a heap. Resources keep the account alive, so a texture
// that outlives its device still returns its bytes to the right counter.

#include <atomic>
#include <cstdint>

namespace platform::gpu {

class MemoryAccount {
public:
    explicit MemoryAccount(uint64_t limit = UINT64_MAX) : limit_(limit) {}

    uint64_t used() const { return used_.load(std::memory_order_relaxed); }
    uint64_t limit() const { return limit_; }

    // Charges the bytes only when they fit under the limit.
    bool tryCharge(uint64_t bytes);
    void charge(uint64_t bytes) { used_.fetch_add(bytes, std::memory_order_relaxed); }
    void release(uint64_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> used_{0};
    uint64_t limit_;
};

} // namespace platform::gpu
