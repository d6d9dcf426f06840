// Documents from elsewhere whose groups our own editing never makes: a group that lists itself,
// two groups that hold each other, one shape in two groups, and groups nested deeper than a
// document may be read. Each reads as a clear error, never as a document that a copy, a
// preview or a save would walk for ever. The files under tests/fixtures/documents/hostile are
// written by the last test here; the window tests open them.

#include "ObjectsTestSupport.h"
#include "support/SourceTree.h"

#include "core/model/MNDocument.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedArchiveFormat.h"

#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

using List = MNBaseObject::ObjectList;

// Writes whatever it is told as its members, under the group's own class name.
class GroupWritingAnything : public MNGroupObject {
public:
    std::function<void(platform::KeyedArchiver&)> members;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        if (!members)
            return MNGroupObject::encodeWithCoder(coder);
        MNBaseObject::encodeWithCoder(coder);
        members(coder);
    }
};

std::shared_ptr<MNRectObject> rectangle(const std::shared_ptr<MNObjectsContainer>& canvas, double x)
{
    auto shape = std::make_shared<MNRectObject>();
    shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    shape->setMaskTransform(platform::AffineTransform(20, 0, 0, 20, x, 10));
    return shape;
}

struct Made {
    std::shared_ptr<MNDocument> document;
    std::vector<std::shared_ptr<GroupWritingAnything>> groups;
    ~Made()
    {
        // The loops written into the file exist here only as writers: let them go.
        for (const auto& group : groups)
            group->members = nullptr;
        if (document)
            document->teardown();
    }
};

std::shared_ptr<GroupWritingAnything> groupOn(Made& made)
{
    auto canvas = made.document->primaryObjectsContainer();
    auto group = std::make_shared<GroupWritingAnything>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    made.groups.push_back(group);
    return group;
}

platform::ValueData archived(const std::shared_ptr<MNDocument>& document)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(document)), true);
    return bytes ? *bytes : platform::ValueData();
}

enum class Loop { GroupListsItself, GroupsHoldEachOther, ShapeInTwoGroups };

platform::ValueData loopedGroupsDocument(Loop loop)
{
    Made made;
    made.document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = made.document->primaryObjectsContainer();
    auto first = groupOn(made);
    canvas->addObject(first);
    auto shape = rectangle(canvas, 0);
    switch (loop) {
    case Loop::GroupListsItself: {
        std::weak_ptr<GroupWritingAnything> self = first;
        first->members = [shape, self](platform::KeyedArchiver& coder) {
            coder.encodeObjects(List{shape, self.lock()}, "subObjects");
        };
        break;
    }
    case Loop::GroupsHoldEachOther: {
        auto second = groupOn(made);
        std::weak_ptr<GroupWritingAnything> outer = first;
        first->members = [shape, second](platform::KeyedArchiver& coder) { coder.encodeObjects(List{shape, second}, "subObjects"); };
        second->members = [outer](platform::KeyedArchiver& coder) { coder.encodeObjects(List{outer.lock()}, "subObjects"); };
        break;
    }
    case Loop::ShapeInTwoGroups: {
        auto second = groupOn(made);
        canvas->addObject(second);
        first->members = [shape](platform::KeyedArchiver& coder) { coder.encodeObjects(List{shape}, "subObjects"); };
        second->members = [shape](platform::KeyedArchiver& coder) { coder.encodeObjects(List{shape}, "subObjects"); };
        break;
    }
    }
    return archived(made.document);
}

// A chain of groups as deep as an edit may make, from a group named `top` down to one named
// `deepest` that holds a rectangle.
std::shared_ptr<MNGroupObject> deepestChain(const std::shared_ptr<MNObjectsContainer>& canvas, const std::string& name)
{
    auto top = MNGroupObject::create(canvas);
    top->setUserName(name + "-top");
    canvas->addObject(top);
    auto deepest = top;
    for (int level = 1; level < MNGroupObject::kMaximumNestingDepth; ++level) {
        auto inner = MNGroupObject::create(canvas);
        deepest->addSubObject(inner);
        deepest = inner;
    }
    auto leaf = rectangle(canvas, 0);
    leaf->setUserName(name + "-leaf");
    deepest->addSubObject(leaf);
    return top;
}

