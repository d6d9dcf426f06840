#include "platform/gpu/StageBindings.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Texture.h"

namespace platform::gpu {

void StageBindings::resolve(ShaderBindings& out) const
{
    for (int i = 0; i < kMaxBufferBindings; ++i) {
        const DataSlot& slot = data[i];
        if (slot.buffer) {
            const size_t length = slot.buffer->length();
            const size_t offset = slot.offset <= length ? slot.offset : length;
            out.data[i] = static_cast<const uint8_t*>(slot.buffer->contents()) + offset;
            out.length[i] = length - offset;
            out.buffers[i] = slot.buffer.get();
        } else {
            out.data[i] = slot.bytes;
            out.length[i] = slot.length;
            out.buffers[i] = nullptr;
        }
    }
    for (int i = 0; i < kMaxTextureBindings; ++i)
        out.textures[i] = textures[i].get();
}

} // namespace platform::gpu
