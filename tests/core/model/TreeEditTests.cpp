/*
 * Exercises edits to a canvas's object tree: reordering, replacing, grouping, deleting, exchanging
 * and undoing. A typical test fills an MNObjectsContainer, edits it, then compares its root list,
 * its identifier lookup and the back-pointers of the objects. Where a RecordingDelegate is
 * attached, its added, removed and changed sets are inspected after modeltest::deliver() has
 * flushed the pending notices, so a new test has to call that before reading them. Object hooks,
 * change manager callbacks and the embedded document notification are checked without it.
 */
#include "ModelTestSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithEmbeddedDocumentFilter.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/paint/MNColorsContainer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

using modeltest::RecordingDelegate;
using modeltest::TestShape;

namespace {
// Shapes come back detached, with no canvas, and a test refers to them by their index in this
// list, which goes on naming the same shape after the canvas has reordered its own list.
MNBaseObjectList makeShapes(int count)
{
    MNBaseObjectList out;
    for (int i = 0; i < count; ++i)
        out.push_back(TestShape::make());
    return out;
}
} // namespace

TEST(TreeEdits, ReorderAnswersWhetherTheObjectMovedTowardsTheFront)
{
    // `to` is a position counted while the object is still in the list, so a move to a higher
    // index lands one lower than asked.
    struct Case {
        std::size_t from;
        std::uint64_t to;
        std::size_t expectedIndex;
        bool expectedAnswer;
    };
    // With five shapes, 1->3 takes shape 1 out and puts it before the old index 3, which is now
    // index 2. 3->1 needs no such correction and lands on 1. 5 means the end, giving index 4, and
    // 99 is cut back to the same place. Staying put, as in 2->2, answers false like a move to the
    // back.
    for (const Case& c : {Case{1, 3, 2, true}, Case{3, 1, 1, false}, Case{2, 2, 2, false}, Case{0, 5, 4, true},
                          Case{4, 0, 0, false}, Case{0, 99, 4, true}}) {
        auto canvas = MNObjectsContainer::create();
        auto shapes = makeShapes(5);
        canvas->setObjects(shapes);
        const bool answer = canvas->reorderObjectToIndex(shapes[c.from], c.to);
        EXPECT_EQ(answer, c.expectedAnswer) << c.from << "->" << c.to;
        EXPECT_EQ(canvas->objects()[c.expectedIndex], shapes[c.from]) << c.from << "->" << c.to;
        EXPECT_EQ(canvas->objects().size(), 5u);
    }
    // An object from elsewhere changes nothing.
    auto canvas = MNObjectsContainer::create();
    auto shapes = makeShapes(2);
    canvas->setObjects(shapes);
    // The stranger gets the same false as a move towards the back, so the answer alone cannot tell
    // the two apart; the list comparison shows that nothing was inserted.
    EXPECT_FALSE(canvas->reorderObjectToIndex(TestShape::make(), 0));
    EXPECT_EQ(canvas->objects(), shapes);
}

TEST(TreeEdits, SetObjectsReportsTheDifference)
{
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto shapes = makeShapes(3);
    canvas->setObjects(shapes);
    modeltest::deliver();
    // The first fill is reported too, so its records are dropped to let the counts below speak for
    // the reordering alone. removedDeliveries is left as it is, which makes its emptiness check
    // cover the first fill as well.
    delegate->addedDeliveries.clear();
    delegate->changedDeliveries.clear();

    // The same three objects in a new order: shapes[0] keeps index 0 while the other two swap 1
    // and 2, so those two are the ones reported as changed.
    canvas->setObjects({shapes[0], shapes[2], shapes[1]});
    modeltest::deliver();
    EXPECT_TRUE(delegate->addedDeliveries.empty());
    EXPECT_TRUE(delegate->removedDeliveries.empty());
    ASSERT_EQ(delegate->changedDeliveries.size(), 1u);
    // Compared as sets, because the order inside a delivery is not part of what is being checked.
    EXPECT_EQ(MNBaseObjectSet(delegate->changedDeliveries[0].begin(), delegate->changedDeliveries[0].end()),
              (MNBaseObjectSet{shapes[1], shapes[2]}));
    EXPECT_EQ(delegate->calls.back(), "didReplaceAll");
}

