#include "platform/gpu/RenderPassRecord.h"

#include "platform/gpu/DeviceWorkers.h"

#include <algorithm>

namespace platform::gpu {

namespace {

// Below this many draws the workers are not worth waking: a partial frame's pass of a few
// hundred draws frees them in less time than the wake-up takes.
constexpr size_t kDrawsWorthTheWorkers = 2048;
constexpr uint64_t kDrawsAtOnce = 256;

} // namespace

void RenderPassRecord::releaseDraws()
{
    if (draws.size() >= kDrawsWorthTheWorkers) {
        const uint64_t drawChunks = (draws.size() + kDrawsAtOnce - 1) / kDrawsAtOnce;
        const uint64_t blocks = bindings.blockCount();
        // Chunks of draws first, then one binding block each: every item touches memory of its own.
        DeviceWorkers::shared().forEach(drawChunks + blocks, 1, [&](uint64_t begin, uint64_t end) {
            for (uint64_t item = begin; item < end; ++item) {
                if (item < drawChunks) {
                    const size_t first = size_t(item * kDrawsAtOnce);
                    const size_t last = std::min(draws.size(), first + size_t(kDrawsAtOnce));
                    for (size_t i = first; i < last; ++i)
                        draws[i].pipeline.reset();
                } else {
                    bindings.releaseBlock(size_t(item - drawChunks));
                }
            }
        }, DeviceWorkers::Next::Later);
    }
    draws = {};
    bindings = {};
    arena = {};
}

} // namespace platform::gpu
