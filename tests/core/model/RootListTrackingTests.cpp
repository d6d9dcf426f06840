// The top-level list notes which runs its writers touch, for the next undo snapshot to copy only
// those, and counts its objects, to answer membership without a search. A writer that forgot
// to note its run would leave a snapshot holding an earlier run: every snapshot here is checked
// against a plain copy of the list taken at the same moment, long after later edits, and every
// membership answer against a plain search.

#include "PlainObjectsSupport.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNRootListSnapshot.h"
#include "core/model/MNRootObjectList.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Steps written with kRun follow the run length of the snapshot; the plain counts and positions in
// the case table do not, and may miss the run boundaries once it changes.
constexpr std::size_t kRun = MNRootListSnapshot::kRunLength;

// The list under test next to a plain list that every edit is also made to.
struct TrackedList {
    explicit TrackedList(std::size_t poolSize) : pool(plainObjects(poolSize)) {}

    // Made up front and kept whole for the case. An object erased from both lists stays alive
    // here, so its address is not reused and contains() can be asked about it afterwards.
    MNBaseObjectList pool;
    std::size_t next = 0;
    MNRootObjectList roots;
    MNBaseObjectList plain;
    // Each snapshot with a copy of plain from the same moment. They are compared at the end of the
    // case, so a later edit that reached into a shared run shows up as a difference.
    std::vector<std::pair<MNRootListSnapshot, MNBaseObjectList>> held;

    // at() throws once the pool is used up, so poolSize must cover the initial objects and all
    // that the steps add.
    std::shared_ptr<MNBaseObject> fresh() { return pool.at(next++); }
    void snapshot() { held.emplace_back(roots.snapshot(), plain); }
};

using Edit = std::function<void(TrackedList&)>;

struct Step {
    std::string name;
    Edit edit;
};

Step append(std::size_t count)
{
    return {"append " + std::to_string(count), [count](TrackedList& t) {
                for (std::size_t i = 0; i < count; ++i) {
                    auto object = t.fresh();
                    t.roots.push_back(object);
                    t.plain.push_back(object);
                }
            }};
}

Step fillRunAndAppend()
{
    // Appends at least once and stops with one object in the last run. From a size of kRun - 1 it
    // adds two; from kRun + 1 it adds a whole run, since the size is tested after the append.
    return {"fill the last run and start one", [](TrackedList& t) {
                do {
                    auto object = t.fresh();
                    t.roots.push_back(object);
                    t.plain.push_back(object);
                } while (t.plain.size() % kRun != 1);
            }};
}

Step insertAt(std::size_t position)
{
    return {"insert at " + std::to_string(position), [position](TrackedList& t) {
                auto object = t.fresh();
                const std::size_t at = std::min(position, t.plain.size());
                t.roots.insert(at, object);
                t.plain.insert(t.plain.begin() + static_cast<std::ptrdiff_t>(at), object);
            }};
}

Step eraseAt(std::size_t position)
{
    return {"erase at " + std::to_string(position), [position](TrackedList& t) {
                // A position past the end means the last object, as in eraseAt(100000). The list
                // must not be empty, or size() - 1 wraps around.
                const std::size_t at = std::min(position, t.plain.size() - 1);
                const auto object = t.plain[at];
                EXPECT_TRUE(t.roots.erase(object.get()));
                // roots.erase gets a pointer and no position, so the plain list too drops the
                // first listing of the object, which may lie before the chosen place when the
                // object is listed twice.
                t.plain.erase(std::find(t.plain.begin(), t.plain.end(), object));
            }};
}

// As the canvas reorders: the object leaves its place and comes back at another.
Step reorder(std::size_t from, std::size_t to)
{
    // The target place counts in the list after the removal. With 1033 objects, reorder(0, 2000)
    // leaves 1032, so 2000 is past the end and the object is appended.
    return {"reorder " + std::to_string(from) + " to " + std::to_string(to), [from, to](TrackedList& t) {
                const auto object = t.plain.at(from);
                t.roots.erase(object.get());
                t.plain.erase(t.plain.begin() + static_cast<std::ptrdiff_t>(from));
                if (to < t.plain.size()) {
                    t.roots.insert(to, object);
                    t.plain.insert(t.plain.begin() + static_cast<std::ptrdiff_t>(to), object);
                } else {
                    t.roots.push_back(object);
                    t.plain.push_back(object);
                }
            }};
}

