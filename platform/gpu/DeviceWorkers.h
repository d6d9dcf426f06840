#pragma once

// The threads that run the device's passes. Between the loops of a pass they spin for a few tens
// of microseconds while that has been catching the next loop, and otherwise (and always after a
// pass's last loop) sleep in the kernel at once, so a device that is not drawing costs the rest
// of the desktop nothing. Each worker sleeps on a word of its own, so a loop that invites a few
// wakes those few and leaves the rest asleep.
//
// The caller always takes part, and a loop ends when its chunks are done: workers that have not
// woken by then are not waited for. Only one loop uses the workers at a time: a loop started while
// another runs (from another thread, or from inside a loop body) runs on its caller alone, which
// is correct and cannot deadlock. The number of threads taking part follows oneTBB's
// max_allowed_parallelism, so one limit holds for the device and the rest of the process.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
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

    // What comes after a loop: another one of the same pass right away (`Soon`: the workers spin
    // a little to catch it, while that has been paying), or nothing for a while (`Later`, a
    // pass's last loop: they sleep at once, where spinning would burn tens of microseconds on
    // every core for nothing).
    enum class Next { Soon, Later };

    // Chunks are handed out in order from a shared counter, so uneven chunks balance themselves.
    // `grain` 0 picks chunks of about a sixteenth of each taking part thread's share. Exceptions
    // thrown by a body reach the caller (the first one; the rest of the loop still finishes).
    void forEach(uint64_t count, uint64_t grain, const Body& body, Next next = Next::Soon);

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
        Next after = Next::Soon;
        std::atomic<uint64_t> next{0};
        std::exception_ptr failure;
        std::mutex failureMutex;
    };

    void workerMain(unsigned index);
    void runChunks(Loop& loop);
    // Waits until the bell's word is no longer `seen` (a spin of `rounds`, then asleep), and
    // wakes whoever sleeps on a word just changed.
    struct Bell;
    static uint32_t awaitChange(Bell& bell, uint32_t seen, int rounds);
    static void ring(Bell& bell);

    // A word a thread sleeps on, and whether it may be asleep on it (so that one who changes the
    // word calls the kernel only to wake a thread that is there). On a line of its own.
    struct alignas(64) Bell {
        std::atomic<uint32_t> word{0};
        std::atomic<uint32_t> asleep{0};
    };

    std::vector<std::thread> threads_;
    // Worker i's bell holds the ticket of the last loop it was invited to (the loops counted in
    // the upper 24 bits, the number invited in the low byte). Loops invite the first workers, so
    // the ones a small loop leaves out stay asleep and the ones it takes stay warm.
    std::unique_ptr<Bell[]> seats_;
    std::atomic<uint32_t> lastTicket_{0};
    // Workers inside the current loop (the caller sleeps on it while waiting for them), and the
    // ticket of the last loop closed to workers still to come (see workerMain).
    Bell inside_;
    std::atomic<uint32_t> closed_{0};
    Loop* loop_ = nullptr;
    std::atomic<bool> busy_{false};
    std::atomic<bool> timed_{false};
    std::atomic<uint64_t> timedLoops_{0}, callerNs_{0}, bodiesNs_{0}, startNs_{0};
    static constexpr uint32_t kStop = ~uint32_t(0);
};

} // namespace platform::gpu
