// The flat identifier table of a canvas must answer exactly as the map it replaced, through
// any mix of registering, replacing and dropping, including drops that make later entries of
// a probe run move back, and growth from empty.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNUniqueIdentifierMap.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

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
            if (n % 250 == 0) {
                for (int m = 0; m < kCount; m += 97)
                    ASSERT_EQ(table.objectFor(objects[m]->uniqueIdentifier()), m > n ? objects[m] : nullptr) << m;
            }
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

// A structure edit that drops most of a canvas leaves the table uncompacted until the edit ends.
// Throughout, the deferring table answers as one that compacts as it goes, with the dropped
// entries still held; ending the deferral compacts it once, and registering again afterwards
// answers alike too.
TEST(UniqueIdentifierMap, DeferredCompactionAnswersAsCompactingOnTheWayAndCompactsAtTheEnd)
{
    constexpr int kCount = 400;
    constexpr int kKept = 20;
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < kCount; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "object-" + std::to_string(n)));
    MNUniqueIdentifierMap compacting;
    MNUniqueIdentifierMap deferring;
    for (const auto& object : objects) {
        ASSERT_TRUE(compacting.tryAdd(object->uniqueIdentifier(), object).second);
        ASSERT_TRUE(deferring.tryAdd(object->uniqueIdentifier(), object).second);
    }
    auto answerAlike = [&] {
        ASSERT_EQ(deferring.size(), compacting.size());
        for (const auto& object : objects)
            ASSERT_EQ(deferring.objectFor(object->uniqueIdentifier()), compacting.objectFor(object->uniqueIdentifier()))
                << object->uniqueIdentifier();
    };
    deferring.deferCompaction();
    // In order, as a canvas drops its objects, then a few out of order.
    std::vector<int> dropped;
    for (int n = 0; n < kCount - 2 * kKept; ++n)
        dropped.push_back(n);
    for (int n = kCount - 1; n >= kCount - kKept; --n)
        dropped.push_back(n);
    for (int n : dropped) {
        ASSERT_TRUE(compacting.removeIfRegisteredAs(objects[n]->uniqueIdentifier(), objects[n].get()));
        ASSERT_TRUE(deferring.removeIfRegisteredAs(objects[n]->uniqueIdentifier(), objects[n].get()));
        if (n % 16 == 0)
            answerAlike();
    }
    answerAlike();
    EXPECT_LT(compacting.entriesHeld(), std::size_t(kCount));
    EXPECT_EQ(deferring.entriesHeld(), std::size_t(kCount));
    deferring.endDeferringCompaction();
    EXPECT_EQ(deferring.entriesHeld(), std::size_t(kKept));
    answerAlike();
    for (int n : dropped) {
        ASSERT_TRUE(compacting.tryAdd(objects[n]->uniqueIdentifier(), objects[n]).second);
        ASSERT_TRUE(deferring.tryAdd(objects[n]->uniqueIdentifier(), objects[n]).second);
    }
    answerAlike();
}

