/*
 * Checks the keyed archiver and unarchiver against each other, against outside readers and
 * writers, and against damaged input. Object graphs built here go through KeyedArchiver to bytes
 * and back through KeyedUnarchiver, usually with a list of class names the reader accepts, and the
 * results are compared by kind, value and instance identity. Fixture archives supply input the
 * archiver did not write, and a few tests go below both classes to the raw property list objects.
 * Class registration is process-wide state: a class name found in an archive resolves only after
 * its classInfo() has run, so the helper classes are registered during static initialization.
 */
#include "Swatch.h"

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include "support/SourceTree.h"
#include "tests/support/TestOutput.h"
#include "tests/support/ExternalTools.h"

using foundationtest::Swatch;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::Value;
using platform::ValueArray;
using platform::ValueData;
using platform::ValueDictionary;
namespace C = platform::ArchiveClass;

namespace {

const std::filesystem::path kArchives = std::filesystem::path(MONDREL_FIXTURES_DIR) / "archives";

// A path that cannot be opened yields empty data, not an error, so a missing fixture shows up
// later as a failed read. Binary mode keeps the bytes free of newline translation.
ValueData readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ValueData(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cast is unchecked, so the result means something only for errors that came from the archiver
// or the unarchiver.
platform::KeyedArchiveError codeOf(const platform::Error& e)
{
    return static_cast<platform::KeyedArchiveError>(e.code);
}

// Names Swatch and the value classes but neither Envelope, Scribble nor UndoManager. The tests on
// damaged input use it so that a failure comes from the damage and not from a value class that was
// left out of the list.
const KeyedUnarchiver::ClassList kEverything{"Swatch", C::Array, C::Dictionary, C::Set,  C::String, C::Number,
                                             C::Data,  C::Date,  C::Null,       C::Color, C::GeometryValue};

// An object that reads a whole archive stored in one of its keys while it is itself being read.
class Envelope : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The function-local static makes registration happen on the first call and hands out the
        // same ClassInfo afterwards. The string is the name used in archives and in lists of
        // allowed classes, not the C++ class name.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Envelope>("ArchiveTestEnvelope", Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The inner object is turned into a complete archive of its own and stored as plain bytes, so
    // the outer archive holds no reference to a Swatch. The label is there to be read after those
    // bytes.
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeBytes(KeyedArchiver::archivedData(inner).value(), "inner");
        coder.encodeString("after", "label");
    }
    // The nested read uses a separate unarchiver with its own list of allowed classes, which is
    // why a reader of an Envelope need not name Swatch. If the nested read fails, inner stays as
    // it was and the outer read still goes on to the label.
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        auto nested = KeyedUnarchiver::unarchivedObject(coder.decodeBytes("inner"), {"Swatch"});
        if (nested)
            inner = nested->objectAs<Swatch>();
        // The outer read goes on where it was.
        label = coder.decodeString("label").value_or("");
    }
    std::shared_ptr<Swatch> inner;
    std::string label;
};

// Registered without secure coding.
class Scribble : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        // Leaves out supportsSecureCoding(), the one setting in which this registration differs in
        // kind from Envelope's. The class adds no coder methods either, since the tests look only
        // at whether an instance may be written or read.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<Scribble>("ArchiveTestScribble", Object::classInfo()).registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
};

// Classes register when first used. CTest runs each test in its own process, so the classes an
// archive names must be known whichever test runs first.
[[maybe_unused]] const bool testClassesRegistered =
    (Swatch::classInfo(), Envelope::classInfo(), Scribble::classInfo(), platform::UndoManager::classInfo(), true);

// Gives each of the three possible answers for a class name that is not registered: a replacement
// class, a null marker, or no substitution. The questions are recorded too, so tests can check who
// was asked about and how often.
class RecordingDelegate : public platform::KeyedUnarchiverDelegate {
public:
    // The two vectors grow together, so chains[i] belongs to asked[i]. Nothing clears them: a
    // delegate used for several reads accumulates the questions of them all, and expectations on
    // the record have to come before the next read.
    platform::ClassSubstitution classForUnknownClassName(KeyedUnarchiver&, const std::string& name,
                                                         const std::vector<std::string>& chain) override
    {
        asked.push_back(name);
        chains.push_back(chain);
        if (name == "OldSwatch")
            return platform::ClassSubstitution::with(Swatch::classInfo());
        if (name == "RetiredFilter")
            return platform::ClassSubstitution::nullMarker();
        return platform::ClassSubstitution::none();
    }
    std::vector<std::string> asked;
    std::vector<std::vector<std::string>> chains;
};

