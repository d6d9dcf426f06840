/*
 * Runs submitted work on a fixed set of threads that share two lanes and a heap of delayed items,
 * all guarded by one mutex. Each worker loops: it moves due items into their lanes, takes the
 * front of the first non-empty lane, and runs it with the mutex released. Without work it sleeps
 * on the condition variable.
 */
#include "platform/foundation/WorkerPool.h"

#include <algorithm>

namespace platform {

WorkerPool& WorkerPool::shared()
{
    static WorkerPool* pool = new WorkerPool(std::max(2u, std::thread::hardware_concurrency()));
    return *pool;
}

WorkerPool::WorkerPool(std::size_t threadCount)
{
    // Workers may start before this loop ends, which works because m_threads is declared last and
    // run() never touches it.
    m_threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that a worker cannot miss it between checking the flag and going
        // to sleep.
        m_stopping = true;
    }
    m_condition.notify_all();
    for (auto& thread : m_threads)
        thread.join();
}

void WorkerPool::submit(Lane lane, std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_lanes[static_cast<int>(lane)].push_back(std::move(work));
    }
    m_condition.notify_one();
}

void WorkerPool::submitAfter(Clock::time_point when, Lane lane, std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_delayed.push({when, m_nextSequence++, lane, std::move(work)});
    }
    // Every sleeper may be waiting for a later deadline than this one.
    m_condition.notify_all();
}

void WorkerPool::promoteDueLocked(Clock::time_point now)
{
    // Items with equal deadlines leave the heap in submission order, thanks to the sequence
    // number.
    while (!m_delayed.empty() && m_delayed.top().when <= now) {
        // priority_queue::top is const; the work is moved out through a copy of the node.
        Delayed item = m_delayed.top();
        m_delayed.pop();
        m_lanes[static_cast<int>(item.lane)].push_back(std::move(item.work));
    }
}

void WorkerPool::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        promoteDueLocked(Clock::now());
        std::function<void()> work;
        if (!m_lanes[0].empty()) {
            work = std::move(m_lanes[0].front());
            m_lanes[0].pop_front();
        } else if (!m_lanes[1].empty()) {
            work = std::move(m_lanes[1].front());
            m_lanes[1].pop_front();
        }
        if (work) {
            // Work may itself call submit(), which would deadlock on this non-recursive mutex if
            // it were still held.
            lock.unlock();
            work();
            work = nullptr; // captures die outside the lock
            lock.lock();
            continue;
        }
        // Checked only once no work was found, so queued lanes drain before shutdown, while items
        // not yet due are dropped.
        if (m_stopping)
            return;
        if (m_delayed.empty())
            m_condition.wait(lock);
        else
            m_condition.wait_until(lock, m_delayed.top().when);
    }
}

} // namespace platform
