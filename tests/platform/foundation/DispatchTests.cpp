/*
 * Exercises parallel loops, queues, groups, semaphores and the main run loop by counting what ran,
 * on which thread and in what order. Parallel loops return only when their work is done, so their
 * results are read straight afterwards. Work sent to the main queue runs only while the test
 * drives the run loop, which is why those tests call it before they look at results. Waits that
 * could hang carry a 30-second limit in most places, turning a deadlock into a failure.
 */
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/DispatchGroup.h"
#include "platform/foundation/DispatchSemaphore.h"
#include "platform/foundation/ParallelRange.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace platform;

TEST(Dispatch, ApplyVisitsEveryIndexOnceFromSeveralThreads)
{
    constexpr std::size_t kCount = 10000;
    std::vector<std::atomic<int>> visits(kCount);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    Dispatch::apply(kCount, [&](std::size_t i) {
        // Relaxed order is enough for a plain count, since the counters are read only after the
        // loop has returned.
        visits[i].fetch_add(1, std::memory_order_relaxed);
        // Enough work per item that the pool spreads it over its threads.
        volatile double sink = 0;
        for (int k = 0; k < 2000; ++k)
            sink = sink + k * 0.5;
        // Inserting into a set from several threads at once is a data race, so the insertions take
        // turns.
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(visits[i].load(), 1) << "index " << i;
    // With one hardware thread, or an unknown number reported as 0, a second thread cannot be
    // expected.
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(threads.size(), 1u);
    }
}

TEST(Dispatch, ApplyHandlesZeroAndOneAndNestsInsideWorkers)
{
    int calls = 0;
    Dispatch::apply(0, [&](std::size_t) { ++calls; });
    // Adding the index plus one makes the total 1 only if index 0 ran once and the empty loop
    // above never called its body.
    Dispatch::apply(1, [&](std::size_t i) { calls += static_cast<int>(i) + 1; });
    EXPECT_EQ(calls, 1);

    // Parallel loops started from worker threads, inside parallel loops, while this thread waits.
    std::atomic<long> sum {0};
    DispatchGroup group;
    for (int job = 0; job < 4; ++job)
        group.async(Dispatch::globalQueue(QualityOfService::UserInitiated), [&] {
            Dispatch::apply(8, [&](std::size_t) {
                Dispatch::apply(100, [&](std::size_t i) { sum += static_cast<long>(i); });
            });
        });
    ASSERT_TRUE(group.waitFor(30.0));
    // The indices 0 to 99 add up to 4950, and 4 jobs of 8 outer steps repeat that 32 times:
    // 158400.
    EXPECT_EQ(sum.load(), 4L * 8 * 4950);
}

TEST(Dispatch, ParallelRangeCoversEveryIndexOnceInNonEmptyChunks)
{
    struct Case {
        std::int64_t first, last, grain;
    };
    // Covers an empty and a reversed range, single items, a grain larger than the range, a
    // negative start and a grain of zero.
    const Case cases[] = {
        {0, 0, 16}, {5, 3, 1}, {0, 1, 16}, {0, 10, 1000}, {0, 1000, 16}, {-37, 1000, 7}, {0, 100, 0}, {10, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.first << ", " << c.last << ") by " << c.grain);
        // The reversed range from 5 to 3 has length -2, which is clamped to 0: it must behave as
        // an empty one.
        const std::int64_t length = std::max<std::int64_t>(0, c.last - c.first);
        std::vector<std::atomic<int>> visits(static_cast<std::size_t>(length));
        std::mutex mutex;
        std::vector<std::pair<std::int64_t, std::int64_t>> chunks;
        parallelForRange(c.first, c.last, c.grain, [&](std::int64_t begin, std::int64_t end) {
            // Subtracting the start maps the range onto the counters, so index -37 lands in slot
            // 0.
            for (std::int64_t i = begin; i < end; ++i)
                visits[static_cast<std::size_t>(i - c.first)].fetch_add(1, std::memory_order_relaxed);
            std::lock_guard lock(mutex);
            chunks.emplace_back(begin, end);
        });
        for (std::int64_t i = 0; i < length; ++i)
            ASSERT_EQ(visits[static_cast<std::size_t>(i)].load(), 1) << "index " << c.first + i;
        // An empty range must not call the body at all, not even with an empty chunk.
        EXPECT_EQ(chunks.empty(), length == 0);
        for (const auto& [begin, end] : chunks) {
            EXPECT_GE(begin, c.first);
            EXPECT_LE(end, c.last);
            EXPECT_GT(end, begin);
        }
    }

    // Inside a parallel loop, as a render's tiles run their rows in parallel; what the caller
    // wrote before is read by every chunk, and what the chunks wrote is read after.
    std::vector<int> rows(64 * 256, 0);
    const int marker = 3;
    // Each tile writes its own 256 entries, so plain ints need no lock: tile 2, row 5 is entry 517
    // and belongs to no other chunk.
    Dispatch::apply(64, [&](std::size_t tile) {
        parallelForRange(0, 256, 16, [&](std::int64_t begin, std::int64_t end) {
            for (std::int64_t y = begin; y < end; ++y)
                rows[tile * 256 + static_cast<std::size_t>(y)] = marker;
        });
    });
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [&](int v) { return v == marker; }));
}

