#pragma once

#include "platform/gpu/GpuTypes.h"

#include <memory>
#include <optional>

namespace platform::gpu {

class Texture;

struct RenderPassColorAttachment {
    std::shared_ptr<Texture> texture;        // drawn into; 1, 2 or 4 samples
    std::shared_ptr<Texture> resolveTexture; // single-sample target of a multisample resolve
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::Store;
    ClearColor clearColor{0, 0, 0, 1};
    // Pixels (rows from the top) a resolve writes; the rest of the resolve target keeps its
    // bytes. Unset: the whole target.
    std::optional<ScissorRect> resolveRegion;
};

struct RenderPassDescriptor {
    RenderPassColorAttachment colorAttachment; // attachment 0; no depth or stencil
};

} // namespace platform::gpu
