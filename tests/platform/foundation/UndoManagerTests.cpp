/*
 * Checks the undo manager through the setters of a swatch, so the tests cover registration,
 * grouping and the change path together. The first registration in a run loop pass opens an
 * automatic group that closes when the pass ends, so endPass() is what separates one undo step
 * from the next. Tests that leave it out, or that hold an explicit group open across it, check the
 * borders of that rule. The fixture drains the main run loop before and after a test, because that
 * loop is shared by the whole process.
 */
#include "Swatch.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using foundationtest::Swatch;
using platform::RunLoop;
using platform::UndoManager;

namespace {

// Gives a test one manager and one swatch, which starts with the name "a", opacity 1.0 and a
// default origin. The expectations after an undo refer to these values.
class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs what earlier code left on the shared main loop, so it cannot fire during this
        // test's first pass.
        RunLoop::main().runUntilIdle();
        undo = UndoManager::create();
        swatch = Swatch::create("a");
        swatch->setUndoManager(undo);
    }
    void TearDown() override
    {
        // Teardown makes the swatch drop its manager; the fixture still holds it while the loop
        // runs the remaining end-of-pass work.
        swatch->teardown();
        RunLoop::main().runUntilIdle();
    }
    // Ends the current pass of the run loop, as the event loop does after each user event.
    static void endPass() { RunLoop::main().runOnePass(); }

    std::shared_ptr<UndoManager> undo;
    std::shared_ptr<Swatch> swatch;
};

} // namespace

// The first pass changes opacity and name, the second the origin, which makes two steps. Undo
// takes the origin first, then the other two together, and redo replays them in the opposite
// order.
TEST_F(UndoManagerTest, RegistrationsOfOnePassUndoAsOneStepAndRedoRestores)
{
    swatch->setOpacity(0.5f);
    swatch->setName("b");
    EXPECT_EQ(undo->groupingLevel(), 1); // the pass's automatic group
    endPass();
    EXPECT_EQ(undo->groupingLevel(), 0);
    swatch->setOrigin({1, 1});
    endPass();
    ASSERT_EQ(undo->undoCount(), 2u);

    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(swatch->origin(), platform::Point());
    EXPECT_EQ(swatch->name(), "b");
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(swatch->opacity(), 1.0f);
    EXPECT_EQ(swatch->name(), "a");
    EXPECT_FALSE(undo->canUndo());
    // With nothing left, undo() reports false instead of failing.
    EXPECT_FALSE(undo->undo());

    ASSERT_TRUE(undo->canRedo());
    EXPECT_TRUE(undo->redo());
    EXPECT_EQ(swatch->opacity(), 0.5f);
    EXPECT_EQ(swatch->name(), "b");
    EXPECT_TRUE(undo->redo());
    EXPECT_EQ(swatch->origin(), platform::Point(1, 1));
    EXPECT_FALSE(undo->canRedo());
    // ...and undo works again after the redo.
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(swatch->origin(), platform::Point());
}

// There is no endPass() before the undo: the group is still open at level 1, and undo() has to
// close it to have a step to take back. The later end of the pass must not add another step, hence
// the counts of 0 and 1.
TEST_F(UndoManagerTest, UndoInTheSamePassClosesTheAutomaticGroupFirst)
{
    swatch->setOpacity(0.5f);
    EXPECT_TRUE(undo->canUndo());
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(swatch->opacity(), 1.0f);
    EXPECT_EQ(undo->groupingLevel(), 0);
    endPass();
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_EQ(undo->redoCount(), 1u);
}

TEST_F(UndoManagerTest, ExplicitGroupNestsInThePassAndUndoWaitsForIt)
{
    swatch->setOpacity(0.5f);
    undo->beginUndoGrouping();
    // Level 1 is the automatic group opened by the opacity change, level 2 the explicit one inside
    // it.
    EXPECT_EQ(undo->groupingLevel(), 2);
    swatch->setName("inner");
    EXPECT_FALSE(undo->undo()); // refused while an explicit group is open
    undo->endUndoGrouping();
    EXPECT_EQ(undo->groupingLevel(), 1);
    // Registered after the inner group closed, but still inside the automatic one, so all three
    // changes form a single step.
    swatch->setOrigin({2, 2});
    endPass();
    ASSERT_EQ(undo->undoCount(), 1u);
    undo->undo();
    EXPECT_EQ(swatch->opacity(), 1.0f);
    EXPECT_EQ(swatch->name(), "a");
    EXPECT_EQ(swatch->origin(), platform::Point());
}