// Every value kind, including the ones that could silently change kind on the way.
ValueArray everyValueKind(const std::shared_ptr<Swatch>& sharedObject)
{
    // Positions matter here. The Python script addresses elements 12 to 15, 19 and 21 by index,
    // and the round-trip test expects the dictionary at 19 and the shared object last, so a new
    // value in the middle shifts them. Several entries are chosen for what could be lost: int64 5
    // would also fit in 32 bits, 0.5 occurs both as float and as double, 0.1 has no exact binary
    // form, and the emoji needs a surrogate pair in UTF-16.
    return ValueArray{
        Value(true),
        Value(std::int32_t(-7)),
        Value(std::int32_t(70000)),
        Value(std::int64_t(5)),
        Value(std::int64_t(1) << 40),
        Value(std::int64_t(-(std::int64_t(1) << 40))),
        Value(0.5f),
        Value(0.5),
        Value(0.1),
        Value("plain"),
        Value("Gr\xC3\xBCn \xE2\x9C\x93 \xF0\x9F\x98\x80"),
        Value(ValueData{0, 1, 2, 255}),
        Value::date(123456.75),
        Value(platform::Point(1.5, -2)),
        Value(platform::Size(3, 4.25)),
        Value(platform::Rect(1, 2, 3, 4)),
        Value(platform::AffineTransform(1, 0.5, -0.5, 1, 10, 20)),
        Value(platform::Color::rgb(0.25, 0.5, 0.75, 0.5)),
        Value(platform::Color{platform::ColorSpace::Gray, {0.3, 1, 0, 0}}),
        Value(ValueDictionary{{"a", Value(1.0f)}, {"empty", Value()}, {"nested", Value(ValueArray{Value("x")})}}),
        Value(),
        Value(sharedObject),
    };
}

// Keeps a handle on each object, so a test can pass the original first to everyValueKind() again
// when it builds the expected payload.
struct Graph {
    std::shared_ptr<Swatch> root, first, second;
};

// The object named first ends up referred to from three places: root's children, second's link and
// the last element of root's payload. The numbers 0.25, 3 and -4.5 are exact in binary, which lets
// the tests compare them with plain equality.
Graph makeGraph()
{
    Graph g{Swatch::create("root"), Swatch::create("first"), Swatch::create("second")};
    g.root->addChild(g.first);
    g.root->addChild(g.second);
    g.second->setLinked(g.first); // shared: a child of root and the link of second
    g.root->setOpacity(0.25f);
    g.root->setOrigin({3, -4.5});
    g.root->setPayload(Value(everyValueKind(g.first)));
    return g;
}

} // namespace

TEST(KeyedArchive, GraphWithSharedObjectsCycleAndEveryValueKindRoundTrips)
{
    auto g = makeGraph();
    auto bytes = KeyedArchiver::archivedData(g.root);
    ASSERT_TRUE(bytes) << bytes.error().description();

    auto read = KeyedUnarchiver::unarchivedObject(*bytes, {"Swatch"});
    ASSERT_TRUE(read) << read.error().description();
    auto root = read->objectAs<Swatch>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "root");
    EXPECT_EQ(root->opacity(), 0.25f);
    EXPECT_EQ(root->origin(), platform::Point(3, -4.5));
    ASSERT_EQ(root->children().size(), 2u);
    auto first = root->children()[0], second = root->children()[1];
    // The cycle: children point back at the very same root instance.
    EXPECT_EQ(first->parent(), root);
    EXPECT_EQ(second->parent(), root);
    // The shared object was written once and comes back as one instance.
    EXPECT_EQ(second->linked(), first);

    // Rebuilt from the original graph, so its last element is the original first and not the
    // decoded one. The loop therefore stops one short (i + 1 < size), and the last element is
    // compared by identity with the decoded first instead.
    const ValueArray expected = everyValueKind(g.first);
    const ValueArray* payload = root->payload().asArray();
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->size(), expected.size());
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_TRUE((*payload)[i].sameKindAndValue(expected[i]))
            << i << ": " << (*payload)[i].description() << " vs " << expected[i].description();
    EXPECT_EQ(payload->back().asObject(), first);
    // A null inside a dictionary is kept as an entry.
    EXPECT_EQ((*payload)[19].asDictionary()->count("empty"), 1u);
    for (auto& child : root->children())
        child->teardown();
}

