// Filling an empty canvas (reading, undoing a delete of everything) brings its objects in tree by
// tree; a canvas that holds objects already lists the whole new tree first and compares it with
// the old one. The arriving objects must see the same thing either way: every hook in the same
// order, the same deliveries, the same post-processing, the same identifier table.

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

struct ArrivalTrace {
    std::vector<std::string> events;
    std::map<std::string, int> postProcessed;
};
ArrivalTrace* t_arrivals = nullptr;
// The object the canvas held before; what it sees is left out, so both canvases compare.
const char* const kResident = "resident";

void noteArrival(const std::string& identifier, const std::string& event)
{
    if (t_arrivals && identifier != kResident)
        t_arrivals->events.push_back(identifier + " " + event);
}

template <class Base>
class Arriving : public Base {
public:
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        noteArrival(this->uniqueIdentifier(), container ? "setObjectsContainer canvas" : "setObjectsContainer none");
        Base::setObjectsContainer(container);
    }
    void willBeAddedToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        noteArrival(this->uniqueIdentifier(), "willBeAdded");
        Base::willBeAddedToObjectsContainer(container);
    }
    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        noteArrival(this->uniqueIdentifier(), "willBeRemoved");
        Base::willBeRemovedFromObjectsContainer(container);
    }
    void markContentAsDirty() override
    {
        noteArrival(this->uniqueIdentifier(), "markContentAsDirty");
        Base::markContentAsDirty();
    }
    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        if (t_arrivals)
            ++t_arrivals->postProcessed[this->uniqueIdentifier()];
        return Base::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
};

std::string arrivingIdentifiers(const auto& objects)
{
    std::vector<std::string> identifiers;
    for (const auto& object : objects)
        if (object->uniqueIdentifier() != kResident)
            identifiers.push_back(object->uniqueIdentifier());
    std::sort(identifiers.begin(), identifiers.end());
    std::string out;
    for (const auto& identifier : identifiers)
        out += (out.empty() ? "" : ",") + identifier;
    return out;
}

class ArrivalDelegate : public MNObjectsContainerDelegate {
public:
    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&) override
    {
        noteArrival("delegate", "changed " + arrivingIdentifiers(objects));
    }
    void objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        noteArrival("delegate", "added " + arrivingIdentifiers(objects));
    }
    void objectsContainerDidRemoveObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        noteArrival("delegate", "removed " + arrivingIdentifiers(objects));
    }
    void objectsContainerDidReplaceAllObjectsWithObjects(MNObjectsContainer&, const MNBaseObjectList& objects) override
    {
        std::string roots;
        for (const auto& object : objects)
            if (object->uniqueIdentifier() != kResident)
                roots += (roots.empty() ? "" : ",") + object->uniqueIdentifier();
        noteArrival("delegate", "replaced all " + roots);
    }
};

std::shared_ptr<MNBaseObject> arrivingShape(const std::string& identifier)
{
    auto made = std::make_shared<Arriving<MNBaseObject>>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    return made;
}

std::shared_ptr<MNGroupObject> arrivingGroup(const std::string& identifier, const MNBaseObjectList& members)
{
    auto made = std::make_shared<Arriving<MNGroupObject>>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    for (const auto& member : members)
        made->addSubObject(member);
    return made;
}

// Trees of several depths (a group three deep, an empty group, loose shapes between them), so
// the trees are listed and told at more than one depth and the table outgrows its first guess.
MNBaseObjectList arrivingTrees()
{
    auto inner = arrivingGroup("inner", {arrivingShape("inner-a"), arrivingShape("inner-b")});
    auto middle = arrivingGroup("middle", {arrivingShape("middle-a"), inner, arrivingShape("middle-b")});
    return {arrivingShape("first"),
            arrivingGroup("outer", {middle, arrivingShape("outer-a")}),
            arrivingGroup("empty", {}),
            arrivingGroup("flat", {arrivingShape("flat-a"), arrivingShape("flat-b"), arrivingShape("flat-c")}),
            arrivingShape("last")};
}

// Sets the trees as a canvas's objects, delivers, and answers what the arriving objects saw.
// With `resident`, the canvas holds one object already and keeps it in front of the trees.
ArrivalTrace traceOfSettingTrees(bool resident)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto delegate = std::make_shared<ArrivalDelegate>();
    canvas->addDelegate(delegate);
    MNBaseObjectList roots;
    if (resident) {
        roots.push_back(arrivingShape(kResident));
        canvas->setObjects(roots);
        platform::RunLoop::main().runOnePass();
    }
    const MNBaseObjectList trees = arrivingTrees();
    roots.insert(roots.end(), trees.begin(), trees.end());

    ArrivalTrace trace;
    t_arrivals = &trace;
    canvas->setObjects(roots);
    platform::RunLoop::main().runOnePass();
    std::string found;
    for (const auto& object : MNObjectsContainer::collectAllObjectsAndSubObjectsFromObjects(trees))
        if (canvas->objectWithUniqueIdentifier(object->uniqueIdentifier()) == object)
            found += (found.empty() ? "" : ",") + object->uniqueIdentifier();
    noteArrival("table", "holds " + found);
    t_arrivals = nullptr;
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
    const ArrivalTrace intoEmpty = traceOfSettingTrees(false);
    const ArrivalTrace besideResident = traceOfSettingTrees(true);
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
