// Finding keys by number (shared key strings, as we write them) must read exactly what
// comparing their text reads (key strings repeated per dictionary, as other writers may write
// them, too many to number, too long, not ASCII, or a key given twice). And a key written twice
// by one object keeps its first place and its last value, whatever was written in between.

#include "platform/foundation/ArchiveKeyNumbers.h"
#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::PropertyList;
using platform::PropertyListObject;
using platform::Value;
using platform::ValueArray;
using platform::ValueData;

namespace {

const std::string kLongKey(300, 'k');
const char* const kUnicodeKey = "gr\xC3\xB6\xC3\x9F" "e";

// Writes keys "k0".."k9", a key past the table's text length and one that is not ASCII; reads
// them back in another order, asks twice for some and for keys it never wrote.
class KeyProbe : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<KeyProbe>("ArchiveTestKeyProbe", Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        for (int k = 0; k < 10; ++k)
            coder.encodeInt32(seed * 100 + k, "k" + std::to_string(k));
        coder.encodeInt32(seed + 7000, kLongKey);
        coder.encodeInt32(seed + 8000, kUnicodeKey);
        if (child)
            coder.encodeObject(Value(std::static_pointer_cast<platform::Object>(child)), "child");
    }
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        for (const char* key : {"k9", "k0", "k5", "k5", "nothing", "k1", "k8", "k2", "k7", "k3", "k6", "k4", "k0"})
            read.push_back(coder.containsValueForKey(key) ? coder.decodeInt32(key) : -1);
        read.push_back(coder.decodeInt32(kLongKey));
        read.push_back(coder.decodeInt32(kUnicodeKey));
        child = coder.decodeObjectOfClass<KeyProbe>("child");
        read.push_back(coder.decodeInt32("k3"));
        read.push_back(coder.containsValueForKey("$class") ? 1 : 0);
    }

    int seed = 0;
    std::shared_ptr<KeyProbe> child;
    std::vector<int> read;
};

[[maybe_unused]] const bool registered = (KeyProbe::classInfo(), true);

// Everything the probes read, each followed by its child's.
std::vector<int> readBack(const ValueData& bytes)
{
    auto decoded = KeyedUnarchiver::unarchivedObject(bytes, {platform::ArchiveClass::Array, "ArchiveTestKeyProbe"});
    EXPECT_TRUE(decoded) << decoded.error().description();
    std::vector<int> all;
    if (!decoded || !decoded->asArray())
        return all;
    for (const Value& element : *decoded->asArray())
        for (auto probe = element.objectAs<KeyProbe>(); probe; probe = probe->child)
            all.insert(all.end(), probe->read.begin(), probe->read.end());
    return all;
}

ValueData probes(int count)
{
    ValueArray list;
    for (int n = 0; n < count; ++n) {
        auto probe = std::make_shared<KeyProbe>();
        probe->seed = n;
        probe->child = std::make_shared<KeyProbe>();
        probe->child->seed = 50000 + n;
        list.emplace_back(std::static_pointer_cast<platform::Object>(probe));
    }
    return KeyedArchiver::archivedData(Value(std::move(list))).value();
}

bool isKey(const PropertyList& list, std::uint32_t index, const std::string& text)
{
    return list.objects[index].type == PropertyListObject::Type::String && list.objects[index].text == text;
}

// Rewrites the container of an archive with `change` applied to every dictionary.
ValueData rewritten(const ValueData& bytes, const std::function<void(PropertyList&, std::size_t)>& change)
{
    auto list = platform::BinaryPropertyList::read(bytes).value();
    const std::size_t count = list.objects.size();
    for (std::size_t i = 0; i < count; ++i)
        if (list.objects[i].type == PropertyListObject::Type::Dictionary)
            change(list, i);
    return platform::BinaryPropertyList::write(list);
}

// Each dictionary gets key strings of its own.
void unshareKeys(PropertyList& list, std::size_t dictionary)
{
    const std::size_t n = list.objects[dictionary].dictionaryCount();
    for (std::size_t k = 0; k < n; ++k) {
        PropertyListObject copy = list.objects[list.objects[dictionary].references[k]];
        list.objects.push_back(std::move(copy));
        list.objects[dictionary].references[k] = static_cast<std::uint32_t>(list.objects.size() - 1);
    }
}

