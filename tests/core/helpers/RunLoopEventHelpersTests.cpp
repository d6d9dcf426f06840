/*
 * Drives run loop observers and local event monitors by hand, one pass or one event at a time, and
 * counts what gets called. Observers live in a slot owned by the caller and reach their target
 * through a selector string, so the test target registers its action by name. The event trigger
 * and the magic number generator react to events handed to LocalEventMonitor. The monitor and the
 * shared trigger outlive a single test, so whatever a test adds has to be fired, stopped or
 * removed again.
 */
#include "core/helpers/LocalEventMonitor.h"
#include "core/helpers/NSRunLoopEventMagicNumberGenerator.h"
#include "core/helpers/NSRunLoopEventTrigger.h"
#include "core/helpers/ObserverAdditions.h"

#include "platform/foundation/ClassBuilder.h"

#include <gtest/gtest.h>

namespace {

// An observer target that records its calls and can install itself again from inside its own
// action. The slot is a member, so the target and the observer handle go away together.
class ROTarget : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // Built once, on first use. The name given to action() must match the selector string the
        // tests pass, or the observer could not find the method.
        static const platform::ClassInfo& info = platform::ClassBuilder<ROTarget>("ROTarget", Object::classInfo())
                                                     .action("deliver:", &ROTarget::deliver)
                                                     .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void deliver(const platform::Value& parameter)
    {
        ++calls;
        lastParameter = parameter;
        // Tries the same slot while the observer is still firing, which works only if a one-shot
        // observer empties its slot before the call. The weak_from_this() check passes null for a
        // target no shared_ptr owns, where shared_from_this() would throw. The new observer
        // carries an empty Value, so the next call overwrites lastParameter.
        if (reinstall && loop)
            installed = ObserverAdditions::addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
                *loop, slot, weak_from_this().lock() ? std::static_pointer_cast<platform::Object>(shared_from_this())
                                                     : nullptr,
                "deliver:", platform::Value(), ObserverAdditions::kActivityExit, 0, false);
    }

    int calls = 0;
    platform::Value lastParameter;
    bool reinstall = false;
    bool installed = false;
    // Not owned. It must point to a loop that outlives the target; the test declares the loop
    // first, so it is destroyed last.
    platform::RunLoop* loop = nullptr;
    platform::RunLoopObserverSlot slot;
};

class Counter : public EventTriggerTarget {
public:
    void eventTriggerFired() override { ++fired; }
    int fired = 0;
};

} // namespace

TEST(ObserverAdditions, OneShotObserversEmptyTheirSlotAndMayReinstall)
{
    platform::RunLoop loop;
    auto target = std::make_shared<ROTarget>();
    target->loop = &loop;
    // Installs a one-shot observer with the parameter 7. The result tells whether the slot was
    // free and is now taken.
    auto add = [&] {
        return ObserverAdditions::addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
            loop, target->slot, target, "deliver:", platform::Value(7), ObserverAdditions::kActivityExit, 0, false);
    };
    EXPECT_TRUE(add());
    EXPECT_FALSE(add()); // the slot already holds one
    loop.runOnePass();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->lastParameter, platform::Value(7));
    // The second pass calls nothing, so the count stays at 1: firing once used the observer up.
    EXPECT_FALSE(target->slot.isInstalled());
    loop.runOnePass();
    EXPECT_EQ(target->calls, 1);
    // Reinstalling from inside the action works because the slot was emptied first.
    target->reinstall = true;
    EXPECT_TRUE(add());
    loop.runOnePass();
    // This pass made call 2, and the action put a new one-shot observer into the slot.
    EXPECT_TRUE(target->installed);
    EXPECT_TRUE(target->slot.isInstalled());
    // With the flag off, the next pass makes call 3 and leaves the slot empty, which is the state
    // the first removal below needs.
    target->reinstall = false;
    loop.runOnePass();
    EXPECT_EQ(target->calls, 3);
    // Removing an empty slot does nothing; removing a full one stops it.
    ObserverAdditions::invalidateAndRemoveObserver(target->slot);
    EXPECT_TRUE(add());
    ObserverAdditions::invalidateAndRemoveObserver(target->slot);
    loop.runOnePass();
    EXPECT_EQ(target->calls, 3);
}

TEST(ObserverAdditions, RepeatingObserversAndDeadTargets)
{
    platform::RunLoop loop;
    auto target = std::make_shared<ROTarget>();
    platform::RunLoopObserverSlot slot;
    EXPECT_TRUE(ObserverAdditions::addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
        loop, slot, target, "deliver:", platform::Value(), ObserverAdditions::kActivityBeforeWaiting, 0, true));
    loop.runOnePass();
    loop.runOnePass();
    EXPECT_EQ(target->calls, 2);
    // A repeating observer keeps its slot after firing, so it has to be removed explicitly.
    EXPECT_TRUE(slot.isInstalled());
    // This was the only strong reference, so the target is destroyed here while the observer is
    // still installed. The next pass must notice that and skip the call.
    target.reset(); // not owned: the observer outlives it without calling it
    loop.runOnePass();
    ObserverAdditions::invalidateAndRemoveObserver(slot);
    // An activity the loop does not report installs nothing.
    platform::RunLoopObserverSlot other;
    EXPECT_FALSE(ObserverAdditions::addObserverWithTargetAndSelectorAndParameterToSelectorWithActivityAndOrderRepeats(
        loop, other, std::make_shared<ROTarget>(), "deliver:", platform::Value(), 1, 0, false));
}

