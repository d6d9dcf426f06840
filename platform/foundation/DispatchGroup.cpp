/*
 * Counts running tasks in a state shared by all copies of a handle. The leave that brings the
 * count to zero wakes the waiters and sends the stored notifications to their queues. enter must
 * come before the work is handed over, as async does it, or a wait could see zero too early.
 */
#include "platform/foundation/DispatchGroup.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct DispatchGroup::State {
    std::mutex mutex;
    std::condition_variable condition;
    long count = 0;
    std::vector<std::pair<DispatchQueue, std::function<void()>>> notifications;
};

DispatchGroup::DispatchGroup() : m_state(std::make_shared<State>()) {}

void DispatchGroup::enter()
{
    std::lock_guard lock(m_state->mutex);
    ++m_state->count;
}

void DispatchGroup::leave()
{
    std::vector<std::pair<DispatchQueue, std::function<void()>>> notifications;
    {
        // Notify under the lock: a waiter may drop the group as soon as it can return.
        std::lock_guard lock(m_state->mutex);
        if (m_state->count <= 0)
            return;
        if (--m_state->count > 0)
            return;
        // Swapping the list out under the lock submits each notification once, even if the group
        // fills and empties again, and lets the submission below run without the mutex.
        notifications.swap(m_state->notifications);
        m_state->condition.notify_all();
    }
    for (auto& [queue, fn] : notifications)
        queue.async(std::move(fn));
}

void DispatchGroup::async(const DispatchQueue& queue, std::function<void()> fn)
{
    enter();
    // The captured copy keeps the state alive until the task has left, even when the caller drops
    // its own handle.
    DispatchGroup group = *this;
    queue.async([group, fn = std::move(fn)]() mutable {
        if (fn)
            fn();
        group.leave();
    });
}

void DispatchGroup::wait()
{
    std::unique_lock lock(m_state->mutex);
    m_state->condition.wait(lock, [&] { return m_state->count == 0; });
}

bool DispatchGroup::waitFor(double seconds)
{
    // Positive infinity waits without limit. NaN and negative values only test the count, and
    // finite waits are capped at 1e9 seconds.
    if (!std::isfinite(seconds) && seconds > 0) {
        wait();
        return true;
    }
    const auto timeout = std::chrono::duration<double>(std::isfinite(seconds) ? std::max(0.0, std::min(seconds, 1e9)) : 0.0);
    std::unique_lock lock(m_state->mutex);
    return m_state->condition.wait_for(lock, timeout, [&] { return m_state->count == 0; });
}

void DispatchGroup::notify(const DispatchQueue& queue, std::function<void()> fn)
{
    {
        std::lock_guard lock(m_state->mutex);
        // Checking and storing under one lock means the last leave cannot slip in between and
        // strand the notification.
        if (m_state->count > 0) {
            m_state->notifications.emplace_back(queue, std::move(fn));
            return;
        }
    }
    queue.async(std::move(fn));
}

} // namespace platform