TEST(TreeEdits, DroppingAGroupRemovesItsWholeSubtree)
{
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto group = MNGroupObject::create(nullptr);
    auto inner = TestShape::make();
    // The shape joins the group before the group has a canvas, so setObjects has to hand the
    // canvas down to sub-objects and register their identifiers too.
    group->addSubObject(inner);
    auto loose = TestShape::make();
    canvas->setObjects({group, loose});
    EXPECT_EQ(inner->objectsContainer(), canvas);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(inner->uniqueIdentifier()), inner);
    modeltest::deliver();

    canvas->setObjects({loose});
    modeltest::deliver();
    ASSERT_EQ(delegate->removedDeliveries.size(), 1u);
    // One delivery names the group and its sub-object together, although the caller's new list
    // mentioned neither.
    EXPECT_EQ(delegate->removedDeliveries[0], (MNBaseObjectSet{group, inner}));
    EXPECT_EQ(group->objectsContainer(), nullptr);
    EXPECT_EQ(inner->objectsContainer(), nullptr);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(inner->uniqueIdentifier()), nullptr);
}

TEST(TreeEdits, UndoingAnAddRestoresTheRootListAndReportsTheRemoval)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    // With grouping by event off, the test opens and closes the group itself, so both addObject
    // calls belong to a single undo step.
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto shape = TestShape::make();
    undo->beginUndoGrouping();
    canvas->addObject(shape);
    canvas->addObject(shape); // already there: nothing
    undo->endUndoGrouping();
    EXPECT_EQ(canvas->objects().size(), 1u);
    // A single hook call shows that the repeated add stopped before telling the object, not merely
    // before storing it twice.
    EXPECT_EQ(shape->hooks, std::vector<std::string>{"willBeAdded"});
    modeltest::deliver();
    // The undo goes through the normal removal route: the shape gets its hook and the delegate a
    // removal delivery, as with a direct removal.
    ASSERT_TRUE(undo->undo());
    modeltest::deliver();
    EXPECT_TRUE(canvas->objects().empty());
    ASSERT_EQ(delegate->removedDeliveries.size(), 1u);
    EXPECT_TRUE(delegate->removedDeliveries[0].count(shape));
    EXPECT_EQ(shape->hooks.back(), "willBeRemoved");
    undo->removeAllActions(); // the document does this when it closes
}

TEST(TreeEdits, ArrivingDuplicateIdentifierIsReplaced)
{
    auto canvas = MNObjectsContainer::create();
    auto first = TestShape::make(nullptr, platform::Rect(0, 0, 1, 1), std::string("ID-1"));
    auto second = TestShape::make(nullptr, platform::Rect(0, 0, 1, 1), std::string("ID-1"));
    canvas->addObject(first);
    // The object already on the canvas keeps its identifier and the newcomer is renamed. Code that
    // remembers an identifier from before an add must therefore read it again afterwards.
    canvas->addObject(second);
    EXPECT_EQ(first->uniqueIdentifier(), "ID-1");
    EXPECT_NE(second->uniqueIdentifier(), "ID-1");
    EXPECT_EQ(canvas->objectWithUniqueIdentifier("ID-1"), first);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(second->uniqueIdentifier()), second);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(""), nullptr);
    // Re-assigning to the same canvas leaves the map alone.
    first->setObjectsContainer(canvas);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier("ID-1"), first);
    canvas->regenerateUniqueIdentifierToObjectMap();
    // One entry per object after the rebuild: the clash over "ID-1" leaves no third entry behind.
    EXPECT_EQ(canvas->uniqueIdentifierToObjectMapCount(), 2u);
}

