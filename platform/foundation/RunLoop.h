#pragma once

// A run loop: posted work, timers, end-of-pass observers, delayed performs and file descriptor
// sources, run pass by pass on the thread that owns the loop. RunLoop::main() is the loop of
// the process's main thread; the model, the panels and every delegate callback run there.
//
// One pass: the work posted before the pass, then the timers due at its start (earliest first),
// then ready file descriptor sources, then the end-of-pass ("before waiting") observers by
// order. How the loop waits between passes is the driver's business (RunLoopDriver): headless
// for tests and tools, the Qt event dispatcher in the application.

#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoopDriver.h"
#include "platform/foundation/RunLoopObserverSlot.h"
#include "platform/foundation/Timer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class RunLoopState;

class RunLoop {
public:
    using Clock = std::chrono::steady_clock;
    using Function = std::function<void()>;
    using SourceId = std::uint64_t;

    // A loop owned by the calling thread, with the headless driver.
    RunLoop();
    explicit RunLoop(std::unique_ptr<RunLoopDriver> driver);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The main thread's loop. It is made while the process starts, on its initial thread, and
    // lives until the process ends.
    static RunLoop& main();

    std::thread::id thread() const { return m_thread; }
    bool isLoopThread() const { return std::this_thread::get_id() == m_thread; }

    // Replaces the driver (the application installs its Qt driver at start-up, before other
    // threads post work).
    void setDriver(std::unique_ptr<RunLoopDriver> driver);
    RunLoopDriver& driver() { return *m_driver; }

    // Any thread: runs fn on the loop thread in the next pass, in posting order.
    void post(Function fn);

    // Any thread. A repeating timer's interval is at least 0.1 ms; a one-shot timer with
    // interval 0 fires in the next pass. Missed ticks of a repeating timer are skipped.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Callback callback);
    // Fires at the wall-clock date, then every repeatInterval seconds if that is above 0.
    std::shared_ptr<Timer> scheduleTimerAtDate(Date date, double repeatInterval, Timer::Callback callback);

    // End-of-pass observers with slot semantics (see RunLoopObserverSlot). Lower order runs
    // first. An observer installed during the observer phase first runs at the end of the
    // next pass. Returns false when the slot already held an observer.
    bool addEndOfPassObserver(RunLoopObserverSlot& slot, Function callback, bool repeats = false, int order = 0);
    static void invalidateAndRemoveObserver(RunLoopObserverSlot& slot);

    // Calls fn after delay seconds unless cancelled first. Requests are keyed by (target,
    // selector, argument) -- identities only, never dereferenced -- so a target can cancel one
    // pending call or all of its own without touching anybody else's.
    void performAfterDelay(const void* target, std::string selector, double delay, Function fn,
                           const void* argument = nullptr);
    void cancelPerformRequest(const void* target, std::string_view selector, const void* argument = nullptr);
    void cancelPerformRequestsWithTarget(const void* target);
    std::size_t pendingPerformRequestCount(const void* target) const;

    // Calls onReadable on the loop thread whenever fd is readable (level-triggered: read
    // what is there or it fires again). The caller keeps owning and closing the descriptor,
    // after removing the source.
    SourceId addFileDescriptorSource(int fd, Function onReadable);
    void removeFileDescriptorSource(SourceId source);

    // Driving, for tests, tools and work that pumps the loop (progress sheets). Loop thread.
    // One pass without sleeping.
    void runOnePass();
    // Passes until nothing is posted, no timer is due and no one-shot observer waits; gives
    // up after maxPasses (a callback that keeps re-posting itself never goes idle).
    void runUntilIdle(std::size_t maxPasses = 100000);
    // Passes, sleeping in between, until the time is up.
    void runFor(double seconds);
    // Passes, sleeping in between, until done() answers true or the time is up; returns done().
    // done() is asked after every pass and at least every 5 ms.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // The steps of a pass, for drivers. Each returns whether it did anything.
    bool processPostedWork();
    bool fireDueTimers();
    bool runEndOfPassObservers();
    void fileDescriptorReady(SourceId source);
    // Posted work or a due timer (the driver should not sleep).
    bool hasImmediateWork() const;
    // A valid one-shot end-of-pass observer waits (a pass should run before sleeping).
    bool hasPendingOneShotObservers() const;
    std::optional<Clock::time_point> nextTimerDeadline() const;
    std::vector<std::pair<SourceId, int>> fileDescriptorSources() const;

private:
    std::shared_ptr<Timer> addTimer(Clock::time_point fireTime, double interval, bool repeats,
                                     Timer::Callback callback);

    std::shared_ptr<RunLoopState> m_state;
    std::unique_ptr<RunLoopDriver> m_driver;
    std::thread::id m_thread;
};

} // namespace platform
