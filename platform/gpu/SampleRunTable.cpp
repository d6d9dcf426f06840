#include "platform/gpu/SampleRunTable.h"

#include "platform/gpu/RasterKernels.h"

#include <algorithm>
#include <cstring>

namespace platform::gpu {

SampleRunTable::SampleRunTable(uint32_t width, uint32_t height)
    : width_(width), runsPerRow_((width + kSampleRunPixels - 1) / kSampleRunPixels),
      entries_(size_t(runsPerRow_) * height, 0)
{
}

void SampleRunTable::holdRow(uint32_t y, uint32_t value)
{
    std::fill_n(row(y), runsPerRow_, holding(value));
}

void SampleRunTable::storeRow(const RasterKernelSet& k, uint32_t y, const uint32_t* band, uint32_t* stored,
                              uint32_t samples)
{
    uint64_t* e = row(y);
    k.sampleRuns(band, width_, samples, e);
    // Neighbouring runs in memory go out in one store.
    uint32_t start = 0;
    bool pending = false;
    for (uint32_t r = 0; r <= runsPerRow_; ++r) {
        const bool inMemory = r < runsPerRow_ && !held(e[r]);
        if (inMemory && !pending) {
            start = r * kSampleRunPixels;
            pending = true;
        } else if (!inMemory && pending) {
            const uint32_t end = std::min(r * kSampleRunPixels, width_);
            k.store(stored + size_t(start) * samples, band + size_t(start) * samples, size_t(end - start) * samples * 4);
            pending = false;
        }
    }
}

void SampleRunTable::loadRow(const RasterKernelSet& k, uint32_t y, const uint32_t* stored, uint32_t* band,
                             uint32_t samples) const
{
    const uint64_t* e = row(y);
    for (uint32_t r = 0; r < runsPerRow_;) {
        const uint32_t x = r * kSampleRunPixels;
        if (held(e[r])) {
            const uint32_t end = std::min(x + kSampleRunPixels, width_);
            k.fill(band + size_t(x) * samples, size_t(end - x) * samples, valueOf(e[r]));
            ++r;
            continue;
        }
        uint32_t next = r + 1;
        while (next < runsPerRow_ && !held(e[next]))
            ++next;
        const uint32_t end = std::min(next * kSampleRunPixels, width_);
        std::memcpy(band + size_t(x) * samples, stored + size_t(x) * samples, size_t(end - x) * samples * 4);
        r = next;
    }
}

void SampleRunTable::resolveRowTo(const RasterKernelSet& k, uint32_t y, const uint32_t* rowSamples, uint32_t samples,
                                  uint32_t x0, uint32_t x1, uint32_t* target, uint32_t* staging) const
{
    const uint64_t* e = row(y);
    uint32_t x = x0;
    while (x < x1) {
        const uint32_t r = x / kSampleRunPixels;
        uint32_t end = std::min((r + 1) * kSampleRunPixels, x1);
        if (held(e[r])) {
            // Neighbouring runs held as the same value go out as one fill.
            while (end < x1 && e[end / kSampleRunPixels] == e[r])
                end = std::min(end + kSampleRunPixels, x1);
            k.storeFill(target + (x - x0), end - x, valueOf(e[r]));
            x = end;
            continue;
        }
        while (end < x1 && !held(e[end / kSampleRunPixels]))
            end = std::min(end + kSampleRunPixels, x1);
        k.resolve(rowSamples + size_t(x) * samples, staging, end - x, samples);
        k.store(target + (x - x0), staging, size_t(end - x) * 4);
        x = end;
    }
}

void SampleRunTable::readPixels(uint32_t y, uint32_t x0, uint32_t x1, const uint32_t* stored, uint32_t* out,
                                uint32_t samples) const
{
    const uint64_t* e = row(y);
    for (uint32_t x = x0; x < x1;) {
        const uint32_t r = x / kSampleRunPixels;
        const uint32_t end = std::min((r + 1) * kSampleRunPixels, x1);
        uint32_t* to = out + size_t(x - x0) * samples;
        if (held(e[r]))
            std::fill(to, to + size_t(end - x) * samples, valueOf(e[r]));
        else
            std::memcpy(to, stored + size_t(x) * samples, size_t(end - x) * samples * 4);
        x = end;
    }
}

void SampleRunTable::writeOut(uint8_t* storage, size_t rowBytes, uint32_t samples)
{
    const uint32_t height = runsPerRow_ ? uint32_t(entries_.size() / runsPerRow_) : 0;
    for (uint32_t y = 0; y < height; ++y) {
        uint64_t* e = row(y);
        auto* words = reinterpret_cast<uint32_t*>(storage + size_t(y) * rowBytes);
        for (uint32_t r = 0; r < runsPerRow_; ++r) {
            if (!held(e[r]))
                continue;
            const uint32_t x = r * kSampleRunPixels, end = std::min(x + kSampleRunPixels, width_);
            std::fill(words + size_t(x) * samples, words + size_t(end) * samples, valueOf(e[r]));
            e[r] = 0;
        }
    }
}

} // namespace platform::gpu