TEST(TreeEdits, MovingBetweenRootAndGroups)
{
    auto canvas = MNObjectsContainer::create();
    auto group = MNGroupObject::create(nullptr);
    auto existing = TestShape::make();
    group->addSubObject(existing);
    auto shape = TestShape::make();
    canvas->setObjects({group, shape});

    // A null group stands for the root level of the canvas, where this shape already is.
    canvas->moveObjectToGroup(shape, nullptr); // to its own canvas: nothing
    EXPECT_EQ(canvas->objects().size(), 2u);

    canvas->moveObjectToGroup(shape, group);
    EXPECT_EQ(canvas->objects(), MNBaseObjectList{group});
    ASSERT_EQ(group->subObjects().size(), 2u);
    EXPECT_EQ(group->subObjects()[0], shape); // behind the others
    EXPECT_EQ(shape->objectsContainer(), canvas);
    // The flat list puts a group directly before its sub-objects, which follow in their own back
    // to front order.
    EXPECT_EQ(canvas->allObjectsIncludingSubObjects(), (MNBaseObjectList{group, shape, existing}));

    canvas->moveObjectToGroup(shape, nullptr);
    // Coming back to the root, the shape is appended at the end, in front of the group, whereas
    // entering a group placed it at index 0.
    EXPECT_EQ(canvas->objects(), (MNBaseObjectList{group, shape}));
    EXPECT_EQ(group->subObjects(), MNBaseObjectList{existing});

    // A group cannot go into itself or into one of its own sub-groups.
    auto nested = MNGroupObject::create(nullptr);
    // `nested` was on no canvas until now, so this call also brings in a new object.
    canvas->moveObjectToGroup(nested, group);
    canvas->moveObjectToGroup(group, group);
    // Accepting this would make a cycle, with `group` inside `nested` inside `group`, and leave
    // both unreachable from the root.
    canvas->moveObjectToGroup(group, nested);
    EXPECT_EQ(canvas->objects(), (MNBaseObjectList{group, shape}));
    // Four are group, nested, existing and shape: the permitted move took effect and the refused
    // ones lost nothing.
    EXPECT_EQ(canvas->allObjectsIncludingSubObjects().size(), 4u);
}

TEST(TreeEdits, OnlyTheOutermostStructureBracketReturnsTheMap)
{
    auto canvas = MNObjectsContainer::create();
    auto colors = canvas->colorsContainer();
    auto shape = TestShape::make();
    canvas->addObject(shape);
    shape->replacementAnswer = MNIdentifierReplacementMap{{"old", {"new"}}};
    // Taken as a baseline, so that the checks below count the clean-ups since this point and do
    // not depend on what addObject did.
    const auto cleanUps = colors->cleanUpCount();

    canvas->beginAlteringObjectStructure();
    canvas->beginAlteringObjectStructure();
    // Two brackets are open, yet colour clean-up is suspended once: the outermost begin does it
    // and the inner one adds nothing.
    EXPECT_EQ(colors->suspendCleaningUpColorsCounter(), 1);
    shape->setWantsCalls(true); // the notify list waits for the outermost close
    EXPECT_TRUE(canvas->objectsToNotify().empty());
    shape->markContentAsDirty();
    // nullopt means that an outer bracket is still open. It differs from an empty map, so callers
    // have to test for a value before reading.
    EXPECT_EQ(canvas->endAlteringObjectStructure(), std::nullopt);
    EXPECT_TRUE(canvas->objectsToNotify().empty());
    EXPECT_EQ(colors->cleanUpCount(), cleanUps);
    auto map = canvas->endAlteringObjectStructure();
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->at("old"), std::vector<std::string>{"new"});
    EXPECT_EQ(canvas->objectsToNotify(), MNBaseObjectList{shape});
    EXPECT_EQ(colors->suspendCleaningUpColorsCounter(), 0);
    // The postponed work is done at the outermost close, as exactly one clean-up however many
    // brackets were nested.
    EXPECT_EQ(colors->cleanUpCount(), cleanUps + 1);

    // An unpaired end neither returns a map nor leaves the depth negative.
    EXPECT_EQ(canvas->endAlteringObjectStructure(), std::nullopt);
    EXPECT_EQ(canvas->beginEndAlteringObjectStructureCount(), 0);
    // With the depth at 0 this begin raises it to 1 and the next end is outermost again. Had the
    // stray end left -1, this begin would only reach 0 and the map would be withheld.
    canvas->beginAlteringObjectStructure();
    EXPECT_TRUE(canvas->endAlteringObjectStructure().has_value());
}

TEST(TreeEdits, RemovingTakesObjectsOutOfGroupsAndDeletingWarnsFirst)
{
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto group = MNGroupObject::create(nullptr);
    auto inner = TestShape::make();
    group->addSubObject(inner);
    auto root = TestShape::make();
    canvas->setObjects({group, root});
    modeltest::deliver();

    // One call takes a sub-object and a root object alike; the group stays on the canvas even
    // though this empties it.
    canvas->deleteObjects({inner, root});
    EXPECT_EQ(canvas->objects(), MNBaseObjectList{group});
    EXPECT_TRUE(group->subObjects().empty());
    EXPECT_EQ(inner->objectsContainer(), nullptr);
    EXPECT_EQ(root->hooks.back(), "willBeRemoved");
    // Since "willBeRemoved" is the last hook, finding "willBeDeleted" anywhere in the list proves
    // that it came earlier.
    EXPECT_NE(std::find(root->hooks.begin(), root->hooks.end(), "willBeDeleted"), root->hooks.end());
    modeltest::deliver();
    ASSERT_FALSE(delegate->removedDeliveries.empty());
    EXPECT_TRUE(delegate->removedDeliveries.back().count(inner));
    EXPECT_TRUE(delegate->removedDeliveries.back().count(root));
    canvas->removeObjects({}); // nothing
}

