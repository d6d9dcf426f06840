#include "platform/gpu/DeviceWorkers.h"

#include <gtest/gtest.h>
#include <oneapi/tbb/global_control.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::gpu::DeviceWorkers;

namespace {

// Every index visited exactly once, for counts around the chunk sizes and the thread count.
TEST(DeviceWorkers, VisitsEveryIndexOnceWhateverTheCountAndGrain)
{
    DeviceWorkers workers(4);
    for (uint64_t count : {0u, 1u, 2u, 3u, 5u, 17u, 64u, 1000u, 4097u})
        for (uint64_t grain : {0u, 1u, 3u, 1024u}) {
            std::vector<std::atomic<int>> seen(count);
            workers.forEach(count, grain, [&](uint64_t begin, uint64_t end) {
                ASSERT_LE(begin, end);
                ASSERT_LE(end, count);
                for (uint64_t i = begin; i < end; ++i)
                    seen[i].fetch_add(1);
            });
            for (uint64_t i = 0; i < count; ++i)
                ASSERT_EQ(seen[i].load(), 1) << "count " << count << " grain " << grain << " index " << i;
        }
}

// Tiny loops one after another: most finish before some invited workers have even woken, and
// those must leave a loop closed in the meantime (or a later one) alone, whenever they come.
TEST(DeviceWorkers, WorkersThatComeLateLeaveClosedLoopsAlone)
{
    DeviceWorkers workers(4);
    uint64_t expected = 0;
    std::atomic<uint64_t> sum{0};
    for (uint64_t round = 0; round < 20000; ++round) {
        const uint64_t count = 2 + round % 5;
        std::vector<std::atomic<int>> seen(count);
        workers.forEach(count, 1, [&](uint64_t begin, uint64_t end) {
            for (uint64_t i = begin; i < end; ++i) {
                seen[i].fetch_add(1);
                sum += i;
            }
        });
        for (uint64_t i = 0; i < count; ++i) {
            ASSERT_EQ(seen[i].load(), 1) << "round " << round << " index " << i;
            expected += i;
        }
    }
    EXPECT_EQ(sum.load(), expected);
}

// A loop started from inside a loop body, or from another thread while one runs, runs on its
// caller rather than waiting for workers that are busy with the outer loop.
TEST(DeviceWorkers, NestedAndConcurrentLoopsFinish)
{
    DeviceWorkers workers(4);
    std::atomic<uint64_t> sum{0};
    workers.forEach(16, 1, [&](uint64_t begin, uint64_t end) {
        for (uint64_t i = begin; i < end; ++i)
            workers.forEach(10, 1, [&](uint64_t b, uint64_t e) { sum += e - b; });
    });
    EXPECT_EQ(sum.load(), 160u);

    sum = 0;
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 200; ++round)
                workers.forEach(100, 1, [&](uint64_t b, uint64_t e) { sum += e - b; });
        });
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(sum.load(), 4u * 200u * 100u);
}

TEST(DeviceWorkers, ReportsTheFirstFailureAfterTheLoopFinishes)
{
    DeviceWorkers workers(4);
    std::atomic<int> ran{0};
    EXPECT_THROW(workers.forEach(64, 1,
                                 [&](uint64_t begin, uint64_t) {
                                     ++ran;
                                     if (begin == 7)
                                         throw std::runtime_error("band failed");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 64);
    // Still usable afterwards.
    std::atomic<int> after{0};
    workers.forEach(64, 1, [&](uint64_t, uint64_t) { ++after; });
    EXPECT_EQ(after.load(), 64);
}

TEST(DeviceWorkers, FollowsTheProcessParallelismLimit)
{
    DeviceWorkers workers(4);
    EXPECT_LE(workers.participants(), 4u);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
    EXPECT_EQ(workers.participants(), 1u);
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    workers.forEach(64, 1, [&](uint64_t, uint64_t) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

// Idle workers sleep: a second with nothing to do costs next to no processor time.
TEST(DeviceWorkers, IdleWorkersDoNotSpin)
{
    DeviceWorkers workers(4);
    workers.forEach(64, 1, [](uint64_t, uint64_t) {});
    const auto cpu = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    };
    const double before = cpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Three spinning workers would burn about 0.9 s here.
    EXPECT_LT(cpu() - before, 0.05);
}

// Workers asleep when a loop starts are all woken for it: every chunk below waits until all the
// threads taking part hold one, which only happens when each has woken. A worker left asleep
// fails the round instead of hanging it.
TEST(DeviceWorkers, WakesEverySleepingWorker)
{
    DeviceWorkers workers(4);
    const unsigned threads = workers.participants();
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 2 ? 3 : 0)); // long enough to sleep
        std::atomic<unsigned> arrived{0};
        std::atomic<unsigned> arrivedInTime{threads};
        workers.forEach(threads, 1, [&](uint64_t, uint64_t) {
            arrived.fetch_add(1);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (arrived.load() < threads)
                if (std::chrono::steady_clock::now() > deadline) {
                    arrivedInTime = arrived.load();
                    return;
                }
        });
        ASSERT_EQ(arrivedInTime.load(), threads) << "round " << round << ": threads that took part in time";
    }
}

