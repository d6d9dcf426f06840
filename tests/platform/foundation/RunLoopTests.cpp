/*
 * Pins down what a run loop promises its callers about order, timing, cancellation and threads.
 * Each test but the last builds its own loop around a fresh driver, so the expectations apply to
 * whichever driver the executable supplies. Callbacks capture the test's locals by reference and
 * record what happened; the test then drives the loop itself with runOnePass, runFor, runUntil or
 * runUntilIdle and compares the record. The seconds given to runUntil are upper limits for slow
 * machines, not expected durations.
 */
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopDriverUnderTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace platform;
using Strings = std::vector<std::string>;

TEST(RunLoop, TimerAndEndOfPassObserverFireInPassOrder)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    Strings events;
    RunLoopObserverSlot slot;
    // Read before the timer is scheduled, so the measured span can only be longer than the timer's
    // own delay and the 10 ms check below cannot fail by rounding.
    const auto start = RunLoop::Clock::now();
    RunLoop::Clock::time_point firedAt {};
    loop.scheduleTimer(0.01, false, [&](Timer&) {
        firedAt = RunLoop::Clock::now();
        events.push_back("timer");
        // The first pass has already emptied the slot by the time the timer fires, so the same
        // slot can take a second observer.
        loop.addEndOfPassObserver(slot, [&] { events.push_back("end of the timer's pass"); });
    });
    ASSERT_TRUE(loop.addEndOfPassObserver(slot, [&] { events.push_back("end of the first pass"); }));

    // However loaded the machine, the order is the same; only the wait may be longer.
    EXPECT_TRUE(loop.runUntil([&] { return events.size() >= 3; }, 30.0));

    EXPECT_EQ(events, (Strings {"end of the first pass", "timer", "end of the timer's pass"}));
    EXPECT_GE(firedAt - start, std::chrono::milliseconds(10)); // never early
    // A one-shot observer leaves its slot once it has run; no explicit removal is needed.
    EXPECT_FALSE(slot.isInstalled());
}

TEST(RunLoop, ManyRequestsInOnePassFireOnce)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    RunLoopObserverSlot slot;
    int calls = 0;
    int accepted = 0;
    for (int i = 0; i < 100; ++i)
        accepted += loop.addEndOfPassObserver(slot, [&] { ++calls; }) ? 1 : 0;
    // Only the call that finds the slot empty returns true. The other 99 are refused and add no
    // callback, which lets callers ask for end-of-pass work as often as they like.
    EXPECT_EQ(accepted, 1);
    loop.runOnePass();
    // The second pass shows that the observer was used up by the first one.
    loop.runOnePass();
    EXPECT_EQ(calls, 1);
}

TEST(RunLoop, SlotIsEmptyWhileOneShotCallbackRunsSoItMayReinstall)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    RunLoopObserverSlot slot;
    std::vector<bool> installedDuringCallback;
    // Held in a named std::function so that the callback can pass itself on again. It is captured
    // by reference and must outlive the passes below.
    std::function<void()> callback = [&] {
        installedDuringCallback.push_back(slot.isInstalled());
        // Reinstalls after the first and second call and stops at the third, so the loop can
        // become idle.
        if (installedDuringCallback.size() < 3) {
            EXPECT_TRUE(loop.addEndOfPassObserver(slot, callback));
        }
    };
    loop.addEndOfPassObserver(slot, callback);
    loop.runOnePass();
    // Installed during the observer phase: waits for the next pass, never re-runs in this one.
    EXPECT_EQ(installedDuringCallback.size(), 1u);
    // One call has run and its successor is installed, so the loop is not idle yet: the second and
    // third calls must still happen before this returns.
    loop.runUntilIdle();
    EXPECT_EQ(installedDuringCallback, (std::vector<bool> {false, false, false}));
}

TEST(RunLoop, RemovingObserversAndEmptySlots)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int calls = 0;
    {
        RunLoopObserverSlot empty;
        RunLoop::invalidateAndRemoveObserver(empty); // nothing there: nothing happens
        RunLoopObserverSlot slot;
        // The slot is both the handle for removal and the owner of the registration, so the
        // callback must not run once the slot is emptied or destroyed.
        loop.addEndOfPassObserver(slot, [&] { ++calls; });
        RunLoop::invalidateAndRemoveObserver(slot);
        EXPECT_FALSE(slot.isInstalled());
        RunLoop::invalidateAndRemoveObserver(slot);
        loop.runOnePass();
        EXPECT_EQ(calls, 0);

        // An owner that goes away without removing its observer is not called afterwards.
        auto forgetful = std::make_unique<RunLoopObserverSlot>();
        loop.addEndOfPassObserver(*forgetful, [&] { ++calls; });
        forgetful.reset();
        loop.runOnePass();
        EXPECT_EQ(calls, 0);
    }
    // A slot that outlives its loop stays usable.
    RunLoopObserverSlot survivor;
    {
        // Here the loop dies first. It has to empty the slot on its way out, otherwise the slot
        // would still count as installed and the next loop's request would be refused.
        RunLoop shortLived(makeRunLoopDriverUnderTest());
        shortLived.addEndOfPassObserver(survivor, [&] { ++calls; });
    }
    EXPECT_FALSE(survivor.isInstalled());
    EXPECT_TRUE(loop.addEndOfPassObserver(survivor, [&] { ++calls; }));
    loop.runOnePass();
    // One call, from the second loop: the callback installed in the destroyed loop never ran.
    EXPECT_EQ(calls, 1);
}