TEST(TreeEdits, ChangeManagerHearsCollectionEdits)
{
    struct Recorder : MNObjectsChangeManagerDelegateProtocol {
        std::vector<std::string> log;
        // Value changes are deliberately not logged, so the final comparison sees collection edits
        // alone.
        void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                          MNObjectsChangeManager&, std::string_view,
                                                                          const platform::Value&) override {}
        void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                            MNObjectsChangeManager&, const platform::Value&,
                                                                            std::string_view key) override
        {
            log.push_back("willAdd:" + std::string(key));
        }
        void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
            const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
            std::string_view key) override
        {
            log.push_back("willRemove:" + std::string(key));
        }
        void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, std::string_view,
                                                                       const platform::Value&) override {}
        void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                           MNObjectsChangeManager&, const platform::Value&,
                                                                           std::string_view key) override
        {
            log.push_back("didAdd:" + std::string(key));
        }
        void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
            const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value&,
            std::string_view key) override
        {
            log.push_back("didRemove:" + std::string(key));
        }
    };
    auto canvas = MNObjectsContainer::create();
    auto recorder = std::make_shared<Recorder>();
    canvas->changeManager()->addDelegate(recorder);
    auto shape = TestShape::make();
    canvas->addObject(shape);
    canvas->removeObject(shape);
    // Comparing the whole log fixes the order and the number of calls: "will" precedes "did", once
    // per edit. No deliver() is needed, as these callbacks run during the edit itself.
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"willAdd:objects", "didAdd:objects", "willRemove:objects", "didRemove:objects"}));
}

TEST(TreeEdits, EmbeddedDocumentNoticeOnlyWhenADelegateAsksForIt)
{
    auto canvas = MNObjectsContainer::create();
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    // Declared ahead of the observer, which writes to it by reference.
    std::vector<std::shared_ptr<platform::Object>> deleted;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        MNObjectsContainerDidRemoveEmbeddedDocumentObjectNotificationName, canvas.get(),
        [&](const platform::Notification& n) {
            auto it = n.userInfo.find("deletedObject");
            if (it != n.userInfo.end())
                deleted.push_back(it->second.asObject());
        });
    // Builds a shape whose fill filter carries an empty document, and returns the filter as well
    // because the notification is expected to name it.
    auto make = [&] {
        auto shape = TestShape::make();
        auto filter = std::make_shared<MNFillWithEmbeddedDocumentFilter>();
        filter->initForCopyOrDecoder(true);
        filter->setEmbeddedDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
        shape->filterCollection()->setFilters({filter});
        canvas->addObject(shape);
        return std::make_pair(shape, filter);
    };
    auto [quiet, quietFilter] = make();
    canvas->deleteObject(quiet);
    // The delegate has not been set to answer yes, so deleting the shape posts nothing despite its
    // embedded document.
    EXPECT_TRUE(deleted.empty());

    delegate->embeddedAnswer = true;
    auto second = std::make_shared<RecordingDelegate>();
    second->embeddedAnswer = true;
    canvas->addDelegate(second);
    auto [loud, loudFilter] = make();
    canvas->deleteObject(loud);
    ASSERT_EQ(deleted.size(), 1u); // once, however many delegates ask
    // The notification carries the filter that holds the document, not the deleted shape.
    EXPECT_EQ(deleted[0], std::static_pointer_cast<platform::Object>(loudFilter));
}