TEST(EventTrigger, FiresEachObjectOnceBeforeTheNextEvent)
{
    NSRunLoopEventTrigger& trigger = NSRunLoopEventTrigger::sharedEventTrigger();
    EXPECT_EQ(&trigger, &NSRunLoopEventTrigger::sharedEventTrigger());
    // The test keeps all three alive, so a count of 0 for the last one comes from its removal and
    // not from the object having gone away.
    auto a = std::make_shared<Counter>(), b = std::make_shared<Counter>(), removed = std::make_shared<Counter>();
    trigger.addObjectToTriggerBeforeNextEvent(a);
    // Adding an object that already waits does not queue it twice: it fires once for the next
    // event.
    trigger.addObjectToTriggerBeforeNextEvent(a);
    trigger.addObjectToTriggerBeforeNextEvent(b);
    trigger.addObjectToTriggerBeforeNextEvent(removed);
    trigger.removeObjectToBeTriggered(removed);
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::KeyDown});
    EXPECT_EQ(a->fired, 1);
    EXPECT_EQ(b->fired, 1);
    EXPECT_EQ(removed->fired, 0);
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::LeftMouseDown});
    // Firing empties the list. An object that wants the next event too must be added again.
    EXPECT_EQ(a->fired, 1);

    // An object added while firing waits for the following event.
    struct Adder : EventTriggerTarget {
        std::shared_ptr<Counter> later;
        void eventTriggerFired() override
        {
            NSRunLoopEventTrigger::sharedEventTrigger().addObjectToTriggerBeforeNextEvent(later);
        }
    };
    auto adder = std::make_shared<Adder>();
    adder->later = std::make_shared<Counter>();
    trigger.addObjectToTriggerBeforeNextEvent(adder);
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::MouseMoved});
    // The first event fires only the adder, although the list grew during that firing. Serving new
    // entries at once could loop forever if an object kept adding itself.
    EXPECT_EQ(adder->later->fired, 0);
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::MouseMoved});
    EXPECT_EQ(adder->later->fired, 1);
}

TEST(EventMagicNumber, IsZeroUntilTheFirstEventAndNeverZeroAfter)
{
    NSRunLoopEventMagicNumberGenerator generator;
    EXPECT_EQ(generator.lastEventMagicNumber(), 0);
    std::int64_t previous = 0;
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::ScrollWheel});
        const std::int64_t number = generator.lastEventMagicNumber();
        ASSERT_NE(number, 0);
        // Counts how often the number differs from the one before; the first event counts, since
        // previous starts at 0 and the number is never 0. Numbers are random, so a rare repeat is
        // tolerated: at least 191 of 200 must change.
        changes += number != previous;
        previous = number;
    }
    EXPECT_GT(changes, 190);
    generator.stopEventMonitor();
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::KeyUp});
    // Once stopped, the generator ignores further events and keeps its last number.
    EXPECT_EQ(generator.lastEventMagicNumber(), previous);
    EXPECT_NE(NSRunLoopEventMagicNumberGenerator::sharedEventMagicNumberGenerator().lastEventMagicNumber(), -1);
}

TEST(LocalEventMonitor, MasksSelectEventKinds)
{
    int keys = 0, all = 0;
    const auto keyMonitor = LocalEventMonitor::addLocalMonitorForEventsMatchingMask(
        LocalEvent::maskForType(LocalEvent::KeyDown) | LocalEvent::maskForType(LocalEvent::KeyUp),
        [&](const LocalEvent&) { ++keys; });
    const auto anyMonitor =
        LocalEventMonitor::addLocalMonitorForEventsMatchingMask(LocalEventMonitor::kAnyEventMask, [&](const LocalEvent&) { ++all; });
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::KeyDown});
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::LeftMouseDown});
    EXPECT_EQ(keys, 1);
    // The key press reached both monitors and the mouse press only the second, giving 1 and 2.
    EXPECT_EQ(all, 2);
    // Both callbacks hold references to local counters, so they must be removed before the
    // function returns or a later event would write to dead stack memory.
    LocalEventMonitor::removeMonitor(keyMonitor);
    LocalEventMonitor::removeMonitor(anyMonitor);
    LocalEventMonitor::handleEvent(LocalEvent{LocalEvent::KeyDown});
    EXPECT_EQ(keys, 1);
}
