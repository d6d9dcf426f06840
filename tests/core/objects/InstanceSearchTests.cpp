// Which instances depend on objects about to be deleted: directly, through other instances,
// inside groups, and when deleting them would leave an instance showing nothing.

#include "ObjectsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds small chains of instances on the fixture canvas and asks the canvas two things about a
// list of objects: which instances depend on them, and whether deleting them calls for a warning.
// A chain starts from a rect, and further instances take that rect or another instance as their
// root. The second answer depends on the whole list passed, not on one object at a time.
class InstanceSearch : public objectstest::Canvas {
protected:
    std::shared_ptr<MNInstanceObject> instanceOf(const std::shared_ptr<MNBaseObject>& root, bool addToCanvas = true)
    {
        auto instance = make<MNInstanceObject>(addToCanvas);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(instance->setRootObjectOfInstance(root));
        return instance;
    }
    static bool holds(const MNBaseObjectList& list, const std::shared_ptr<MNBaseObject>& object)
    {
        return std::find(list.begin(), list.end(), object) != list.end();
    }
};

} // namespace

TEST_F(InstanceSearch, FindsDirectIndirectAndGroupedDependents)
{
    auto rect = make<MNRectObject>();
    auto other = make<MNRectObject>();
    auto direct = instanceOf(rect);
    auto indirect = instanceOf(direct);
    auto unrelated = instanceOf(other);
    auto found = canvas->findAllInstanceReferringDirectlyOrIndirectlyToObjects({rect});
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(holds(found, direct));
    EXPECT_TRUE(holds(found, indirect)) << "an instance of an instance depends on the object too";
    EXPECT_FALSE(holds(found, unrelated));

    // An object inside a deleted group counts, and an instance inside a group is found.
    auto group = MNGroupObject::create(canvas, {});
    canvas->addObject(group);
    auto inner = make<MNRectObject>(false);
    group->addSubObject(inner);
    // Neither inner nor its instance is put on the canvas directly. Each is reached only through
    // its group, so the search has to look into groups on both sides.
    auto ofInner = instanceOf(inner, false);
    auto holder = MNGroupObject::create(canvas, {});
    canvas->addObject(holder);
    holder->addSubObject(ofInner);
    // Comparing with a list of one also rules out duplicates and the groups themselves.
    EXPECT_EQ(canvas->findAllInstanceReferringDirectlyOrIndirectlyToObjects({group}), MNBaseObjectList{ofInner});
}

TEST_F(InstanceSearch, WarnsOnlyWhenAnInstanceWouldOutliveWhatItShows)
{
    auto rect = make<MNRectObject>();
    auto instance = instanceOf(rect);
    auto second = instanceOf(instance);
    EXPECT_TRUE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({rect}));
    EXPECT_TRUE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({rect, instance}))
        << "the instance of the instance would be left";
    EXPECT_FALSE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({rect, instance, second}));
    // No instance shows second, so deleting the end of the chain leaves nothing behind.
    EXPECT_FALSE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({second}));
    EXPECT_FALSE(canvas->needsToWarnAboutOrphanedInstancesWhenDeletingObjects({}));
}
