#pragma once

// What waits and wakes a RunLoop. The loop itself only keeps work, timers, observers and file
// descriptor sources; a driver decides when a pass runs. The headless driver (tests, tools)
// sleeps in poll(); the application's driver lives in the Qt event dispatcher and runs the
// end-of-pass observers from its "about to block" signal.

#include <chrono>
#include <optional>

namespace platform {

class RunLoop;

class RunLoopDriver {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~RunLoopDriver() = default;

    // Called when the driver is installed on a loop (once, before anything else).
    virtual void attach(RunLoop& loop) = 0;
    // Any thread: work was posted; a sleeping driver must wake and run a pass.
    virtual void wakeUp() = 0;
    // Any thread: the earliest timer deadline or the set of file descriptor sources changed.
    virtual void scheduleChanged() = 0;
    // Loop thread: run one pass. With waitUntil, first sleep until there is something to do
    // or the deadline passes; without, never sleep. May be called re-entrantly from work.
    virtual void runOnePass(std::optional<Clock::time_point> waitUntil) = 0;
};

} // namespace platform
