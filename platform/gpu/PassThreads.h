#pragma once

// How many threads share the bands of a pass, from the pass's estimated cost (BandBins::costOf
// summed over the bands it runs, about a nanosecond a unit on one core). Every thread past the
// first costs the pass a fixed amount that does not shrink with the pass: waking it, its caches
// filling with the pass's edges and its own scratch, its share of the wait for the last band. A
// pass takes another thread only for as much work again as that thread costs it many times over,
// so a frame of a few milliseconds is spread over a few cores and a large one over all of them.

#include <cstdint>

namespace platform::gpu {

// Below this a pass (a partial frame's few small rectangles) is drawn by its caller alone.
inline constexpr uint64_t kPassCostWorthSharing = 96 * 1024;
// The cost that earns a pass each thread past the first.
inline constexpr uint64_t kPassCostPerThread = 2 * 1024 * 1024;

// Threads for a pass of `cost` when `participants` (the caller included) could take part.
constexpr unsigned threadsForPass(uint64_t cost, unsigned participants)
{
    if (participants <= 1 || cost < kPassCostWorthSharing)
        return 1;
    const uint64_t earned = 1 + cost / kPassCostPerThread;
    return earned < participants ? unsigned(earned) : participants;
}

} // namespace platform::gpu
