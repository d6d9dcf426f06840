// The flat object set the canvas collects its reports in must answer exactly as a standard
// unordered set of shared pointers would, through any sequence of inserts, erases, clears,
// copies and moves, and however its table grew, shrank into erased slots and was rebuilt.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Object = std::shared_ptr<MNBaseObject>;
using Oracle = std::unordered_set<Object>;

// A member the set is handed: an address the set never reads through, owned by a block of its
// own, so the test can tell which reference the set keeps.
Object objectAt(std::uintptr_t address)
{
    return Object(std::make_shared<char>(), reinterpret_cast<MNBaseObject*>(address));
}

bool sameOwner(const Object& a, const Object& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// Size, membership both ways, each member once, and the very references the oracle holds.
void expectSameAs(const MNObjectSet& set, const Oracle& oracle, const std::vector<Object>& pool)
{
    ASSERT_EQ(set.size(), oracle.size());
    ASSERT_EQ(set.empty(), oracle.empty());
    std::unordered_set<const void*> visited;
    for (const Object& member : set) {
        ASSERT_TRUE(visited.insert(member.get()).second) << "visited twice";
        const auto held = oracle.find(member);
        ASSERT_NE(held, oracle.end()) << "not a member";
        ASSERT_TRUE(sameOwner(*held, member));
    }
    for (const Object& object : pool) {
        const bool member = oracle.count(object) == 1;
        ASSERT_EQ(set.count(object), member ? 1u : 0u);
        ASSERT_EQ(set.contains(object), member);
        ASSERT_EQ(set.find(object) != set.end(), member);
        if (member) {
            ASSERT_EQ(set.find(object)->get(), object.get());
        }
    }
    ASSERT_TRUE(set == MNObjectSet(oracle.begin(), oracle.end()));
}

struct Step {
    const char* name;
    int weight;
    std::function<void(MNObjectSet&, Oracle&, const Object&, std::mt19937_64&)> apply;
};

const std::vector<Step>& steps()
{
    static const std::vector<Step> all = {
        {"insert", 30,
         [](MNObjectSet& set, Oracle& oracle, const Object& object, std::mt19937_64&) {
             const auto [at, inserted] = set.insert(object);
             ASSERT_EQ(inserted, oracle.insert(object).second);
             ASSERT_EQ(at->get(), object.get());
         }},
        {"insert moved in", 20,
         [](MNObjectSet& set, Oracle& oracle, const Object& object, std::mt19937_64&) {
             Object moved = object;
             const bool inserted = set.insert(std::move(moved)).second;
             ASSERT_EQ(inserted, oracle.insert(object).second);
             // What the set does not insert it does not take.
             if (inserted) {
                 ASSERT_EQ(moved, nullptr);
             } else {
                 ASSERT_TRUE(moved == object && sameOwner(moved, object));
             }
         }},
        {"erase", 25,
         [](MNObjectSet& set, Oracle& oracle, const Object& object, std::mt19937_64&) {
             ASSERT_EQ(set.erase(object), oracle.erase(object));
         }},
        {"erase some while iterating", 3,
         [](MNObjectSet& set, Oracle& oracle, const Object&, std::mt19937_64& random) {
             const std::uint64_t pick = random();
             const auto chosen = [pick](const Object& o) { return (reinterpret_cast<std::uintptr_t>(o.get()) >> 4 ^ pick) % 3 == 0; };
             for (auto it = set.begin(); it != set.end();)
                 it = chosen(*it) ? set.erase(it) : std::next(it);
             std::erase_if(oracle, chosen);
         }},
        {"clear", 1, [](MNObjectSet& set, Oracle& oracle, const Object&, std::mt19937_64&) {
             set.clear();
             oracle.clear();
         }},
        {"reserve", 2, [](MNObjectSet& set, Oracle& oracle, const Object&, std::mt19937_64& random) {
             const std::size_t more = random() % 300;
             set.reserve(set.size() + more);
             oracle.reserve(oracle.size() + more);
         }},
        {"copy", 2, [](MNObjectSet& set, Oracle&, const Object&, std::mt19937_64&) {
             MNObjectSet copy(set);
             ASSERT_TRUE(copy == set);
             MNObjectSet assigned{objectAt(16)};
             assigned = copy;
             ASSERT_TRUE(assigned == set);
             set = assigned;
         }},
        {"move", 2, [](MNObjectSet& set, Oracle&, const Object&, std::mt19937_64&) {
             MNObjectSet moved(std::move(set));
             ASSERT_TRUE(set.empty());
             set = MNObjectSet{objectAt(32)};
             set = std::move(moved);
             ASSERT_TRUE(moved.empty());
             // A set moved from is usable again.
             moved.insert(objectAt(48));
             ASSERT_TRUE(moved.contains(objectAt(48)));
         }},
        {"swap", 1, [](MNObjectSet& set, Oracle&, const Object&, std::mt19937_64&) {
             MNObjectSet other;
             other.swap(set);
             ASSERT_TRUE(set.empty());
             swap(set, other);
         }},
    };
    return all;
}

struct Sequence {
    const char* name;
    std::size_t poolSize;
    int length;
    // The address of the nth object of the pool.
    std::uintptr_t (*address)(std::size_t n, std::mt19937_64& random);
};

} // namespace