// Through the list itself, which the tracking cannot follow.
Step swapUntracked(std::size_t a, std::size_t b)
{
    return {"swap " + std::to_string(a) + " and " + std::to_string(b) + " through the list itself", [a, b](TrackedList& t) {
                // list() hands out the entries for writing, so no run is noted as touched. The
                // following snapshot must still show the swap.
                std::swap(t.roots.list()[a], t.roots.list()[b]);
                std::swap(t.plain[a], t.plain[b]);
            }};
}

Step listAgainUntracked(std::size_t position)
{
    return {"list the object at " + std::to_string(position) + " again through the list itself", [position](TrackedList& t) {
                // The object now stands in the list twice without the tracked push_back having
                // counted it; the membership checks after this step and after a later eraseAt of
                // the same place have to come out right all the same.
                t.roots.list().push_back(t.plain.at(position));
                t.plain.push_back(t.plain.at(position));
            }};
}

Step listAgain(std::size_t position)
{
    return {"list the object at " + std::to_string(position) + " again", [position](TrackedList& t) {
                // push_back takes an object that is already listed. After one of the two listings
                // is erased, contains() must still answer true.
                const auto object = t.plain.at(position);
                t.roots.push_back(object);
                t.plain.push_back(object);
            }};
}

Step assignFresh(std::size_t count)
{
    return {"replace by " + std::to_string(count) + " objects", [count](TrackedList& t) {
                // Built aside because the loop still reads the old plain list. The modulo keeps
                // the place within the list: with 300 fresh objects, i = 7 goes to 7 % 302 = 7,
                // while i = 357 finds 351 entries and goes to 357 % 352 = 5.
                MNBaseObjectList list;
                for (std::size_t i = 0; i < count; ++i)
                    list.push_back(t.fresh());
                // Some of the objects listed before stay, at other places.
                for (std::size_t i = 0; i < t.plain.size(); i += 7)
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i % (list.size() + 1)), t.plain[i]);
                t.roots.assign(list);
                t.plain = list;
            }};
}

Step eraseEveryThird()
{
    return {"erase every third", [](TrackedList& t) {
                std::size_t i = 0;
                // The predicate counts its calls, so eraseIf must ask once per entry, in list
                // order. Of ten entries those at 1, 4 and 7 go.
                t.roots.eraseIf([&](const auto&) { return i++ % 3 == 1; });
                std::size_t j = 0;
                std::erase_if(t.plain, [&](const auto&) { return j++ % 3 == 1; });
            }};
}

// A removal batch of the canvas: `places` taken in turn, as they stand when each is marked.
Step markRemoved(std::vector<std::size_t> places, bool settle)
{
    return {std::string("mark removals") + (settle ? ", settled" : ", not settled"), [places, settle](TrackedList& t) {
                // Places refer to the list as already shortened: {0, 0, 0} removes the first three
                // objects, and {64, 64} those that stood at 64 and 65.
                for (std::size_t place : places) {
                    const auto object = t.plain.at(std::min(place, t.plain.size() - 1));
                    EXPECT_TRUE(t.roots.markRemoved(object.get()));
                    t.plain.erase(std::find(t.plain.begin(), t.plain.end(), object));
                }
                // Without settle the marks are still pending when the step ends, and the next
                // reader, often the snapshot, has to leave the marked objects out.
                if (settle)
                    t.roots.settle();
            }};
}

Step take()
{
    return {"take everything", [](TrackedList& t) {
                EXPECT_EQ(t.roots.take(), t.plain);
                t.plain.clear();
            }};
}

Step clear()
{
    return {"clear", [](TrackedList& t) {
                t.roots.clear();
                t.plain.clear();
            }};
}

// The steps holding the snapshots go away (checked first): the next snapshot shares nothing.
Step dropSnapshots()
{
    return {"drop the snapshots held", [](TrackedList& t) {
                // Checked here because the final loop of the test sees only what is still in held.
                for (const auto& [snapshot, plain] : t.held)
                    EXPECT_EQ(snapshot.list(), plain);
                t.held.clear();
            }};
}

// poolSize covers initial plus the fresh objects of the steps: the case "replaced, cleared, taken"
// uses 500 + 300 + 1 + 2 + 1100 + 1 + 70 + 1 = 1975 of its 2000.
struct TrackingCase {
    std::string name;
    std::size_t poolSize;
    std::size_t initial;
    std::vector<Step> steps;
    // A snapshot after every this many steps (1: after each).
    std::size_t snapshotEvery;
};

