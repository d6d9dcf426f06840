#pragma once

// The threads that run the device's passes. Between passes they spin for a few tens of
// microseconds (a frame's next pass usually follows at once) and then sleep in the kernel, so a
// device that is not drawing costs the rest of the desktop nothing.
//
// The caller always takes part. Only one loop uses the workers at a time: a loop started while
// another runs (from another thread, or from inside a loop body) runs on its caller alone, which
// is correct and cannot deadlock. The number of threads taking part follows oneTBB's
// max_allowed_parallelism, so one limit holds for the device and the rest of the process.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gpu {

class DeviceWorkers {
public:
    // body(begin, end) over [0, count) in chunks of at least `grain` items.
    using Body = std::function<void(uint64_t begin, uint64_t end)>;

    // Started on first use and never stopped: passes may run while the process exits.
    static DeviceWorkers& shared();

    explicit DeviceWorkers(unsigned threadCount);
    ~DeviceWorkers();
    DeviceWorkers(const DeviceWorkers&) = delete;
    DeviceWorkers& operator=(const DeviceWorkers&) = delete;

    // Chunks are handed out in order from a shared counter, so uneven chunks balance themselves.
    // `grain` 0 picks chunks of about a sixteenth of each taking part thread's share. Exceptions
    // thrown by a body reach the caller (the first one; the rest of the loop still finishes).
    void forEach(uint64_t count, uint64_t grain, const Body& body);

    // Threads that would take part in a loop started now, the caller included.
    unsigned participants() const;

    // Processor time of the loops, for measuring how a frame divides between work only its
    // caller does and work the loops spread. Counted only while enabled (it reads the thread's
    // processor clock at each loop's start and end on every thread taking part). Loops started
    // inside a loop body count as part of that body.
    struct LoopTimes {
        uint64_t loops = 0;    // outermost loops run
        uint64_t callerNs = 0; // their callers' processor time from start to return
        uint64_t bodiesNs = 0; // processor time every taking part thread spent taking chunks
        uint64_t startNs = 0;  // the callers' processor time starting the loops they shared
                               // (inviting and waking the workers), before taking chunks
    };
    void setTimed(bool timed) { timed_.store(timed, std::memory_order_relaxed); }
    LoopTimes loopTimes() const;


private:
    struct Loop {
        const Body* body = nullptr;
        uint64_t count = 0, chunk = 1, chunks = 0;
        bool timed = false;
        std::atomic<uint64_t> next{0};
        std::exception_ptr failure;
        std::mutex failureMutex;
    };

    void workerMain(unsigned index);
    void runChunks(Loop& loop);

    std::vector<std::thread> threads_;
    // The low byte says how many workers the current loop invites; the rest counts loops, so a
    // worker reads both in one load and never joins a loop it was not asked to.
    std::atomic<uint32_t> ticket_{0};
    std::atomic<uint32_t> working_{0};
    Loop* loop_ = nullptr;
    std::atomic<bool> busy_{false};
    std::atomic<bool> timed_{false};
    std::atomic<uint64_t> timedLoops_{0}, callerNs_{0}, bodiesNs_{0}, startNs_{0};
    static constexpr uint32_t kStop = ~uint32_t(0);
};

} // namespace platform::gpu
