// Undo steps of the top-level list keep it in runs shared between steps. Every step must still
// give back exactly the list it was taken of, whatever edit came between, and sharing must not
// keep objects alive once no step holds them.

#include "PlainObjectsSupport.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNRootListSnapshot.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(RootListSnapshot, EachSnapshotGivesBackItsListAfterAnyEdit)
{
    const MNBaseObjectList pool = plainObjects(400);
    MNBaseObjectList list(pool.begin(), pool.begin() + 150);
    std::size_t next = 150;
    struct Edit {
        const char* name;
        std::function<void(MNBaseObjectList&)> apply;
    };
    const std::vector<Edit> edits = {
        {"append", [&](MNBaseObjectList& l) { l.push_back(pool[next++]); }},
        {"append to a full run", [&](MNBaseObjectList& l) { while (l.size() % MNRootListSnapshot::kRunLength) l.push_back(pool[next++]); l.push_back(pool[next++]); }},
        {"remove the last", [](MNBaseObjectList& l) { l.pop_back(); }},
        {"remove the first", [](MNBaseObjectList& l) { l.erase(l.begin()); }},
        {"insert in the middle", [&](MNBaseObjectList& l) { l.insert(l.begin() + 70, pool[next++]); }},
        {"swap two in one run", [](MNBaseObjectList& l) { std::swap(l[3], l[5]); }},
        {"nothing", [](MNBaseObjectList&) {}},
        {"empty", [](MNBaseObjectList& l) { l.clear(); }},
        {"refill", [&](MNBaseObjectList& l) { l.assign(pool.begin(), pool.begin() + 130); }},
        {"a null entry", [](MNBaseObjectList& l) { l[64] = nullptr; }},
    };
    std::vector<std::weak_ptr<const MNBaseObjectList>> sharing;
    std::vector<std::pair<MNRootListSnapshot, MNBaseObjectList>> taken;
    taken.emplace_back(MNRootListSnapshot::of(list, sharing), list);
    for (const auto& edit : edits) {
        edit.apply(list);
        taken.emplace_back(MNRootListSnapshot::of(list, sharing), list);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "before any edit" : edits[i - 1].name);
        EXPECT_EQ(taken[i].first.list(), taken[i].second);
        EXPECT_EQ(taken[i].first.size(), taken[i].second.size());
    }
}

TEST(RootListSnapshot, SharingKeepsNoObjectAliveWithoutASnapshot)
{
    std::vector<std::weak_ptr<const MNBaseObjectList>> sharing;
    std::weak_ptr<MNBaseObject> watched;
    {
        MNBaseObjectList list = plainObjects(100);
        watched = list[70];
        const auto first = MNRootListSnapshot::of(list, sharing);
        list.push_back(std::make_shared<MNBaseObject>());
        const auto second = MNRootListSnapshot::of(list, sharing);
        list.clear();
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

// Loose objects added one undo step each across several runs, then undone one step at a time:
// each undo leaves the list exactly as it was before that addition.
TEST(RootListSnapshot, UndoingLooseAdditionsOneByOneRestoresEachEarlierList)
{
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    undo->setGroupsByEvent(false);
    canvas->setUndoManager(undo);
    const MNBaseObjectList objects = plainObjects(150);
    for (const auto& object : objects) {
        undo->beginUndoGrouping();
        canvas->addObject(object);
        undo->endUndoGrouping();
    }
    ASSERT_EQ(canvas->objects(), objects);
    for (std::size_t left = objects.size(); left > 0; --left) {
        undo->undo();
        ASSERT_EQ(canvas->objects(), MNBaseObjectList(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(left - 1)))
            << "after undoing the addition of object " << left;
    }
    // As a closing document does: the redo steps hold the objects, which hold the undo manager.
    undo->removeAllActions();
    canvas->setUndoManager(nullptr);
}

} // namespace
