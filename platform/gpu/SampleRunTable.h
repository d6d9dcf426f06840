#pragma once

// Where the samples of a multisample BGRA8 texture are. The pixels of each row go in runs of
// kSampleRunPixels (the last run of a row may be shorter); a run whose samples all hold one
// value may be held here as that value instead of in the texture's memory, and every other run
// is in the memory. Most of a frame is large areas of one colour, and storing each of their
// samples again costs a pass more than drawing them. A render pass keeps the table up to date
// for the rows it stores; anyone else asking for the texture's bytes has the held runs written
// out first (Texture).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::gpu {

struct RasterKernelSet;

class SampleRunTable {
public:
    SampleRunTable(uint32_t width, uint32_t height);

    uint32_t runsPerRow() const { return runsPerRow_; }
    // The runs of row y, one entry each: holding(value) for a held run, 0 for one in memory.
    uint64_t* row(uint32_t y) { return entries_.data() + size_t(y) * runsPerRow_; }
    const uint64_t* row(uint32_t y) const { return entries_.data() + size_t(y) * runsPerRow_; }
    static constexpr uint64_t holding(uint32_t value) { return uint64_t(1) << 32 | value; }
    static constexpr bool held(uint64_t entry) { return (entry >> 32) != 0; }
    static constexpr uint32_t valueOf(uint64_t entry) { return uint32_t(entry); }

    // Every run of row y held as one value.
    void holdRow(uint32_t y, uint32_t value);
    // Row y of a band (`samples` words a pixel) stored: its runs of one value held, the others
    // written to `stored` (the row's memory) with the kernels' store.
    void storeRow(const RasterKernelSet& k, uint32_t y, const uint32_t* band, uint32_t* stored, uint32_t samples);
    // Row y into a band, from the held values and `stored`.
    void loadRow(const RasterKernelSet& k, uint32_t y, const uint32_t* stored, uint32_t* band, uint32_t samples) const;
    // Pixels [x0, x1) of row y averaged, as the resolve kernel averages, into `target` (the
    // resolved row's pixel x0) with the kernels' stores: a held run gives its value (neighbours
    // of one value in one fill), the others are averaged from `rowSamples` (the row's first
    // sample, in a band or in memory) through `staging` (room for x1 - x0 pixels).
    void resolveRowTo(const RasterKernelSet& k, uint32_t y, const uint32_t* rowSamples, uint32_t samples, uint32_t x0,
                      uint32_t x1, uint32_t* target, uint32_t* staging) const;
    // Pixels [x0, x1) of row y, every sample, into `out`: held runs from their values, the
    // others from `stored` (the row's memory).
    void readPixels(uint32_t y, uint32_t x0, uint32_t x1, const uint32_t* stored, uint32_t* out, uint32_t samples) const;
    // Every held run written into the texture's memory (rows `rowBytes` apart); none is held
    // afterwards.
    void writeOut(uint8_t* storage, size_t rowBytes, uint32_t samples);

private:
    uint32_t width_, runsPerRow_;
    std::vector<uint64_t> entries_;
};

} // namespace platform::gpu
