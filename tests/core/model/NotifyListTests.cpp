// The list of objects that want objects-changed calls is kept up to date without walking the
// tree after every edit. Whatever the edit, it must equal what a walk of the tree finds:
// every object at any depth that wants the calls, in depth-first order.

#include "ModelTestSupport.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>

using modeltest::TestShape;

namespace {

// Works out the expected list from the tree alone by asking each object, without using the list
// under test. The two are compared as sequences, so the right objects in the wrong order also
// fail.
MNBaseObjectList walked(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    MNBaseObjectList out;
    for (const auto& object : canvas->allObjectsIncludingSubObjects())
        if (object->wantsObjectsChangedCalls())
            out.push_back(object);
    return out;
}

// Each case gets a new fixture. The group and the shapes are made for the canvas but not added, so
// a case decides what enters the tree and when.
struct Fixture {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNGroupObject> group = MNGroupObject::create(canvas);
    std::shared_ptr<TestShape> a = TestShape::make(canvas);
    std::shared_ptr<TestShape> b = TestShape::make(canvas);
    std::shared_ptr<TestShape> c = TestShape::make(canvas);
    std::shared_ptr<platform::UndoManager> undo;

    // Closes the canvas as a closing document does: undo steps hold objects and objects hold the
    // undo manager, so the steps are cleared first.
    void close()
    {
        // The undo manager is null unless a case has made one.
        if (undo)
            undo->removeAllActions();
        canvas->teardown();
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> edit;
};

TEST(NotifyList, EqualsAWalkOfTheTreeAfterEveryKindOfEdit)
{
    const Case cases[] = {
        {"made for the canvas, wanting the calls, added after an unrelated edit",
         [](Fixture& f) {
             f.a->setWantsCalls(true);
             f.canvas->addObject(f.b);
             f.canvas->addObject(f.a);
         }},
        {"a group holding an object that wants the calls",
         [](Fixture& f) {
             // The shape wants the calls while its group is still outside the tree, so adding the
             // group has to find it one level down.
             f.group->addSubObject(f.b);
             f.b->setWantsCalls(true);
             f.canvas->addObject(f.group);
         }},
        {"the answer changes while the object is in the tree, then back",
         [](Fixture& f) {
             f.canvas->addObject(f.a);
             f.a->setWantsCalls(true);
             f.canvas->addObject(f.b);
             f.a->setWantsCalls(false);
             f.canvas->addObject(f.c);
         }},
        {"removed, alone or with its group",
         [](Fixture& f) {
             f.a->setWantsCalls(true);
             f.b->setWantsCalls(true);
             f.canvas->addObject(f.a);
             f.group->addSubObject(f.b);
             f.canvas->addObject(f.group);
             f.canvas->removeObject(f.a);
             // The group does not want calls itself, but removing it must also take out the shape
             // inside, which leaves the list empty.
             f.canvas->removeObject(f.group);
         }},
        {"two objects change places",
         [](Fixture& f) {
             f.a->setWantsCalls(true);
             f.b->setWantsCalls(true);
             f.canvas->addObjects({f.a, f.c, f.b});
             // The order a, c, b becomes b, a, c, so the list has to turn from a, b into b, a
             // although its members are the same.
             f.canvas->reorderObjectToIndex(f.b, 0);
             f.canvas->moveObjectToGroup(f.a, nullptr);
         }},
        {"moved into a group and replaced",
         [](Fixture& f) {
             f.c->setWantsCalls(true);
             f.canvas->addObjects({f.group, f.a, f.c});
             // The walk now meets c inside the group before what follows the group. With b in
             // place of a and wanting the calls, the list must be c, b.
             f.canvas->moveObjectToGroup(f.c, f.group);
             f.canvas->exchangeObjectWithObject(f.a, f.b);
             f.b->setWantsCalls(true);
         }},
        {"the whole list replaced, and undone",
         [](Fixture& f) {
             f.undo = platform::UndoManager::create();
             auto& undo = f.undo;
             undo->setGroupsByEvent(false);
             f.canvas->setUndoManager(undo);
             f.a->setWantsCalls(true);
             f.canvas->addObject(f.a);
             undo->beginUndoGrouping();
             f.canvas->setObjects({f.b, f.c});
             undo->endUndoGrouping();
             // Neither b nor c wants calls, so the list is empty here, and the undo below must
             // bring a back. A failed ASSERT leaves just this lambda; the canvas is still closed
             // afterwards.
             ASSERT_EQ(f.canvas->objectsToNotify(), walked(f.canvas));
             undo->undo();
         }},
        {"an object that wants the calls leaves the canvas for good",
         [](Fixture& f) {
             f.a->setWantsCalls(true);
             f.canvas->addObject(f.a);
             f.canvas->deleteObject(f.a);
             f.a->teardown();
             // This later edit brings the list up to date once more, and the deleted shape must
             // not turn up in it.
             f.canvas->addObject(f.b);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::weak_ptr<platform::Object>> closed;
        {
            Fixture f;
            c.edit(f);
            EXPECT_EQ(f.canvas->objectsToNotify(), walked(f.canvas));
            f.close();
            // Weak pointers do not keep anything alive. They are taken while the fixture still
            // holds the objects and read after the block has released them, so a remaining cycle
            // of owners shows up as a pointer that has not expired.
            closed = {f.canvas, f.group, f.a, f.b, f.c};
        }
        for (const auto& object : closed)
            EXPECT_TRUE(object.expired()) << "a closed canvas and its objects are freed";
    }
}

} // namespace