TEST(KeyedArchive, WrittenBytesFollowTheKeyedArchiveLayout)
{
    auto g = makeGraph();
    auto bytes = KeyedArchiver::archivedData(g.root);
    ASSERT_TRUE(bytes);

    // libplist reads it as a binary property list with the standard top-level keys.
    plist_t parsed = nullptr;
    // On success parsed owns the whole tree and needs plist_free(). The nodes that
    // plist_dict_get_item() returns belong to that tree and are not freed on their own.
    plist_from_bin(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()), &parsed);
    ASSERT_TRUE(parsed);
    char* archiverName = nullptr;
    // libplist hands back a newly allocated copy of the string, which the caller frees separately
    // from the tree.
    plist_get_string_val(plist_dict_get_item(parsed, "$archiver"), &archiverName);
    ASSERT_TRUE(archiverName);
    EXPECT_STREQ(archiverName, "NSKeyedArchiver");
    free(archiverName);
    std::uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(parsed, "$version"), &version);
    EXPECT_EQ(version, 100000u);
    // The root entry has to be a UID, that is, an index into "$objects", and not the object
    // written in place.
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(plist_dict_get_item(parsed, "$top"), "root")), PLIST_UID);
    plist_free(parsed);

    // Python's plistlib checks the layout in detail, when it is there.
    MONDREL_REQUIRE_TOOL(mondrel::test::pythonModuleIsInstalled("plistlib"), "Debian's python3 (python3)");
    const std::filesystem::path dir = mondrel::test::scratchPath("keyed-archive");
    std::filesystem::create_directories(dir);
    {
        // Both streams live in this inner block so that they are flushed and closed at its end.
        // Without it Python could be started on files whose last bytes are still in a buffer.
        std::ofstream out(dir / "graph.bplist", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        std::ofstream script(dir / "check.py");
        // Looks at what a round trip cannot show, because a writer and a reader that share a
        // mistake still agree: the order of the top-level keys, the class records, the text form
        // of geometry, and shared objects stored as equal UIDs. The payload indices follow the
        // order of everyValueKind(). A failed assert ends Python with a non-zero status.
        script << R"PY(
import plistlib, sys
from plistlib import UID
d = plistlib.load(open(sys.argv[1], 'rb'))
assert list(d.keys()) == ['$version', '$archiver', '$top', '$objects'], list(d.keys())
assert d['$archiver'] == 'NSKeyedArchiver' and d['$version'] == 100000
objs = d['$objects']
assert objs[0] == '$null'
root = objs[d['$top']['root'].data]
def cls(o): return objs[o['$class'].data]
assert cls(root) == {'$classes': ['Swatch', 'NSObject'], '$classname': 'Swatch'}, cls(root)
assert root['name'].__class__ is UID and objs[root['name'].data] == 'root'
assert root['origin'] == '{3, -4.5}' and root['opacity'] == 0.25
children = objs[root['children'].data]
assert cls(children)['$classname'] == 'NSArray' and len(children['NS.objects']) == 2
first = objs[children['NS.objects'][0].data]
second = objs[children['NS.objects'][1].data]
assert first['parent'] == d['$top']['root'] and second['parent'] == d['$top']['root']
assert second['linked'] == children['NS.objects'][0]
payload = [objs[u.data] for u in objs[root['payload'].data]['NS.objects']]
point, size, rect = payload[13], payload[14], payload[15]
assert cls(point)['$classname'] == 'NSValue' and point['NS.pointval'] == '{1.5, -2}' and point['NS.special'] == 1
assert size['NS.sizeval'] == '{3, 4.25}' and rect['NS.rectval'] == '{{1, 2}, {3, 4}}'
date = payload[12]
assert cls(date)['$classname'] == 'NSDate' and date['NS.time'] == 123456.75
dictionary = payload[19]
assert cls(dictionary)['$classname'] == 'NSDictionary'
assert [objs[u.data] for u in dictionary['NS.keys']] == ['a', 'empty', 'nested']
assert cls(objs[dictionary['NS.objects'][1].data])['$classname'] == 'NSNull'
assert payload[21] is first
print('layout ok')
)PY";
    }
    std::string command = std::string(mondrel::test::kPython3) + " " + (dir / "check.py").string() + " " + (dir / "graph.bplist").string();
    // An EXPECT rather than an ASSERT, so that the scratch directory is removed even when the
    // layout check fails.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove_all(dir);
}

// Uses the same number at two widths, 0.5 as float and double and 3 as 64-bit and 32-bit, so only
// the stored type can tell them apart. The raw property list is inspected because decoding could
// convert between widths and hide a difference.
TEST(KeyedArchive, NumberKindsKeepTheirWidthInTheFile)
{
    KeyedArchiver archiver;
    archiver.encodeFloat(0.5f, "f");
    archiver.encodeDouble(0.5, "d");
    archiver.encodeInt64(3, "i64");
    archiver.encodeInt32(3, "i32");
    auto bytes = archiver.finishEncoding();
    ASSERT_TRUE(bytes);
    auto list = platform::BinaryPropertyList::read(*bytes);
    ASSERT_TRUE(list);
    const auto& objects = list->objects;
    auto top = objects[list->root];
    // A dictionary's references hold the keys first and then the values in the same order. With
    // two entries they are key0, key1, value0, value1, so the value for key i sits at
    // dictionaryCount() + i. A missing key gives a default-constructed object.
    auto lookup = [&](const platform::PropertyListObject& dict, std::string_view key) {
        for (std::size_t i = 0; i < dict.dictionaryCount(); ++i)
            if (objects[dict.references[i]].text == key)
                return objects[dict.references[dict.dictionaryCount() + i]];
        return platform::PropertyListObject();
    };
    // Numbers encoded at the top level sit directly in the "$top" dictionary, so one more lookup
    // reaches them without following a UID.
    auto keys = lookup(top, "$top");
    using T = platform::PropertyListObject::Type;
    EXPECT_EQ(lookup(keys, "f").type, T::Real32);
    EXPECT_EQ(lookup(keys, "d").type, T::Real64);
    EXPECT_TRUE(lookup(keys, "i64").wideInteger);
    EXPECT_FALSE(lookup(keys, "i32").wideInteger);
}

