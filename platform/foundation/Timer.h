#pragma once

// A timer scheduled on a RunLoop: one-shot, repeating or at a date. The loop keeps it alive
// until it fires for the last time or is invalidated; holding the returned pointer is only
// needed to invalidate it.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/foundation/Date.h"

namespace platform {

class RunLoopState;

class Timer {
public:
    using Clock = std::chrono::steady_clock;
    using Callback = std::function<void(Timer&)>;

    Timer(std::weak_ptr<RunLoopState> loop, double interval, bool repeats, Callback callback);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good; safe from any thread and from its own callback.
    void invalidate();
    bool isValid() const { return m_valid.load(std::memory_order_acquire); }
    double timeInterval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    // When it fires next (wall clock); meaningless once invalid.
    Date fireDate() const;

private:
    friend class RunLoop;

    std::weak_ptr<RunLoopState> m_loop;
    const double m_interval;
    const bool m_repeats;
    const Callback m_callback;
    std::atomic<bool> m_valid {true};
    // Guarded by the loop's mutex.
    Clock::time_point m_fireTime {};
    std::uint64_t m_sequence = 0;
};

} // namespace platform
