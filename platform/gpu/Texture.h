#pragma once

// A 2-D texture in main memory. Pixels are stored row by row, first row on top; a pixel's
// samples lie next to each other (sample 0 first), so one row of a 4-sample BGRA8 texture is
// 16 * width bytes and a fully covered run of pixels is one contiguous run of samples.
// BGRA8 bytes are premultiplied B, G, R, A: the bitmap layout of the rest of the system.

#include "platform/gpu/GpuTypes.h"
#include "platform/gpu/TextureDescriptor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace platform::gpu {

class MemoryAccount;
class SampleRunTable;

class Texture {
public:
    // Null when the descriptor is invalid or the memory cannot be had. `heapAccount`, when
    // given, is charged as well as the device (the texture came out of a heap).
    static std::shared_ptr<Texture> create(const TextureDescriptor& descriptor,
                                           std::shared_ptr<MemoryAccount> deviceAccount,
                                           std::shared_ptr<MemoryAccount> heapAccount = nullptr);
    // A single-sample texture whose storage is memory handed over by the caller, without a
    // copy: `bytes` holds descriptor.byteLength() bytes in the layout above, and the texture
    // keeps them alive. Handing them over means nobody else reads or writes them while the
    // texture lives (a picture layer's bytes become the texture a kernel works on in place).
    // Null for an invalid or multisample descriptor, or without bytes.
    static std::shared_ptr<Texture> createOverBytes(const TextureDescriptor& descriptor,
                                                    std::shared_ptr<uint8_t> bytes,
                                                    std::shared_ptr<MemoryAccount> deviceAccount);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const TextureDescriptor& descriptor() const { return descriptor_; }
    uint32_t width() const { return descriptor_.width; }
    uint32_t height() const { return descriptor_.height; }
    PixelFormat pixelFormat() const { return descriptor_.pixelFormat; }
    uint32_t sampleCount() const { return descriptor_.sampleCount; }
    TextureType textureType() const { return descriptor_.textureType; }
    uint32_t usage() const { return descriptor_.usage; }
    StorageMode storageMode() const { return descriptor_.storageMode; }
    bool isFromHeap() const { return heapAccount_ != nullptr; }
    // The memory handed over at creation (createOverBytes), null for storage of the texture's
    // own. Its holder may take it back as pixels once nothing else holds the texture.
    const std::shared_ptr<uint8_t>& handedOverBytes() const { return handedOver_; }
    uint64_t allocatedSize() const { return descriptor_.byteLength(); }

    size_t bytesPerPixel() const { return platform::gpu::bytesPerPixel(descriptor_.pixelFormat); }
    // Bytes of one pixel with all its samples.
    size_t bytesPerPixelWithSamples() const { return bytesPerPixel() * descriptor_.sampleCount; }
    size_t bytesPerRow() const { return bytesPerPixelWithSamples() * descriptor_.width; }

    // Raw storage, for kernels and adaptors; see the layout above.
    uint8_t* bytes() { settle(); return storage_; }
    const uint8_t* bytes() const { settle(); return storage_; }
    uint8_t* row(uint32_t y) { settle(); return storage_ + size_t(y) * bytesPerRow(); }
    const uint8_t* row(uint32_t y) const { settle(); return storage_ + size_t(y) * bytesPerRow(); }

    // A large texture may reuse the memory of one released before; it still reads as
    // transparent black, zeroed when its bytes are first asked for. A render pass that writes
    // every pixel before reading any says so first and the zeroing is skipped; one that would
    // load the owed zeros may clear to transparent black instead.
    bool owesZeros() const { return owesZeros_.load(std::memory_order_acquire); }
    void willWriteEveryPixel() { owesZeros_.store(false, std::memory_order_release); }

    // A multisample BGRA8 texture may keep runs of equal samples in a table instead of its
    // memory (SampleRunTable); bytes() and row() write them out first. Render passes read and
    // write the table and the memory as they are: sampleRuns() (made on first use, for such
    // textures only; not while another thread may write the runs out), storedRow(), and
    // holdSampleRuns() once a pass has held runs in the table.
    bool canHoldSampleRuns() const
    {
        return descriptor_.sampleCount > 1 && descriptor_.pixelFormat == PixelFormat::BGRA8Unorm;
    }
    SampleRunTable& sampleRuns();
    // The table while it holds runs, else null.
    const SampleRunTable* heldSampleRuns() const
    {
        return holdsRuns_.load(std::memory_order_acquire) ? runs_.get() : nullptr;
    }
    void holdSampleRuns() { holdsRuns_.store(true, std::memory_order_release); }
    uint8_t* storedRow(uint32_t y) { payOwedZeros(); return storage_ + size_t(y) * bytesPerRow(); }
    const uint8_t* storedRow(uint32_t y) const { payOwedZeros(); return storage_ + size_t(y) * bytesPerRow(); }

    // Copies between caller memory and a region of a single-sample texture (level 0). A region
    // outside the texture, a multisample texture or a row stride shorter than the region's
    // row is refused (false, nothing copied).
    bool replaceRegion(const Region& region, uint32_t level, const void* source, size_t sourceBytesPerRow);
    bool getBytes(void* destination, size_t destinationBytesPerRow, const Region& region, uint32_t level = 0) const;

    // Every sample of every pixel set to the colour (components in 0...1, as given: no
    // premultiplication). R8 keeps red, RG8 red and green.
    void fill(const ClearColor& color);
    // The same for the rows [firstRow, endRow).
    void fillRows(const ClearColor& color, uint32_t firstRow, uint32_t endRow);

    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }

    Texture(const TextureDescriptor& descriptor, uint8_t* storage, std::shared_ptr<MemoryAccount> deviceAccount,
            std::shared_ptr<MemoryAccount> heapAccount);

private:
    bool regionFits(const Region& region, uint32_t level, size_t strideBytes) const;
    // What the table of runs takes (charged to the device beside the texture's memory).
    uint64_t runTableBytes() const;
    void payOwedZeros() const
    {
        if (owesZeros_.load(std::memory_order_acquire))
            payZeros();
    }
    void settle() const
    {
        payOwedZeros();
        if (holdsRuns_.load(std::memory_order_acquire))
            writeOutRuns();
    }
    void payZeros() const;
    void writeOutRuns() const;

    TextureDescriptor descriptor_;
    uint8_t* storage_;
    std::shared_ptr<MemoryAccount> deviceAccount_;
    std::shared_ptr<MemoryAccount> heapAccount_;
    std::string label_;
    std::shared_ptr<uint8_t> handedOver_;
    mutable std::atomic<bool> owesZeros_{false};
    mutable std::atomic<bool> holdsRuns_{false};
    std::unique_ptr<SampleRunTable> runs_;
    mutable std::mutex zeroing_;
};

} // namespace platform::gpu
