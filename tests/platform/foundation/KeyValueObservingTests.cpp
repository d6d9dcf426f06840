/*
 * Checks key-value observation on Node objects, observed by a single key or by a dotted key path.
 * The tests register a callback with addObserver, change objects through setters, and compare what
 * was delivered. Delivery happens inside the changing call, so results are checked straight after
 * it without a run loop. A registration is tied to the lifetime of the shared pointer given as its
 * observer, which is why several tests pass a plain shared int and drop it. Most record deliveries
 * in an Observer, the others in locals captured by reference.
 */
#include "ObjectTestClasses.h"

#include <gtest/gtest.h>

using namespace objecttest;
using platform::ObservedChange;
using platform::ObservingOptions;
using platform::Value;

namespace {

// One entry goes into both lists for each delivery, so the same index in changedKeys and values
// describes the same change.
struct Observer {
    std::vector<std::string> changedKeys;
    std::vector<Value> values;
    int initialCalls = 0;
    // The closure holds a bare `this`, so it must not run after the Observer is gone. The tests
    // pass the owning shared pointer as the observer too, which ends the registration with it.
    platform::ObservationCallback callback()
    {
        return [this](const ObservedChange& change) {
            if (change.isInitial)
                ++initialCalls;
            // Initial calls are recorded here as well, so they count towards the list sizes.
            changedKeys.emplace_back(change.changedKey);
            values.push_back(change.newValue);
        };
    }
};

} // namespace

TEST(KeyValueObserving, KeyPathObserverReattachesWhenMiddleObjectIsReplaced)
{
    auto a = Node::create("a");
    auto oldChild = Node::create("old");
    auto newChild = Node::create("new");
    a->setChild(oldChild);
    auto observer = std::make_shared<Observer>();
    a->addObserver(observer, "child.name", ObservingOptions::New, observer->callback());

    // The registration sits on `a`, but the change is made on the object at the end of the path.
    oldChild->setName("old 2");
    ASSERT_EQ(observer->values.size(), 1u);
    EXPECT_EQ(observer->values.back().stringValue(), "old 2");

    a->setChild(newChild); // the path's value changes with the middle object
    ASSERT_EQ(observer->values.size(), 2u);
    // The key reported is the one that changed on its own object, here the middle link, not the
    // whole path "child.name".
    EXPECT_EQ(observer->changedKeys.back(), "child");
    EXPECT_EQ(observer->values.back().stringValue(), "new");

    // The replaced child must be detached, so the count stays at 2.
    oldChild->setName("ignored");
    EXPECT_EQ(observer->values.size(), 2u);
    newChild->setName("new 2");
    ASSERT_EQ(observer->values.size(), 3u);
    EXPECT_EQ(observer->values.back().stringValue(), "new 2");

    // A null in the middle makes the path's value null and is delivered as a change: "old 2",
    // "new", "new 2", null makes four entries.
    a->setChild(nullptr);
    EXPECT_TRUE(observer->values.back().isNull());
    newChild->setName("ignored too");
    EXPECT_EQ(observer->values.size(), 4u);
    a->setChild(oldChild); // attaching again after a null in the middle
    oldChild->setName("back");
    EXPECT_EQ(observer->values.back().stringValue(), "back");
}

TEST(KeyValueObserving, ObserverIsNotCalledAfterItsOwnerDied)
{
    auto a = Node::create("a");
    auto child = Node::create("c");
    a->setChild(child);
    int calls = 0;
    {
        // Only the lifetime of this pointer matters; the int is never read.
        auto owner = std::make_shared<int>(0);
        a->addObserver(owner, "child.name", ObservingOptions::None, [&calls](const ObservedChange&) { ++calls; });
        child->setName("one");
        EXPECT_EQ(calls, 1);
    }
    // Both the end and the middle of the path change after the owner's death, and neither may call
    // back.
    child->setName("two");
    a->setChild(Node::create("other"));
    EXPECT_EQ(calls, 1);
    // The registration no longer counts although removeObserver was never called.
    EXPECT_FALSE(a->hasObservers());
}

TEST(KeyValueObserving, ObservedObjectDyingFirstLeavesNothingDangling)
{
    auto child = Node::create("c");
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    // Declared outside the block so that it can still be asked after the observed object has died.
    platform::ObservationToken token;
    {
        auto a = Node::create("a");
        a->setChild(child);
        token = a->addObserver(owner, "child.name", ObservingOptions::New, [&calls](const ObservedChange&) { ++calls; });
        EXPECT_TRUE(token.isActive());
    }
    EXPECT_FALSE(token.isActive());
    child->setName("after"); // the link on the child must be gone, not point at a dead root
    EXPECT_EQ(calls, 0);
}

