#include "platform/foundation/Dispatch.h"

#include "platform/foundation/RunLoop.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

bool isMainThread()
{
    return RunLoop::main().isLoopThread();
}

void Dispatch::apply(std::size_t count, const std::function<void(std::size_t)>& fn)
{
    if (count == 0 || !fn)
        return;
    if (count == 1) {
        fn(0);
        return;
    }
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer cannot see the synchronisation inside the (uninstrumented) oneTBB
    // library and reports its task hand-offs as races, hiding real ones in the loop bodies.
    // Under it, loops run on plain threads with the same contract.
    const std::size_t threadCount = std::min<std::size_t>(count, std::max(2u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next {0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            fn(i);
    };
    std::vector<std::thread> threads;
    threads.reserve(threadCount - 1);
    for (std::size_t t = 1; t < threadCount; ++t)
        threads.emplace_back(worker);
    worker();
    for (auto& thread : threads)
        thread.join();
    return;
#endif
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&fn](const tbb::blocked_range<std::size_t>& range) {
        for (std::size_t i = range.begin(); i != range.end(); ++i)
            fn(i);
    });
}

} // namespace platform
