// Filling an empty canvas (reading, undoing a delete of everything) brings its objects in tree by
// tree; a canvas that holds objects already lists the whole new tree first and compares it with
// the old one. The arriving objects must see the same thing either way: every hook in the same
// order, the same deliveries, the same post-processing, the same identifier table.

#include "HookTraceSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using hooktrace::Trace;
using hooktrace::tracedGroup;
using hooktrace::tracedShape;

// The object the canvas held before; what it sees is left out, so both canvases compare.
const char* const kResident = "resident";

// Trees of several depths (a group three deep, an empty group, loose shapes between them), so
// the trees are listed and told at more than one depth and the table outgrows its first guess.
MNBaseObjectList arrivingTrees()
{
    auto inner = tracedGroup("inner", {tracedShape("inner-a"), tracedShape("inner-b")});
    auto middle = tracedGroup("middle", {tracedShape("middle-a"), inner, tracedShape("middle-b")});
    return {tracedShape("first"),
            tracedGroup("outer", {middle, tracedShape("outer-a")}),
            tracedGroup("empty", {}),
            tracedGroup("flat", {tracedShape("flat-a"), tracedShape("flat-b"), tracedShape("flat-c")}),
            tracedShape("last")};
}

// Sets the trees as a canvas's objects, delivers, and answers what the arriving objects saw.
// With `resident`, the canvas holds one object already and keeps it in front of the trees.
Trace traceOfSettingTrees(bool resident)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto delegate = std::make_shared<hooktrace::TracingDelegate>();
    canvas->addDelegate(delegate);
    MNBaseObjectList roots;
    if (resident) {
        roots.push_back(tracedShape(kResident));
        canvas->setObjects(roots);
        platform::RunLoop::main().runOnePass();
    }
    const MNBaseObjectList trees = arrivingTrees();
    roots.insert(roots.end(), trees.begin(), trees.end());

    Trace trace;
    trace.ignored = kResident;
    hooktrace::current() = &trace;
    canvas->setObjects(roots);
    platform::RunLoop::main().runOnePass();
    std::string found;
    for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(trees))
        if (canvas->objectWithUniqueIdentifier(object->uniqueIdentifier()) == object)
            found += (found.empty() ? "" : ",") + object->uniqueIdentifier();
    hooktrace::note("table", "holds " + found);
    hooktrace::current() = nullptr;
    document->teardown();
    return trace;
}

std::string lines(const std::vector<std::string>& events)
{
    std::string out;
    for (const auto& event : events)
        out += event + "\n";
    return out;
}

} // namespace

TEST(SetObjectsArrival, AnEmptyCanvasTellsArrivingTreesWhatACanvasHoldingObjectsTellsThem)
{
    const Trace intoEmpty = traceOfSettingTrees(false);
    const Trace besideResident = traceOfSettingTrees(true);
    EXPECT_EQ(lines(intoEmpty.events), lines(besideResident.events));
    std::map<std::string, int> postProcessedBesideResident = besideResident.postProcessed;
    postProcessedBesideResident.erase(kResident);
    EXPECT_EQ(intoEmpty.postProcessed, postProcessedBesideResident);

    // Both are what a canvas is meant to do: each object is told it is added once, before it
    // and then its members move here; after all have moved, each is marked, in tree order.
    const std::vector<std::string> order = {"first",  "outer",    "middle",  "middle-a", "inner",  "inner-a", "inner-b",
                                            "middle-b", "outer-a", "empty",  "flat",     "flat-a", "flat-b",  "flat-c",
                                            "last"};
    for (const auto& identifier : order) {
        const auto told = std::count(intoEmpty.events.begin(), intoEmpty.events.end(), identifier + " willBeAdded");
        EXPECT_EQ(told, 1) << identifier;
    }
    std::vector<std::string> marked;
    for (const auto& event : intoEmpty.events)
        if (event.ends_with(" markContentAsDirty"))
            marked.push_back(event.substr(0, event.size() - std::string(" markContentAsDirty").size()));
    EXPECT_EQ(marked, order);
    const std::vector<std::string> firstEvents(intoEmpty.events.begin(), intoEmpty.events.begin() + 8);
    EXPECT_EQ(lines(firstEvents), "first willBeAdded\n"
                                  "first setObjectsContainer canvas\n"
                                  "outer willBeAdded\n"
                                  "middle willBeAdded\n"
                                  "middle-a willBeAdded\n"
                                  "inner willBeAdded\n"
                                  "inner-a willBeAdded\n"
                                  "inner-b willBeAdded\n");
    std::string everyIdentifier;
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (const auto& identifier : sorted)
        everyIdentifier += (everyIdentifier.empty() ? "" : ",") + identifier;
    EXPECT_NE(std::find(intoEmpty.events.begin(), intoEmpty.events.end(), "delegate added " + everyIdentifier),
              intoEmpty.events.end());
    EXPECT_EQ(intoEmpty.events.back(), "table holds first,outer,middle,middle-a,inner,inner-a,inner-b,middle-b,outer-a,"
                                       "empty,flat,flat-a,flat-b,flat-c,last");
}
