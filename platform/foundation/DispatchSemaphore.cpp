#include "platform/foundation/DispatchSemaphore.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace platform {

struct DispatchSemaphore::State {
    std::mutex mutex;
    std::condition_variable condition;
    long value = 0;
};

DispatchSemaphore::DispatchSemaphore(long value) : m_state(std::make_shared<State>())
{
    m_state->value = value;
}

void DispatchSemaphore::signal()
{
    // Notify under the lock: the waiter may destroy the semaphore as soon as it can return,
    // and it cannot return before we let go of the mutex.
    std::lock_guard lock(m_state->mutex);
    ++m_state->value;
    m_state->condition.notify_one();
}

void DispatchSemaphore::wait()
{
    std::unique_lock lock(m_state->mutex);
    m_state->condition.wait(lock, [&] { return m_state->value > 0; });
    --m_state->value;
}

bool DispatchSemaphore::waitFor(double seconds)
{
    if (!std::isfinite(seconds)) {
        if (seconds > 0) {
            wait();
            return true;
        }
        seconds = 0;
    }
    const auto timeout = std::chrono::duration<double>(std::max(0.0, std::min(seconds, 1e9)));
    std::unique_lock lock(m_state->mutex);
    if (!m_state->condition.wait_for(lock, timeout, [&] { return m_state->value > 0; }))
        return false;
    --m_state->value;
    return true;
}

bool DispatchSemaphore::tryWait()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->value <= 0)
        return false;
    --m_state->value;
    return true;
}

} // namespace platform
