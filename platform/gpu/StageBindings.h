#pragma once

// The arguments an encoder has bound for one stage, kept with each recorded draw or dispatch.
// Encoders share one copy between consecutive commands and copy it only when a binding
// changes after a command was recorded.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/ShaderBindings.h"

#include <array>
#include <memory>

namespace platform::gpu {

class Buffer;
class Texture;

struct DataSlot {
    const void* bytes = nullptr; // arena copy, when the slot holds bytes
    size_t length = 0;
    std::shared_ptr<Buffer> buffer;
    size_t offset = 0;
};

struct StageBindings {
    std::array<DataSlot, kMaxBufferBindings> data;
    std::array<std::shared_ptr<Texture>, kMaxTextureBindings> textures;

    // The raw view a function receives.
    void resolve(ShaderBindings& out) const;
};

} // namespace platform::gpu