// Asks about pool objects listed, erased and not yet handed out, and compares with a search by
// address. A failed ASSERT leaves just this function, so the caller looks at HasFatalFailure().
void checkMembership(const TrackedList& t, const std::string& when)
{
    auto listed = [&](const MNBaseObject* object) {
        return std::any_of(t.plain.begin(), t.plain.end(), [&](const auto& entry) { return entry.get() == object; });
    };
    // Every object the list could hold, and a null it never holds.
    const std::size_t stride = t.pool.size() > 4000 ? 37 : 1;
    // Each comparison searches the plain list, so a pool above 4000 is sampled: 17500 objects give
    // 473 questions. The loop after it still covers each listed entry, so sampling skips absent
    // objects only.
    for (std::size_t i = 0; i < t.pool.size(); i += stride)
        ASSERT_EQ(t.roots.contains(t.pool[i].get()), listed(t.pool[i].get())) << when << ": object " << i;
    for (const auto& entry : t.plain)
        ASSERT_TRUE(t.roots.contains(entry.get())) << when;
    EXPECT_FALSE(t.roots.contains(nullptr)) << when;
}

TEST(RootListTracking, EverySnapshotAndMembershipAnswerMatchesAPlainList)
{
    const std::vector<TrackingCase> cases = {
        {"appends within one node", 400, 0, {append(1), append(1), append(63), append(1), fillRunAndAppend(), append(2)}, 1},
        {"appends past one node into two levels", 1400, 1000, {append(20), fillRunAndAppend(), append(5), append(1)}, 1},
        {"edits at the front, middle and end", 1400, 1100,
         {insertAt(0), eraseAt(0), insertAt(600), eraseAt(1090), reorder(5, 900), reorder(1000, 3), append(1), eraseAt(100000)}, 1},
        {"several edits between snapshots", 1400, 1030,
         {append(3), insertAt(500), eraseAt(1031), reorder(0, 2000), append(64), eraseEveryThird(), append(1), insertAt(64)}, 3},
        {"through the list itself", 600, 300,
         {append(1), swapUntracked(3, 290), append(1), listAgainUntracked(10), append(1), eraseAt(10), append(1)}, 1},
        {"an object listed twice", 400, 200,
         {listAgain(5), eraseAt(5), append(1), markRemoved({100}, true), listAgain(7), markRemoved({7}, false), append(1)}, 1},
        {"removal batches", 1400, 1200,
         {markRemoved({0, 0, 0}, false), append(1), markRemoved({1100, 5, 700}, true), append(1), markRemoved({64, 64}, false)}, 1},
        {"a removal batch read by the snapshot alone", 400, 300, {markRemoved({250, 3}, false), append(1), markRemoved({299}, false)}, 1},
        {"shrinking to a lower tree and growing again", 2200, 1100,
         {markRemoved({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true), eraseEveryThird(), eraseEveryThird(), append(1), append(900), append(1)}, 1},
        {"replaced, cleared, taken", 2000, 500,
         {assignFresh(300), append(1), clear(), append(2), assignFresh(1100), append(1), take(), append(70), append(1)}, 1},
        {"more runs appended than are listed one by one", 6000, 100, {append(40 * kRun), append(1), insertAt(50), append(45 * kRun)}, 1},
        {"the earlier snapshots dropped", 600, 300, {append(1), dropSnapshots(), append(1), insertAt(3), dropSnapshots(), append(1)}, 1},
        {"appends onto the last run while earlier snapshots go", 1200, 1000,
         {append(1), dropSnapshots(), append(1), append(1), dropSnapshots(), fillRunAndAppend(), append(3), insertAt(1060), append(1)}, 1},
        {"appends onto the last run, a snapshot after several", 1400, 1001,
         {append(1), append(2), append(70), append(1), eraseAt(1070), append(1), append(1)}, 2},
        {"three levels", 17500, 17000, {append(1), insertAt(16384), append(1), eraseAt(4000), fillRunAndAppend(), markRemoved({16999}, false), append(1)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackedList t(c.poolSize);
        append(c.initial).edit(t);
        t.snapshot();
        checkMembership(t, "before any edit");
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].edit(t);
            // The snapshot comes before the membership check, so it is the first to read a batch
            // of removals left unsettled. With snapshotEvery 3 and eight steps it is taken after
            // steps 3 and 6.
            if ((i + 1) % c.snapshotEvery == 0)
                t.snapshot();
            checkMembership(t, "after " + c.steps[i].name);
            if (HasFatalFailure())
                return;
        }
        // Covers the steps after the last regular snapshot; where there are none, it is a second
        // snapshot with no edit in between.
        t.snapshot();
        for (std::size_t i = 0; i < t.held.size(); ++i) {
            EXPECT_EQ(t.held[i].first.size(), t.held[i].second.size()) << "snapshot " << i;
            EXPECT_TRUE(t.held[i].first.list() == t.held[i].second) << "snapshot " << i << " differs from the list it was taken of";
        }
    }
}

// The list keeps no object alive that neither it nor a snapshot holds.
TEST(RootListTracking, NoObjectOutlivesTheListAndTheSnapshots)
{
    std::weak_ptr<MNBaseObject> watched;
    // Outlives the block, while objects and both snapshots end with it, so the last check looks at
    // what roots itself still holds.
    MNRootObjectList roots;
    {
        MNBaseObjectList objects = plainObjects(200);
        watched = objects[150];
        for (const auto& object : objects)
            roots.push_back(object);
        EXPECT_TRUE(roots.contains(objects[150].get()));
        auto held = roots.snapshot();
        roots.push_back(std::make_shared<MNBaseObject>());
        auto later = roots.snapshot();
        EXPECT_TRUE(roots.erase(objects[150].get()));
    }
    EXPECT_TRUE(watched.expired());
}

// Each edit of the canvas's top objects as its own undo step, undone and redone one at a time:
// each step gives back exactly the list it was taken of.
TEST(RootListTracking, UndoAndRedoOfEachTopLevelEditGiveBackEachList)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    const MNBaseObjectList objects = plainObjects(1200);
    auto group = MNGroupObject::create(canvas);

    // lists[0] is the list before any step and lists[i] the list after step i; the undo and redo
    // loops index by this.
    std::vector<MNBaseObjectList> lists{canvas->objects()};
    auto step = [&](const std::function<void()>& edit) {
        undo->beginUndoGrouping();
        edit();
        undo->endUndoGrouping();
        lists.push_back(canvas->objects());
    };
    step([&] { canvas->addObject(group); });
    for (std::size_t i = 0; i < 1100; ++i)
        step([&] { canvas->addObject(objects[i]); });
    step([&] { canvas->reorderObjectToIndex(objects[1099], 2); });
    step([&] { canvas->reorderObjectToIndex(objects[0], 1050); });
    step([&] { canvas->moveObjectToGroup(objects[700], group); });
    step([&] { canvas->moveObjectToGroup(objects[700], nullptr); });
    step([&] { canvas->exchangeObjectWithObject(objects[300], objects[1100]); });
    step([&] { canvas->removeObjects({objects[5], objects[900], objects[64]}); });
    step([&] { canvas->addObject(objects[1101]); });
    step([&] { canvas->setObjects(MNBaseObjectList(objects.begin() + 1000, objects.begin() + 1150)); });
    step([&] { canvas->addObject(objects[0]); });

    // A second addition of a listed object is refused and registers nothing.
    const std::size_t steps = undo->undoCount();
    // Listed, since setObjects took 1000 to 1149. Had it registered a step, the undo loop would
    // run one step off from lists.
    canvas->addObject(objects[1010]);
    EXPECT_EQ(canvas->objects(), lists.back());
    EXPECT_EQ(undo->undoCount(), steps);

    for (std::size_t i = lists.size() - 1; i > 0; --i) {
        undo->undo();
        ASSERT_EQ(canvas->objects(), lists[i - 1]) << "after undoing step " << i;
    }
    for (std::size_t i = 1; i < lists.size(); ++i) {
        undo->redo();
        ASSERT_EQ(canvas->objects(), lists[i]) << "after redoing step " << i;
    }
    // Back half way, then new additions: their steps share with the restored list's.
    for (std::size_t i = 0; i < 600; ++i)
        undo->undo();
    const MNBaseObjectList restored = canvas->objects();
    // 1110 steps give 1111 lists, so 600 undos from the last lead to index 510: the group and 509
    // objects.
    ASSERT_EQ(restored, lists[lists.size() - 601]);
    for (std::size_t i = 1150; i < 1200; ++i) {
        const MNBaseObjectList before = canvas->objects();
        undo->beginUndoGrouping();
        canvas->addObject(objects[i]);
        undo->endUndoGrouping();
        undo->undo();
        ASSERT_EQ(canvas->objects(), before) << "after undoing the addition of object " << i;
        undo->redo();
        // The redo leaves the object in, so each round starts from a list longer by one.
        ASSERT_TRUE(canvas->objects().size() == before.size() + 1 && canvas->objects().back() == objects[i]);
    }
    // As a closing document does: the steps hold the objects, which hold the undo manager.
    undo->removeAllActions();
    canvas->setUndoManager(nullptr);
}

} // namespace
