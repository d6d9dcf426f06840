#pragma once

// A budget for temporary textures. The CPU has no separate video memory to carve up, so a
// heap is accounting only: it hands out ordinary allocations while their total stays within
// its size, and refuses (null) when full or when asked for a storage mode other than its own.
// Device::newTexture(descriptor, heap) falls back to a plain allocation in those cases.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/TextureDescriptor.h"

#include <memory>
#include <string>

namespace platform::gpu {

class MemoryAccount;
class Texture;

class Heap {
public:
    Heap(uint64_t size, StorageMode mode, std::shared_ptr<MemoryAccount> deviceAccount);

    uint64_t size() const;
    uint64_t usedSize() const;
    uint64_t maxAvailableSize() const { return size() - usedSize(); }
    StorageMode storageMode() const { return mode_; }

    std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor);

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    StorageMode mode_;
    std::shared_ptr<MemoryAccount> account_;
    std::shared_ptr<MemoryAccount> deviceAccount_;
    std::string label_;
};

} // namespace platform::gpu
