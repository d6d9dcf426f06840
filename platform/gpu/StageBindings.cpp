#include "platform/gpu/StageBindings.h"

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Texture.h"

#include <algorithm>

namespace platform::gpu {

namespace {

template <class Entry>
Entry& entryAt(std::vector<Entry>& entries, int index)
{
    auto at = std::lower_bound(entries.begin(), entries.end(), index,
                               [](const Entry& entry, int wanted) { return entry.index < wanted; });
    if (at == entries.end() || at->index != index) {
        Entry entry;
        entry.index = index;
        at = entries.insert(at, std::move(entry));
    }
    return *at;
}

} // namespace

DataSlot& StageBindings::dataAt(int index)
{
    return entryAt(data, index).slot;
}

std::shared_ptr<Texture>& StageBindings::textureAt(int index)
{
    return entryAt(textures, index).texture;
}

void StageBindings::resolve(ShaderBindings& out) const
{
    out = ShaderBindings{};
    for (const DataEntry& entry : data) {
        const int i = entry.index;
        const DataSlot& slot = entry.slot;
        if (slot.buffer) {
            const size_t length = slot.buffer->length();
            const size_t offset = slot.offset <= length ? slot.offset : length;
            out.data[i] = static_cast<const uint8_t*>(slot.buffer->contents()) + offset;
            out.length[i] = length - offset;
            out.buffers[i] = slot.buffer.get();
        } else {
            out.data[i] = slot.bytes;
            out.length[i] = slot.length;
        }
    }
    for (const TextureEntry& entry : textures)
        out.textures[entry.index] = entry.texture.get();
}

} // namespace platform::gpu