TEST(KeyedArchive, CoderCallsRoundTripAndMissingKeysReadAsZero)
{
    KeyedArchiver archiver;
    archiver.encodeBool(true, "bool");
    archiver.encodeInt32(-123, "int32");
    archiver.encodeInt64(-(std::int64_t(1) << 50), "int64");
    archiver.encodeFloat(1.25f, "float");
    archiver.encodeDouble(0.1, "double");
    archiver.encodePoint({1, 2}, "point");
    archiver.encodeSize({3, 4}, "size");
    archiver.encodeRect({5, 6, 7, 8}, "rect");
    archiver.encodeBytes(ValueData{9, 8, 7}, "bytes");
    archiver.encodeString("dollar", "$class"); // our own key that looks like a layout key
    // An encoded null still leaves an entry behind. Further down, containsValueForKey() is true
    // for this key and false for an absent one, a difference the decoded value alone would not
    // show.
    archiver.encodeObject(Value(), "null");
    archiver.encodeSet(ValueArray{Value("a"), Value("b")}, "set");
    auto bytes = archiver.finishEncoding();
    ASSERT_TRUE(bytes);

    KeyedUnarchiver u(*bytes);
    EXPECT_TRUE(u.decodeBool("bool"));
    EXPECT_EQ(u.decodeInt32("int32"), -123);
    EXPECT_EQ(u.decodeInt64("int64"), -(std::int64_t(1) << 50));
    EXPECT_EQ(u.decodeFloat("float"), 1.25f);
    EXPECT_EQ(u.decodeDouble("double"), 0.1);
    EXPECT_EQ(u.decodePoint("point"), platform::Point(1, 2));
    EXPECT_EQ(u.decodeSize("size"), platform::Size(3, 4));
    EXPECT_EQ(u.decodeRect("rect"), platform::Rect(5, 6, 7, 8));
    EXPECT_EQ(u.decodeBytes("bytes"), (ValueData{9, 8, 7}));
    EXPECT_EQ(u.decodeString("$class"), "dollar");
    EXPECT_TRUE(u.containsValueForKey("null"));
    EXPECT_TRUE(u.decodeObjectOfClasses({C::String}, "null").isNull());
    // Both the set's class and the class of its elements are named. The decoded set is presented
    // as an array value.
    auto set = u.decodeObjectOfClasses({C::Set, C::String}, "set");
    ASSERT_TRUE(set.asArray());
    EXPECT_EQ(set.count(), 2u);

    EXPECT_FALSE(u.containsValueForKey("absent"));
    EXPECT_EQ(u.decodeInt32("absent"), 0);
    EXPECT_EQ(u.decodeDouble("absent"), 0.0);
    EXPECT_EQ(u.decodeRect("absent"), platform::Rect());
    EXPECT_FALSE(u.decodeString("absent"));
    // Absent keys give zero, an empty rectangle or no string without marking the unarchiver as
    // failed. This has to be checked before the narrowing read below, which does record an error.
    EXPECT_FALSE(u.hasFailed());

    // A 64-bit value does not fit a 32-bit read: the read fails, it does not wrap.
    EXPECT_EQ(u.decodeInt32("int64"), 0);
    ASSERT_TRUE(u.hasFailed());
    EXPECT_EQ(codeOf(*u.error()), platform::KeyedArchiveError::Damaged);
    EXPECT_NE(u.error()->localizedDescription.find("int64"), std::string::npos);
}