// A canvas finds an object's entry through the hash the object keeps of its identifier, so that
// hash must follow every way the identifier is given or changed: made with one or without,
// set, regenerated, undone, copied, read back, and replaced when it collides on arrival.
TEST(UniqueIdentifierMap, AnObjectsStoredHashFollowsItsIdentifier)
{
    auto inStep = [](const std::shared_ptr<MNBaseObject>& object) {
        return object->uniqueIdentifierHash() == MNUniqueIdentifierMap::hashOf(object->uniqueIdentifier());
    };
    auto canvas = MNObjectsContainer::create();
    auto undo = platform::UndoManager::create();
    canvas->setUndoManager(undo);

    auto named = MNBaseObject::create(nullptr, "given");
    EXPECT_TRUE(inStep(named));
    auto generated = MNBaseObject::create(canvas);
    EXPECT_TRUE(inStep(generated));
    generated->setObjectsContainer(canvas);

    const std::string before = generated->uniqueIdentifier();
    generated->setUniqueIdentifier("renamed");
    EXPECT_TRUE(inStep(generated));
    undo->undo();
    EXPECT_EQ(generated->uniqueIdentifier(), before);
    EXPECT_TRUE(inStep(generated));
    generated->regenerateUniqueIdentifier();
    EXPECT_NE(generated->uniqueIdentifier(), before);
    EXPECT_TRUE(inStep(generated));

    auto copied = std::dynamic_pointer_cast<MNBaseObject>(named->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->uniqueIdentifier(), "given");
    EXPECT_TRUE(inStep(copied));

    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(named)));
    ASSERT_TRUE(bytes);
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNBaseObject"});
    ASSERT_TRUE(read);
    auto decoded = std::dynamic_pointer_cast<MNBaseObject>(read->asObject());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->uniqueIdentifier(), "given");
    EXPECT_TRUE(inStep(decoded));

    // An arrival under an identifier the canvas holds already takes a new one; the canvas then
    // finds both, and lets each go again by its own identifier.
    auto resident = MNBaseObject::create(nullptr, "resident");
    resident->setObjectsContainer(canvas);
    auto clash = MNBaseObject::create(nullptr, "resident");
    clash->setObjectsContainer(canvas);
    EXPECT_NE(clash->uniqueIdentifier(), "resident");
    EXPECT_TRUE(inStep(clash));
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(clash->uniqueIdentifier()), clash);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier("resident"), resident);
    clash->setObjectsContainer(nullptr);
    resident->setObjectsContainer(nullptr);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier(clash->uniqueIdentifier()), nullptr);
    EXPECT_EQ(canvas->objectWithUniqueIdentifier("resident"), nullptr);
    canvas->teardown();
    undo->removeAllActions();
}

// The calls that take a known hash answer exactly as those that compute it.
TEST(UniqueIdentifierMap, CallsGivenTheHashAnswerAsThoseThatComputeIt)
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < 200; ++n)
        objects.push_back(MNBaseObject::create(nullptr, n % 2 ? "short-" + std::to_string(n) : std::string(60, 'x') + std::to_string(n)));
    MNUniqueIdentifierMap plain;
    MNUniqueIdentifierMap hashed;
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        const auto& object = objects[random() % objects.size()];
        const auto& other = objects[random() % objects.size()];
        const std::string& identifier = object->uniqueIdentifier();
        if (random() % 2) {
            const auto expected = plain.tryAdd(identifier, other);
            hashed.prefetchHash(object->uniqueIdentifierHash());
            ASSERT_EQ(hashed.tryAdd(identifier, object->uniqueIdentifierHash(), other), expected);
        } else {
            const bool expected = plain.removeIfRegisteredAs(identifier, other.get());
            ASSERT_EQ(hashed.removeIfRegisteredAs(identifier, object->uniqueIdentifierHash(), other.get()), expected);
        }
        ASSERT_EQ(hashed.size(), plain.size());
        ASSERT_EQ(hashed.objectFor(identifier), plain.objectFor(identifier));
    }
}

// An entry made under an object's own identifier is matched without reading its text only while
// the object keeps that identifier. Every call below is given one hash for all texts, so only the
// texts tell the entries apart: a renamed object must not be taken for its old entry.
TEST(UniqueIdentifierMap, AnEntryUnderAnOwnIdentifierStopsMatchingWhenTheObjectIsRenamed)
{
    constexpr std::uint64_t kSameHash = 42;
    auto object = MNBaseObject::create(nullptr, "before");
    MNUniqueIdentifierMap table;
    ASSERT_TRUE(table.tryAdd(object->uniqueIdentifier(), kSameHash, object).second);
    EXPECT_FALSE(table.tryAdd(object->uniqueIdentifier(), kSameHash, object).second);

    object->setUniqueIdentifier("after, which is long enough to live outside the string itself");
    EXPECT_FALSE(table.removeIfRegisteredAs(object->uniqueIdentifier(), kSameHash, object.get()));
    EXPECT_TRUE(table.tryAdd(object->uniqueIdentifier(), kSameHash, object).second);
    EXPECT_EQ(table.size(), 2u);

    // Named "before" again: a newer version, yet the same text, so the first entry is its own.
    object->setUniqueIdentifier("before");
    EXPECT_FALSE(table.tryAdd(object->uniqueIdentifier(), kSameHash, object).second);
    EXPECT_TRUE(table.removeIfRegisteredAs(object->uniqueIdentifier(), kSameHash, object.get()));
    EXPECT_FALSE(table.removeIfRegisteredAs("before", kSameHash, object.get()));
    EXPECT_TRUE(table.removeIfRegisteredAs("after, which is long enough to live outside the string itself", kSameHash,
                                           object.get()));
    EXPECT_TRUE(table.empty());

    // An entry handed to another object under the same text belongs to that object alone.
    auto first = MNBaseObject::create(nullptr, "shared");
    auto second = MNBaseObject::create(nullptr, "shared");
    ASSERT_TRUE(table.tryAdd(first->uniqueIdentifier(), first).second);
    table.set(second->uniqueIdentifier(), second);
    EXPECT_FALSE(table.removeIfRegisteredAs(first->uniqueIdentifier(), first.get()));
    EXPECT_EQ(table.objectFor("shared"), second);
    EXPECT_TRUE(table.removeIfRegisteredAs(second->uniqueIdentifier(), second.get()));
    EXPECT_TRUE(table.empty());
}

