#pragma once

// The gate in front of all drawing and all freeing of GPU objects, so that the application can
// stop rendering before it quits: at quit drawing calls are forbidden for good, then the quit
// waits until the running ones have left.
//
// Code that draws or frees GPU objects asks to begin (tryBeginExecutingDrawingCalls, or the
// Scope below): the test of the flag and the entry are one step, so nothing can slip in after
// the quit has begun to wait. The older pair (ask drawingCallsAreAvailable, then
// willBeginExecutingDrawingCalls) is kept for callers that ask first and enter later.
//
// The wait at quit is bounded: a drawing call that itself waits for the main thread would
// otherwise hang the quit for ever. Safe from any thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class MNDrawingCallGuard
{
public:
    // How long the quit waits for running drawing calls before it gives up (and logs).
    static constexpr double kDefaultQuitWaitSeconds = 10.0;

    // The process-wide guard.
    static MNDrawingCallGuard& shared();

    MNDrawingCallGuard() = default;
    MNDrawingCallGuard(const MNDrawingCallGuard&) = delete;
    MNDrawingCallGuard& operator=(const MNDrawingCallGuard&) = delete;

    bool drawingCallsAreAvailable() const;
    // Enters whether or not calls are available (the caller asked before).
    void willBeginExecutingDrawingCalls();
    // A leave without an enter is ignored.
    void didEndExecutingDrawingCalls();
    // Enters only while calls are available; false (and nothing entered) afterwards.
    bool tryBeginExecutingDrawingCalls();
    // For good: the flag never comes back.
    void preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
    // True once no drawing call runs (at once when none ever began); false when the time ran
    // out first, which is logged.
    bool blockUntilAllDrawingCallsAreDoneExecuting(double timeoutSeconds = kDefaultQuitWaitSeconds);
    std::int64_t runningDrawingCalls() const;

    // Enters on construction when calls are available and leaves on destruction.
    class Scope
    {
    public:
        explicit Scope(MNDrawingCallGuard& guard = MNDrawingCallGuard::shared())
            : m_guard(guard), m_entered(guard.tryBeginExecutingDrawingCalls())
        {
        }
        ~Scope()
        {
            if (m_entered)
                m_guard.didEndExecutingDrawingCalls();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Whether the work may run.
        explicit operator bool() const { return m_entered; }

    private:
        MNDrawingCallGuard& m_guard;
        bool m_entered;
    };

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_allLeft;
    bool m_available = true;
    std::int64_t m_running = 0;
};