TEST(RunLoop, ObserversRunByOrderAndRepeatingOnesEveryPass)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    Strings events;
    RunLoopObserverSlot late, early, repeating;
    // The arguments after the callback are whether it repeats and its order. Installed as 5, 0,
    // -1, the observers must run as -1, 0, 5, so installation order does not decide.
    loop.addEndOfPassObserver(late, [&] { events.push_back("order 5"); }, false, 5);
    loop.addEndOfPassObserver(repeating, [&] { events.push_back("repeating"); }, true, 0);
    loop.addEndOfPassObserver(early, [&] { events.push_back("order -1"); }, false, -1);
    loop.runOnePass();
    loop.runOnePass();
    // The first pass yields three entries; the second adds only the repeating observer's.
    EXPECT_EQ(events, (Strings {"order -1", "repeating", "order 5", "repeating"}));
    EXPECT_TRUE(repeating.isInstalled());
    RunLoop::invalidateAndRemoveObserver(repeating);
    loop.runOnePass();
    EXPECT_EQ(events.size(), 4u);
}

TEST(RunLoop, RepeatingTimerUntilInvalidatedFromItsCallback)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int ticks = 0;
    // The callback is handed its own timer, so it can stop it without capturing the variable that
    // is still being assigned here.
    auto timer = loop.scheduleTimer(0.002, true, [&](Timer& t) {
        if (++ticks == 3)
            t.invalidate();
    });
    EXPECT_TRUE(timer->repeats());
    EXPECT_TRUE(loop.runUntil([&] { return !timer->isValid(); }, 5.0));
    // Twenty milliseconds are ten periods of this timer, so one that survived its invalidation
    // would show up as extra ticks.
    loop.runFor(0.02);
    EXPECT_EQ(ticks, 3);
}

TEST(RunLoop, TimersFireEarliestFirstAndInvalidatedOnesNever)
{
    // Scheduled in fire order and far apart, so a slow or loaded machine (sanitizers, parallel
    // test runs) cannot make a later-scheduled timer legitimately due first.
    RunLoop loop(makeRunLoopDriverUnderTest());
    Strings events;
    loop.scheduleTimer(0.0, false, [&](Timer&) { events.push_back("0"); });
    auto cancelled = loop.scheduleTimer(0.05, false, [&](Timer&) { events.push_back("cancelled"); });
    loop.scheduleTimerAtDate(Date::now().dateByAddingTimeInterval(0.15), 0, [&](Timer&) { events.push_back("date"); });
    loop.scheduleTimer(0.3, false, [&](Timer&) { events.push_back("0.3"); });
    // Invalidated before the loop has run at all, so the timer must be dropped while still
    // waiting, not merely stopped after a first call.
    cancelled->invalidate();
    EXPECT_TRUE(loop.runUntil([&] { return events.size() >= 3; }, 30.0));
    // The third event comes no earlier than 0.3 s, well past the cancelled timer's 0.05 s; the
    // extra run would also catch a late call.
    loop.runFor(0.06);
    EXPECT_EQ(events, (Strings {"0", "date", "0.3"}));
    EXPECT_FALSE(cancelled->isValid());
}

TEST(RunLoop, DistantFutureTimerNeitherFiresNorOverflows)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    bool fired = false;
    // A due time that wrapped around when converted to the loop's clock would lie in the past and
    // fire at once.
    auto timer = loop.scheduleTimerAtDate(Date::distantFuture(), 0, [&](Timer&) { fired = true; });
    loop.runFor(0.01);
    EXPECT_FALSE(fired);
    // The timer must also report a date more than a year ahead, so the far date has not collapsed
    // to something near.
    EXPECT_TRUE(timer->fireDate().isLaterThan(Date::now().dateByAddingTimeInterval(3600.0 * 24 * 365)));
}

TEST(RunLoop, CancelByTargetRemovesOnlyThatTargetsCalls)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    // Both targets hold 0, so only their addresses tell them apart; matching by value would cancel
    // b's requests too.
    int a = 0, b = 0;
    Strings calls;
    loop.performAfterDelay(&a, "refresh", 0.0, [&] { calls.push_back("a refresh"); });
    loop.performAfterDelay(&a, "redraw", 0.005, [&] { calls.push_back("a redraw"); });
    loop.performAfterDelay(&b, "refresh", 0.0, [&] { calls.push_back("b refresh"); });
    loop.performAfterDelay(&b, "redraw", 0.005, [&] { calls.push_back("b redraw"); });
    EXPECT_EQ(loop.pendingPerformRequestCount(&a), 2u);

    loop.cancelPerformRequestsWithTarget(&a);
    EXPECT_EQ(loop.pendingPerformRequestCount(&a), 0u);
    EXPECT_EQ(loop.pendingPerformRequestCount(&b), 2u);
    loop.runFor(0.03);
    EXPECT_EQ(calls, (Strings {"b refresh", "b redraw"}));
    // Requests that have run no longer count as pending.
    EXPECT_EQ(loop.pendingPerformRequestCount(&b), 0u);
}

