/*
 * Checks how a notification center delivers posts and how long a registration lasts. A
 * registration belongs to the ObserverToken that addObserver() returns, so the tests keep tokens
 * in locals or members and end them by remove(), by scope or by letting the center go first.
 * Callbacks append to lists or set atomics, and the expected lists fix both who was called and in
 * what order. Because post() runs the callbacks before it returns, the single-threaded tests can
 * compare results right after posting.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using Strings = std::vector<std::string>;

namespace {

// An observer in the way model objects hold theirs: the token is a member, dropped in teardown.
class Watcher : public Object {
public:
    void startWatching(NotificationCenter& center, const Object* sender)
    {
        // The callback holds a bare this, so the registration must end before the watcher's memory
        // does; keeping the token as a member ties the two lifetimes together.
        m_token = center.addObserver("Changed", sender, [this](const Notification& n) {
            // count() is asked first because at() throws on an absent key; a post without "what"
            // still adds an entry.
            received.push_back(n.userInfo.count("what") ? n.userInfo.at("what").stringValue() : "");
        });
    }
    void teardown() override
    {
        // Unregisters before the base teardown runs, so no callback can enter a watcher that is
        // already partly torn down.
        m_token.remove();
        Object::teardown();
    }
    Strings received;

private:
    ObserverToken m_token;
};

} // namespace

TEST(NotificationCenter, PostReachesObserversByNameAndSenderSynchronously)
{
    NotificationCenter center;
    auto canvas = std::make_shared<Object>();
    auto otherCanvas = std::make_shared<Object>();
    Strings events;
    // The returned token has to be kept in a named local: a discarded one would be destroyed at
    // once and take the registration with it.
    auto any = center.addObserver("Changed", nullptr, [&](const Notification& n) {
        events.push_back("any:" + n.userInfo.at("what").stringValue());
    });
    auto fromCanvas = center.addObserver("Changed", canvas.get(), [&](const Notification& n) {
        EXPECT_EQ(n.object, canvas);
        events.push_back("canvas:" + n.userInfo.at("what").stringValue());
    });
    // Reads n.name and not userInfo, since the "Unrelated" post carries no "what" entry.
    auto everything = center.addObserver("", nullptr, [&](const Notification& n) { events.push_back("all:" + n.name); });

    center.post("Changed", canvas, {{"what", Value("colour")}});
    center.post("Changed", otherCanvas, {{"what", Value("size")}});
    center.post("Unrelated");

    // Within one post the observers run in the order they were added: the first gives any, canvas,
    // all. The second comes from otherCanvas, so the canvas observer is skipped.
    EXPECT_EQ(events, (Strings {"any:colour", "canvas:colour", "all:Changed", "any:size", "all:Changed",
                                "all:Unrelated"}));
    EXPECT_EQ(center.observerCount(), 3u);
}

TEST(NotificationCenter, ObserverRemovedAtTeardownIsNeverCalledAgain)
{
    NotificationCenter center;
    auto watcher = std::make_shared<Watcher>();
    watcher->startWatching(center, nullptr);
    center.post("Changed", nullptr, {{"what", Value("before")}});
    watcher->teardown();
    center.post("Changed", nullptr, {{"what", Value("after")}});
    EXPECT_EQ(watcher->received, (Strings {"before"}));
    EXPECT_EQ(center.observerCount(), 0u);

    // Dropping the token without teardown unregisters as well.
    {
        auto token = center.addObserver("Changed", nullptr, [](const Notification&) { FAIL(); });
    }
    center.post("Changed");
}

TEST(NotificationCenter, RemovalDuringAPostStopsLaterCallsInThatPost)
{
    NotificationCenter center;
    Strings events;
    // Declared before the first callback, which captures both by reference although they are
    // assigned later.
    ObserverToken second;
    ObserverToken added;
    auto first = center.addObserver("Tick", nullptr, [&](const Notification&) {
        events.push_back("first");
        second.remove();
        // Added during a post: not called by it.
        if (!added.isActive())
            added = center.addObserver("Tick", nullptr, [&](const Notification&) { events.push_back("added"); });
    });
    second = center.addObserver("Tick", nullptr, [&](const Notification&) { events.push_back("second"); });
    ObserverToken self;
    self = center.addObserver("Tick", nullptr, [&](const Notification&) {
        events.push_back("self");
        self.remove(); // an observer removing itself from its own callback
    });
    center.post("Tick");
    center.post("Tick");
    // In the first post, "first" removes "second" before its turn, and "self" runs once and
    // removes itself. The second post calls "first" again, whose remove() now has nothing left to
    // end, and then "added".
    EXPECT_EQ(events, (Strings {"first", "self", "first", "added"}));
}

TEST(NotificationCenter, RemovalFromAnotherThreadWaitsForARunningCall)
{
    NotificationCenter center;
    std::atomic<bool> inCallback {false};
    std::atomic<bool> callbackFinished {false};
    std::atomic<int> callsAfterRemoval {0};
    std::atomic<bool> removed {false};
    auto token = center.addObserver("Slow", nullptr, [&](const Notification&) {
        if (removed)
            ++callsAfterRemoval;
        // Raised before the sleep and matched by callbackFinished after it, so the main thread's
        // remove() falls inside the 20 ms while the call is still running.
        inCallback = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        callbackFinished = true;
    });
    std::thread poster([&] { center.post("Slow"); });
    // Without this wait, remove() could come before the post reached the observer, and
    // callbackFinished would still be false.
    while (!inCallback)
        std::this_thread::yield();
    token.remove();
    EXPECT_TRUE(callbackFinished.load()); // remove() returned only after the running call ended
    removed = true;
    poster.join();
    // With removed now true, a registration that had survived would raise callsAfterRemoval here.
    center.post("Slow");
    EXPECT_EQ(callsAfterRemoval.load(), 0);
}

TEST(NotificationCenter, TokenOutlivingItsCenterIsHarmless)
{
    ObserverToken token;
    {
        NotificationCenter center;
        // The center is destroyed at the closing brace while the token lives on, so the remove()
        // below runs with no center behind it.
        token = center.addObserver("X", nullptr, [](const Notification&) {});
    }
    token.remove();
    EXPECT_FALSE(token.isActive());
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}