TEST(KeyedArchive, SecureCodingRefusesClassesOutsideTheAllowedSet)
{
    auto bytes = KeyedArchiver::archivedData(makeGraph().root);
    ASSERT_TRUE(bytes);
    auto wrongRoot = KeyedUnarchiver::unarchivedObject(*bytes, {C::Array});
    ASSERT_FALSE(wrongRoot);
    EXPECT_EQ(codeOf(wrongRoot.error()), platform::KeyedArchiveError::ClassNotAllowed);
    EXPECT_NE(wrongRoot.error().localizedDescription.find("Swatch"), std::string::npos);

    // A registered class that the reader did not ask for.
    platform::UndoManager::classInfo();
    // The message has to name the refused class, so that a caller can see which one to add to the
    // list.
    auto foreign = KeyedUnarchiver::unarchivedObject(readFile(kArchives / "seeds/class-not-allowed.bplist"), {"Swatch"});
    ASSERT_FALSE(foreign);
    EXPECT_EQ(codeOf(foreign.error()), platform::KeyedArchiveError::ClassNotAllowed);
    EXPECT_NE(foreign.error().localizedDescription.find("UndoManager"), std::string::npos);

    // Without naming classes there is no secure read at all.
    KeyedUnarchiver u(*bytes);
    // A new unarchiver requires secure coding until told otherwise, so decodeObject(), which takes
    // no class list, gives null and records the error.
    EXPECT_TRUE(u.decodeObject("root").isNull());
    EXPECT_EQ(codeOf(*u.error()), platform::KeyedArchiveError::ClassNotAllowed);

    // A class that does not support secure coding is neither written nor read securely.
    auto scribble = std::make_shared<Scribble>();
    auto insecure = KeyedArchiver::archivedData(scribble);
    ASSERT_FALSE(insecure);
    EXPECT_NE(insecure.error().localizedDescription.find("ArchiveTestScribble"), std::string::npos);
    // Passing false lifts the secure coding requirement for writing. That yields a well-formed
    // archive of a class without secure coding, which the reading side needs for the checks below.
    auto open = KeyedArchiver::archivedData(scribble, false);
    ASSERT_TRUE(open);
    // Listing the class by name is not enough: the reader also wants the class itself to support
    // secure coding.
    auto refused = KeyedUnarchiver::unarchivedObject(*open, {"ArchiveTestScribble"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(codeOf(refused.error()), platform::KeyedArchiveError::ClassNotAllowed);
    KeyedUnarchiver permissive(*open);
    // Has to be set before the object is decoded. The static unarchivedObject() call above refused
    // the same bytes, so an unarchiver is constructed here to change the setting.
    permissive.setRequiresSecureCoding(false);
    EXPECT_TRUE(permissive.decodeObject("root").objectAs<Scribble>());
}

// A name allows a class only when it is the class's name, or one of its superclasses', whole:
// names of the same length, or that begin the same way, allow nothing.
TEST(KeyedArchive, AnAllowedClassNameMatchesOnlyWhole)
{
    // One value, one list of allowed names and whether the read should succeed. The field what
    // labels the row in failure output.
    struct Case
    {
        const char* what;
        Value root;
        KeyedUnarchiver::ClassList allowed;
        bool read;
    };
    // The accepted rows cover an exact name, a superclass name and a match that is not first in
    // the list (text with Number before String). The refused rows come close on purpose: a
    // same-length name, a shortened name, a lengthened one, and "Swatcj", which differs from
    // "Swatch" in its last letter only.
    const Case cases[] = {
        {"a number as itself", Value(std::int32_t(5)), {C::Number}, true},
        {"a number as a geometry value", Value(std::int32_t(5)), {C::GeometryValue}, true},
        {"a number as any object", Value(std::int32_t(5)), {C::Root}, true},
        {"a number as text, a name of the same length", Value(std::int32_t(5)), {C::String}, false},
        {"a number as a name that begins its own", Value(std::int32_t(5)), {std::string(C::Number).substr(0, 6)}, false},
        {"a number as a name its own begins", Value(std::int32_t(5)), {std::string(C::Number) + "s"}, false},
        {"text as itself", Value("text"), {C::Number, C::String}, true},
        {"text as a number", Value("text"), {C::Number}, false},
        {"an object as its class", Value(Swatch::create("s")), {"Swatch"}, true},
        {"an object as a name of the same length", Value(Swatch::create("s")), {"Swatcj"}, false},
        {"an object as any object", Value(Swatch::create("s")), {C::Root}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = KeyedArchiver::archivedData(c.root);
        ASSERT_TRUE(bytes);
        auto read = KeyedUnarchiver::unarchivedObject(*bytes, c.allowed);
        // Compared with EXPECT so that the error code is still examined afterwards. A refusal for
        // another reason, such as Damaged, would otherwise pass as a correct one.
        EXPECT_EQ(bool(read), c.read);
        if (!read) {
            EXPECT_EQ(codeOf(read.error()), platform::KeyedArchiveError::ClassNotAllowed);
        }
        if (auto swatch = c.root.objectAs<Swatch>())
            swatch->teardown();
    }
}

TEST(KeyedArchive, DelegateMapsRetiredClassNames)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto bytes = readFile(kArchives / "seeds/retired-classes.bplist");
    // Three names are needed: the array itself, Swatch as the class that replaces OldSwatch, and
    // Null because the delegate turns RetiredFilter into a null marker.
    auto read = KeyedUnarchiver::unarchivedObject(bytes, {C::Array, "Swatch", C::Null}, delegate);
    ASSERT_TRUE(read) << read.error().description();
    const ValueArray* array = read->asArray();
    ASSERT_TRUE(array);
    ASSERT_EQ(array->size(), 3u);
    auto renamed = (*array)[0].objectAs<Swatch>();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "renamed");
    EXPECT_TRUE((*array)[1].isNull()); // the retired filter's place holds the null marker
    EXPECT_TRUE((*array)[2].objectAs<Swatch>());
    // Asked once per object, with the chain the archive recorded.
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"OldSwatch", "RetiredFilter", "OldSwatch"}));
    EXPECT_EQ(delegate->chains[1], (std::vector<std::string>{"RetiredFilter", "Filter", "NSObject"}));

    // The null marker has to be allowed like any other class.
    auto strict = KeyedUnarchiver::unarchivedObject(bytes, {C::Array, "Swatch"}, delegate);
    ASSERT_FALSE(strict);
    EXPECT_EQ(codeOf(strict.error()), platform::KeyedArchiveError::ClassNotAllowed);

    // No delegate: the retired name is unknown.
    auto without = KeyedUnarchiver::unarchivedObject(bytes, {C::Array, "Swatch", C::Null});
    // The error names OldSwatch, the first of the retired names in the array, because the read
    // stops at the first class it cannot resolve.
    ASSERT_FALSE(without);
    EXPECT_EQ(codeOf(without.error()), platform::KeyedArchiveError::UnknownClass);
    EXPECT_NE(without.error().localizedDescription.find("OldSwatch"), std::string::npos);
}

// The delegate answers none() for this name, so asking it does not rescue the read. The outcome is
// UnknownClass rather than ClassNotAllowed, as there is no registered class to hold against the
// list.
TEST(KeyedArchive, UnknownClassFailsTheReadNamingTheClass)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    auto read = KeyedUnarchiver::unarchivedObject(readFile(kArchives / "seeds/unknown-class.bplist"), {"Swatch"}, delegate);
    ASSERT_FALSE(read);
    EXPECT_EQ(codeOf(read.error()), platform::KeyedArchiveError::UnknownClass);
    EXPECT_NE(read.error().localizedDescription.find("MysteryShape"), std::string::npos);
    EXPECT_EQ(delegate->asked, std::vector<std::string>{"MysteryShape"});
}

