#pragma once

#include "platform/gpu/GpuTypes.h"

#include <string>

namespace platform::gpu {

// What a new texture looks like. No mipmaps: a level count other than 1 is refused.
struct TextureDescriptor {
    TextureType textureType = TextureType::Type2D;
    PixelFormat pixelFormat = PixelFormat::BGRA8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t sampleCount = 1;
    uint32_t mipmapLevelCount = 1;
    uint32_t usage = TextureUsageShaderRead;
    StorageMode storageMode = StorageMode::Managed;

    static TextureDescriptor texture2D(PixelFormat format, uint32_t width, uint32_t height);
    static TextureDescriptor texture2DMultisample(PixelFormat format, uint32_t width, uint32_t height, uint32_t samples);

    // Bytes of storage: every sample of every pixel.
    uint64_t byteLength() const;
    // True when the device can make it; otherwise `why` says what is wrong.
    bool validate(std::string* why = nullptr) const;
};

} // namespace platform::gpu
