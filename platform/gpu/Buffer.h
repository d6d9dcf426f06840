#pragma once

// A block of memory the CPU and the kernels share. Every storage mode is plain memory, so
// contents() is always valid; the modified-range notice and synchronisation are no-ops.

#include "platform/gpu/GpuTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::gpu {

class MemoryAccount;

class Buffer {
public:
    using Deallocator = std::function<void(void* pointer, size_t length)>;

    // Zero-filled storage of `length` bytes (at least one byte is allocated); null when the
    // memory cannot be had.
    static std::shared_ptr<Buffer> create(size_t length, StorageMode mode, std::shared_ptr<MemoryAccount> account);
    // Wraps caller memory; the deallocator (may be empty) runs when the buffer dies.
    static std::shared_ptr<Buffer> createNoCopy(void* pointer, size_t length, Deallocator deallocator,
                                                std::shared_ptr<MemoryAccount> account);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    void* contents() { return data_; }
    const void* contents() const { return data_; }
    size_t length() const { return length_; }
    StorageMode storageMode() const { return mode_; }
    uint64_t allocatedSize() const { return length_; }
    void didModifyRange(size_t, size_t) {}

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    Buffer(void* data, size_t length, StorageMode mode, Deallocator deallocator, std::shared_ptr<MemoryAccount> account);

private:
    void* data_;
    size_t length_;
    StorageMode mode_;
    Deallocator deallocator_;
    std::shared_ptr<MemoryAccount> account_;
    std::string label_;
};

} // namespace platform::gpu
