#pragma once

// What a vertex, fragment or kernel function sees of its arguments: by index, as on the GPU.
// Bytes and buffers share one table (an index holds either); textures have their own.

#include "platform/gpu/GpuTypes.h"

namespace platform::gpu {

class Buffer;
class Texture;

struct ShaderBindings {
    const void* data[kMaxBufferBindings] = {};
    size_t length[kMaxBufferBindings] = {};
    Buffer* buffers[kMaxBufferBindings] = {}; // set when the index holds a buffer (writable)
    Texture* textures[kMaxTextureBindings] = {};

    // The value at an index, or null when nothing that large is bound there.
    template <class T>
    const T* bytes(int index, size_t count = 1) const
    {
        if (index < 0 || index >= kMaxBufferBindings || !data[index] || length[index] < sizeof(T) * count)
            return nullptr;
        return static_cast<const T*>(data[index]);
    }
    // Writable view of a bound buffer (not of bytes), or null.
    template <class T>
    T* buffer(int index, size_t count = 1) const
    {
        if (index < 0 || index >= kMaxBufferBindings || !buffers[index] || length[index] < sizeof(T) * count)
            return nullptr;
        return static_cast<T*>(const_cast<void*>(data[index]));
    }
    size_t lengthAt(int index) const { return index >= 0 && index < kMaxBufferBindings ? length[index] : 0; }
    Texture* texture(int index) const { return index >= 0 && index < kMaxTextureBindings ? textures[index] : nullptr; }
};

} // namespace platform::gpu
