/*
 * Splits a range of indices into blocks and runs the body for them on pool threads and the calling
 * thread together, returning once the last block is done. forEachPointIndex puts the job into one
 * shared Loop, whose atomic counter hands out blocks and whose mutex-guarded tally tells the
 * caller when to stop waiting. Jobs of a single block, or a limit of one thread, run inline
 * without a Loop.
 */
#include "core/doodle/MNDoodleParallelPoints.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace mndoodleparallel {

namespace {

std::atomic<std::size_t> s_maximumWorkers{0};

constexpr std::size_t kBlock = 8;

struct Loop {
    const std::function<void(std::size_t)>* body = nullptr;
    std::size_t count = 0;
    std::size_t blocks = 0;
    std::atomic<std::size_t> nextBlock{0};
    std::size_t doneBlocks = 0; // under mutex
    std::mutex mutex;
    std::condition_variable finished;

    // Claims blocks until none is left; the body is touched only for a claimed block, so a
    // worker that starts after the loop returned never reaches the caller's (gone) body.
    void work()
    {
        std::size_t done = 0;
        for (;;) {
            const std::size_t block = nextBlock.fetch_add(1);
            if (block >= blocks)
                break;
            const std::size_t end = std::min(count, (block + 1) * kBlock);
            for (std::size_t i = block * kBlock; i < end; ++i)
                (*body)(i);
            ++done;
        }
        if (done == 0)
            return;
        // Taking the mutex also makes the body's writes visible to the caller, which reads
        // doneBlocks under it.
        std::lock_guard lock(mutex);
        doneBlocks += done;
        if (doneBlocks == blocks)
            finished.notify_all();
    }
};

} // namespace

std::size_t maximumWorkers()
{
    const std::size_t set = s_maximumWorkers.load();
    if (set > 0)
        return set;
    // hardware_concurrency may answer 0 when the core count is unknown; the clamp turns that into
    // 1.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

void setMaximumWorkers(std::size_t workers)
{
    s_maximumWorkers.store(workers);
}

void forEachPointIndex(std::size_t count, platform::QualityOfService quality, const std::function<void(std::size_t)>& body)
{
    if (count == 0 || !body)
        return;
    // Rounds up so the tail gets a block: 20 indices make 3 blocks, the last holding 16 to 19.
    const std::size_t blocks = (count + kBlock - 1) / kBlock;
    const std::size_t workers = std::min(maximumWorkers(), blocks);
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            body(i);
        return;
    }
    // Shared ownership keeps the counters alive for a queued worker that starts after this call
    // returned.
    auto loop = std::make_shared<Loop>();
    loop->body = &body;
    loop->count = count;
    loop->blocks = blocks;
    const auto lane = platform::DispatchQueue::global(quality);
    for (std::size_t w = 1; w < workers; ++w)
        lane.async([loop] { loop->work(); });
    loop->work();
    std::unique_lock lock(loop->mutex);
    loop->finished.wait(lock, [&] { return loop->doneBlocks == loop->blocks; });
}

} // namespace mndoodleparallel
