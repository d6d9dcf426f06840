#include "platform/foundation/RunLoopState.h"

#include "platform/foundation/RunLoopDriver.h"
#include "platform/foundation/Timer.h"

#include <algorithm>

namespace platform {

std::mutex& RunLoopState::observerMutex()
{
    static std::mutex* mutex = new std::mutex; // never destroyed: slots may die during exit
    return *mutex;
}

void RunLoopState::removeTimer(const Timer* timer)
{
    std::shared_ptr<Timer> removed; // released after the lock: its callback may own captures
    {
        std::lock_guard lock(mutex);
        auto it = std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.get() == timer; });
        if (it == timers.end())
            return;
        removed = std::move(*it);
        timers.erase(it);
        notifyScheduleChanged();
    }
}

void RunLoopState::notifyScheduleChanged()
{
    // Called with mutex held; drivers only signal here and never call back into the loop.
    if (driver)
        driver->scheduleChanged();
}

} // namespace platform