// A probe's "k3" is given a second time, last, with another value; the first one counts.
void giveKeyTwice(PropertyList& list, std::size_t dictionary)
{
    const std::size_t n = list.objects[dictionary].dictionaryCount();
    for (std::size_t k = 0; k < n; ++k)
        if (isKey(list, list.objects[dictionary].references[k], "k3")) {
            PropertyListObject other;
            other.type = PropertyListObject::Type::Integer;
            other.integer = -5;
            list.objects.push_back(other);
            const auto value = static_cast<std::uint32_t>(list.objects.size() - 1);
            auto& refs = list.objects[dictionary].references;
            refs.insert(refs.begin() + static_cast<std::ptrdiff_t>(n), refs[k]);
            refs.push_back(value);
            return;
        }
}

TEST(ArchiveKeys, KeysReadTheSameHoweverTheFileHoldsThem)
{
    // 1,500 probes and their children with their own key strings are more key objects than
    // are numbered, so the later ones are read by comparing text.
    const ValueData written = probes(1500);
    const std::vector<int> expected = readBack(written);
    ASSERT_EQ(expected.size(), 3000u * 17);
    const std::vector<int> first(expected.begin(), expected.begin() + 17);
    EXPECT_EQ(first, (std::vector<int>{9, 0, 5, 5, -1, 1, 8, 2, 7, 3, 6, 4, 0, 7000, 8000, 3, 0}));

    struct Case
    {
        const char* name;
        std::function<void(PropertyList&, std::size_t)> change;
    };
    const Case cases[] = {
        {"key strings of their own", unshareKeys},
        {"a key given twice", giveKeyTwice},
        {"both", [](PropertyList& list, std::size_t d) {
             giveKeyTwice(list, d);
             unshareKeys(list, d);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBack(rewritten(written, c.change)), expected);
    }
}

TEST(ArchiveKeyNumbers, EqualTextsShareANumberAndTheTableStaysBounded)
{
    platform::ArchiveKeyNumbers numbers;
    const auto a = numbers.numberOfText("opacity");
    EXPECT_NE(a, platform::ArchiveKeyNumbers::kNotText);
    EXPECT_EQ(numbers.numberOfText("opacity"), a);
    EXPECT_NE(numbers.numberOfText("opacitx"), a);
    EXPECT_EQ(numbers.numberOfText(kLongKey), platform::ArchiveKeyNumbers::kUnnumbered);
    for (std::size_t i = 0; i < platform::ArchiveKeyNumbers::kMaximumTexts; ++i)
        numbers.numberOfText("key " + std::to_string(i));
    EXPECT_EQ(numbers.numberOfText("one more"), platform::ArchiveKeyNumbers::kUnnumbered);
    EXPECT_EQ(numbers.numberOfText("opacity"), a);
    EXPECT_LE(numbers.limit(), platform::ArchiveKeyNumbers::kMaximumTexts + 1);
}

// Numbers are remembered by where a text lies; a text changed in place, in a buffer a caller
// reuses, is numbered by what it says now, in every place of a set.
TEST(ArchiveKeyNumbers, ATextChangedInPlaceIsNumberedByWhatItSaysNow)
{
    platform::ArchiveKeyNumbers numbers;
    std::vector<std::string> buffers{"opacity", "locked", "enabled", "blendMode"};
    std::vector<std::uint32_t> first;
    for (int round = 0; round < 2; ++round)
        for (const std::string& buffer : buffers) {
            const auto number = numbers.numberOfText(buffer);
            if (round == 0)
                first.push_back(number);
            else
                EXPECT_EQ(number, first[static_cast<std::size_t>(&buffer - buffers.data())]) << buffer;
        }
    for (std::string& buffer : buffers) {
        const char* where = buffer.data();
        const std::string was = buffer;
        buffer.back() = '#';
        ASSERT_EQ(buffer.data(), where);
        EXPECT_NE(numbers.numberOfText(buffer), numbers.numberOfText(std::string(was))) << buffer;
        EXPECT_EQ(numbers.numberOfText(buffer), numbers.numberOfText(std::string(buffer))) << buffer;
        buffer = was;
        EXPECT_EQ(numbers.numberOfText(buffer), first[static_cast<std::size_t>(&buffer - buffers.data())]) << buffer;
    }
}

// Texts of every length up to a few words, against a copy and against copies with one byte
// changed at each place: every difference is found, wherever the words of the comparison fall.
TEST(ArchiveKeyNumbers, SameTextFindsADifferenceAtEveryPlace)
{
    using platform::ArchiveKeyNumbers;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        const std::string copy = text;
        EXPECT_TRUE(ArchiveKeyNumbers::sameText(text, copy)) << length;
        EXPECT_FALSE(ArchiveKeyNumbers::sameText(text, copy + "x")) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string changed = text;
            changed[at] = '#';
            EXPECT_FALSE(ArchiveKeyNumbers::sameText(text, changed)) << length << " at " << at;
        }
    }
}

