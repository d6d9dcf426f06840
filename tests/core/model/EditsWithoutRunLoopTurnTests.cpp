// Structure edits made one after another without the run loop turning between them (a script,
// a test function, a paste of many separate objects) must tell objects and delegates what the
// same edits tell them when the run loop turns after each: every object post-processed once by
// the edit that touched it, and the same objects reported added and changed.

#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/RunLoop.h"

#include "HookTraceSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using hooktrace::Trace;

struct Reports {
    std::set<std::string> added;
    std::set<std::string> changed;
};

class CollectingDelegate : public MNObjectsContainerDelegate {
public:
    Reports reports;
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&) override
    {
        for (const auto& object : objects)
            reports.changed.insert(object->uniqueIdentifier());
    }
    void objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        for (const auto& object : objects)
            reports.added.insert(object->uniqueIdentifier());
    }
};

struct Outcome {
    std::map<std::string, int> postProcessed;
    Reports reports;
};

// Adds `count` traced objects one structure edit each; before some edits one of the objects
// already in the canvas is changed, and every tenth edit is a group of two. `turn` says whether
// the run loop turns after every edit or only once at the end.
Outcome addOneByOne(int count, bool turn)
{
    Trace trace;
    hooktrace::current() = &trace;
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<CollectingDelegate>();
    canvas->addDelegate(delegate);
    std::vector<std::shared_ptr<MNBaseObject>> added;
    for (int i = 0; i < count; ++i) {
        const std::string name = "o" + std::to_string(i);
        std::shared_ptr<MNBaseObject> object =
            i % 10 == 9 ? std::static_pointer_cast<MNBaseObject>(hooktrace::tracedGroup(
                              name, {hooktrace::tracedShape(name + "a"), hooktrace::tracedShape(name + "b")}))
                        : hooktrace::tracedShape(name);
        if (i % 7 == 3)
            canvas->notifyDelegatesAboutChangedObject(added[std::size_t(i) / 2]);
        canvas->addObject(object);
        added.push_back(object);
        if (turn)
            platform::RunLoop::main().runOnePass();
    }
    platform::RunLoop::main().runOnePass();
    Outcome outcome{trace.postProcessed, delegate->reports};
    hooktrace::current() = nullptr;
    canvas->teardown();
    return outcome;
}

TEST(EditsWithoutRunLoopTurn, AddingOneByOneTellsTheSameAsTurningBetweenEdits)
{
    for (int count : {1, 50, 10000}) {
        SCOPED_TRACE(count);
        const Outcome turning = addOneByOne(count, true);
        const Outcome straight = addOneByOne(count, false);
        EXPECT_EQ(straight.postProcessed, turning.postProcessed);
        EXPECT_EQ(straight.reports.added, turning.reports.added);
        EXPECT_EQ(straight.reports.changed, turning.reports.changed);
        // Every object is post-processed by the edit that added it, and once more by the edit
        // after each change: never by all the edits that follow.
        // A group's post-processing asks its members too.
        std::map<std::string, int> expected;
        const auto postProcessed = [&](int i) {
            const std::string name = "o" + std::to_string(i);
            ++expected[name];
            if (i % 10 == 9) {
                ++expected[name + "a"];
                ++expected[name + "b"];
            }
        };
        for (int i = 0; i < count; ++i) {
            postProcessed(i);
            if (i % 7 == 3)
                postProcessed(i / 2);
        }
        EXPECT_EQ(straight.postProcessed, expected);
    }
}

// A change reported between two edits, with no turn, is post-processed by the next edit (as the
// turn-free sequence always did) and by none after it.
TEST(EditsWithoutRunLoopTurn, AChangeBetweenEditsIsPostProcessedByTheNextEditOnly)
{
    Trace trace;
    hooktrace::current() = &trace;
    auto canvas = MNObjectsContainer::create();
    auto first = hooktrace::tracedShape("first");
    canvas->addObject(first);
    platform::RunLoop::main().runOnePass();
    trace.postProcessed.clear();
    canvas->notifyDelegatesAboutChangedObject(first);
    canvas->addObject(hooktrace::tracedShape("second"));
    canvas->addObject(hooktrace::tracedShape("third"));
    EXPECT_EQ(trace.postProcessed, (std::map<std::string, int>{{"first", 1}, {"second", 1}, {"third", 1}}));
    platform::RunLoop::main().runOnePass();
    hooktrace::current() = nullptr;
    canvas->teardown();
}

} // namespace
