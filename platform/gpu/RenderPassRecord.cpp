#include "platform/gpu/RenderPassRecord.h"

#include "platform/gpu/DeviceWorkers.h"
#include "platform/gpu/RecordedDraws.h"

#include <algorithm>
#include <mutex>

namespace platform::gpu {

namespace {

// Below this many draws the workers are not worth waking: a partial frame's pass of a few
// hundred draws frees them in less time than the wake-up takes.
constexpr size_t kDrawsWorthTheWorkers = 2048;
constexpr uint64_t kDrawsAtOnce = 256;
// Blocks kept for the next passes: a frame of 4,000 draws uses about a hundred (2 MB).
constexpr size_t kPooledBlocks = 160;

struct BlockPool {
    std::mutex mutex;
    std::vector<StageBindingsStore::Block> blocks;
};

BlockPool& blockPool()
{
    static BlockPool* pool = new BlockPool; // never destroyed: passes may run while the process exits
    return *pool;
}

} // namespace

StageBindingsStore::Block StageBindingsStore::takeBlock()
{
    {
        BlockPool& pool = blockPool();
        std::lock_guard lock(pool.mutex);
        if (!pool.blocks.empty()) {
            Block block = std::move(pool.blocks.back());
            pool.blocks.pop_back();
            return block;
        }
    }
    return std::make_unique<StageBindings[]>(kBlock);
}

void StageBindingsStore::releaseBlock(size_t i)
{
    Block block = std::move(blocks_[i]);
    if (!block)
        return;
    for (size_t k = 0; k < kBlock; ++k)
        block[k] = StageBindings{};
    BlockPool& pool = blockPool();
    std::lock_guard lock(pool.mutex);
    if (pool.blocks.size() < kPooledBlocks)
        pool.blocks.push_back(std::move(block));
}

void StageBindingsStore::releaseAll()
{
    for (size_t i = 0; i < blocks_.size(); ++i)
        releaseBlock(i);
    blocks_.clear();
    used_ = kBlock;
}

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
    bindings.releaseAll();
    draws = {};
    arena = {};
    replayed = {};
}

} // namespace platform::gpu