TEST(KeyedArchive, ReadsAnArchiveWrittenByAnotherWriter)
{
    // seeds/swatch-graph.bplist comes from Python's plistlib (make_seeds.py).
    auto read = KeyedUnarchiver::unarchivedObject(readFile(kArchives / "seeds/swatch-graph.bplist"), {"Swatch"});
    ASSERT_TRUE(read) << read.error().description();
    auto root = read->objectAs<Swatch>();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->name(), "first");
    EXPECT_EQ(root->children()[0]->parent(), root);
    EXPECT_EQ(root->children()[1]->linked(), root->children()[0]);
    EXPECT_EQ(root->opacity(), 0.5f);
    EXPECT_EQ(root->origin(), platform::Point(3, 4));
    // Null elements of an array stay in place.
    EXPECT_EQ(root->payload().count(), 3u);
    EXPECT_TRUE(root->payload().at(2).isNull());
    // Kind as well as value is compared: small integers from this writer, 42 here and -7 below,
    // are to come back as 32-bit integers.
    EXPECT_TRUE(root->payload().at(0).sameKindAndValue(Value(std::int32_t(42))));
    for (auto& child : root->children())
        child->teardown();

    auto kinds = KeyedUnarchiver::unarchivedObject(readFile(kArchives / "seeds/value-kinds.bplist"), kEverything);
    ASSERT_TRUE(kinds) << kinds.error().description();
    EXPECT_TRUE(kinds->at("bool").sameKindAndValue(Value(true)));
    EXPECT_TRUE(kinds->at("int").sameKindAndValue(Value(std::int32_t(-7))));
    EXPECT_TRUE(kinds->at("double").sameKindAndValue(Value(2.5)));
    EXPECT_TRUE(kinds->at("point").sameKindAndValue(Value(platform::Point(1.5, -2))));
    EXPECT_TRUE(kinds->at("date").sameKindAndValue(Value::date(1000)));
}

// The nested read takes place inside Envelope::initWithCoder(), while the outer unarchiver is
// halfway through the object. Only the envelope's class is listed, and label is decoded after the
// nested read, so "after" coming back shows that the outer position survived.
TEST(KeyedArchive, NestedArchiveIsReadWhileTheOuterReadRuns)
{
    auto envelope = std::make_shared<Envelope>();
    envelope->inner = Swatch::create("inside");
    auto bytes = KeyedArchiver::archivedData(envelope);
    ASSERT_TRUE(bytes) << bytes.error().description();
    auto read = KeyedUnarchiver::unarchivedObject(*bytes, {"ArchiveTestEnvelope"});
    ASSERT_TRUE(read) << read.error().description();
    auto back = read->objectAs<Envelope>();
    ASSERT_TRUE(back && back->inner);
    EXPECT_EQ(back->inner->name(), "inside");
    EXPECT_EQ(back->label, "after");
}

TEST(KeyedArchive, HostileArchivesFailWithAReason)
{
    // One error code covers several causes; three of the rows below share Damaged. The field
    // mentions holds a piece of text the message must contain, which ties each file to its own
    // reason.
    struct Case {
        const char* file;
        platform::KeyedArchiveError code;
        const char* mentions;
    };
    const Case cases[] = {
        {"bad-uid.bplist", platform::KeyedArchiveError::Damaged, "99"},
        {"array-cycle.bplist", platform::KeyedArchiveError::Damaged, "contains itself"},
        {"wrong-types.bplist", platform::KeyedArchiveError::Damaged, "name"},
        {"deep-nesting.bplist", platform::KeyedArchiveError::TooDeep, "256"},
        {"not-an-archive.bplist", platform::KeyedArchiveError::NotAnArchive, "$archiver"},
        {"truncated.bplist", platform::KeyedArchiveError::NotAnArchive, "not a keyed archive"},
    };
    for (const auto& c : cases) {
        auto read = KeyedUnarchiver::unarchivedObject(readFile(kArchives / "seeds" / c.file), kEverything);
        // Stops the test if a file reads after all, because the lines below take the error out of
        // the result.
        ASSERT_FALSE(read) << c.file;
        EXPECT_EQ(codeOf(read.error()), c.code) << c.file << ": " << read.error().description();
        EXPECT_NE(read.error().localizedDescription.find(c.mentions), std::string::npos)
            << c.file << ": " << read.error().description();
    }
}

TEST(KeyedArchive, EveryTruncationAndByteFlipFailsCleanly)
{
    auto bytes = KeyedArchiver::archivedData(makeGraph().root);
    ASSERT_TRUE(bytes);
    // Covers lengths from 0, the empty input, to one byte short of the whole. A binary property
    // list keeps its trailer, which locates the root object and the offset table, at the very end,
    // so a prefix has lost it. Both loops handle about the whole archive for each byte of it, so
    // enlarging makeGraph() or everyValueKind() slows this test by the square of the growth.
    for (std::size_t n = 0; n < bytes->size(); ++n) {
        ValueData prefix(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(prefix, kEverything)) << n;
    }
    // Flipped bytes may still read (a changed digit), but never crash or hang.
    for (std::size_t i = 0; i < bytes->size(); ++i)
        for (std::uint8_t mask : {0x01, 0xFF}) {
            // Starts from the intact bytes each time, so exactly one byte differs. Mask 0x01 makes
            // a small change, such as '0' (0x30) into '1' (0x31), while 0xFF inverts the whole
            // byte and tends to throw lengths, markers and offsets far off.
            ValueData flipped = *bytes;
            flipped[i] ^= mask;
            auto read = KeyedUnarchiver::unarchivedObject(flipped, kEverything);
            if (read)
                foundationtest::tearDownReachable(*read);
        }
}

