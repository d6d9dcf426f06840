// Post-processing skips reading whether an object waits for a label while no object at all
// does, which it knows from a count of the identifiers objects hold. A count that misses a way
// an identifier comes would leave a pasted object without its label; one that misses a way it
// goes would leave every later structure edit reading the line again. Each way is checked here
// against the count, and a pasted copy against the label it gets back.

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Held = MNLabelIdentifierToRestore;

std::shared_ptr<MNBaseObject> waiting(const std::string& label)
{
    auto object = MNBaseObject::create(nullptr);
    object->setLabelUniqueIdentifierToRestoreAfterCopy(label);
    return object;
}

std::shared_ptr<MNBaseObject> decoded(const std::shared_ptr<MNBaseObject>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    EXPECT_TRUE(bytes);
    if (!bytes)
        return nullptr;
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"NSArray", "MNBaseObject"});
    EXPECT_TRUE(read);
    return read ? read->objectAs<MNBaseObject>() : nullptr;
}

struct Way {
    const char* what;
    // Runs the step on objects it keeps alive in `kept`; the count must change by `change`.
    std::function<void(std::vector<std::shared_ptr<MNBaseObject>>& kept)> step;
    std::int64_t change;
};

} // namespace

TEST(LabelRestoreCount, FollowsEveryWayAnIdentifierComesAndGoes)
{
    auto canvas = MNObjectsContainer::create();
    auto label = MNLabel::create("Front", platform::Color::rgb(0, 1, 0, 1));
    canvas->addLabel(label);

    const std::vector<Way> ways = {
        {"set", [](auto& kept) { kept.push_back(waiting("a")); }, 1},
        {"set again over one held", [](auto& kept) {
             kept.push_back(waiting("a"));
             kept.back()->setLabelUniqueIdentifierToRestoreAfterCopy(std::string("b"));
         }, 1},
        {"set and cleared", [](auto& kept) {
             kept.push_back(waiting("a"));
             kept.back()->setLabelUniqueIdentifierToRestoreAfterCopy(std::nullopt);
         }, 0},
        {"cleared when none was held", [](auto& kept) {
             kept.push_back(MNBaseObject::create(nullptr));
             kept.back()->setLabelUniqueIdentifierToRestoreAfterCopy(std::nullopt);
         }, 0},
        {"object gone while holding one", [](auto&) { waiting("a"); }, 0},
        {"torn down", [](auto& kept) {
             kept.push_back(waiting("a"));
             kept.back()->teardown();
         }, 0},
        {"copy of a labelled object", [&](auto& kept) {
             auto source = MNBaseObject::create(canvas);
             source->setObjectsContainer(canvas);
             source->setAssignedLabel(label);
             kept.push_back(source);
             kept.push_back(platform::copyAs<MNBaseObject>(source));
         }, 1},
        {"copy of an unlabelled object", [](auto& kept) {
             kept.push_back(platform::copyAs<MNBaseObject>(MNBaseObject::create(nullptr)));
         }, 0},
        {"decoded", [](auto& kept) {
             kept.push_back(waiting("a"));
             kept.push_back(decoded(kept.back()));
         }, 2},
        {"restored by post-processing", [&](auto& kept) {
             kept.push_back(waiting(label->uniqueIdentifier()));
             kept.back()->setObjectsContainer(canvas);
             kept.back()->postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
             EXPECT_EQ(kept.back()->assignedLabel(), label);
         }, 0},
        {"forgotten by post-processing, the label being unknown", [&](auto& kept) {
             kept.push_back(waiting("gone"));
             kept.back()->setObjectsContainer(canvas);
             kept.back()->postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
         }, 0},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        const std::int64_t before = Held::heldCount();
        std::vector<std::shared_ptr<MNBaseObject>> kept;
        way.step(kept);
        EXPECT_EQ(Held::heldCount() - before, way.change);
        for (const auto& object : kept)
            if (object)
                object->teardown();
        kept.clear();
        EXPECT_EQ(Held::heldCount(), before);
    }
    canvas->teardown();
}

TEST(LabelRestoreCount, MovingTheHolderMovesTheCount)
{
    const std::int64_t before = Held::heldCount();
    {
        Held first;
        first = std::string("a");
        Held second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(Held::heldCount() - before, 1);
        Held third;
        third = std::move(second);
        EXPECT_EQ(Held::heldCount() - before, 1);
        Held fourth(third);
        EXPECT_EQ(Held::heldCount() - before, 2);
        fourth = third;
        EXPECT_EQ(Held::heldCount() - before, 2);
        EXPECT_EQ(*fourth, "a");
    }
    EXPECT_EQ(Held::heldCount(), before);
}

// A group pasted by a structure edit, its members copied from labelled objects: the edit's
// post-processing gives every member its label back, while nothing else waits for one.
TEST(LabelRestoreCount, AStructureEditGivesCopiedMembersTheirLabelsBack)
{
    auto canvas = MNObjectsContainer::create();
    auto label = MNLabel::create("Front", platform::Color::rgb(0, 1, 0, 1));
    canvas->addLabel(label);
    auto source = MNBaseObject::create(canvas);
    source->setObjectsContainer(canvas);
    source->setAssignedLabel(label);
    const std::int64_t before = Held::heldCount();

    auto group = std::make_shared<MNGroupObject>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    std::vector<std::shared_ptr<MNBaseObject>> copies;
    for (int i = 0; i < 3; ++i) {
        copies.push_back(platform::copyAs<MNBaseObject>(source));
        group->addSubObject(copies.back());
    }
    EXPECT_EQ(Held::heldCount() - before, 3);
    canvas->addObject(group);
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->assignedLabel(), label);
        EXPECT_FALSE(copy->labelUniqueIdentifierToRestoreAfterCopy());
    }
    EXPECT_EQ(Held::heldCount(), before);
    canvas->teardown();
}
