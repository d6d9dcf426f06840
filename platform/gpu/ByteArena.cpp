#include "platform/gpu/ByteArena.h"

#include <cstring>

namespace platform::gpu {

const void* ByteArena::copy(const void* bytes, size_t length)
{
    const size_t rounded = (length + 15) & ~size_t(15);
    uint8_t* destination;
    if (rounded > kBlockSize / 4) {
        // A large block gets its own allocation, so the current block keeps its free space.
        blocks_.insert(blocks_.begin(), std::unique_ptr<uint8_t[]>(new uint8_t[rounded ? rounded : 16]));
        destination = blocks_.front().get();
    } else {
        if (used_ + rounded > kBlockSize) {
            blocks_.push_back(std::unique_ptr<uint8_t[]>(new uint8_t[kBlockSize]));
            used_ = 0;
        }
        destination = blocks_.back().get() + used_;
        used_ += rounded;
    }
    if (length)
        std::memcpy(destination, bytes, length);
    return destination;
}

} // namespace platform::gpu