// Dropping the first kept entry reads no slot. The entry must still be dropped only when it is
// the one registered under the identifier asked for and holds the object given; every other
// request goes through the slots and answers as the map would. Each case registers `a` then
// `b`, so the entry of `a` is the first kept one when the request comes.
TEST(UniqueIdentifierMap, DroppingTheFirstEntryAnswersAsThroughTheSlots)
{
    struct Case {
        const char* name;
        const char* registeredUnder; // for `a`; null: its own identifier
        const char* renamedTo;       // `a` renamed after registering, or null
        const char* askedFor;        // null: `a`'s identifier at the time of asking
        bool askForB;                // the request names `b` instead of `a`
        bool expected;
    };
    const Case cases[] = {
        {"its own identifier", nullptr, nullptr, nullptr, false, true},
        {"another object under the first entry's identifier", nullptr, nullptr, "a", true, false},
        {"the first entry's object under another identifier", nullptr, nullptr, "b", false, false},
        {"renamed after registering, asked for under the old identifier", nullptr, "renamed a", "a", false, true},
        {"renamed after registering, asked for under the new identifier", nullptr, "renamed a", nullptr, false, false},
        {"registered under a text of the caller's", "chosen", nullptr, "chosen", false, true},
        {"registered under a text of the caller's, asked for under its own", "chosen", nullptr, nullptr, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto a = MNBaseObject::create(nullptr, "a");
        auto b = MNBaseObject::create(nullptr, "b");
        MNUniqueIdentifierMap table;
        const std::string underA = test.registeredUnder ? test.registeredUnder : a->uniqueIdentifier();
        ASSERT_TRUE(table.tryAdd(test.registeredUnder ? std::string_view(underA) : std::string_view(a->uniqueIdentifier()), a).second);
        ASSERT_TRUE(table.tryAdd(b->uniqueIdentifier(), b).second);
        if (test.renamedTo)
            a->setUniqueIdentifier(test.renamedTo);
        const std::string asked = test.askedFor ? test.askedFor : a->uniqueIdentifier();
        const MNBaseObject* askedObject = test.askForB ? b.get() : a.get();

        EXPECT_EQ(table.removeIfRegisteredAs(asked, askedObject), test.expected);
        EXPECT_EQ(table.size(), test.expected ? 1u : 2u);
        EXPECT_EQ(table.objectFor(underA), test.expected ? nullptr : a);
        EXPECT_EQ(table.objectFor("b"), b);
    }
}

// Objects registered and dropped oldest first, a few at a time, as a canvas that keeps changing
// its content: dropped entries keep their slots until the slots are rebuilt, which must happen
// before they fill the table, and every lookup on the way answers as the map would.
TEST(UniqueIdentifierMap, DroppingTheOldestEntryAgainAndAgainAnswersAsTheMap)
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < 3000; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "churn-" + std::to_string(n)));
    MNUniqueIdentifierMap table;
    std::unordered_map<std::string, std::shared_ptr<MNBaseObject>> reference;
    std::mt19937 random(11);
    std::size_t oldest = 0;
    std::size_t next = 0;
    for (int step = 0; step < 60000; ++step) {
        const bool add = reference.size() < 5 || (reference.size() < 200 && random() % 2);
        if (add) {
            const auto& object = objects[next++ % objects.size()];
            auto [registered, added] = table.tryAdd(object->uniqueIdentifier(), object->uniqueIdentifierHash(), object);
            auto [it, expectedAdded] = reference.try_emplace(object->uniqueIdentifier(), object);
            ASSERT_EQ(added, expectedAdded);
            ASSERT_EQ(registered, it->second);
        } else {
            const auto& object = objects[oldest++ % objects.size()];
            auto it = reference.find(object->uniqueIdentifier());
            const bool expected = it != reference.end() && it->second == object;
            if (expected)
                reference.erase(it);
            ASSERT_EQ(table.removeIfRegisteredAs(object->uniqueIdentifier(), object->uniqueIdentifierHash(), object.get()),
                      expected);
        }
        ASSERT_EQ(table.size(), reference.size());
        if (step % 1999 == 0)
            for (const auto& object : objects) {
                auto it = reference.find(object->uniqueIdentifier());
                ASSERT_EQ(table.objectFor(object->uniqueIdentifier()), it == reference.end() ? nullptr : it->second);
            }
    }
}