// The index in the archive's object table of the object whose name is `name`.
std::optional<std::uint32_t> archivedObjectNamed(const platform::PropertyList& list, const std::vector<std::uint32_t>& table,
                                                 const std::string& name)
{
    std::optional<std::uint32_t> text;
    for (std::uint32_t i = 0; i < table.size(); ++i)
        if (list.objects[table[i]].type == platform::PropertyListObject::Type::String && list.objects[table[i]].text == name)
            text = i;
    if (!text)
        return std::nullopt;
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        const auto& entry = list.objects[table[i]];
        if (entry.type != platform::PropertyListObject::Type::Dictionary)
            continue;
        for (std::size_t v = entry.dictionaryCount(); v < entry.references.size(); ++v) {
            const auto& value = list.objects[entry.references[v]];
            if (value.type == platform::PropertyListObject::Type::Uid && value.integer == *text)
                return i;
        }
    }
    return std::nullopt;
}

// Two chains as deep as an edit may make, the first one's deepest group holding the second
// chain in place of its rectangle: twice as deep as any document may be read. Our writer never
// writes this (it stops at the same depth the reader does), so the file is edited.
platform::ValueData tooDeeplyNestedDocument()
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    deepestChain(canvas, "first");
    deepestChain(canvas, "second");
    const auto bytes = archived(document);
    document->teardown();
    auto list = platform::BinaryPropertyList::read(bytes);
    if (!list) {
        ADD_FAILURE() << "the two chains do not archive";
        return {};
    }
    const auto& root = list->objects[list->root];
    std::vector<std::uint32_t> table;
    for (std::size_t k = 0; k < root.dictionaryCount(); ++k)
        if (list->objects[root.references[k]].text == "$objects")
            table = list->objects[root.references[k + root.dictionaryCount()]].references;
    const auto leaf = archivedObjectNamed(*list, table, "first-leaf");
    const auto secondTop = archivedObjectNamed(*list, table, "second-top");
    if (!leaf || !secondTop) {
        ADD_FAILURE() << "the chains' names are not in the archive";
        return {};
    }
    platform::PropertyListObject replacement;
    replacement.type = platform::PropertyListObject::Type::Uid;
    replacement.integer = *secondTop;
    const auto replacementIndex = static_cast<std::uint32_t>(list->objects.size());
    list->objects.push_back(replacement);
    int replaced = 0;
    // The member lists of groups: a group's entry names its list under "subObjects"; the list
    // is an entry of its own holding an array of references.
    using Type = platform::PropertyListObject::Type;
    const auto valueOf = [&](const platform::PropertyListObject& dictionary, const std::string& key) -> std::optional<std::uint32_t> {
        for (std::size_t k = 0; k < dictionary.dictionaryCount(); ++k)
            if (list->objects[dictionary.references[k]].text == key)
                return dictionary.references[k + dictionary.dictionaryCount()];
        return std::nullopt;
    };
    for (const auto i : table) {
        if (list->objects[i].type != Type::Dictionary)
            continue;
        const auto members = valueOf(list->objects[i], "subObjects");
        if (!members || list->objects[*members].type != Type::Uid || std::size_t(list->objects[*members].integer) >= table.size())
            continue;
        const auto& holder = list->objects[table[std::size_t(list->objects[*members].integer)]];
        const auto array = holder.type == Type::Dictionary ? valueOf(holder, "NS.objects") : std::nullopt;
        if (!array || list->objects[*array].type != Type::Array)
            continue;
        for (auto& reference : list->objects[*array].references)
            if (list->objects[reference].type == Type::Uid && list->objects[reference].integer == *leaf) {
                reference = replacementIndex;
                ++replaced;
            }
    }
    if (replaced != 1)
        ADD_FAILURE() << "the leaf stands in " << replaced << " lists";
    // The leaf stands in one list, its group's members.
    return replaced == 1 ? platform::BinaryPropertyList::write(*list) : platform::ValueData();
}

