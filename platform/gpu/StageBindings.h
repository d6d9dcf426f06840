#pragma once

// The arguments an encoder has bound for one stage, kept with each recorded draw or dispatch.
// Encoders share one copy between consecutive commands and copy it only when a binding
// changes after a command was recorded. A stage binds two or three of its indices, and a
// frame of 100,000 shapes changes a binding between every two draws: only the indices bound
// are kept, in index order, so that copy is a few entries, not two full tables. The first few
// entries live inside the object, so a copy allocates nothing: a frame of 3,000 styled shapes
// copied a binding table 6,000 times, and allocating and then freeing those tables was a tenth
// of the frame on the thread that records it.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/ShaderBindings.h"

#include <cstddef>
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

// Entries kept in index order: the first kInline inside the object, more in a vector.
template <class Entry, size_t kInline>
class SortedEntries {
public:
    SortedEntries() = default;
    // Only the entries in use are copied: a pass copies a table for each draw whose bindings
    // changed, and most of the room inside is empty.
    SortedEntries(const SortedEntries& other) : count_(other.count_), spill_(other.spill_)
    {
        for (size_t k = 0; k < other.count_; ++k)
            inline_[k] = other.inline_[k];
    }
    SortedEntries& operator=(const SortedEntries& other)
    {
        if (this == &other)
            return *this;
        for (size_t k = 0; k < other.count_; ++k)
            inline_[k] = other.inline_[k];
        for (size_t k = other.count_; k < count_; ++k)
            inline_[k] = Entry{};
        count_ = other.count_;
        spill_ = other.spill_;
        return *this;
    }

    const Entry* begin() const { return spill_.empty() ? inline_ : spill_.data(); }
    const Entry* end() const { return begin() + size(); }
    size_t size() const { return spill_.empty() ? count_ : spill_.size(); }

    // The entry for `index`, inserted (default-constructed) in its place when there is none.
    Entry& at(int index)
    {
        Entry* first = spill_.empty() ? inline_ : spill_.data();
        const size_t n = size();
        size_t i = 0;
        while (i < n && first[i].index < index)
            ++i;
        if (i < n && first[i].index == index)
            return first[i];
        if (spill_.empty() && count_ < kInline) {
            for (size_t k = count_; k > i; --k)
                inline_[k] = std::move(inline_[k - 1]);
            inline_[i] = Entry{};
            inline_[i].index = index;
            ++count_;
            return inline_[i];
        }
        if (spill_.empty()) {
            spill_.reserve(kInline * 2);
            for (size_t k = 0; k < count_; ++k)
                spill_.push_back(std::move(inline_[k]));
            for (size_t k = 0; k < count_; ++k)
                inline_[k] = Entry{};
            count_ = 0;
        }
        Entry entry;
        entry.index = index;
        return *spill_.insert(spill_.begin() + std::ptrdiff_t(i), std::move(entry));
    }

private:
    Entry inline_[kInline];
    size_t count_ = 0; // entries in inline_ while spill_ is empty
    std::vector<Entry> spill_;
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

    SortedEntries<DataEntry, 4> data;
    SortedEntries<TextureEntry, 4> textures;
};

} // namespace platform::gpu