// Writes the keys "k0".."k11" whose bits are set in its mask, and reads all twelve back.
class SubsetProbe : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<SubsetProbe>("ArchiveTestSubsetProbe", Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static constexpr int kKeys = 12;
    static int valueOf(int mask, int key) { return mask & (1 << key) ? mask * 16 + key : -1; }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        for (int k = 0; k < kKeys; ++k)
            if (mask & (1 << k))
                coder.encodeInt32(valueOf(mask, k), "k" + std::to_string(k));
    }
    void initWithCoder(KeyedUnarchiver& coder) override
    {
        for (const char* key : {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11"})
            read.push_back(coder.containsValueForKey(key) ? coder.decodeInt32(key) : -1);
    }
    int mask = 0;
    std::vector<int> read;
};

[[maybe_unused]] const bool subsetProbeRegistered = (SubsetProbe::classInfo(), true);

// Objects of one class with every subset of its keys: dictionaries of equal key counts, or
// equal first and last keys, that differ in between, and far more kinds of key list than a
// reader keeps the numbers of. Each reads exactly the keys it wrote, in every order of the
// objects.
TEST(ArchiveKeys, DictionariesWithOtherKeysNeverShareWhereTheirKeysAre)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "masks descending" : "masks ascending");
        ValueArray list;
        std::vector<int> masks;
        for (int n = 0; n < (1 << SubsetProbe::kKeys); ++n)
            masks.push_back(reversed ? (1 << SubsetProbe::kKeys) - 1 - n : n);
        for (int mask : masks) {
            auto probe = std::make_shared<SubsetProbe>();
            probe->mask = mask;
            list.emplace_back(std::static_pointer_cast<platform::Object>(probe));
        }
        const ValueData bytes = KeyedArchiver::archivedData(Value(std::move(list))).value();
        auto decoded = KeyedUnarchiver::unarchivedObject(bytes, {platform::ArchiveClass::Array, "ArchiveTestSubsetProbe"});
        ASSERT_TRUE(decoded) << decoded.error().description();
        ASSERT_TRUE(decoded->asArray());
        ASSERT_EQ(decoded->asArray()->size(), masks.size());
        int wrong = 0;
        for (std::size_t i = 0; i < masks.size(); ++i) {
            auto probe = (*decoded->asArray())[i].objectAs<SubsetProbe>();
            ASSERT_TRUE(probe);
            std::vector<int> expected;
            for (int k = 0; k < SubsetProbe::kKeys; ++k)
                expected.push_back(SubsetProbe::valueOf(masks[i], k));
            if (probe->read != expected && ++wrong <= 3)
                ADD_FAILURE() << "mask " << masks[i] << " read other values";
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Writes "a" before and after a child that writes "a" too.
class TwiceWriter : public platform::Object {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<TwiceWriter>("ArchiveTestTwiceWriter", Object::classInfo()).supportsSecureCoding().registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    void encodeWithCoder(KeyedArchiver& coder) const override
    {
        coder.encodeInt32(1, "a");
        coder.encodeInt32(5, "b");
        if (child)
            coder.encodeObject(Value(std::static_pointer_cast<platform::Object>(child)), "child");
        coder.encodeInt32(2, "a");
    }
    std::shared_ptr<TwiceWriter> child;
};

TEST(ArchiveKeys, AKeyWrittenTwiceKeepsItsFirstPlaceAndItsLastValue)
{
    auto outer = std::make_shared<TwiceWriter>();
    outer->child = std::make_shared<TwiceWriter>();
    const auto bytes = KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(outer))).value();
    const auto list = platform::BinaryPropertyList::read(bytes).value();
    int writers = 0;
    for (const auto& object : list.objects) {
        if (object.type != PropertyListObject::Type::Dictionary)
            continue;
        const std::size_t n = object.dictionaryCount();
        bool hasB = false;
        for (std::size_t k = 0; k < n; ++k)
            hasB = hasB || isKey(list, object.references[k], "b");
        if (!hasB)
            continue;
        ++writers;
        std::vector<std::string> keys;
        for (std::size_t k = 0; k < n; ++k)
            keys.push_back(list.objects[object.references[k]].text);
        const std::vector<std::string> expected =
            keys.size() == 4 ? std::vector<std::string>{"a", "b", "child", "$class"} : std::vector<std::string>{"a", "b", "$class"};
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(list.objects[object.references[n]].integer, 2);
    }
    EXPECT_EQ(writers, 2);
}

[[maybe_unused]] const bool writerRegistered = (TwiceWriter::classInfo(), true);

} // namespace
