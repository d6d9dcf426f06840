#pragma once

// The arguments an encoder has bound for one stage, kept with each recorded draw or dispatch.
// Encoders share one copy between consecutive commands and copy it only when a binding
// changes after a command was recorded. A stage binds two or three of its indices, and a
// frame of 100,000 shapes changes a binding between every two draws: only the indices bound
// are kept, in index order, so that copy is a few entries, not two full tables.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/ShaderBindings.h"

#include <memory>
#include <vector>

namespace platform::gpu {

class Buffer;
class Texture;

struct DataSlot {
    const void* bytes = nullptr; // arena copy, when the slot holds bytes
    size_t length = 0;
    std::shared_ptr<Buffer> buffer;
    size_t offset = 0;
};

// A view one stage's bindings are resolved into again and again (a pass's draw after draw): it
// remembers the indices its last resolve set, so the next clears only those and not the whole
// 1 KB view. A frame of ruler ticks and grid marks resolves thousands of small draws.
struct KeptShaderBindings {
    ShaderBindings view;
    uint32_t dataSet = 0; // bit i: view.data[i], length[i] and buffers[i] were set
    uint32_t texturesSet = 0; // bit i: view.textures[i] was set
};

struct StageBindings {
    struct DataEntry {
        int index = 0;
        DataSlot slot;
    };
    struct TextureEntry {
        int index = 0;
        std::shared_ptr<Texture> texture;
    };

    // The slot at `index` (0 ... kMaxBufferBindings - 1), empty when nothing was bound there yet.
    DataSlot& dataAt(int index);
    // The texture at `index` (0 ... kMaxTextureBindings - 1), null when none was bound there yet.
    std::shared_ptr<Texture>& textureAt(int index);

    // The raw view a function receives: every index not bound reads as nothing.
    void resolve(ShaderBindings& out) const;
    // The same view in `kept`, clearing only what the resolve before it left there.
    void resolve(KeptShaderBindings& kept) const;

    std::vector<DataEntry> data;
    std::vector<TextureEntry> textures;
};

} // namespace platform::gpu
