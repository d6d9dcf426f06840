/*
 * Counts the drawing calls in progress so that quitting can refuse new ones and wait for the rest.
 * Each successful begin needs one matching end. At quit, calls are prevented first and waited for
 * second; otherwise new ones could keep the count above zero.
 */
#include "core/render/MNDrawingCallGuard.h"

#include "core/helpers/HelperLog.h"

#include <chrono>
#include <string>

MNDrawingCallGuard& MNDrawingCallGuard::shared()
{
    // Never destroyed: drawing threads may still leave it while the process exits.
    static MNDrawingCallGuard* guard = new MNDrawingCallGuard();
    return *guard;
}

bool MNDrawingCallGuard::drawingCallsAreAvailable() const
{
    std::lock_guard lock(m_mutex);
    return m_available;
}

void MNDrawingCallGuard::willBeginExecutingDrawingCalls()
{
    std::lock_guard lock(m_mutex);
    // Counts even after calls were prevented, so the wait covers this caller too.
    ++m_running;
}

void MNDrawingCallGuard::didEndExecutingDrawingCalls()
{
    {
        std::lock_guard lock(m_mutex);
        // An unmatched end is ignored, keeping the count from going negative.
        if (m_running == 0)
            return;
        if (--m_running > 0)
            return;
    }
    m_allLeft.notify_all();
}

bool MNDrawingCallGuard::tryBeginExecutingDrawingCalls()
{
    std::lock_guard lock(m_mutex);
    // Test and increment share one lock, so no call can slip in between.
    if (!m_available)
        return false;
    ++m_running;
    return true;
}

void MNDrawingCallGuard::preventAnybodyFromExecutingDrawingCallsFromThisPointForward()
{
    std::lock_guard lock(m_mutex);
    m_available = false;
}

bool MNDrawingCallGuard::blockUntilAllDrawingCallsAreDoneExecuting(double timeoutSeconds)
{
    std::unique_lock lock(m_mutex);
    const auto limit = std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 0.0);
    // The predicate absorbs spurious wakeups and returns at once when nothing is running.
    if (m_allLeft.wait_for(lock, limit, [this] { return m_running == 0; }))
        return true;
    const std::int64_t left = m_running;
    lock.unlock();
    HelperLog::systemLog("Drawing calls still running after " + std::to_string(timeoutSeconds) +
                         " s at quit: " + std::to_string(left) + "; not waiting longer");
    return false;
}

std::int64_t MNDrawingCallGuard::runningDrawingCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}