TEST(RunLoop, CancelOneRequestMatchesTargetSelectorAndArgument)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int target = 0, first = 1, second = 2;
    Strings calls;
    loop.performAfterDelay(&target, "show", 0.0, [&] { calls.push_back("first"); }, &first);
    loop.performAfterDelay(&target, "show", 0.0, [&] { calls.push_back("second"); }, &second);
    loop.performAfterDelay(&target, "hide", 0.0, [&] { calls.push_back("hide"); }, &first);
    // Target, selector and argument must all agree. The second request differs in its argument and
    // the third in its selector, so both survive.
    loop.cancelPerformRequest(&target, "show", &first);
    loop.runUntilIdle();
    EXPECT_EQ(calls, (Strings {"second", "hide"}));
}

TEST(RunLoop, CancelAndRescheduleCoalescesToOneCall)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int owner = 0;
    int calls = 0;
    for (int i = 0; i < 10; ++i) {
        // The first cancel finds nothing, and each later one withdraws the request of the round
        // before. Ten rounds therefore leave one pending call.
        loop.cancelPerformRequest(&owner, "reload");
        loop.performAfterDelay(&owner, "reload", 0.0, [&] { ++calls; });
    }
    loop.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

TEST(RunLoop, PostedWorkRunsInOrderAndWorkPostedDuringAPassWaitsForTheNext)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    Strings events;
    loop.post([&] {
        events.push_back("one");
        // Goes to the next pass even though the current one is still working through its queue;
        // otherwise work that posts itself again could keep a pass from ever ending.
        loop.post([&] { events.push_back("posted by one"); });
    });
    loop.post([&] { events.push_back("two"); });
    loop.runOnePass();
    EXPECT_EQ(events, (Strings {"one", "two"}));
    loop.runOnePass();
    EXPECT_EQ(events.back(), "posted by one");
}

TEST(RunLoop, PostFromAnotherThreadWakesASleepingLoop)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    std::atomic<bool> ran {false};
    std::thread::id ranOn;
    std::thread poster([&] {
        // Gives the loop time to fall asleep first, so the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.post([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    EXPECT_TRUE(loop.runUntil([&] { return ran.load(); }, 10.0));
    // The thread uses locals of this test by reference and must finish before they go away.
    poster.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RunLoop, FileDescriptorSourceFiresWhenReadable)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string received;
    auto source = loop.addFileDescriptorSource(fds[0], [&] {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    // The pipe is still empty and its writer does not exist yet, so this pass must return without
    // waiting for data and without calling the source.
    loop.runOnePass();
    EXPECT_TRUE(received.empty());
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(::write(fds[1], "ping", 4), 4);
    });
    EXPECT_TRUE(loop.runUntil([&] { return received == "ping"; }, 10.0));
    writer.join();

    // The byte written next stays unread in the pipe, so the descriptor is readable and only the
    // removal keeps the callback quiet. Removing the source also comes before the descriptor is
    // closed.
    loop.removeFileDescriptorSource(source);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    loop.runFor(0.01);
    EXPECT_EQ(received, "ping");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(RunLoop, NestedPassFromATimerDoesNotFireARepeatingTimerTwice)
{
    RunLoop loop(makeRunLoopDriverUnderTest());
    int repeatingTicks = 0;
    // The one-shot timer is due first; the pass it runs fires the repeating one, which the
    // outer pass must then leave alone although it was due when that pass began.
    loop.scheduleTimer(0.001, false, [&](Timer&) {
        loop.runOnePass(); // a progress sheet pumping the loop from inside work
    });
    auto repeating = loop.scheduleTimer(0.001, true, [&](Timer&) { ++repeatingTicks; });
    // Makes both 1 ms timers overdue, so the outer pass starts with two timers to fire.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    loop.runOnePass();
    // The nested pass makes the one tick. An outer pass that fired from its list of due timers
    // without looking again would make it two.
    EXPECT_EQ(repeatingTicks, 1);
    repeating->invalidate();
}

TEST(RunLoop, MainLoopBelongsToTheProcessMainThread)
{
    EXPECT_TRUE(RunLoop::main().isLoopThread());
    // Starts as true so that the check fails if the worker never stores its answer.
    bool workerIsLoopThread = true;
    std::thread([&] { workerIsLoopThread = RunLoop::main().isLoopThread(); }).join();
    EXPECT_FALSE(workerIsLoopThread);
}
