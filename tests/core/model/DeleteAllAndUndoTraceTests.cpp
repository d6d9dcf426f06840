// Deleting everything of a canvas and undoing that walks every object several times. Those
// walks are tuned for large canvases (what they ask memory for, when lists let go of objects,
// how the identifier table finds entries), and none of that may change what objects and
// delegates see: every hook, in order, and every delivery with its contents. The trace below
// was recorded before that tuning and is pinned here.

#include "HookTraceSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using hooktrace::Trace;

// A step of the test itself, noted as it is.
void noteStep(const std::string& step)
{
    if (Trace* trace = hooktrace::current())
        trace->events.push_back(step);
}

// Two groups of two shapes and a loose shape, as the application holds them (an undo manager
// grouping by run-loop pass): deleted all at once, delivered, undone, delivered.
Trace traceOfDeletingAllAndUndoing()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    document->setUndoManager(platform::UndoManager::create(&platform::RunLoop::main()));
    auto canvas = document->primaryObjectsContainer();
    auto delegate = std::make_shared<hooktrace::TracingDelegate>();
    canvas->addDelegate(delegate);

    MNBaseObjectList roots;
    for (const std::string group : {"g1", "g2"})
        roots.push_back(hooktrace::tracedGroup(group, {hooktrace::tracedShape(group + "a"), hooktrace::tracedShape(group + "b")}));
    roots.push_back(hooktrace::tracedShape("loose"));
    canvas->setObjects(roots);
    platform::RunLoop::main().runOnePass();
    document->undoManager()->removeAllActions();

    Trace trace;
    hooktrace::current() = &trace;
    // What the canvas's identifier table answers for every object.
    auto lookUpAll = [&] {
        std::string found;
        for (const std::string identifier : {"g1", "g1a", "g1b", "g2", "g2a", "g2b", "loose"})
            if (auto object = canvas->objectWithUniqueIdentifier(identifier); object && object->uniqueIdentifier() == identifier)
                found += (found.empty() ? "" : ",") + identifier;
        noteStep("found " + found);
    };
    noteStep("delete");
    canvas->deleteObjects(canvas->objects());
    noteStep("deliver");
    platform::RunLoop::main().runOnePass();
    lookUpAll();
    noteStep("undo");
    document->undoManager()->undo();
    noteStep("deliver");
    platform::RunLoop::main().runOnePass();
    lookUpAll();
    hooktrace::current() = nullptr;
    document->teardown();
    return trace;
}

constexpr const char* kRecordedEvents =
    "delete\n"
    "g1 willBeDeleted\n"
    "g1a willBeDeleted\n"
    "g1b willBeDeleted\n"
    "g2 willBeDeleted\n"
    "g2a willBeDeleted\n"
    "g2b willBeDeleted\n"
    "loose willBeDeleted\n"
    "g1 willBeRemoved\n"
    "g1a willBeRemoved\n"
    "g1b willBeRemoved\n"
    "g1 setObjectsContainer none\n"
    "g1a setObjectsContainer none\n"
    "g1b setObjectsContainer none\n"
    "g2 willBeRemoved\n"
    "g2a willBeRemoved\n"
    "g2b willBeRemoved\n"
    "g2 setObjectsContainer none\n"
    "g2a setObjectsContainer none\n"
    "g2b setObjectsContainer none\n"
    "loose willBeRemoved\n"
    "loose setObjectsContainer none\n"
    "g1 markContentAsDirty\n"
    "g2 markContentAsDirty\n"
    "loose markContentAsDirty\n"
    "deliver\n"
    "delegate changed g1,g2,loose\n"
    "delegate removed g1,g2,loose\n"
    "found \n"
    "undo\n"
    "g1 willBeAdded\n"
    "g1a willBeAdded\n"
    "g1b willBeAdded\n"
    "g1 setObjectsContainer canvas\n"
    "g1a setObjectsContainer canvas\n"
    "g1b setObjectsContainer canvas\n"
    "g1a setObjectsContainer canvas\n"
    "g1b setObjectsContainer canvas\n"
    "g2 willBeAdded\n"
    "g2a willBeAdded\n"
    "g2b willBeAdded\n"
    "g2 setObjectsContainer canvas\n"
    "g2a setObjectsContainer canvas\n"
    "g2b setObjectsContainer canvas\n"
    "g2a setObjectsContainer canvas\n"
    "g2b setObjectsContainer canvas\n"
    "loose willBeAdded\n"
    "loose setObjectsContainer canvas\n"
    "g1 markContentAsDirty\n"
    "g1a markContentAsDirty\n"
    "g1b markContentAsDirty\n"
    "g2 markContentAsDirty\n"
    "g2a markContentAsDirty\n"
    "g2b markContentAsDirty\n"
    "loose markContentAsDirty\n"
    "delegate replaced all g1,g2,loose\n"
    "deliver\n"
    "delegate added g1,g1a,g1b,g2,g2a,g2b,loose\n"
    "delegate changed g1,g1a,g1b,g2,g2a,g2b,loose\n"
    "found g1,g1a,g1b,g2,g2a,g2b,loose\n";
// Groups post-process their members too, and undoing post-processes once inside the re-insert
// and once more when the undo ends.
const std::map<std::string, int> kRecordedPostProcessing = {{"g1", 2}, {"g1a", 3}, {"g1b", 3}, {"g2", 2},
                                                            {"g2a", 3}, {"g2b", 3}, {"loose", 2}};

} // namespace

TEST(DeleteAllAndUndoTrace, HooksAndDeliveriesAreThoseRecordedBeforeTheWalksWereTuned)
{
    const Trace trace = traceOfDeletingAllAndUndoing();
    std::string events;
    for (const auto& event : trace.events)
        events += event + "\n";
    EXPECT_EQ(events, std::string(kRecordedEvents));
    EXPECT_EQ(trace.postProcessed, kRecordedPostProcessing);
}