TEST(ObjectSet, AnswersLikeAStandardSetThroughRandomSequences)
{
    const Sequence sequences[] = {
        // A small pool keeps the table small: every slot sees inserts, erases and reuse.
        {"few objects, heavy churn", 40, 30000, [](std::size_t n, std::mt19937_64&) { return 0x7f0000001000 + n * 1216; }},
        {"heap blocks in a row", 3000, 40000, [](std::size_t n, std::mt19937_64&) { return 0x5500000000 + n * 16; }},
        {"spread over the whole range", 2000, 30000,
         [](std::size_t, std::mt19937_64& random) { return static_cast<std::uintptr_t>(random() & ~std::uint64_t(15)); }},
        {"null among the objects", 50, 20000,
         [](std::size_t n, std::mt19937_64&) { return n == 0 ? std::uintptr_t(0) : 0x6000 + n * 576; }},
    };
    int totalWeight = 0;
    for (const Step& step : steps())
        totalWeight += step.weight;
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        std::mt19937_64 random(20);
        std::vector<Object> pool;
        for (std::size_t n = 0; n < sequence.poolSize; ++n)
            pool.push_back(sequence.address(n, random) ? objectAt(sequence.address(n, random)) : Object());
        MNObjectSet set;
        Oracle oracle;
        for (int n = 0; n < sequence.length; ++n) {
            int roll = static_cast<int>(random() % totalWeight);
            const Step* chosen = &steps().front();
            for (const Step& step : steps()) {
                chosen = &step;
                if ((roll -= step.weight) < 0)
                    break;
            }
            SCOPED_TRACE(std::string("step ") + std::to_string(n) + ": " + chosen->name);
            chosen->apply(set, oracle, pool[random() % pool.size()], random);
            if (HasFatalFailure())
                return;
            ASSERT_EQ(set.size(), oracle.size());
            if (n % 500 == 0 || n + 1 == sequence.length) {
                expectSameAs(set, oracle, pool);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(ObjectSet, GrowsPastManyRebuildsAndErasesDownAgain)
{
    MNObjectSet set;
    Oracle oracle;
    std::vector<Object> pool;
    for (std::uintptr_t n = 1; n <= 100000; ++n)
        pool.push_back(objectAt(0x7f0000000000 + n * 1216));
    for (const Object& object : pool) {
        set.insert(object);
        oracle.insert(object);
    }
    expectSameAs(set, oracle, pool);
    for (std::size_t n = 0; n < pool.size(); n += 2) {
        ASSERT_EQ(set.erase(pool[n]), 1u);
        oracle.erase(pool[n]);
    }
    expectSameAs(set, oracle, pool);
    // Inserting after so many erases reuses or clears the erased slots.
    for (std::size_t n = 0; n < pool.size(); n += 4) {
        set.insert(pool[n]);
        oracle.insert(pool[n]);
    }
    expectSameAs(set, oracle, pool);
}

TEST(ObjectSet, EqualityIgnoresOrderAndOwners)
{
    const Object a = objectAt(0x1000), b = objectAt(0x2000), c = objectAt(0x3000);
    // A reference that does not own its object names the same member.
    const Object aliasOfA(Object(), a.get());
    struct Case {
        const char* name;
        MNObjectSet left, right;
        bool equal;
    };
    const Case cases[] = {
        {"same members, other order", {a, b, c}, {c, a, b}, true},
        {"by address, whoever owns", {a, b}, {b, aliasOfA}, true},
        {"one member more", {a, b}, {a, b, c}, false},
        {"other members", {a, b}, {a, c}, false},
        {"both empty", {}, {}, true},
        {"null against empty", {Object()}, {}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.left == test.right, test.equal);
        EXPECT_EQ(test.right == test.left, test.equal);
    }
}

// The canvas hands a list's references to its added set and later copies them back by looking
// the list's entries (which then no longer own their objects) up in the set.
TEST(ObjectSet, AMovedInReferenceStaysWithWhoeverHoldsTheObject)
{
    auto object = MNBaseObject::create(nullptr, "moved");
    const std::weak_ptr<MNBaseObject> watch = object;
    MNObjectSet set;

    Object entry = object;
    object.reset();
    ASSERT_TRUE(set.insert(std::move(entry)).second);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(watch.use_count(), 1);

    // Already a member: the list keeps its own reference.
    Object again = watch.lock();
    EXPECT_FALSE(set.insert(std::move(again)).second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(watch.use_count(), 2);
    again.reset();

    const Object borrowed(Object(), watch.lock().get());
    const auto held = set.find(borrowed);
    ASSERT_NE(held, set.end());
    EXPECT_EQ(held->use_count(), 1);
    EXPECT_EQ(set.erase(borrowed), 1u);
    EXPECT_TRUE(watch.expired());
}

TEST(ObjectSet, TakingTheMembersLeavesAnEmptySetThatWorks)
{
    const Object a = objectAt(0x1000), b = objectAt(0x2000);
    MNObjectSet set{a, b};
    const auto members = set.takeEntries();
    EXPECT_EQ(MNObjectSet(members.begin(), members.end()), (MNObjectSet{a, b}));
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(a));
    EXPECT_TRUE(set.insert(a).second);
    EXPECT_EQ(set, MNObjectSet{a});
}