TEST(KeyValueObserving, DependentKeyAnnouncesWithItsSourceKey)
{
    auto node = Node::create("a");
    auto observer = std::make_shared<Observer>();
    node->addObserver(observer, "title", ObservingOptions::New, observer->callback());
    node->setName("b");
    ASSERT_EQ(observer->changedKeys.size(), 1u);
    // The change names the key that was set, while the value delivered is that of the observed key
    // "title".
    EXPECT_EQ(observer->changedKeys[0], "name");
    EXPECT_EQ(observer->values[0].stringValue(), "Title: b");
    node->setCount(3); // unrelated key
    EXPECT_EQ(observer->changedKeys.size(), 1u);

    // Dependencies are inherited and work at the end of a key path.
    auto parent = Node::create("p");
    auto sub = std::make_shared<SubNode>();
    parent->setChild(sub);
    auto pathObserver = std::make_shared<Observer>();
    parent->addObserver(pathObserver, "child.title", ObservingOptions::New, pathObserver->callback());
    sub->setName("s");
    ASSERT_EQ(pathObserver->values.size(), 1u);
    EXPECT_EQ(pathObserver->values[0].stringValue(), "Title: s");
}

TEST(KeyValueObserving, InitialOptionCallsAtOnce)
{
    auto node = Node::create("a");
    node->setOpacity(0.5f);
    auto observer = std::make_shared<Observer>();
    // Initial makes addObserver itself call back, before any change, and New makes that call carry
    // the current value.
    node->addObserver(observer, "opacity", ObservingOptions::Initial | ObservingOptions::New, observer->callback());
    ASSERT_EQ(observer->initialCalls, 1);
    EXPECT_EQ(observer->values[0].kind(), Value::Kind::Float);
    // No key has changed yet at the initial call, so its key is empty.
    EXPECT_EQ(observer->changedKeys[0], "");
    node->setOpacity(0.25f);
    EXPECT_EQ(observer->initialCalls, 1);
    EXPECT_EQ(observer->values.size(), 2u);

    // Without New the change carries no value.
    auto bare = std::make_shared<Observer>();
    node->addObserver(bare, "opacity", ObservingOptions::None, bare->callback());
    node->setOpacity(0.125f);
    ASSERT_EQ(bare->values.size(), 1u);
    EXPECT_TRUE(bare->values[0].isNull());
}

TEST(KeyValueObserving, NestedAnnouncementsOfOneKeyNotifyOnce)
{
    auto node = Node::create("a");
    auto observer = std::make_shared<Observer>();
    node->addObserver(observer, "name", ObservingOptions::New, observer->callback());
    {
        // While this announcement is open, the ones made by setName nest inside it and deliver
        // nothing; delivery comes when the scope closes it.
        platform::ChangeAnnouncement outer(node.get(), "name");
        node->setName("inner");
        EXPECT_TRUE(observer->values.empty());
        node->setName("inner 2");
    }
    ASSERT_EQ(observer->values.size(), 1u);
    // The value is read when the outermost announcement ends, so "inner" is never seen.
    EXPECT_EQ(observer->values[0].stringValue(), "inner 2");
    node->didChangeValueForKey("name"); // unbalanced: still a change, never a crash
    EXPECT_EQ(observer->values.size(), 2u);
}

TEST(KeyValueObserving, CallbacksMayRemoveAndAddObserversDuringDelivery)
{
    auto node = Node::create("a");
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> calls;
    platform::ObservationToken second;
    // The callback uses `first` and `second` by reference, since both are assigned only after
    // their addObserver call returns. With None nothing is called during registration, so neither
    // is used too early.
    platform::ObservationToken first = node->addObserver(owner, "name", ObservingOptions::None, [&](const ObservedChange&) {
        calls.push_back("first");
        node->removeObserver(second); // removes one that has not been called yet
        node->removeObserver(first);  // and itself
        node->addObserver(owner, "name", ObservingOptions::Initial, [&](const ObservedChange& c) {
            calls.push_back(c.isInitial ? "added initial" : "added");
        });
    });
    second = node->addObserver(owner, "name", ObservingOptions::None, [&](const ObservedChange&) { calls.push_back("second"); });
    node->setName("b");
    // The registration added during delivery gets its initial call at once but not the change in
    // progress; "added" first appears with the next setName.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added initial"}));
    node->setName("c");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added initial", "added"}));
    EXPECT_FALSE(first.isActive());
    node->removeObserver(first); // removing twice is harmless
}