// Entries made under an object's own identifier read the text from the object. Through random
// registering, replacing, dropping and renaming, with two tables registering the same objects
// and one of them cleared or replaced now and then, every table must still answer as a map
// holding copies of the texts, and no object may be left noted as lent to a table.
TEST(UniqueIdentifierMap, EntriesReadingTheirObjectsTextAnswerAsCopiesThroughRenames)
{
    std::vector<std::shared_ptr<MNBaseObject>> objects;
    for (int n = 0; n < 30; ++n)
        objects.push_back(MNBaseObject::create(nullptr, "object-" + std::to_string(n)));
    std::vector<std::string> names;
    for (int n = 0; n < 60; ++n)
        names.push_back(n % 2 ? "name-" + std::to_string(n) : std::string(50, 'a' + n % 26) + std::to_string(n));

    for (unsigned seed : {4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto tables = std::vector<std::unique_ptr<MNUniqueIdentifierMap>>(2);
        std::vector<std::map<std::string, std::shared_ptr<MNBaseObject>>> references(2);
        for (auto& table : tables)
            table = std::make_unique<MNUniqueIdentifierMap>();
        for (int step = 0; step < 20000; ++step) {
            const std::size_t t = random() % 2;
            auto& table = *tables[t];
            auto& reference = references[t];
            const auto& object = objects[random() % objects.size()];
            const std::string& own = object->uniqueIdentifier();
            switch (random() % 7) {
            case 0:
            case 1: {
                auto [registered, added] = table.tryAdd(own, object->uniqueIdentifierHash(), object);
                auto [it, expectedAdded] = reference.try_emplace(own, object);
                ASSERT_EQ(added, expectedAdded);
                ASSERT_EQ(registered, it->second);
                break;
            }
            case 2:
                reference[own] = object;
                table.set(own, object);
                break;
            case 3: {
                const std::string asked = own;
                auto it = reference.find(asked);
                const bool expected = it != reference.end() && it->second == object;
                if (expected)
                    reference.erase(it);
                ASSERT_EQ(table.removeIfRegisteredAs(own, object->uniqueIdentifierHash(), object.get()), expected);
                break;
            }
            case 4:
                object->setUniqueIdentifier(names[random() % names.size()]);
                break;
            case 5:
                if (random() % 50 == 0) {
                    if (random() % 2)
                        table.clear();
                    else
                        tables[t] = std::make_unique<MNUniqueIdentifierMap>();
                    reference.clear();
                }
                break;
            default: {
                const std::string& name = names[random() % names.size()];
                auto it = reference.find(name);
                ASSERT_EQ(tables[t]->objectFor(name), it == reference.end() ? nullptr : it->second);
                ASSERT_EQ(tables[t]->objectFor(own), reference.count(own) ? reference[own] : nullptr);
                break;
            }
            }
            ASSERT_EQ(tables[t]->size(), references[t].size());
        }
        for (std::size_t t = 0; t < 2; ++t)
            for (const auto& [identifier, object] : references[t])
                ASSERT_EQ(tables[t]->objectFor(identifier), object) << identifier;
        tables.clear();
        for (const auto& object : objects)
            EXPECT_EQ(object->identifierTextBorrower(), nullptr);
    }
}
