// The flat identifier table of a canvas must answer exactly as the map it replaced, through
// any mix of registering, replacing and dropping, including drops that make later entries of
// a probe run move back, and growth from empty.

#include "core/model/MNBaseObject.h"
#include "core/model/MNUniqueIdentifierMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

TEST(UniqueIdentifierMap, AnswersLikeAStandardMapThroughRandomEdits)
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < 40; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "object-" + std::to_string(n)));
    std::vector<std::string> identifiers;
    for (int n = 0; n < 300; ++n)
        identifiers.push_back(n % 3 ? "id-" + std::to_string(n) : std::string(70, 'a' + n % 26) + std::to_string(n));

    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        MNUniqueIdentifierMap table;
        std::unordered_map<std::string, std::shared_ptr<MNBaseObject>> reference;
        for (int step = 0; step < 20000; ++step) {
            const std::string& identifier = identifiers[random() % identifiers.size()];
            const auto& object = objects[random() % objects.size()];
            switch (random() % 4) {
            case 0: {
                auto [registered, added] = table.tryAdd(identifier, object);
                auto [it, expectedAdded] = reference.try_emplace(identifier, object);
                ASSERT_EQ(added, expectedAdded);
                ASSERT_EQ(registered, it->second);
                break;
            }
            case 1:
                table.set(identifier, object);
                reference[identifier] = object;
                break;
            case 2: {
                auto it = reference.find(identifier);
                const bool expected = it != reference.end() && it->second == object;
                if (expected)
                    reference.erase(it);
                ASSERT_EQ(table.removeIfRegisteredAs(identifier, object.get()), expected);
                break;
            }
            default: {
                auto it = reference.find(identifier);
                ASSERT_EQ(table.objectFor(identifier), it == reference.end() ? nullptr : it->second);
            }
            }
            ASSERT_EQ(table.size(), reference.size());
            if (step % 997 == 0)
                for (const auto& probe : identifiers) {
                    auto it = reference.find(probe);
                    ASSERT_EQ(table.objectFor(probe), it == reference.end() ? nullptr : it->second) << probe;
                }
        }
    }
}

TEST(UniqueIdentifierMap, KeepsTheIdentifierAnEntryWasRegisteredUnder)
{
    auto object = MNBaseObject::create(nullptr, "first");
    MNUniqueIdentifierMap table;
    table.reserve(1000);
    EXPECT_TRUE(table.tryAdd(object->uniqueIdentifier(), object).second);
    object->setUniqueIdentifier("second");
    // The old entry stays until it is dropped under its own identifier, as with the old map.
    EXPECT_EQ(table.objectFor("first"), object);
    EXPECT_EQ(table.objectFor("second"), nullptr);
    EXPECT_FALSE(table.removeIfRegisteredAs("second", object.get()));
    EXPECT_TRUE(table.removeIfRegisteredAs("first", object.get()));
    EXPECT_TRUE(table.empty());
}

TEST(UniqueIdentifierMap, NullObjectsAreNotStoredAndClearEmptiesTheTable)
{
    auto object = MNBaseObject::create(nullptr, "kept");
    MNUniqueIdentifierMap table;
    EXPECT_EQ(table.objectFor("anything"), nullptr);
    EXPECT_FALSE(table.tryAdd("nothing", nullptr).second);
    EXPECT_TRUE(table.empty());
    table.set("kept", object);
    table.set("kept", nullptr);
    EXPECT_EQ(table.objectFor("kept"), nullptr);
    for (int n = 0; n < 1000; ++n)
        table.set("n" + std::to_string(n), object);
    EXPECT_EQ(table.size(), 1000u);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.objectFor("n5"), nullptr);
    EXPECT_TRUE(table.tryAdd("n5", object).second);
}

// A whole canvas is dropped in the order it was registered (deleting everything) and then
// registered again (undoing that): the dropped entries are let go and compacted away while the
// rest must stay reachable throughout.
TEST(UniqueIdentifierMap, DroppingEverythingInOrderAndRegisteringAgainKeepsTheRestReachable)
{
    constexpr int kCount = 5000;
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < kCount; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "object-" + std::to_string(n)));
    MNUniqueIdentifierMap table;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        table.reserve(kCount);
        for (const auto& object : objects)
            ASSERT_TRUE(table.tryAdd(object->uniqueIdentifier(), object).second);
        ASSERT_EQ(table.size(), std::size_t(kCount));
        for (int n = 0; n < kCount; ++n) {
            ASSERT_TRUE(table.removeIfRegisteredAs(objects[n]->uniqueIdentifier(), objects[n].get()));
            ASSERT_EQ(table.size(), std::size_t(kCount - n - 1));
            if (n % 250 == 0)
                for (int m = 0; m < kCount; m += 97)
                    ASSERT_EQ(table.objectFor(objects[m]->uniqueIdentifier()), m > n ? objects[m] : nullptr) << m;
        }
        EXPECT_TRUE(table.empty());
        // The second round registers in the opposite order and drops every other entry first.
        std::reverse(objects.begin(), objects.end());
        for (const auto& object : objects)
            table.set(object->uniqueIdentifier(), object);
        for (int n = 0; n < kCount; n += 2)
            ASSERT_TRUE(table.removeIfRegisteredAs(objects[n]->uniqueIdentifier(), objects[n].get()));
        for (int n = 0; n < kCount; ++n)
            ASSERT_EQ(table.objectFor(objects[n]->uniqueIdentifier()), n % 2 ? objects[n] : nullptr) << n;
        for (int n = 1; n < kCount; n += 2)
            ASSERT_TRUE(table.removeIfRegisteredAs(objects[n]->uniqueIdentifier(), objects[n].get()));
        EXPECT_TRUE(table.empty());
    }
}
