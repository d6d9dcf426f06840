#include "platform/gpu/Heap.h"

#include "platform/gpu/Diagnostics.h"
#include "platform/gpu/MemoryAccount.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

Heap::Heap(uint64_t size, StorageMode mode, std::shared_ptr<MemoryAccount> deviceAccount)
    : mode_(mode), account_(std::make_shared<MemoryAccount>(size)), deviceAccount_(std::move(deviceAccount))
{
}

uint64_t Heap::size() const
{
    return account_->limit();
}

uint64_t Heap::usedSize() const
{
    return account_->used();
}

std::shared_ptr<Texture> Heap::newTexture(const TextureDescriptor& descriptor)
{
    if (descriptor.storageMode != mode_) {
        logDiagnostic("heap %s: texture storage mode differs from the heap's", label_.c_str());
        return nullptr;
    }
    if (!descriptor.validate())
        return nullptr;
    const uint64_t bytes = descriptor.byteLength();
    if (!account_->tryCharge(bytes))
        return nullptr;
    auto texture = Texture::create(descriptor, deviceAccount_, account_);
    if (!texture)
        account_->release(bytes);
    return texture;
}

} // namespace platform::gpu
