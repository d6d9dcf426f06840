#pragma once

// Which triangles reach each band of rows of a pass, and how the bands are handed to threads.
//
// The triangles of band b are listed in submission order in one array (no list per band to
// allocate each pass). Each thread starts on a run of neighbouring bands of about equal
// estimated cost (BandHandOut): a triangle usually spans several bands, and a thread drawing
// neighbouring bands reads it once, where bands dealt out one at a time in order had every
// thread fetch nearly every triangle from the cache of the thread that set it up.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::gpu {

class BandBins {
public:
    // Bins `count` triangles; bounds(i) gives triangle i's pixel bounds {x0, y0, x1, y1} (ends
    // exclusive, inside the target). A triangle is listed in bands y0 / bandHeight through
    // (y1 - 1) / bandHeight.
    template <typename Bounds>
    void bin(uint32_t count, int32_t bandHeight, uint32_t bandCount, uint32_t width, Bounds bounds);

    uint32_t bandCount() const { return uint32_t(cost_.size()); }
    bool reached(uint32_t band) const { return first_[band] != first_[band + 1]; }
    std::span<const uint32_t> trianglesOf(uint32_t band) const
    {
        return {triangles_.data() + first_[band], triangles_.data() + first_[band + 1]};
    }
    // Rough cost of drawing a band: its pixels (cleared, stored, resolved) and the bounding
    // boxes of its triangles within it.
    uint64_t costOf(uint32_t band) const { return cost_[band]; }

    // Splits `bands` (band numbers in order) into at most `runs` runs of neighbours of about
    // equal cost: run r is bands[starts[r] .. starts[r + 1]) (no runs for no bands).
    void split(std::span<const uint32_t> bands, uint32_t runs, std::vector<uint32_t>& starts) const;

private:
    std::vector<uint32_t> first_{0}; // band b's triangles: triangles_[first_[b] .. first_[b + 1])
    std::vector<uint32_t> triangles_;
    std::vector<uint32_t> next_;
    std::vector<uint64_t> cost_;
};

template <typename Bounds>
void BandBins::bin(uint32_t count, int32_t bandHeight, uint32_t bandCount, uint32_t width, Bounds bounds)
{
    first_.assign(size_t(bandCount) + 1, 0);
    cost_.assign(bandCount, 0);
    for (uint32_t b = 0; b < bandCount; ++b)
        cost_[b] = uint64_t(bandHeight) * width;
    for (uint32_t i = 0; i < count; ++i) {
        const auto [x0, y0, x1, y1] = bounds(i);
        const uint64_t across = uint64_t(std::max(x1 - x0, 1));
        for (int32_t b = y0 / bandHeight; b <= (y1 - 1) / bandHeight; ++b) {
            ++first_[size_t(b) + 1];
            const int32_t top = std::max(y0, b * bandHeight), bottom = std::min(y1, (b + 1) * bandHeight);
            cost_[size_t(b)] += across * uint64_t(std::max(bottom - top, 1));
        }
    }
    for (uint32_t b = 0; b < bandCount; ++b)
        first_[b + 1] += first_[b];
    triangles_.resize(first_[bandCount]);
    next_.assign(first_.begin(), first_.end() - 1);
    for (uint32_t i = 0; i < count; ++i) {
        const auto [x0, y0, x1, y1] = bounds(i);
        for (int32_t b = y0 / bandHeight; b <= (y1 - 1) / bandHeight; ++b)
            triangles_[next_[size_t(b)]++] = i;
    }
}

} // namespace platform::gpu