TEST_F(UndoManagerTest, GroupOpenOverSeveralPassesIsOneStep)
{
    // No change came before, yet the level is 2 after the first pass: beginning a group opens the
    // automatic one around it too.
    undo->beginUndoGrouping(); // a drag begins
    swatch->setOrigin({1, 0});
    endPass();
    EXPECT_EQ(undo->groupingLevel(), 2);
    swatch->setOrigin({2, 0});
    endPass();
    undo->endUndoGrouping(); // the drag ends
    endPass();
    EXPECT_EQ(undo->groupingLevel(), 0);
    ASSERT_EQ(undo->undoCount(), 1u);
    // One call takes back both moves, newest first: from {2, 0} to {1, 0} and then to the default
    // origin.
    undo->undo();
    EXPECT_EQ(swatch->origin(), platform::Point());
}

TEST_F(UndoManagerTest, AGroupHeldOpenOverPassesLetsTheLoopGoIdle)
{
    undo->beginUndoGrouping(); // a drag begins; the pointer then rests
    swatch->setOrigin({1, 0});
    endPass();
    // A second pass without any change: by now the manager must have stopped asking to be called
    // at the end of a pass, although its group is still open.
    endPass();
    EXPECT_FALSE(RunLoop::main().hasPendingOneShotObservers()) << "the open group must not wake every pass";
    EXPECT_EQ(undo->groupingLevel(), 2);
    swatch->setOrigin({2, 0});
    undo->endUndoGrouping(); // the drag ends: the step closes with this pass
    EXPECT_EQ(undo->groupingLevel(), 1);
    // Closing the explicit group has to ask for the end of the pass again, or the automatic group
    // would stay open at level 1.
    EXPECT_TRUE(RunLoop::main().hasPendingOneShotObservers());
    endPass();
    EXPECT_EQ(undo->groupingLevel(), 0);
    ASSERT_EQ(undo->undoCount(), 1u);
    undo->undo();
    EXPECT_EQ(swatch->origin(), platform::Point());
}

// The empty group still posts its closing notification, but it adds no step: the count stays at
// the 1 that came from the opacity change.
TEST_F(UndoManagerTest, EmptyGroupsAreDropped)
{
    swatch->setOpacity(0.5f);
    endPass();
    int closed = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        UndoManager::kDidCloseGroupNotification, undo.get(), [&](const platform::Notification&) { ++closed; });
    undo->beginUndoGrouping();
    undo->endUndoGrouping();
    endPass();
    EXPECT_EQ(undo->undoCount(), 1u);
    EXPECT_GT(closed, 0);
    EXPECT_EQ(undo->groupingLevel(), 0);
}

// The first step holds actions on both swatches, the second one on the other swatch alone. Once
// that swatch is gone, a single undo() must pass over the second step and restore the opacity from
// the first.
TEST_F(UndoManagerTest, ActionsOnADeadTargetAreSkipped)
{
    auto other = Swatch::create("other");
    other->setUndoManager(undo);
    swatch->setOpacity(0.5f);
    other->setOpacity(0.25f);
    endPass();
    other->setName("gone");
    endPass();
    other->teardown();
    // Drops the test's last reference. The test relies on registered actions not keeping their
    // target alive.
    other.reset();

    // The newest step touched only the dead swatch: it is no step any more.
    EXPECT_TRUE(undo->canUndo());
    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(swatch->opacity(), 1.0f);
    EXPECT_FALSE(undo->canUndo());
}