TEST(KeyedArchive, NestingDepthIsLimitedTheSameWayForWritingAndReading)
{
    // Gives exactly the stated number of arrays inside one another. nest(1) is an empty array and
    // the loop adds one wrapper for each further level, so nest(3) is [[[]]].
    auto nest = [](int levels) {
        Value v = Value(ValueArray{});
        for (int i = 1; i < levels; ++i)
            v = Value(ValueArray{v});
        return v;
    };
    // Exactly at the limit both sides must accept, which fixes the boundary: a reader that counted
    // one level more than the writer would refuse an archive the writer had just produced.
    auto fits = KeyedArchiver::archivedData(nest(static_cast<int>(KeyedArchiver::kMaximumDepth)));
    ASSERT_TRUE(fits);
    EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(*fits, {C::Array}));
    auto tooDeep = KeyedArchiver::archivedData(nest(static_cast<int>(KeyedArchiver::kMaximumDepth) + 1));
    ASSERT_FALSE(tooDeep);
    EXPECT_EQ(codeOf(tooDeep.error()), platform::KeyedArchiveError::TooDeep);
}

// Seeds and every input the fuzzer ever crashed on: each must read or fail, never crash.
TEST(KeyedArchive, FuzzFixturesReplayThroughTheUnarchiver)
{
    // Used for both reads of each file so that retired names are resolved and decoding gets
    // further into the archive. What it records is not checked here.
    auto delegate = std::make_shared<RecordingDelegate>();
    int replayed = 0;
    for (const char* dir : {"seeds", "crashes"}) {
        // A directory that does not exist is skipped, since there may be no crash inputs to
        // replay.
        if (!std::filesystem::exists(kArchives / dir))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(kArchives / dir)) {
            auto bytes = readFile(entry.path());
            // Each file is read twice, first with a class list and then without secure coding. The
            // second read is not stopped by classes outside the list and so can reach decoding
            // code the first one never enters. Neither result is compared with anything: an input
            // passes when both reads return.
            auto secure = KeyedUnarchiver::unarchivedObject(bytes, kEverything, delegate);
            if (secure)
                foundationtest::tearDownReachable(*secure);
            KeyedUnarchiver open(bytes);
            open.setRequiresSecureCoding(false);
            open.setDelegate(delegate);
            foundationtest::tearDownReachable(open.decodeObject(platform::kArchiveRootKey));
            ++replayed;
        }
    }
    // Without this, a wrong fixture path would skip both directories and the test would pass
    // having read nothing.
    EXPECT_GT(replayed, 0);
}

TEST(KeyedArchive, GeometryStringsAreStrict)
{
    // Numbers are written in a short form: -2 without a fraction, 0.1 not expanded to its nearest
    // binary value, and 1e20 with an exponent.
    EXPECT_EQ(platform::ArchiveText::fromRect({1.5, -2, 0.1, 1e20}), "{{1.5, -2}, {0.1, 1e+20}}");
    // Strict does not extend to blanks, which are accepted around the numbers and before the
    // comma.
    EXPECT_EQ(platform::ArchiveText::toPoint("{ 1 ,2 }"), platform::Point(1, 2));
    // Each text is given to both parsers and must be refused by both, so a valid point does not
    // belong in this list although it is no rectangle. The entries cover empty text, a missing
    // number, a missing closing brace, trailing text, an incomplete rectangle, letters and missing
    // braces.
    for (const char* bad : {"", "{1}", "{1, 2", "{1, 2} x", "{{1, 2}, {3}}", "{a, b}", "1, 2"})
        EXPECT_FALSE(platform::ArchiveText::toPoint(bad) || platform::ArchiveText::toRect(bad)) << bad;
}

