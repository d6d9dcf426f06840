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
#include <tuple>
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

namespace {

// A shape whose marking reports other objects to its canvas, as a hook of a subclass may.
class ReportingShape : public MNBaseObject {
public:
    enum class Report { Changed, Removed };
    std::vector<std::pair<Report, std::weak_ptr<MNBaseObject>>> reports;

    void markContentAsDirty() override
    {
        MNBaseObject::markContentAsDirty();
        auto canvas = objectsContainer();
        for (const auto& [kind, target] : reports)
            if (auto object = target.lock(); canvas && object) {
                if (kind == Report::Changed)
                    canvas->notifyDelegatesAboutChangedObject(object);
                else
                    canvas->notifyDelegatesAboutRemovedObject(object);
            }
    }
};

std::shared_ptr<ReportingShape> reportingShape(const std::string& identifier)
{
    auto made = std::make_shared<ReportingShape>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    return made;
}

struct ReportingCase {
    const char* what;
    // Which shape (by place in the arriving trees, or -1 for one outside them) reports which
    // shape (likewise), and how.
    std::vector<std::tuple<int, ReportingShape::Report, int>> reports;
};

// The identifiers of a pending set, sorted and joined, the resident left out.
std::string identifiersIn(const MNBaseObjectSet& objects)
{
    return hooktrace::identifiersWithout(objects, kResident);
}

// The pending sets right after setting the trees, as "changed ... | added ... | removed ...".
std::string pendingAfterSetting(const ReportingCase& test, bool resident)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->addDelegate(std::make_shared<hooktrace::TracingDelegate>());
    MNBaseObjectList roots;
    if (resident) {
        roots.push_back(tracedShape(kResident));
        canvas->setObjects(roots);
        platform::RunLoop::main().runOnePass();
    }
    std::vector<std::shared_ptr<ReportingShape>> shapes;
    for (const char* identifier : {"s0", "s1", "s2", "s3", "s4", "s5"})
        shapes.push_back(reportingShape(identifier));
    const auto outside = reportingShape("outside");
    auto shapeAt = [&](int place) { return place < 0 ? outside : shapes[static_cast<std::size_t>(place)]; };
    for (const auto& [reporter, kind, target] : test.reports)
        shapeAt(reporter)->reports.emplace_back(kind, shapeAt(target));
    roots.push_back(shapes[0]);
    roots.push_back(tracedGroup("g", {shapes[1], shapes[2], shapes[3]}));
    roots.push_back(shapes[4]);
    roots.push_back(shapes[5]);

    canvas->setObjects(roots);
    const std::string pending = "changed " + identifiersIn(canvas->changedObjectsForDelegates()) + " | added " +
                                identifiersIn(canvas->addedObjectsForDelegates()) + " | removed " +
                                identifiersIn(canvas->removedObjectsForDelegates());
    platform::RunLoop::main().runOnePass();
    document->teardown();
    outside->teardown();
    return pending;
}

} // namespace

// Filling an empty canvas reports each arriving object added as soon as it is marked; a canvas
// holding objects marks them all and then reports them. Whatever else the marking reports, the
// pending sets must come out the same.
TEST(SetObjectsArrival, ReportsMadeWhileArrivingObjectsAreMarkedLeaveThePendingSetsAsOnACanvasHoldingObjects)
{
    using R = ReportingShape::Report;
    const ReportingCase cases[] = {
        {"nothing besides", {}},
        {"an object marked earlier reported changed", {{3, R::Changed, 1}}},
        {"an object marked later reported changed", {{1, R::Changed, 4}}},
        {"an object marked earlier reported removed", {{4, R::Removed, 0}}},
        {"an object marked later reported removed", {{0, R::Removed, 5}}},
        {"an object outside the trees reported changed", {{2, R::Changed, -1}}},
        {"an object outside the trees reported removed", {{5, R::Removed, -1}}},
        {"several at once", {{0, R::Changed, 0}, {2, R::Changed, 1}, {5, R::Removed, 3}, {5, R::Changed, -1}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(pendingAfterSetting(test, false), pendingAfterSetting(test, true));
    }
    // The sets themselves, for the plainest and a mixed case.
    EXPECT_EQ(pendingAfterSetting(cases[0], false), "changed  | added g,s0,s1,s2,s3,s4,s5 | removed ");
    EXPECT_EQ(pendingAfterSetting(cases[7], false), "changed outside | added g,s0,s1,s2,s3,s4,s5 | removed ");
}