// The redo step left by the undo describes a state that no longer follows from the present one
// once the name changes, so it is discarded.
TEST_F(UndoManagerTest, NewChangeAfterUndoClearsRedo)
{
    swatch->setOpacity(0.5f);
    endPass();
    undo->undo();
    ASSERT_TRUE(undo->canRedo());
    swatch->setName("new");
    endPass();
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, SwitchesCleanUpAndLevels)
{
    // Disabling is counted: after two calls, one enable is not enough, so the change to 0.4 is not
    // registered either.
    undo->disableUndoRegistration();
    undo->disableUndoRegistration();
    swatch->setOpacity(0.5f);
    undo->enableUndoRegistration();
    swatch->setOpacity(0.4f);
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    undo->enableUndoRegistration();
    endPass();
    EXPECT_EQ(undo->undoCount(), 0u);

    // Three steps lead from 0.4 to 0.1, 0.2 and 0.3, and the limit keeps the newest two. Undoing
    // both gives 0.2 and then 0.1; the way back to 0.4 is lost.
    undo->setLevelsOfUndo(2);
    for (float v : {0.1f, 0.2f, 0.3f}) {
        swatch->setOpacity(v);
        endPass();
    }
    EXPECT_EQ(undo->undoCount(), 2u);
    undo->undo();
    undo->undo();
    EXPECT_EQ(swatch->opacity(), 0.1f); // the oldest step was dropped

    auto other = Swatch::create("other");
    other->setUndoManager(undo);
    swatch->setName("x");
    other->setName("y");
    endPass();
    // Both names changed in one step. Removing one target's actions leaves the rest of the step
    // usable, so "x" goes back to "a" while "y" stays.
    undo->removeAllActionsWithTarget(other);
    undo->undo();
    EXPECT_EQ(swatch->name(), "a");
    EXPECT_EQ(other->name(), "y");

    // Removing all actions also lifts a disabled registration, without a matching enable call.
    undo->disableUndoRegistration();
    undo->removeAllActions();
    EXPECT_TRUE(undo->isUndoRegistrationEnabled());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    other->teardown();
}

TEST_F(UndoManagerTest, NotificationsNamesAndStatesDuringUndoAndRedo)
{
    std::vector<std::string> heard;
    std::vector<platform::ObserverToken> tokens;
    for (const char* name : {UndoManager::kWillUndoNotification, UndoManager::kDidUndoNotification,
                             UndoManager::kWillRedoNotification, UndoManager::kDidRedoNotification})
        tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, undo.get(), [&](const platform::Notification& n) { heard.push_back(n.name); }));

    swatch->setOpacity(0.5f);
    // Called while the pass's group is still open, so the name belongs to the step with the
    // opacity change.
    undo->setActionName("Fade");
    endPass();
    EXPECT_EQ(undo->undoActionName(), "Fade");

    bool sawUndoing = false;
    // The undo runs the setter, which announces the change; sampling the flag there shows the
    // state during the undo rather than after it.
    auto probe = swatch->addObserver({}, "opacity", platform::ObservingOptions::None,
                                     [&](const platform::ObservedChange&) { sawUndoing = undo->isUndoing(); });
    undo->undo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_FALSE(undo->isUndoing());
    EXPECT_EQ(undo->redoActionName(), "Fade");
    undo->redo();
    EXPECT_EQ(undo->undoActionName(), "Fade");
    swatch->removeObserver(probe);
    // The comparison covers order as well as content: will before did, undo before redo, and each
    // exactly once.
    EXPECT_EQ(heard, (std::vector<std::string>{UndoManager::kWillUndoNotification, UndoManager::kDidUndoNotification,
                                               UndoManager::kWillRedoNotification, UndoManager::kDidRedoNotification}));
}

// Both counters must move together: one for the real change, none for the repeated value, and one
// more for the undo.
TEST_F(UndoManagerTest, SetterChangePathAnnouncesAndMarksTheOwner)
{
    auto parent = Swatch::create("parent");
    parent->addChild(swatch);
    int announced = 0;
    auto token = swatch->addObserver({}, "opacity", platform::ObservingOptions::None,
                                     [&](const platform::ObservedChange&) { ++announced; });
    swatch->setOpacity(0.5f);
    swatch->setOpacity(0.5f); // unchanged: nothing at all
    endPass();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(parent->childChangeCount(), 1);
    EXPECT_EQ(undo->undoCount(), 1u);
    undo->undo(); // undo goes through the same setter
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(parent->childChangeCount(), 2);
    swatch->removeObserver(token);
    // Tears down the child too, so the fixture's own teardown of the swatch is its second one.
    parent->teardown();
}