TEST(Dispatch, MainQueueRunsWorkFromWorkersOnTheMainThreadInOrder)
{
    ASSERT_TRUE(isMainThread());
    // Needs no lock, because the blocks that append to it are meant to run one after another on
    // the main thread.
    std::vector<int> order;
    std::atomic<int> done {0};
    std::atomic<bool> allOnMain {true};
    Dispatch::globalQueue(QualityOfService::UserInteractive).async([&] {
        EXPECT_FALSE(isMainThread());
        for (int i = 0; i < 50; ++i)
            Dispatch::mainQueue().async([&, i] {
                if (!isMainThread())
                    allOnMain = false;
                // The append comes before the count, so when the run loop sees 50 the list is
                // complete.
                order.push_back(i);
                ++done;
            });
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return done.load() == 50; }, 30.0));
    EXPECT_TRUE(allOnMain.load());
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(Dispatch, MainQueueSyncFromAWorkerWaitsForTheMainLoop)
{
    std::atomic<bool> finished {false};
    int value = 0;
    std::thread worker([&] {
        Dispatch::mainQueue().sync([&] { value = isMainThread() ? 42 : -1; });
        finished = true;
    });
    // The loop has to run before the join. The worker is blocked in sync until the main thread
    // executes its block, so joining first would leave both waiting for each other.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished.load(); }, 30.0));
    worker.join();
    EXPECT_EQ(value, 42);
    // From the main thread it runs at once.
    Dispatch::mainQueue().sync([&] { value = 7; });
    EXPECT_EQ(value, 7);
}

TEST(Dispatch, AfterOnTheMainQueueAndOnAGlobalQueue)
{
    std::atomic<bool> mainRan {false};
    // Taken before the delay is requested, so the time measured at the end cannot come out shorter
    // than the delay itself.
    const auto start = std::chrono::steady_clock::now();
    Dispatch::after(0.25, Dispatch::mainQueue(), [&] { mainRan = true; });
    RunLoop::main().runOnePass();
    // Only meaningful when the pass itself ran before the delay was over (a loaded machine may
    // stall this thread for longer).
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200)) {
        EXPECT_FALSE(mainRan.load());
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return mainRan.load(); }, 30.0));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

    // A global queue's delayed work runs without anybody driving the main loop.
    DispatchSemaphore done(0);
    std::atomic<bool> onWorker {false};
    Dispatch::after(0.005, Dispatch::globalQueue(QualityOfService::Background), [&] {
        // Stored before the signal, so the waiting thread sees the value once its wait returns.
        onWorker = !isMainThread();
        done.signal();
    });
    ASSERT_TRUE(done.waitFor(30.0));
    EXPECT_TRUE(onWorker.load());
}

TEST(Dispatch, GroupWaitsForAllAndNotifiesOnce)
{
    DispatchGroup group;
    std::atomic<int> finished {0};
    for (int i = 0; i < 16; ++i)
        group.async(Dispatch::globalQueue(QualityOfService::UserInteractive), [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++finished;
        });
    std::atomic<int> notified {0};
    group.notify(Dispatch::mainQueue(), [&] { ++notified; });
    // Blocks the main thread without running its loop, so the notification stays queued until the
    // loop is driven below.
    group.wait();
    EXPECT_EQ(finished.load(), 16);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return notified.load() == 1; }, 30.0));
    // Drains whatever is left, so that a second notification would show up in the count.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(notified.load(), 1);

    // Manual enter/leave, a stray leave ignored, and a timed wait that runs out.
    DispatchGroup manual;
    // If this leave were counted, the balance would be -1, the enter would bring it to 0, and the
    // timed wait below would succeed instead of running out.
    manual.leave();
    manual.enter();
    EXPECT_FALSE(manual.waitFor(0.01));
    manual.leave();
    EXPECT_TRUE(manual.waitFor(0.0));
}

TEST(Dispatch, SemaphoreWithOneSlotGivesExclusiveAccess)
{
    DispatchSemaphore slot(1);
    EXPECT_TRUE(slot.tryWait());
    EXPECT_FALSE(slot.tryWait());
    EXPECT_FALSE(slot.waitFor(0.005));
    // Gives back the slot taken above; without it the workers would wait forever.
    slot.signal();

    std::atomic<int> inside {0};
    std::atomic<int> maximum {0};
    DispatchGroup group;
    for (int i = 0; i < 8; ++i)
        group.async(Dispatch::globalQueue(QualityOfService::UserInteractive), [&] {
            for (int k = 0; k < 50; ++k) {
                slot.wait();
                const int now = ++inside;
                int seen = maximum.load();
                // Raises the maximum to this thread's count. A failed exchange reloads the seen
                // value, and the loop ends once another thread has stored as much or more.
                while (now > seen && !maximum.compare_exchange_weak(seen, now)) {
                }
                // Must come before the signal: the next holder could otherwise count itself while
                // this one is still counted, and the maximum would read 2.
                --inside;
                slot.signal();
            }
        });
    ASSERT_TRUE(group.waitFor(30.0));
    EXPECT_EQ(maximum.load(), 1);
}

TEST(Dispatch, OnceRunsOnceAcrossThreads)
{
    static std::once_flag flag;
    std::atomic<int> runs {0};
    Dispatch::apply(64, [&](std::size_t) { Dispatch::once(flag, [&] { ++runs; }); });
    // A later call with the same flag adds nothing to the 64 calls made in parallel.
    Dispatch::once(flag, [&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}
