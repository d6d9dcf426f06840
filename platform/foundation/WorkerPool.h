#pragma once

// Internal: the threads behind the global dispatch queues. Two lanes: interactive work is
// always taken before other work. Delayed work waits in the pool, not on a run loop, so
// after() on a global queue works in processes that never run their main loop.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool {
public:
    enum class Lane { Interactive = 0, Other = 1 };
    using Clock = std::chrono::steady_clock;

    // The process-wide pool, started on first use and never stopped (work may still be
    // queued while the process exits).
    static WorkerPool& shared();

    explicit WorkerPool(std::size_t threadCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(Lane lane, std::function<void()> work);
    void submitAfter(Clock::time_point when, Lane lane, std::function<void()> work);
    std::size_t threadCount() const { return m_threads.size(); }

private:
    struct Delayed {
        Clock::time_point when;
        std::uint64_t sequence;
        Lane lane;
        std::function<void()> work;
    };
    struct LaterFirst {
        bool operator()(const Delayed& a, const Delayed& b) const
        {
            return a.when != b.when ? a.when > b.when : a.sequence > b.sequence;
        }
    };

    void run();
    void promoteDueLocked(Clock::time_point now);

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<std::function<void()>> m_lanes[2];
    std::priority_queue<Delayed, std::vector<Delayed>, LaterFirst> m_delayed;
    std::uint64_t m_nextSequence = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace platform
