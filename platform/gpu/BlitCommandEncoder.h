#pragma once

// Records copies. Arguments are checked when recorded: a copy that does not fit its source or
// destination, or between unlike textures, is refused (with a diagnostic) instead of running.
// Synchronisation between the CPU and the device is a no-op: they share memory.

#include "platform/gpu/GpuTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu {

class Buffer;
class CommandBuffer;
class Texture;

class BlitCommandEncoder {
public:
    explicit BlitCommandEncoder(std::shared_ptr<CommandBuffer> commandBuffer);
    ~BlitCommandEncoder();
    BlitCommandEncoder(const BlitCommandEncoder&) = delete;
    BlitCommandEncoder& operator=(const BlitCommandEncoder&) = delete;

    // A region between textures of the same pixel format and sample count (slice and level 0).
    bool copyFromTexture(std::shared_ptr<Texture> source, const Origin& sourceOrigin, const Extent& size,
                         std::shared_ptr<Texture> destination, const Origin& destinationOrigin);
    // The whole texture, into one of the same size, format and sample count.
    bool copyFromTexture(std::shared_ptr<Texture> source, std::shared_ptr<Texture> destination);
    bool copyFromBuffer(std::shared_ptr<Buffer> source, size_t sourceOffset, std::shared_ptr<Buffer> destination,
                        size_t destinationOffset, size_t length);
    bool copyFromBufferToTexture(std::shared_ptr<Buffer> source, size_t sourceOffset, size_t sourceBytesPerRow,
                                 const Extent& size, std::shared_ptr<Texture> destination, const Origin& destinationOrigin);
    bool copyFromTextureToBuffer(std::shared_ptr<Texture> source, const Origin& sourceOrigin, const Extent& size,
                                 std::shared_ptr<Buffer> destination, size_t destinationOffset,
                                 size_t destinationBytesPerRow);
    bool fillBuffer(std::shared_ptr<Buffer> buffer, size_t offset, size_t length, uint8_t value);
    void synchronizeResource(const std::shared_ptr<Texture>&) {}
    void synchronizeResource(const std::shared_ptr<Buffer>&) {}

    void endEncoding();
    bool isEnded() const { return ended_; }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

private:
    bool add(std::function<void()> work);

    std::shared_ptr<CommandBuffer> commandBuffer_;
    std::shared_ptr<std::vector<std::function<void()>>> work_;
    bool ended_ = false;
    std::string label_;
};

} // namespace platform::gpu
