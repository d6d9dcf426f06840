#pragma once

// Copies of small argument blocks (the bytes calls of the encoders), kept until the recorded
// work has run. Bump allocation in large blocks: one allocation per many draws.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gpu {

class ByteArena {
public:
    // A 16-byte aligned copy of `length` bytes, stable for the arena's life.
    const void* copy(const void* bytes, size_t length);

private:
    static constexpr size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    size_t used_ = kBlockSize;
};

} // namespace platform::gpu