namespace {

// A collection read the first time is not kept, as most are referred to once; one referred to
// again is kept from then on. An archive whose every level holds the one below twice must
// still read in time proportional to its size, not to the 2^40 paths through it.
TEST(KeyedArchive, SharedCollectionsAreReadAtMostTwice)
{
    constexpr int kLevels = 40;
    using O = platform::PropertyListObject;
    platform::PropertyList list;
    // Returns the object's position in list.objects, the number that collections use for their
    // references.
    auto add = [&](O o) {
        list.objects.push_back(std::move(o));
        return static_cast<std::uint32_t>(list.objects.size() - 1);
    };
    auto text = [&](const char* t) { O o; o.type = O::Type::String; o.text = t; return add(o); };
    // The number n counts within "$objects" and is not a position in list.objects. Two numberings
    // are in play: add() returns the one for raw property list objects, uid() stores the one the
    // archive uses.
    auto uid = [&](std::int64_t n) { O o; o.type = O::Type::Uid; o.integer = n; return add(o); };
    auto collection = [&](O::Type type, std::vector<std::uint32_t> references) {
        O o; o.type = type; o.references = std::move(references); return add(o);
    };
    // The archive's own objects, by their number in "$objects".
    std::vector<std::uint32_t> archived;
    archived.push_back(text("$null"));
    // Becomes number 1 in "$objects", the class record of the arrays. Dictionary references list
    // the keys first and then the values, so "$classname" pairs with the array's name and
    // "$classes" with the chain up to the root class.
    archived.push_back(collection(O::Type::Dictionary, {text("$classname"), text("$classes"), text(C::Array),
                                                        collection(O::Type::Array, {text(C::Array), text(C::Root)})}));
    O leaf; leaf.type = O::Type::Real32; leaf.real = 1.5;
    archived.push_back(add(leaf));
    const auto objectsKey = text("NS.objects");
    const auto classKey = text("$class");
    const auto arrayClass = uid(1);
    for (int i = 0; i < kLevels; ++i) {
        // Refers to the object archived last. In the first round archived holds three entries, so
        // below is 2, the leaf; in the next it is 3, the array just added. Using the same
        // reference twice doubles the number of paths at each level while the file grows by only a
        // few objects.
        const auto below = uid(static_cast<std::int64_t>(archived.size() - 1));
        archived.push_back(collection(O::Type::Dictionary,
                                      {objectsKey, classKey, collection(O::Type::Array, {below, below}), arrayClass}));
    }
    // Three initial objects and 40 levels make 43 entries, so the root is number 42, the outermost
    // array.
    const auto top = collection(O::Type::Dictionary, {text(platform::kArchiveRootKey),
                                                      uid(static_cast<std::int64_t>(archived.size() - 1))});
    O version; version.type = O::Type::Integer; version.integer = 100000;
    // Four keys followed by their four values in the same order. The last value wraps the
    // positions gathered in archived, and their order there is what the UIDs above count on.
    list.root = collection(O::Type::Dictionary, {text("$archiver"), text("$version"), text("$top"), text("$objects"),
                                                 text("NSKeyedArchiver"), add(version), top,
                                                 collection(O::Type::Array, archived)});
    const auto bytes = platform::BinaryPropertyList::write(list);

    auto read = KeyedUnarchiver::unarchivedObject(bytes, {C::Array, C::Number});
    ASSERT_TRUE(read) << read.error().description();
    Value level = *read;
    for (int i = 0; i < kLevels; ++i) {
        const ValueArray* pair = level.asArray();
        ASSERT_TRUE(pair && pair->size() == 2) << i;
        // Equal values are compared whole, so only near the leaf.
        if (i >= kLevels - 4) {
            // An element at step i still has 39 - i levels below it and so 2^(39 - i) leaves to
            // compare: 8 at step 36, but 2^39 at step 0, which would never finish.
            EXPECT_EQ((*pair)[0], (*pair)[1]) << i;
        }
        level = (*pair)[1];
    }
    EXPECT_EQ(level, Value(1.5f));
}

} // namespace

// Equal strings are written once however far apart they are asked for: ASCII text is compared
// where the writer put it, other text (written as UTF-16) where the archiver keeps it. Each
// text is asked for three times, the repeats thousands of strings later, after the writer's
// buffer and the archiver's table have grown; a wrong place compared would either write a
// string twice or answer another string's object.
TEST(KeyedArchive, EqualStringsAreWrittenOnceWhateverTheirTextAndDistance)
{
    // The lengths sit on either side of format limits: 14 is the longest that fits in a binary
    // property list's marker byte, 15 needs a separate length, and 300 needs a length of more than
    // one byte. The accented and emoji texts cover strings that are not ASCII.
    std::vector<std::string> texts{"", "a", "fourteen chars", "fifteen chars!!", std::string(300, 'x'), "caf\xC3\xA9",
                                   "\xF0\x9F\x99\x82 smile", "caf\xC3\xA9 au lait, but longer than fifteen"};
    // The dashes and the accented letter come after the number, so no two texts are equal and a
    // count of one per text is the right expectation. For example, 35 is divisible by both 5 and 7
    // and gets 35 dashes and the letter.
    for (int i = 0; i < 6000; ++i) {
        std::string text = "string " + std::to_string(i);
        if (i % 5 == 0)
            text += std::string(static_cast<std::size_t>(i % 40), '-');
        if (i % 7 == 0)
            text += "\xC3\xBC";
        texts.push_back(text);
    }
    ValueArray asked;
    // The rounds step through the 6008 texts by 1, 3 and 5, starting at 0, 977 and 1954. As 6008
    // shares no factor with 3 or 5, each round asks for each text once, in a different order. With
    // 6009 texts, a multiple of 3, the second round would visit only a third of them, three times
    // each.
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < texts.size(); ++i)
            asked.emplace_back(texts[(i * (2 * round + 1) + static_cast<std::size_t>(round) * 977) % texts.size()]);

    const auto bytes = KeyedArchiver::archivedData(Value(asked));
    ASSERT_TRUE(bytes) << bytes.error().description();
    const auto list = platform::BinaryPropertyList::read(*bytes);
    ASSERT_TRUE(list);
    std::map<std::string, int> written;
    for (const auto& object : list->objects)
        if (object.type == platform::PropertyListObject::Type::String)
            ++written[object.text];
    // Looking up a text that was not written inserts a zero, so a lost string fails with 0 and a
    // repeated one with 2 or more. Other strings in the file, such as class names, are counted but
    // not checked.
    for (const auto& text : texts)
        EXPECT_EQ(written[text], 1) << '"' << text << '"';

    const auto read = KeyedUnarchiver::unarchivedObject(*bytes, {C::Array, C::String});
    ASSERT_TRUE(read) << read.error().description();
    ASSERT_TRUE(read->asArray());
    // Compares the 18024 elements in order. This catches a repeat that was given another string's
    // object, which the counts above could miss because each text would still have been written
    // once.
    EXPECT_TRUE(*read->asArray() == asked);
}