TEST(TreeEdits, ExchangeAndFlatViews)
{
    auto canvas = MNObjectsContainer::create();
    auto shapes = makeShapes(3);
    canvas->setObjects(shapes);
    auto replacement = TestShape::make();
    // The replacement takes over index 1 instead of being appended, and the object it displaces
    // loses its canvas.
    canvas->exchangeObjectWithObject(shapes[1], replacement);
    EXPECT_EQ(canvas->objects(), (MNBaseObjectList{shapes[0], replacement, shapes[2]}));
    EXPECT_EQ(shapes[1]->objectsContainer(), nullptr);

    auto group = MNGroupObject::create(nullptr);
    auto inner = TestShape::make();
    group->addSubObject(inner);
    canvas->addObject(group);
    auto other = TestShape::make();
    // `inner` sits in a group, so the exchange has to happen in the group's list rather than the
    // root list.
    canvas->exchangeObjectWithObject(inner, other);
    EXPECT_EQ(group->subObjects(), MNBaseObjectList{other});

    inner->setLocked(true);
    group->setLocked(true);
    const auto unlocked = canvas->allUnlockedObjectsIncludingSubObjects();
    // `other` is not locked itself but is left out because its group is. Locking `inner` has no
    // bearing here, since it was exchanged away above.
    EXPECT_EQ(unlocked, (MNBaseObjectList{shapes[0], replacement, shapes[2]}));
    // `other` is dropped because its group is in the same list; what remains keeps the order it
    // was given in.
    EXPECT_EQ(MNObjectsContainer::rootObjectsOfObjects({other, group, shapes[0]}),
              (MNBaseObjectList{group, shapes[0]}));
    // The group passed in is not part of its own result.
    EXPECT_EQ(MNObjectsContainer::recursivelyCollectAllObjectsIncludingSubObjectsFromGroupObject(group),
              MNBaseObjectList{other});
}

// Leaving a canvas, an object is kept alive by the identifier table's reference, handed over to
// the move instead of let go at once. An object nothing else holds must still finish its move
// (its style told of no canvas, the table no longer answering it) and only then go away; one
// held elsewhere stays, and one the table never held leaves all the same.
TEST(TreeEdits, AnObjectOnlyTheIdentifierTableHoldsFinishesLeavingItsCanvas)
{
    // `heldElsewhere` decides whether the object survives leaving, `inTable` whether the table's
    // entry for its identifier is its own.
    struct Case {
        const char* name;
        bool heldElsewhere;
        bool inTable;
    };
    for (const Case& c : {Case{"held by the table alone", false, true}, Case{"held elsewhere too", true, true},
                          Case{"another object under its identifier", true, false}}) {
        SCOPED_TRACE(c.name);
        auto canvas = MNObjectsContainer::create();
        auto object = MNBaseObject::create(canvas, "leaving");
        std::shared_ptr<MNBaseObject> other;
        if (!c.inTable) {
            // Gives up the table entry while the object still points at the canvas, which frees
            // the identifier for `other` to register under it.
            canvas->objectsContainerHasBeenDeassignedToObject(object);
            other = MNBaseObject::create(canvas, "leaving");
            ASSERT_EQ(canvas->objectWithUniqueIdentifier("leaving"), other);
        } else {
            ASSERT_EQ(canvas->objectWithUniqueIdentifier("leaving"), object);
        }
        // Held weakly, like `watched` below, so that the test itself does not prolong the lives it
        // is measuring.
        std::weak_ptr<MNFilterCollection> style = object->filterCollection();
        ASSERT_EQ(style.lock()->objectsContainer(), canvas);
        std::weak_ptr<MNBaseObject> watched = object;
        MNBaseObject* leaving = object.get();
        // Has to be copied before the reset; in the first case nothing is copied and the table's
        // reference becomes the last one.
        std::shared_ptr<MNBaseObject> elsewhere = c.heldElsewhere ? object : nullptr;
        object.reset();
        // Called through a raw pointer because the test has given up its own reference. In the
        // first case the object is gone once this returns, so `leaving` must not be used
        // afterwards.
        leaving->setObjectsContainer(nullptr);
        EXPECT_EQ(watched.expired(), !c.heldElsewhere);
        if (!watched.expired()) {
            EXPECT_FALSE(watched.lock()->objectsContainer());
        }
        // `other` is null in the first two cases, so the lookup must come back empty. In the third
        // it must still be found: leaving may not remove an entry that belongs to a different
        // object.
        EXPECT_EQ(canvas->objectWithUniqueIdentifier("leaving"), other);
        // The style may have gone away with its object, so its canvas is checked just when it is
        // still alive.
        if (auto kept = style.lock()) {
            EXPECT_FALSE(kept->objectsContainer());
        }
        canvas->teardown();
    }
}
