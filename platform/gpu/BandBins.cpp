#include "platform/gpu/BandBins.h"

namespace platform::gpu {

void BandBins::split(std::span<const uint32_t> bands, uint32_t threads, std::vector<uint32_t>& starts) const
{
    starts.clear();
    starts.push_back(0);
    if (bands.empty())
        return;
    uint64_t left = 0;
    for (uint32_t b : bands)
        left += cost_[b];
    threads = std::max<uint32_t>(1, threads);
    // Each run takes about a share of what is left (never less than a share of the whole), so
    // the runs shrink towards the end: the first are long, for the triangles neighbouring bands
    // share, and the last are short, so that the estimate's misses even out across threads.
    const uint64_t smallest = left / (uint64_t(kSmallestShare) * threads);
    uint64_t run = 0, target = std::max(left / (uint64_t(kLeftShare) * threads), smallest);
    for (uint32_t k = 0; k < bands.size(); ++k) {
        const uint64_t cost = cost_[bands[k]];
        run += cost;
        left -= cost;
        if (run >= target && k + 1 < bands.size()) {
            starts.push_back(k + 1);
            run = 0;
            target = std::max(left / (uint64_t(kLeftShare) * threads), smallest);
        }
    }
    starts.push_back(uint32_t(bands.size()));
}

} // namespace platform::gpu
