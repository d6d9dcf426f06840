#include "platform/gpu/DeviceWorkers.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <climits>
#include <cstdint>
#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// The kernel's wait and wake on a word, called directly: the standard library's waits first yield
// the core a dozen times, each a trip through the kernel that a worker about to sleep anyway
// pays for with processor time.
void sleepWhile(std::atomic<uint32_t>& word, uint32_t seen)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

void wakeAll(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

} // namespace

// Waits until the bell's word no longer holds `seen`: a spin of `rounds`, then a sleep. The
// sleeper says so before its last look at the word, and the ringer changes the word before it
// looks whether anyone sleeps: one of the two always sees the other.
uint32_t DeviceWorkers::awaitChange(Bell& bell, uint32_t seen, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        const uint32_t now = bell.word.load(std::memory_order_acquire);
        if (now != seen)
            return now;
        relax();
    }
    for (;;) {
        bell.asleep.store(1, std::memory_order_seq_cst);
        const uint32_t now = bell.word.load(std::memory_order_seq_cst);
        if (now != seen) {
            bell.asleep.store(0, std::memory_order_relaxed);
            return now;
        }
        sleepWhile(bell.word, seen);
    }
}

void DeviceWorkers::ring(Bell& bell)
{
    if (bell.asleep.load(std::memory_order_seq_cst))
        wakeAll(bell.word);
}

namespace {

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

// Whether the loop of ticket `closed` is the loop of ticket `ticket` or a later one: tickets
// count loops in their upper 24 bits (wrapping), and a worker is never more than a few loops
// behind.
bool closedSince(uint32_t closed, uint32_t ticket)
{
    return (((closed >> 8) - (ticket >> 8)) & 0x800000u) == 0;
}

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
    seats_ = std::make_unique<Bell[]>(workers);
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads_.emplace_back([this, i] { workerMain(i); });
}

DeviceWorkers::~DeviceWorkers()
{
    for (size_t i = 0; i < threads_.size(); ++i) {
        seats_[i].word.store(kStop, std::memory_order_seq_cst);
        wakeAll(seats_[i].word);
    }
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
    Bell& seat = seats_[index];
    uint32_t seen = 0;
    // A worker spins only while that has been paying: when the last wait took longer than a
    // spin lasts (the next loop of a frame came after the caller's own set-up, or the next
    // frame came), spinning first would only have burnt the core, so the next wait sleeps at
    // once; a wait short enough to have been caught brings the spin back. After a pass's last
    // loop it sleeps at once whatever the last wait was.
    using Clock = std::chrono::steady_clock;
    constexpr auto kSpinPays = std::chrono::microseconds(20);
    int rounds = kSpinRounds;
    for (;;) {
        const Clock::time_point waiting = Clock::now();
        seen = awaitChange(seat, seen, rounds);
        rounds = Clock::now() - waiting < kSpinPays ? kSpinRounds : 0;
        if (seen == kStop)
            return;
        // A worker that comes after the caller has closed the loop (every chunk was taken
        // without it) leaves without touching it: the caller does not wait for workers that are
        // slow to wake, which on a busy system can be milliseconds.
        inside_.word.fetch_add(1, std::memory_order_seq_cst);
        if (!closedSince(closed_.load(std::memory_order_seq_cst), seen)) {
            Loop& loop = *loop_;
            if (loop.after == Next::Later)
                rounds = 0;
            runChunks(loop);
        }
        if (inside_.word.fetch_sub(1, std::memory_order_seq_cst) == 1)
            ring(inside_);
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

void DeviceWorkers::forEach(uint64_t count, uint64_t grain, const Body& body, Next next)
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
    loop.after = next;
    loop_ = &loop;
    // The loop count wraps before it could spell kStop.
    const uint32_t ticket = (((lastTicket_.load(std::memory_order_relaxed) >> 8) + 1) % 0xffffffu) << 8 | invited;
    lastTicket_.store(ticket, std::memory_order_relaxed);
    // The caller wakes the invited workers that sleep itself, though that costs it microseconds
    // each before it can start: handing the waking on to the first worker woken saved that, but
    // on a busy system that worker may wait milliseconds for a core, and the rest with it. The
    // workers not invited are not disturbed.
    for (unsigned i = 0; i < invited; ++i) {
        seats_[i].word.store(ticket, std::memory_order_seq_cst);
        ring(seats_[i]);
    }
    if (timed)
        startNs_.fetch_add(threadCpuNs() - callerStart, std::memory_order_relaxed);
    runChunks(loop);
    // Every chunk has been taken: the loop closes to workers still to come, and the caller waits
    // only for those inside it.
    closed_.store(ticket, std::memory_order_seq_cst);
    for (uint32_t in = inside_.word.load(std::memory_order_seq_cst); in != 0; in = inside_.word.load(std::memory_order_seq_cst))
        awaitChange(inside_, in, kSpinRounds);
    loop_ = nullptr;
    if (loop.failure)
        std::rethrow_exception(loop.failure);
}

} // namespace platform::gpu