TEST(KeyValueObserving, CallbackMayDropTheObservedObjectAndItsOwner)
{
    auto a = Node::create("a");
    auto owner = std::make_shared<int>(0);
    int calls = 0;
    a->addObserver(owner, "name", ObservingOptions::New, [&](const ObservedChange&) {
        ++calls;
        // This drops the last strong reference to the owner while a delivery is running.
        owner.reset();
    });
    a->addObserver(owner, "name", ObservingOptions::None, [&](const ObservedChange&) { ++calls; });
    Node* raw = a.get();
    // The first callback kills the owner of the second registration: it is skipped.
    raw->setName("b");
    EXPECT_EQ(calls, 1);

    auto holder = std::make_shared<std::shared_ptr<Node>>(Node::create("held"));
    // A bare pointer is used so that the test holds no strong reference; the one inside `holder`
    // is the only one, and the callback resets it.
    Node* held = holder->get();
    held->addObserver(holder, "name", ObservingOptions::None, [&](const ObservedChange&) { holder->reset(); });
    held->setName("gone"); // the object stays alive until its announcement is finished
    EXPECT_EQ(*holder, nullptr);
}

TEST(KeyValueObserving, RemoveByObserverAndKeyPath)
{
    auto node = Node::create("a");
    auto observer = std::make_shared<Observer>();
    node->addObserver(observer, "name", ObservingOptions::None, observer->callback());
    node->addObserver(observer, "count", ObservingOptions::None, observer->callback());
    // Only the registration for this key path goes; the one for "count" still delivers below.
    node->removeObserver(observer, "name");
    node->setName("b");
    node->setCount(2);
    EXPECT_EQ(observer->changedKeys, (std::vector<std::string>{"count"}));
    // Without a key path, the observer's remaining registrations are removed.
    node->removeObserver(observer);
    node->setCount(3);
    EXPECT_EQ(observer->changedKeys.size(), 1u);
    EXPECT_FALSE(node->hasObservers());
}

TEST(KeyValueObserving, SelfObservationAndFieldPropertiesAnnounce)
{
    auto node = Node::create("a");
    int calls = 0;
    // The node is its own observer. The lambda captures `node` by reference because a copied
    // shared pointer would keep the node alive and defeat the expiry check below.
    node->addObserver(node, "visible", ObservingOptions::None, [&](const ObservedChange& c) {
        ++calls;
        EXPECT_EQ(&c.object, node.get());
    });
    // Setting by key name must announce just as a named setter does.
    node->setValueForKey(Value(false), "visible");
    EXPECT_EQ(calls, 1);
    std::weak_ptr<Node> weak = node;
    node.reset(); // a self-observation creates no ownership cycle
    EXPECT_TRUE(weak.expired());
}

TEST(KeyValueObserving, BadKeyPathsAreReported)
{
    auto node = Node::create("a");
    DiagnosticCapture capture;
    for (const char* path : {"", ".", "child..name", "name."})
        EXPECT_FALSE(node->addObserver({}, path, ObservingOptions::None, [](const ObservedChange&) {}).isActive()) << path;
    // One message for each of the four paths: empty, only a dot, an empty part in the middle, an
    // empty part at the end.
    EXPECT_EQ(capture.messages.size(), 4u);
}

// Announcements skip looking at an object's observation state while no object has any, so the
// number of objects holding it must follow every one that gains it (observed itself, or linked
// as the middle of an observed path) and every one that dies; a copy of an observed object is
// not observed. Each object counted here is observed right after, and must be heard.
TEST(KeyValueObserving, TheNumberOfObservedObjectsFollowsObservingAndDying)
{
    // The count covers objects beyond this test, so the checks compare against its value at the
    // start.
    const std::int64_t before = platform::Object::numberOfObjectsWithObservationState();
    auto observer = std::make_shared<Observer>();
    {
        auto a = Node::create("a");
        auto child = Node::create("c");
        a->setChild(child);
        EXPECT_EQ(platform::Object::numberOfObjectsWithObservationState(), before);
        a->addObserver(observer, "child.name", ObservingOptions::New, observer->callback());
        // Two objects gain state from one registration: `a`, which is observed, and `child`, which
        // is linked as the middle of the path.
        EXPECT_EQ(platform::Object::numberOfObjectsWithObservationState(), before + 2);
        child->setName("heard");
        ASSERT_EQ(observer->values.size(), 1u);
        EXPECT_EQ(observer->values.back().stringValue(), "heard");
        // Observing again, or another key, makes no more state.
        a->addObserver(observer, "name", ObservingOptions::New, observer->callback());
        EXPECT_EQ(platform::Object::numberOfObjectsWithObservationState(), before + 2);
        a->setName("heard too");
        EXPECT_EQ(observer->values.size(), 2u);
        auto copied = platform::copyAs<Node>(std::static_pointer_cast<platform::Object>(a));
        EXPECT_EQ(platform::Object::numberOfObjectsWithObservationState(), before + 2);
    }
    // Both objects died with the block, so their state is no longer counted, although the observer
    // itself still lives.
    EXPECT_EQ(platform::Object::numberOfObjectsWithObservationState(), before);
}
