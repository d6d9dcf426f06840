/*
 * Stops a timer or tells its next date through a weak link to the loop state, which itself owns
 * the timer.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoopState.h"

namespace platform {

Timer::Timer(std::weak_ptr<RunLoopState> loop, double interval, bool repeats, Callback callback)
    : m_loop(std::move(loop)), m_interval(interval), m_repeats(repeats), m_callback(std::move(callback))
{
}

void Timer::invalidate()
{
    // Only the first call gets past here. removeTimer locks the loop's mutex, so the caller must
    // not hold it.
    if (!m_valid.exchange(false, std::memory_order_acq_rel))
        return;
    if (auto loop = m_loop.lock())
        loop->removeTimer(this);
}

Date Timer::fireDate() const
{
    Clock::time_point fireTime;
    if (auto loop = m_loop.lock()) {
        std::lock_guard lock(loop->mutex);
        fireTime = m_fireTime;
    } else {
        return Date::distantPast();
    }
    // Steady time has no calendar date, so the time left is added to the wall clock; an overdue
    // timer gives a past date.
    const double fromNow = std::chrono::duration<double>(fireTime - Clock::now()).count();
    return Date::now().dateByAddingTimeInterval(fromNow);
}

} // namespace platform
