#include "platform/gpu/DeviceWorkers.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <pthread.h>

namespace platform::gpu {

namespace {

// About 20 microseconds of pause instructions on current server processors: long enough to catch
// the next pass of a frame without a trip through the kernel, short enough not to matter when
// none comes.
constexpr int kSpinRounds = 2000;
constexpr unsigned kMostWorkers = 255;

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `word` no longer holds `seen`: a spin of `rounds`, then a futex sleep.
template <typename T>
T awaitChange(const std::atomic<T>& word, T seen, int rounds = kSpinRounds)
{
    for (int i = 0; i < rounds; ++i) {
        const T now = word.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        relax();
    }
    T now = word.load(std::memory_order_acquire);
    while (now == seen) {
        word.wait(seen, std::memory_order_acquire);
        now = word.load(std::memory_order_acquire);
    }
    return now;
}

uint64_t threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// Loop bodies running on this thread (a body's own loops count as that body's time).
thread_local int loopDepth = 0;

// Adds the thread's processor time over its life to `total`, when there is one.
class CpuTimeInto {
public:
    explicit CpuTimeInto(std::atomic<uint64_t>* total) : total_(total), start_(total ? threadCpuNs() : 0) {}
    ~CpuTimeInto()
    {
        if (total_)
            total_->fetch_add(threadCpuNs() - start_, std::memory_order_relaxed);
    }
    CpuTimeInto(const CpuTimeInto&) = delete;
    CpuTimeInto& operator=(const CpuTimeInto&) = delete;

private:
    std::atomic<uint64_t>* total_;
    uint64_t start_;
};

// Marks this thread as inside a loop body.
struct InBody {
    InBody() { ++loopDepth; }
    ~InBody() { --loopDepth; }
    InBody(const InBody&) = delete;
    InBody& operator=(const InBody&) = delete;
};

} // namespace

DeviceWorkers& DeviceWorkers::shared()
{
    // Never destroyed: a pass may still be running on another thread while statics go away.
    static DeviceWorkers* workers = new DeviceWorkers(unsigned(std::max(1, tbb::info::default_concurrency())));
    return *workers;
}

DeviceWorkers::DeviceWorkers(unsigned threadCount)
{
    const unsigned workers = std::min(threadCount > 0 ? threadCount - 1 : 0u, kMostWorkers);
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads_.emplace_back([this, i] { workerMain(i); });
}

DeviceWorkers::~DeviceWorkers()
{
    ticket_.store(kStop, std::memory_order_release);
    ticket_.notify_all();
    for (auto& t : threads_)
        t.join();
}

unsigned DeviceWorkers::participants() const
{
    const size_t allowed = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    return unsigned(std::clamp<size_t>(allowed, 1, threads_.size() + 1));
}

void DeviceWorkers::workerMain(unsigned index)
{
    pthread_setname_np(pthread_self(), "device-worker");
    uint32_t seen = 0;
    // A worker spins only while that has been paying: when the last wait took longer than a
    // spin lasts (the next loop of a frame came after the caller's own set-up, or the next
    // frame came), spinning first would only have burnt the core, so the next wait sleeps at
    // once; a wait short enough to have been caught brings the spin back.
    using Clock = std::chrono::steady_clock;
    constexpr auto kSpinPays = std::chrono::microseconds(20);
    int rounds = kSpinRounds;
    for (;;) {
        const Clock::time_point waiting = Clock::now();
        seen = awaitChange(ticket_, seen, rounds);
        rounds = Clock::now() - waiting < kSpinPays ? kSpinRounds : 0;
        if (seen == kStop)
            return;
        if (index >= (seen & 0xff))
            continue;
        runChunks(*loop_);
        if (working_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            working_.notify_one();
    }
}

DeviceWorkers::LoopTimes DeviceWorkers::loopTimes() const
{
    return {timedLoops_.load(std::memory_order_relaxed), callerNs_.load(std::memory_order_relaxed),
            bodiesNs_.load(std::memory_order_relaxed), startNs_.load(std::memory_order_relaxed)};
}

void DeviceWorkers::runChunks(Loop& loop)
{
    const CpuTimeInto time(loop.timed ? &bodiesNs_ : nullptr);
    const InBody inBody;
    for (;;) {
        const uint64_t c = loop.next.fetch_add(1, std::memory_order_relaxed);
        if (c >= loop.chunks)
            return;
        const uint64_t begin = c * loop.chunk, end = std::min(loop.count, begin + loop.chunk);
        try {
            (*loop.body)(begin, end);
        } catch (...) {
            std::lock_guard<std::mutex> hold(loop.failureMutex);
            if (!loop.failure)
                loop.failure = std::current_exception();
        }

    }
}

void DeviceWorkers::forEach(uint64_t count, uint64_t grain, const Body& body)
{
    if (count == 0)
        return;
    // Only outermost loops are timed: an inner one's time is already its outer body's.
    const bool timed = loopDepth == 0 && timed_.load(std::memory_order_relaxed);
    if (timed)
        timedLoops_.fetch_add(1, std::memory_order_relaxed);
    const uint64_t callerStart = timed ? threadCpuNs() : 0;
    const CpuTimeInto callerTime(timed ? &callerNs_ : nullptr);
    unsigned threads = participants();
    const bool own = threads > 1 && !busy_.exchange(true, std::memory_order_acquire);
    if (!own)
        threads = 1;
    struct Release {
        std::atomic<bool>* flag;
        ~Release()
        {
            if (flag)
                flag->store(false, std::memory_order_release);
        }
    } release{own ? &busy_ : nullptr};
    const uint64_t chunk = grain ? grain : std::max<uint64_t>(1, count / (uint64_t(threads) * 16));
    const uint64_t chunks = (count + chunk - 1) / chunk;
    const unsigned invited = unsigned(std::min<uint64_t>(threads, chunks)) - 1;
    if (invited == 0) {
        // Timed as a body, so a one-thread frame divides like a many-thread one.
        const CpuTimeInto time(timed ? &bodiesNs_ : nullptr);
        const InBody inBody;
        body(0, count);
        return;
    }
    Loop loop;
    loop.timed = timed;
    loop.body = &body;
    loop.count = count;
    loop.chunk = chunk;
    loop.chunks = chunks;
    loop_ = &loop;
    working_.store(invited, std::memory_order_relaxed);
    // The loop count wraps before it could spell kStop.
    const uint32_t ticket = (((ticket_.load(std::memory_order_relaxed) >> 8) + 1) % 0xffffffu) << 8 | invited;
    ticket_.store(ticket, std::memory_order_release);
    // The caller wakes every sleeping worker itself, though that costs it tens of microseconds
    // on some systems before it can start: handing the waking on to the first worker woken
    // saved that, but on a busy system that worker may wait milliseconds for a core, and the
    // rest with it.
    ticket_.notify_all();
    if (timed)
        startNs_.fetch_add(threadCpuNs() - callerStart, std::memory_order_relaxed);
    runChunks(loop);
    for (uint32_t left = working_.load(std::memory_order_acquire); left != 0; left = working_.load(std::memory_order_acquire))
        awaitChange(working_, left);
    loop_ = nullptr;
    if (loop.failure)
        std::rethrow_exception(loop.failure);
}

} // namespace platform::gpu
