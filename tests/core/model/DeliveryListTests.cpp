// A delivery tells delegates everything changed, added or removed as one list made from the
// pending sets. When only one of the sets holds anything, its objects are moved out of it once
// it has been delivered instead of being copied. What delegates receive must be exactly what
// the copy gave: the same list in the same order, the same sets, the calls in the same order.

#include "ModelTestSupport.h"

#include "core/model/MNObjectAddressSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using modeltest::TestShape;

namespace {

// Records each call with a copy of what came with it.
class DeliveryRecorder : public MNObjectsContainerDelegate {
public:
    std::vector<std::string> calls;
    MNBaseObjectList changed;
    MNBaseObjectSet added;
    MNBaseObjectSet removed;

    void objectsDidChangeInObjectsContainer(const MNBaseObjectList& objects, MNObjectsContainer&) override
    {
        calls.push_back("changed");
        changed = objects;
    }
    void objectsContainerDidAddObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        calls.push_back("added");
        added = objects;
    }
    void objectsContainerDidRemoveObjects(MNObjectsContainer&, const MNBaseObjectSet& objects) override
    {
        calls.push_back("removed");
        removed = objects;
    }
};

struct Fixture {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<DeliveryRecorder> delegate = std::make_shared<DeliveryRecorder>();
    std::shared_ptr<TestShape> a = TestShape::make();
    std::shared_ptr<TestShape> b = TestShape::make();
    std::vector<std::shared_ptr<TestShape>> arriving{TestShape::make(), TestShape::make(), TestShape::make()};

    Fixture()
    {
        canvas->addDelegate(delegate);
        canvas->addObject(a);
        canvas->addObject(b);
        modeltest::deliver();
        *delegate = DeliveryRecorder();
    }
    ~Fixture() { canvas->teardown(); }
    void addArriving()
    {
        for (const auto& object : arriving)
            canvas->addObject(object);
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> edit;
};

} // namespace

TEST(DeliveryList, IsWhatCopyingThePendingSetsGivesForEveryMixOfReports)
{
    const Case cases[] = {
        {"only additions", [](Fixture& f) { f.addArriving(); }},
        {"a whole tree set at once",
         [](Fixture& f) {
             auto group = MNGroupObject::create(nullptr);
             for (const auto& object : f.arriving)
                 group->addSubObject(object);
             f.canvas->setObjects({f.a, f.b, group});
         }},
        {"only changes",
         [](Fixture& f) {
             f.a->markContentAsDirty();
             f.b->markGeometryAsDirty();
         }},
        {"only removals", [](Fixture& f) { f.canvas->notifyDelegatesAboutRemovedObject(f.a); }},
        {"additions and changes",
         [](Fixture& f) {
             f.addArriving();
             f.a->markContentAsDirty();
         }},
        {"added objects changed again",
         [](Fixture& f) {
             f.addArriving();
             f.arriving[1]->markContentAsDirty();
         }},
        {"removals with changes", [](Fixture& f) { f.canvas->removeObject(f.a); }},
        {"additions while an object wants objects-changed calls",
         [](Fixture& f) {
             f.a->setWantsCalls(true);
             modeltest::deliver();
             *f.delegate = DeliveryRecorder();
             f.addArriving();
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Fixture f;
        test.edit(f);
        // Copies keep the sets' order: the list below is the one a copying delivery makes.
        const MNBaseObjectSet changed = f.canvas->changedObjectsForDelegates();
        const MNBaseObjectSet added = f.canvas->addedObjectsForDelegates();
        const MNBaseObjectSet removed = f.canvas->removedObjectsForDelegates();
        const MNBaseObjectList expected = listOfObjectsInAnyOf({&changed, &added, &removed});
        ASSERT_FALSE(expected.empty());
        std::vector<std::string> expectedCalls;
        if (!added.empty())
            expectedCalls.push_back("added");
        expectedCalls.push_back("changed");
        if (!removed.empty())
            expectedCalls.push_back("removed");

        platform::RunLoop::main().runOnePass();

        EXPECT_EQ(f.delegate->calls, expectedCalls);
        EXPECT_EQ(f.delegate->changed, expected);
        EXPECT_EQ(f.delegate->added, added);
        EXPECT_EQ(f.delegate->removed, removed);
        EXPECT_TRUE(f.canvas->changedObjectsForDelegates().empty());
        EXPECT_TRUE(f.canvas->addedObjectsForDelegates().empty());
        EXPECT_TRUE(f.canvas->removedObjectsForDelegates().empty());
    }
}

TEST(DeliveryList, TakingObjectsOutOfASetKeepsItsOrderAndCopiesNone)
{
    MNBaseObjectList objects;
    for (int n = 0; n < 40; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "object " + std::to_string(n)));
    MNBaseObjectSet set(objects.begin(), objects.end());
    const MNBaseObjectList inSetOrder(set.begin(), set.end());

    const MNBaseObjectList taken = takeObjectsOutOf(set);

    EXPECT_EQ(taken, inSetOrder);
    EXPECT_TRUE(set.empty());
    // Held by `objects`, `inSetOrder` and `taken` alone: moved out, not copied and left behind.
    for (const auto& object : objects)
        EXPECT_EQ(object.use_count(), 3);
}