// Loops that invite some of the workers, then all, then a few again, with and without time to
// fall asleep between them: every chunk waits until all of its loop's threads hold one, so each
// loop needs exactly the workers it invited to wake, including ones left out (and asleep) for
// several loops before.
TEST(DeviceWorkers, WakesTheWorkersEachLoopInvitesWhateverTheLoopsBefore)
{
    DeviceWorkers workers(6);
    tbb::global_control all(tbb::global_control::max_allowed_parallelism, 6);
    ASSERT_EQ(workers.participants(), 6u);
    const struct {
        unsigned threads;
        int pauseMs;
    } loops[] = {{2, 0}, {6, 0}, {3, 3}, {6, 3}, {2, 3}, {2, 0}, {5, 0}, {6, 3}, {3, 0}, {4, 3}, {6, 0}, {2, 3}};
    for (int round = 0; round < 5; ++round)
        for (const auto& loop : loops) {
            std::this_thread::sleep_for(std::chrono::milliseconds(loop.pauseMs));
            std::atomic<unsigned> arrived{0};
            std::atomic<unsigned> arrivedInTime{loop.threads};
            workers.forEach(loop.threads, 1, [&](uint64_t, uint64_t) {
                arrived.fetch_add(1);
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (arrived.load() < loop.threads)
                    if (std::chrono::steady_clock::now() > deadline) {
                        arrivedInTime = arrived.load();
                        return;
                    }
            }, round % 2 ? DeviceWorkers::Next::Later : DeviceWorkers::Next::Soon);
            ASSERT_EQ(arrivedInTime.load(), loop.threads) << "round " << round << ", a loop of " << loop.threads << " threads";
        }
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + 1e-6 * double(t.tv_nsec);
}

void burnCpuMs(double ms)
{
    const double end = threadCpuMs() + ms;
    while (threadCpuMs() < end) {
    }
}

// Loop times count only while enabled; the bodies' time on every thread is summed once (a loop
// inside a body is that body's time, not a loop of its own), and the caller's time covers its
// share of the bodies.
TEST(DeviceWorkers, TimesItsLoopsOnlyWhenAsked)
{
    DeviceWorkers workers(4);
    workers.forEach(8, 1, [](uint64_t, uint64_t) { burnCpuMs(1); });
    EXPECT_EQ(workers.loopTimes().loops, 0u);
    EXPECT_EQ(workers.loopTimes().bodiesNs, 0u);

    workers.setTimed(true);
    workers.forEach(8, 1, [&](uint64_t begin, uint64_t end) {
        burnCpuMs(2 * double(end - begin));
        workers.forEach(4, 1, [](uint64_t, uint64_t) {});
    });
    {
        tbb::global_control limit(tbb::global_control::max_allowed_parallelism, 1);
        workers.forEach(3, 1, [](uint64_t begin, uint64_t end) { burnCpuMs(2 * double(end - begin)); });
    }
    workers.setTimed(false);
    const DeviceWorkers::LoopTimes times = workers.loopTimes();
    EXPECT_EQ(times.loops, 2u);
    EXPECT_GE(times.bodiesNs, uint64_t(22e6));
    EXPECT_GE(times.callerNs, uint64_t(6e6));
    EXPECT_LE(times.callerNs, times.bodiesNs + uint64_t(5e6));
}

} // namespace
