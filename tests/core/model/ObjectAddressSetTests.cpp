// The flat address set that collects objects during a delivery: it must answer exactly as a
// standard set would, whatever the addresses (heap-aligned, clustered, spread out) and however
// the table grew to hold them.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectAddressSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

// The numbers are invented and no object lives at them, so a set given these pointers can work
// from their values alone.
const void* address(std::uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

// One way of spreading addresses. The value in reserved goes to the set's constructor, and nth
// gives the entry for step n, either computed from n or drawn from the generator. A plain function
// pointer is enough because the lambdas in the table capture nothing.
struct AddressPattern {
    const char* name;
    std::size_t reserved;
    std::uintptr_t (*nth)(std::size_t n, std::mt19937_64& random);
};

} // namespace

TEST(ObjectAddressSet, AnswersLikeAStandardSetForEveryPattern)
{
    // The third pattern can yield at most 5000 distinct addresses over 20000 inserts, so at least
    // 15000 inserts must be refused as repeats. Its + 1, like the | 1 in the fourth, keeps null
    // out, which the set refuses while the standard set would take it.
    const AddressPattern patterns[] = {
        {"aligned heap blocks in a row", 0, [](std::size_t n, std::mt19937_64&) { return 0x7f0000001000 + n * 16; }},
        {"one kilobyte apart, reserved first", 20000, [](std::size_t n, std::mt19937_64&) { return 0x5500000000 + n * 1024; }},
        {"random with repeats", 0, [](std::size_t, std::mt19937_64& random) { return (random() % 5000 + 1) * 64; }},
        {"spread over the whole range", 100, [](std::size_t, std::mt19937_64& random) { return static_cast<std::uintptr_t>(random() | 1); }},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        std::mt19937_64 random(7);
        MNObjectAddressSet set(pattern.reserved);
        std::unordered_set<const void*> reference;
        std::vector<const void*> inserted;
        for (std::size_t n = 0; n < 20000; ++n) {
            const void* a = address(pattern.nth(n, random));
            // Both sets take the same address in one step, and the answers must agree on whether
            // it was new. The assertion ends the test at the first difference, since later entries
            // would then be compared on unequal contents.
            ASSERT_EQ(set.insert(a), reference.insert(a).second) << "entry " << n;
            inserted.push_back(a);
        }
        EXPECT_EQ(set.size(), reference.size());
        // Looked up after the last insert, so an entry lost while the table grew shows here even
        // though its own insert answered correctly.
        for (const void* a : inserted)
            EXPECT_TRUE(set.contains(a));
        // The probes run from 11 to 15995 and are odd, so they miss the first three patterns,
        // whose addresses are multiples of 16. The fourth pattern does hold odd addresses, which
        // is why the expected answer comes from the reference set.
        for (std::uintptr_t n = 1; n < 2000; ++n) {
            const void* probe = address(n * 8 + 3);
            EXPECT_EQ(set.contains(probe), reference.count(probe) == 1);
        }
    }
}

TEST(ObjectAddressSet, NullIsNeverAMember)
{
    MNObjectAddressSet set;
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_TRUE(set.empty());
    int object = 0;
    EXPECT_TRUE(set.insert(&object));
    // Null is tried again now that the table holds an entry, because an empty set could refuse it
    // for a different reason.
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_EQ(set.size(), 1u);
}

TEST(ObjectAddressSet, AppendingFromSeveralCollectionsKeepsTheFirstOccurrenceInOrder)
{
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    auto c = std::make_shared<int>(3);
    const std::vector<std::shared_ptr<int>> first{b, a, b};
    const std::vector<std::shared_ptr<int>> second{c, a, nullptr};
    MNObjectAddressSet seen;
    std::vector<std::shared_ptr<int>> out;
    // The same seen set goes into both calls. The first adds b and a and drops the second b; the
    // second adds c, drops a as known from the first list, and skips the null.
    appendObjectsNotYetSeen(first, seen, out);
    appendObjectsNotYetSeen(second, seen, out);
    EXPECT_EQ(out, (std::vector<std::shared_ptr<int>>{b, a, c}));
}

TEST(ObjectAddressSet, TheUnionOfChangeSetsHoldsEveryObjectOnce)
{
    auto a = MNBaseObject::create(nullptr, "a");
    auto b = MNBaseObject::create(nullptr, "b");
    auto c = MNBaseObject::create(nullptr, "c");
    const MNBaseObjectSet none;
    struct Case {
        const char* name;
        std::vector<MNBaseObjectSet> sets;
        std::size_t expected;
    };
    const Case cases[] = {
        {"all empty", {none, none, none}, 0},
        {"only one set holds objects", {none, {a, b, c}, none}, 3},
        {"overlapping sets", {{a, b}, {b, c}, {a}}, 3},
        {"disjoint sets", {{a}, {b}, {c}}, 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto list = listOfObjectsInAnyOf({&test.sets[0], &test.sets[1], &test.sets[2]});
        EXPECT_EQ(list.size(), test.expected);
        const MNBaseObjectSet asSet(list.begin(), list.end());
        // A list with a repeated object would shrink when turned into a set, so equal sizes prove
        // that each object is listed once.
        EXPECT_EQ(asSet.size(), list.size());
        for (const auto& set : test.sets)
            for (const auto& object : set)
                EXPECT_TRUE(asSet.count(object));
    }
}