struct Hostile {
    const char* file;
    std::function<platform::ValueData()> make;
    // The error its read answers: the group's own reader refuses a loop it is decoding; the
    // check after decoding refuses a shape that two groups hold; the archive reader refuses
    // nesting past its limit.
    std::string domain;
    std::int64_t code;
};

const std::vector<Hostile>& hostileGroupDocuments()
{
    const auto damaged = static_cast<std::int64_t>(platform::KeyedArchiveError::Damaged);
    static const std::vector<Hostile> documents = {
        {"group-lists-itself.mondrel", [] { return loopedGroupsDocument(Loop::GroupListsItself); }, platform::kKeyedArchiveErrorDomain, damaged},
        {"groups-hold-each-other.mondrel", [] { return loopedGroupsDocument(Loop::GroupsHoldEachOther); },
         platform::kKeyedArchiveErrorDomain, damaged},
        {"shape-in-two-groups.mondrel", [] { return loopedGroupsDocument(Loop::ShapeInTwoGroups); }, MNDocumentUnarchiver::kErrorDomain,
         MNDocumentUnarchiver::kObjectsNotATreeError},
        {"nested-too-deeply.mondrel", tooDeeplyNestedDocument, platform::kKeyedArchiveErrorDomain,
         static_cast<std::int64_t>(platform::KeyedArchiveError::TooDeep)},
    };
    return documents;
}

class HostileGroupDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        MNRectObject::classInfo();
        MNGroupObject::classInfo();
    }
};

} // namespace

TEST_F(HostileGroupDocuments, EachIsRefusedWithItsReasonAsMadeAndAsCommitted)
{
    for (const auto& hostile : hostileGroupDocuments()) {
        SCOPED_TRACE(hostile.file);
        const auto made = hostile.make();
        ASSERT_FALSE(made.empty()) << "the document could not be made";
        const auto committed = platform::FileSystem::readFile(std::string(MONDREL_FIXTURES_DIR) + "/documents/hostile/" + hostile.file);
        ASSERT_TRUE(committed) << "write the fixtures with WriteHostileGroupDocumentsWhenAsked";
        for (const auto* bytes : {&made, &*committed}) {
            auto read = MNDocument::readDocumentWithData(*bytes);
            ASSERT_FALSE(read);
            SCOPED_TRACE(read.error().description());
            EXPECT_EQ(read.error().domain, hostile.domain);
            EXPECT_EQ(read.error().code, hostile.code);
        }
    }
}

// Writes the files (run from the source tree):
//   MONDREL_WRITE_HOSTILE_DOCUMENTS=tests/fixtures/documents/hostile core_objects_tests
//     --gtest_filter='*WriteHostile*'
TEST_F(HostileGroupDocuments, WriteHostileGroupDocumentsWhenAsked)
{
    // Into the fixtures' folder named by MONDREL_WRITE_HOSTILE_DOCUMENTS when asked, else this process's own folder:
    // the writer runs either way.
    const char* asked = std::getenv("MONDREL_WRITE_HOSTILE_DOCUMENTS");
    const std::string into = asked ? std::string(asked) : mondrel::test::scratchPath("documents");
    std::filesystem::create_directories(into);
    const char* folder = into.c_str();
    for (const auto& hostile : hostileGroupDocuments()) {
        const auto bytes = hostile.make();
        ASSERT_FALSE(bytes.empty()) << hostile.file;
        ASSERT_TRUE(platform::FileSystem::writeFile(std::string(folder) + "/" + hostile.file, bytes));
    }
}
