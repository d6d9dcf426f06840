/*
 * Checks a counting gate: callers enter and leave drawing work, the gate can be closed, and a
 * waiter learns whether the entered calls left in time. In the quit tests closing comes before
 * waiting, so that no new entry can raise the count while it runs down. The last test reaches the
 * shared guard through the provider and has to leave its count balanced.
 */
#include "core/render/MNDrawingCallGuard.h"
#include "core/render/MNDrawingContextProvider.h"

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The process-wide guard must stay open for the other tests, so these use guards of their own;
// the provider's class calls are the same object's calls on the shared one.

TEST(DrawingCallGuard, WaitReturnsAtOnceWhenNoDrawingCallEverBegan)
{
    MNDrawingCallGuard guard;
    EXPECT_TRUE(guard.drawingCallsAreAvailable());
    // With a count of zero there is nothing to wait for, so even a limit of 0.0 gives true.
    EXPECT_TRUE(guard.blockUntilAllDrawingCallsAreDoneExecuting(0.0));
}

TEST(DrawingCallGuard, AfterPreventingNoNewWorkStartsAndTheFlagStaysDown)
{
    MNDrawingCallGuard guard;
    {
        MNDrawingCallGuard::Scope running(guard);
        ASSERT_TRUE(running);
        EXPECT_EQ(guard.runningDrawingCalls(), 1);
    }
    EXPECT_EQ(guard.runningDrawingCalls(), 0);

    guard.preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
    EXPECT_FALSE(guard.drawingCallsAreAvailable());
    EXPECT_FALSE(guard.tryBeginExecutingDrawingCalls());
    MNDrawingCallGuard::Scope refused(guard);
    EXPECT_FALSE(refused);
    EXPECT_EQ(guard.runningDrawingCalls(), 0);
    EXPECT_TRUE(guard.blockUntilAllDrawingCallsAreDoneExecuting(0.0));
    EXPECT_FALSE(guard.drawingCallsAreAvailable());
}

TEST(DrawingCallGuard, QuitWaitsForARunningCallOnAnotherThread)
{
    MNDrawingCallGuard guard;
    // The call has to enter before the gate closes; tried afterwards, it would be refused and
    // nothing would be left to wait for.
    ASSERT_TRUE(guard.tryBeginExecutingDrawingCalls());
    guard.preventAnybodyFromExecutingDrawingCallsFromThisPointForward();

    std::atomic<bool> waiterStarted{false};
    std::atomic<int> result{-1};
    std::thread quitting([&] {
        waiterStarted = true;
        result = guard.blockUntilAllDrawingCallsAreDoneExecuting(600.0) ? 1 : 0;
    });
    // The flag shows only that the thread has started, not that it is waiting yet. Either order
    // gives 1: a leave that comes first brings the count to 0 before the wait looks at it.
    while (!waiterStarted)
        std::this_thread::yield();
    guard.didEndExecutingDrawingCalls();
    quitting.join();
    EXPECT_EQ(result.load(), 1);
}

TEST(DrawingCallGuard, QuitGivesUpOnACallThatNeverEndsAndSaysSo)
{
    rendertest::LogCapture log;
    MNDrawingCallGuard guard;
    guard.willBeginExecutingDrawingCalls();
    guard.preventAnybodyFromExecutingDrawingCallsFromThisPointForward();
    EXPECT_FALSE(guard.blockUntilAllDrawingCallsAreDoneExecuting(0.001));
    EXPECT_TRUE(log.contains("Drawing calls still running"));
    // A stray leave without an enter never lets a later waiter pass early.
    guard.didEndExecutingDrawingCalls();
    guard.didEndExecutingDrawingCalls();
    EXPECT_EQ(guard.runningDrawingCalls(), 0);
}

TEST(DrawingCallGuard, TheProviderAnswersForTheProcessWideGuard)
{
    EXPECT_TRUE(MNDrawingContextProvider::drawingCallsAreAvailable());
    MNDrawingContextProvider::willBeginExecutingDrawingCalls();
    // Exactly 1 holds only while nothing else in the process is inside a drawing call.
    EXPECT_EQ(MNDrawingCallGuard::shared().runningDrawingCalls(), 1);
    MNDrawingContextProvider::didEndExecutingDrawingCalls();
    EXPECT_TRUE(MNDrawingContextProvider::blockUntilAllDrawingCallsAreDoneExecuting(0.0));
}
