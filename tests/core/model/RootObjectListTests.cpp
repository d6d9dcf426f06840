// A canvas removing many of its top objects marks them and closes the gaps once. Whoever reads
// the list in between must see exactly what erasing each object at once left, and a removed
// object must only be let go of once the list is whole.

#include "PlainObjectsSupport.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNRootObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Entries and removals are places rather than objects, so the table can be written before any
// object exists, and each case runs on its own fresh pool of 50.
struct RemovalCase {
    const char* name;
    // Places in the pool of the list's entries (-1: null), and of the objects removed in turn.
    std::vector<int> entries;
    // May repeat a place or name one that is not among the entries; once no matching entry is
    // left, the removal must answer false.
    std::vector<int> removals;
    // The list is read after every this many removals (0: only at the end).
    int readEvery;
};

// Leaves out `to` in both directions: range(39, -1, -1) runs from 39 down to 0. The step must not
// be 0.
std::vector<int> range(int from, int to, int step = 1)
{
    std::vector<int> out;
    for (int i = from; step > 0 ? i < to : i > to; i += step)
        out.push_back(i);
    return out;
}

// The fixed seed brings a failing order back on the next run. Another standard library may shuffle
// differently, which does no harm because the expected list is computed and not written down.
std::vector<int> shuffled(std::vector<int> values, unsigned seed)
{
    std::shuffle(values.begin(), values.end(), std::mt19937(seed));
    return values;
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RootObjectList, RemovalsAnswerAndReadAsErasingEachAtOnce)
{
    const std::vector<RemovalCase> cases = {
        {"all in list order", range(0, 40), range(0, 40), 0},
        {"all in reverse order", range(0, 40), range(39, -1, -1), 0},
        {"all in a shuffled order", range(0, 40), shuffled(range(0, 40), 7), 0},
        {"shuffled, read every third removal", range(0, 40), shuffled(range(0, 40), 11), 3},
        {"list order, read after each", range(0, 12), range(0, 12), 1},
        {"some absent, some twice", range(0, 30), joined(shuffled(range(0, 45), 3), range(0, 30)), 0},
        {"an object listed twice", joined(range(0, 20), {5, 12, 5}), joined(shuffled(range(0, 20), 5), {5, 12, 5, 5}), 0},
        {"an object listed twice, read between", joined(range(0, 20), {5, 12}), joined(range(0, 20), {12, 5}), 4},
        {"a null entry stays", joined({-1}, range(0, 25)), shuffled(range(0, 25), 9), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MNBaseObjectList pool = plainObjects(50);
        // The place must be below the pool's 50. Only entries use -1; no case removes a null.
        auto entryOf = [&](int place) { return place < 0 ? nullptr : pool[static_cast<std::size_t>(place)]; };
        MNRootObjectList roots;
        MNBaseObjectList expected;
        for (int place : c.entries) {
            roots.list().push_back(entryOf(place));
            expected.push_back(entryOf(place));
        }
        int done = 0;
        for (int place : c.removals) {
            const auto object = entryOf(place);
            // Finds the first match, so of an object listed several times the front one must go
            // first. With entries 0 to 19 followed by 5, 12, 5, object 5 is held three times: its
            // first three removals answer true and the fourth false.
            auto it = std::find(expected.begin(), expected.end(), object);
            const bool held = it != expected.end();
            if (held)
                expected.erase(it);
            EXPECT_EQ(roots.markRemoved(object.get()), held) << "removing " << place;
            // The count moves only in cases that read in between. With 3 and 40 removals the list
            // is compared after 3, 6 and so on up to 39, and the last removal is covered by the
            // check after the loop.
            if (c.readEvery > 0 && ++done % c.readEvery == 0) {
                EXPECT_EQ(roots.list(), expected) << "after " << done << " removals";
            }
        }
        roots.settle();
        EXPECT_EQ(std::as_const(roots).list(), expected);
    }
}

TEST(RootObjectList, RemovedEntriesAreLetGoOfOnlyWithTheListWhole)
{
    std::vector<std::size_t> sizesSeenWhenFreed;
    // Declared before the list, as is the vector above, because the two objects left in the list
    // are freed with it and their deleters still read this flag.
    bool watching = true;
    MNRootObjectList roots;
    for (int i = 0; i < 4; ++i)
        roots.list().push_back(std::shared_ptr<MNBaseObject>(new MNBaseObject, [&](MNBaseObject* object) {
            // Runs in the middle of settle(), so it looks through the const list and asks for no
            // change to it.
            if (watching)
                sizesSeenWhenFreed.push_back(std::as_const(roots).list().size());
            delete object;
        }));
    // Raw pointers on purpose: a shared one held here would keep the object alive through settle()
    // and its deleter would not run.
    const MNBaseObject* first = roots.list()[0].get();
    const MNBaseObject* third = roots.list()[2].get();
    EXPECT_TRUE(roots.markRemoved(first));
    EXPECT_TRUE(roots.markRemoved(third));
    EXPECT_TRUE(sizesSeenWhenFreed.empty());
    roots.settle();
    // Four entries less two removed. A 4 or a 3 would mean an object was let go of while the gaps
    // were still being closed.
    EXPECT_EQ(sizesSeenWhenFreed, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(roots.list().size(), 2u);
    // The remaining two are freed while the list itself is being destroyed, when their deleters
    // must no longer read it.
    watching = false;
}

// Reads the canvas's top objects at the hooks around its own removal.
class ListWatchingObject : public MNBaseObject {
public:
    // On leaving, the hook is given a null container, so the canvas to read has to be remembered
    // here; weak, so that the object does not keep it alive.
    std::weak_ptr<MNObjectsContainer> canvas;
    std::vector<std::string>* seen = nullptr;

    void willBeRemovedFromObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        note("told", container);
        MNBaseObject::willBeRemovedFromObjectsContainer(container);
    }
    // Notes the list before the base class lets go of the container. Joining a canvas passes a
    // container and is not noted.
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override
    {
        if (!container)
            note("left", canvas.lock());
        MNBaseObject::setObjectsContainer(container);
    }

private:
    void note(const char* when, const std::shared_ptr<MNObjectsContainer>& container)
    {
        if (!seen || !container)
            return;
        const auto& roots = container->objects();
        const bool holdsMe = std::any_of(roots.begin(), roots.end(), [this](const auto& o) { return o.get() == this; });
        seen->push_back(std::string(when) + " " + std::to_string(roots.size()) + (holdsMe ? " with me" : " without me"));
    }
};

TEST(RootObjectList, HooksOfACanvasRemovalSeeTheListAsEachRemovalLeftIt)
{
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "removed last first" : "removed in list order");
        auto canvas = MNObjectsContainer::create();
        std::vector<std::string> seen;
        MNBaseObjectList objects;
        for (int i = 0; i < 20; ++i) {
            auto object = std::make_shared<ListWatchingObject>();
            object->canvas = canvas;
            object->seen = &seen;
            objects.push_back(object);
        }
        canvas->setObjects(objects);
        MNBaseObjectList removing = objects;
        if (reverse)
            std::reverse(removing.begin(), removing.end());
        canvas->removeObjects(removing);

        std::vector<std::string> expected;
        // Only sizes are noted, so both directions give the same text: "told 20 with me", "left 19
        // without me", down to "left 0 without me".
        for (std::size_t left = objects.size(); left > 0; --left) {
            expected.push_back("told " + std::to_string(left) + " with me");
            expected.push_back("left " + std::to_string(left - 1) + " without me");
        }
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(canvas->objects().empty());
        // Silences hooks that may still run while the objects and the canvas go away.
        for (auto& object : objects)
            static_cast<ListWatchingObject&>(*object).seen = nullptr;
    }
}

} // namespace
