// The deepest group nesting an edit may make: such a tree saves and reopens, and one level
// more is refused at the edit, never at save.

#include "DocumentTestSupport.h"

#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The groups from the top down to the deepest one, following the first sub-object.
std::vector<std::shared_ptr<MNGroupObject>> chainOf(const std::shared_ptr<MNBaseObject>& top)
{
    std::vector<std::shared_ptr<MNGroupObject>> chain;
    for (auto group = std::dynamic_pointer_cast<MNGroupObject>(top); group;
         group = group->subObjects().empty() ? nullptr : std::dynamic_pointer_cast<MNGroupObject>(group->subObjects()[0]))
        chain.push_back(group);
    return chain;
}

void expectNestedTooDeeply(const std::optional<platform::Error>& error)
{
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, MNGroupObject::kErrorDomain);
    EXPECT_EQ(error->code, MNGroupObject::NestedTooDeeply);
    EXPECT_NE(error->localizedDescription.find(std::to_string(MNGroupObject::kMaximumNestingDepth)), std::string::npos);
}

TEST(DeepNesting, TheDeepestTreeSavesAndReopensAndOneLevelMoreIsRefusedAtTheEdit)
{
    constexpr int kDepth = MNGroupObject::kMaximumNestingDepth;
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    auto top = MNGroupObject::create(canvas);
    canvas->addObject(top);
    auto deepest = top;
    for (int i = 1; i < kDepth; ++i) {
        auto inner = MNGroupObject::create(canvas);
        deepest->addSubObject(inner);
        ASSERT_EQ(deepest->subObjects().size(), 1u) << "level " << i + 1 << " was refused";
        deepest = inner;
    }
    // The deepest object carries content of its own: a label and a name.
    auto leaf = doctest::Rect::make(canvas, platform::Rect(1, 2, 3, 4));
    leaf->setUserName(std::string("deepest"));
    deepest->addSubObject(leaf);
    leaf->setAssignedLabel(canvas->availableLabels()[1]);
    ASSERT_EQ(deepest->subObjects().size(), 1u);
    EXPECT_EQ(deepest->nestingLevel(), kDepth);
    EXPECT_EQ(MNGroupObject::nestingDepthOf(top), kDepth);

    // One level more, by every edit that nests: each is refused with the model's error and
    // leaves the tree as it was.
    auto extra = MNGroupObject::create(canvas);
    expectNestedTooDeeply(deepest->errorForAddingSubObject(extra));
    deepest->addSubObject(extra);
    deepest->setSubObjects({leaf, extra});
    EXPECT_EQ(deepest->subObjects(), MNBaseObject::ObjectList{leaf});
    canvas->addObject(extra);
    canvas->moveObjectToGroup(extra, deepest);
    EXPECT_EQ(extra->enclosingGroupObject(), nullptr);
    EXPECT_EQ(canvas->objects().back(), extra);
    expectNestedTooDeeply(MNGroupObject::errorForGroupingObjects({top}));
    EXPECT_FALSE(MNGroupObject::canCreateGroupFromObjects({top}));
    expectNestedTooDeeply(MNGroupObject::errorForGroupingObjects({leaf}));
    // A plain object still fits beside the leaf, and grouping the extra group is fine.
    EXPECT_FALSE(deepest->errorForAddingSubObject(doctest::Rect::make(canvas)));
    EXPECT_TRUE(MNGroupObject::canCreateGroupFromObjects({extra}));
    canvas->removeObject(extra);

    const fs::path folder = fs::temp_directory_path() / ("deep-nesting-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "deep.mondrel").string();
    auto written = MNDocument::writeDocumentToPath(document, path);
    ASSERT_TRUE(written) << written.error().description();
    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    ASSERT_EQ(readCanvas->objects().size(), 1u);
    auto chain = chainOf(readCanvas->objects()[0]);
    ASSERT_EQ(chain.size(), static_cast<std::size_t>(kDepth));
    for (std::size_t i = 1; i < chain.size(); ++i)
        ASSERT_EQ(chain[i]->enclosingGroupObject(), chain[i - 1]) << i;
    ASSERT_EQ(chain.back()->subObjects().size(), 1u);
    auto readLeaf = std::dynamic_pointer_cast<doctest::Rect>(chain.back()->subObjects()[0]);
    ASSERT_TRUE(readLeaf);
    EXPECT_EQ(readLeaf->uniqueIdentifier(), leaf->uniqueIdentifier());
    EXPECT_EQ(readLeaf->rect, platform::Rect(1, 2, 3, 4));
    EXPECT_EQ(readLeaf->userName(), std::optional<std::string>("deepest"));
    ASSERT_TRUE(readLeaf->assignedLabel());
    EXPECT_EQ(readLeaf->assignedLabel()->uniqueIdentifier(), canvas->availableLabels()[1]->uniqueIdentifier());
    EXPECT_EQ(MNGroupObject::nestingDepthOf(readCanvas->objects()[0]), kDepth);
    // Still refused one level deeper after reopening.
    expectNestedTooDeeply(chain.back()->errorForAddingSubObject(MNGroupObject::create(readCanvas)));

    reopened->teardown();
    document->teardown();
    fs::remove_all(folder);
}

} // namespace

// The check a read document's objects pass before anything else sees them: a tree passes, a
// root that a group lists as well passes (an older layout), and an object listed twice fails.
TEST(DeepNesting, TheReadTreeCheckAnswersForEachShapeOfList)
{
    auto leaf = [] { return std::static_pointer_cast<MNBaseObject>(MNGroupObject::create(nullptr)); };
    auto groupOf = [](const MNBaseObjectList& objects) {
        auto group = MNGroupObject::create(nullptr);
        group->setSubObjects(objects);
        return std::static_pointer_cast<MNBaseObject>(group);
    };
    auto a = leaf();
    auto inner = groupOf({a, leaf()});
    auto outer = groupOf({inner, leaf()});
    auto shared = leaf();
    struct Case {
        const char* name;
        MNBaseObjectList roots;
        bool sound;
        const char* reason;
    };
    const Case cases[] = {
        {"a tree", {outer, leaf()}, true, ""},
        {"roots a group lists too", {outer, inner, a}, true, ""},
        {"a root listed twice", {outer, leaf(), outer}, false, "an object is listed twice"},
        // A fault only a look inside the groups finds.
        {"an object two groups list", {groupOf({shared}), groupOf({shared})}, false, "an object is listed twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_EQ(MNDocumentUnarchiver::objectTreeIsSound(c.roots, &reason), c.sound);
        EXPECT_EQ(reason, c.reason);
    }
    ASSERT_EQ(std::static_pointer_cast<MNGroupObject>(outer)->subObjects().size(), 2u);
}
