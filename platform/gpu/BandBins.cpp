#include "platform/gpu/BandBins.h"

namespace platform::gpu {

void BandBins::split(std::span<const uint32_t> bands, uint32_t runs, std::vector<uint32_t>& starts) const
{
    starts.clear();
    starts.push_back(0);
    if (bands.empty())
        return;
    uint64_t total = 0;
    for (uint32_t b : bands)
        total += cost_[b];
    runs = std::max<uint32_t>(1, runs);
    // A run ends where the cost so far passes the next r / runs of the total, so the runs come
    // out about equal and never more than asked for.
    uint64_t sum = 0;
    uint32_t r = 1;
    for (uint32_t k = 0; k < bands.size(); ++k) {
        sum += cost_[bands[k]];
        if (r < runs && k + 1 < bands.size() && sum * runs >= total * r) {
            starts.push_back(k + 1);
            while (r < runs && sum * runs >= total * r)
                ++r;
        }
    }
    starts.push_back(uint32_t(bands.size()));
}

} // namespace platform::gpu
