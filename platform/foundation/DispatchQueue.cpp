/*
 * Routes work to one of two places: the main run loop when m_isMain is set, otherwise the shared
 * worker pool, in the lane chosen from the quality of service. The queue object holds no work
 * itself, so copies act alike.
 */
#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"

#include <cmath>

namespace platform {

namespace {

WorkerPool::Lane laneFor(QualityOfService quality)
{
    // Two lanes are enough: what the user waits for now, and everything else.
    return quality == QualityOfService::UserInteractive ? WorkerPool::Lane::Interactive : WorkerPool::Lane::Other;
}

} // namespace

DispatchQueue DispatchQueue::main()
{
    return DispatchQueue(true, QualityOfService::UserInteractive);
}

DispatchQueue DispatchQueue::global(QualityOfService quality)
{
    return DispatchQueue(false, quality);
}

void DispatchQueue::async(Function fn) const
{
    if (!fn)
        return;
    if (m_isMain)
        RunLoop::main().post(std::move(fn));
    else
        WorkerPool::shared().submit(laneFor(m_quality), std::move(fn));
}

void DispatchQueue::sync(const Function& fn) const
{
    if (!fn)
        return;
    // Work for a global queue runs on the calling thread. On the main thread, posting and then
    // waiting would block the very loop that has to run fn.
    if (!m_isMain || isMainThread()) {
        fn();
        return;
    }
    DispatchSemaphore done(0);
    // fn can be captured by reference because this frame stays until done is signalled; the copy
    // of done shares its count.
    RunLoop::main().post([&fn, done]() mutable {
        fn();
        done.signal();
    });
    done.wait();
}

void DispatchQueue::after(double delaySeconds, Function fn) const
{
    if (!fn)
        return;
    // An infinite or NaN delay means no delay, not "never".
    if (!std::isfinite(delaySeconds) || delaySeconds < 0)
        delaySeconds = 0;
    if (m_isMain) {
        RunLoop::main().scheduleTimer(delaySeconds, false, [fn = std::move(fn)](Timer&) { fn(); });
        return;
    }
    // Delays above 1e9 seconds are shortened to that before the conversion to clock ticks.
    const auto when = WorkerPool::Clock::now()
        + std::chrono::duration_cast<WorkerPool::Clock::duration>(
                      std::chrono::duration<double>(std::min(delaySeconds, 1e9)));
    WorkerPool::shared().submitAfter(when, laneFor(m_quality), std::move(fn));
}

} // namespace platform
