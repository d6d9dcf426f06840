// The flat identifier table of a canvas must answer exactly as the map it replaced, through
// any mix of registering, replacing and dropping, including drops that make later entries of
// a probe run move back, and growth from empty.

#include "core/model/MNBaseObject.h"
#include "core/model/MNUniqueIdentifierMap.h"

#include <gtest/gtest.h>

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
