#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/BinaryPropertyListWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::BinaryPropertyList;
using platform::ValueData;

namespace {

// A list whose only object is the integer `payload` (marker byte first), with one-byte offsets
// and references.
ValueData singleObjectList(const std::vector<std::uint8_t>& payload)
{
    ValueData bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    auto tableOffset = static_cast<std::uint8_t>(bytes.size());
    bytes.push_back(8); // the object's offset
    std::uint8_t trailer[32] = {};
    trailer[6] = 1;  // offset width
    trailer[7] = 1;  // reference width
    trailer[15] = 1; // one object
    trailer[31] = tableOffset;
    bytes.insert(bytes.end(), std::begin(trailer), std::end(trailer));
    return bytes;
}

std::vector<std::uint8_t> sixteenByteInteger(std::uint64_t high, std::uint64_t low)
{
    std::vector<std::uint8_t> out{0x14};
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(high >> (8 * i)));
    for (int i = 7; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(low >> (8 * i)));
    return out;
}

} // namespace

// Other writers store unsigned 64-bit values with 16 bytes. A value that has no int64 form must
// fail the read; it may never come back as a different number.
TEST(BinaryPropertyList, SixteenByteIntegersReadAsThemselvesOrAreRefused)
{
    constexpr std::uint64_t kAllOnes = ~std::uint64_t(0);
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case
    {
        const char* name;
        std::uint64_t high, low;
        std::optional<std::int64_t> expected; // nullopt: refused
    };
    const Case cases[] = {
        {"small", 0, 42, 42},
        {"largest int64", 0, static_cast<std::uint64_t>(kMax), kMax},
        {"2^63", 0, std::uint64_t(1) << 63, std::nullopt},
        {"largest uint64", 0, kAllOnes, std::nullopt},
        {"2^64", 1, 0, std::nullopt},
        {"minus one", kAllOnes, kAllOnes, -1},
        {"smallest int64", kAllOnes, static_cast<std::uint64_t>(kMin), kMin},
        {"below int64", kAllOnes, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = BinaryPropertyList::read(singleObjectList(sixteenByteInteger(c.high, c.low)));
        if (!c.expected) {
            ASSERT_FALSE(list);
            EXPECT_NE(list.error().localizedDescription.find("cannot be read"), std::string::npos) << list.error().localizedDescription;
            continue;
        }
        ASSERT_TRUE(list) << list.error().localizedDescription;
        const auto& object = list->objects.at(list->root);
        EXPECT_EQ(object.type, platform::PropertyListObject::Type::Integer);
        EXPECT_EQ(object.integer, *c.expected);
        EXPECT_TRUE(object.wideInteger);
    }
}

namespace {

// Every kind of object the container has, in every count width, `copies` times over.
platform::PropertyList everyKind(int copies)
{
    using Type = platform::PropertyListObject::Type;
    platform::PropertyList list;
    platform::PropertyListObject all;
    all.type = Type::Array;
    auto add = [&](platform::PropertyListObject o) {
        list.objects.push_back(std::move(o));
        all.references.push_back(static_cast<std::uint32_t>(list.objects.size() - 1));
    };
    for (int i = 0; i < copies; ++i) {
        platform::PropertyListObject o;
        o.type = Type::Boolean;
        o.boolean = i % 2 == 0;
        add(o);
        o = {};
        o.type = Type::Integer;
        o.integer = i % 3 == 0 ? -i : std::int64_t(i) << (i % 50);
        o.wideInteger = i % 5 == 0;
        add(o);
        o = {};
        o.type = i % 2 ? Type::Real32 : Type::Real64;
        o.real = i * 0.25;
        add(o);
        o = {};
        o.type = Type::Date;
        o.real = 1000.5 + i;
        add(o);
        o = {};
        o.type = Type::Data;
        o.data.assign(static_cast<std::size_t>(i % 40), std::uint8_t(i));
        add(o);
        o = {};
        o.type = Type::String;
        o.text = std::string(static_cast<std::size_t>(i % 33), 'a') + (i % 4 == 0 ? "\xC3\xA9" : "");
        add(o);
        o = {};
        o.type = Type::Uid;
        o.integer = i * 977;
        add(o);
        o = {};
        o.type = Type::Dictionary;
        for (int k = 0; k < i % 20; ++k)
            o.references.push_back(static_cast<std::uint32_t>(list.objects.size() - 1 - (k % 6)));
        const auto keys = o.references;
        o.references.insert(o.references.end(), keys.rbegin(), keys.rend());
        add(o);
    }
    list.objects.push_back(std::move(all));
    list.root = static_cast<std::uint32_t>(list.objects.size() - 1);
    return list;
}

} // namespace

// The writer finds where each object begins by walking what it wrote; a list of every kind and
// width reads back whole with one-, two- and four-byte references.
TEST(BinaryPropertyList, EveryKindOfObjectReadsBackAtEveryReferenceWidth)
{
    for (int copies : {20, 2000, 9000}) {
        SCOPED_TRACE(copies);
        const auto list = everyKind(copies);
        const auto bytes = BinaryPropertyList::write(list);
        const auto read = BinaryPropertyList::read(bytes);
        ASSERT_TRUE(read) << read.error().description();
        ASSERT_EQ(read->objects.size(), list.objects.size());
        EXPECT_EQ(read->root, list.root);
        for (std::size_t i = 0; i < list.objects.size(); ++i) {
            const auto& a = list.objects[i];
            const auto& b = read->objects[i];
            ASSERT_EQ(a.type, b.type) << i;
            EXPECT_EQ(a.references, b.references) << i;
            EXPECT_EQ(a.text, b.text) << i;
            EXPECT_EQ(a.data, b.data) << i;
            if (a.type == platform::PropertyListObject::Type::Integer || a.type == platform::PropertyListObject::Type::Uid) {
                EXPECT_EQ(a.integer, b.integer) << i;
            }
            if (a.type == platform::PropertyListObject::Type::Boolean) {
                EXPECT_EQ(a.boolean, b.boolean) << i;
            }
            if (a.type == platform::PropertyListObject::Type::Real64 || a.type == platform::PropertyListObject::Type::Date) {
                EXPECT_EQ(a.real, b.real) << i;
            }
        }
    }
}

namespace {

// A small list of strings and an array of them; `salt` makes each list different.
platform::ValueData smallList(platform::BinaryPropertyListWriter& writer, int salt)
{
    std::vector<std::uint32_t> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(writer.addString("item " + std::to_string(salt * 100 + i)));
    items.push_back(writer.addInteger(salt, false));
    return writer.finish(writer.addArray(items));
}

} // namespace

// finish() leaves the writer empty and ready for the next list: what it writes next is the same
// as a new writer's, header included, however large the list before it was.
TEST(BinaryPropertyList, AWriterReusedAfterFinishWritesWhatANewOneWould)
{
    platform::BinaryPropertyListWriter reused;
    const auto first = smallList(reused, 1);
    ASSERT_TRUE(BinaryPropertyList::read(first));
    for (std::uint32_t i = 0; i < 20000; ++i)
        reused.addUid(i);
    const auto big = reused.finish(0);
    ASSERT_TRUE(BinaryPropertyList::read(big));
    const auto second = smallList(reused, 2);
    platform::BinaryPropertyListWriter fresh;
    EXPECT_EQ(second, smallList(fresh, 2));
    ASSERT_TRUE(BinaryPropertyList::read(second)) << "the reused writer's list does not read";
}

// A list large enough that the writer's buffer grows past each of its steps (fourfold up to
// 8 MiB, then 128 MiB, then fourfold again), with the growth falling inside data bytes and
// inside reference lists: every byte written before a growth reads back unchanged after it.
TEST(BinaryPropertyList, ALargeListKeepsEveryByteAcrossTheWritersGrowth)
{
    using Type = platform::PropertyListObject::Type;
    auto pattern = [](std::size_t object, std::size_t at) { return static_cast<std::uint8_t>(object * 31 + at * 7 + (at >> 12)); };
    platform::PropertyList list;
    platform::PropertyListObject all;
    all.type = Type::Array;
    std::size_t bytes = 0;
    for (std::size_t i = 0; bytes < (std::size_t(136) << 20); ++i) {
        platform::PropertyListObject o;
        o.type = Type::Data;
        o.data.resize((i % 7 == 0 ? std::size_t(3) << 20 : std::size_t(40000)) + i * 4099);
        for (std::size_t at = 0; at < o.data.size(); ++at)
            o.data[at] = pattern(i, at);
        bytes += o.data.size();
        list.objects.push_back(std::move(o));
        all.references.push_back(static_cast<std::uint32_t>(list.objects.size() - 1));
        // Small arrays in between, so that growth also lands inside runs of references.
        platform::PropertyListObject refs;
        refs.type = Type::Array;
        refs.references.assign(i % 50, static_cast<std::uint32_t>(list.objects.size() - 1));
        list.objects.push_back(std::move(refs));
    }
    list.objects.push_back(std::move(all));
    list.root = static_cast<std::uint32_t>(list.objects.size() - 1);

    const auto written = BinaryPropertyList::write(list);
    ASSERT_GT(written.size(), std::size_t(136) << 20);
    const auto read = BinaryPropertyList::read(written);
    ASSERT_TRUE(read) << read.error().description();
    ASSERT_EQ(read->objects.size(), list.objects.size());
    for (std::size_t i = 0; i < list.objects.size(); ++i) {
        ASSERT_EQ(read->objects[i].type, list.objects[i].type) << i;
        ASSERT_EQ(read->objects[i].references, list.objects[i].references) << i;
        ASSERT_TRUE(read->objects[i].data == list.objects[i].data) << "data object " << i << " changed";
    }
}

namespace {

std::size_t virtualMemoryBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoul(line.substr(7)) * 1024;
    return 0;
}

} // namespace

// Past 8 MiB the writer reserves 128 MiB of address space at once. A process allowed less than
// that still writes the list, growing fourfold as before, and writes the same bytes.
TEST(BinaryPropertyList, ListsAreWrittenWhereAddressSpaceIsTooTightForTheLargeReservation)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers map their own memory and cannot run under a small address-space limit";
#endif
    platform::PropertyList list;
    platform::PropertyListObject all;
    all.type = platform::PropertyListObject::Type::Array;
    for (std::size_t i = 0; i < 40; ++i) {
        platform::PropertyListObject o;
        o.type = platform::PropertyListObject::Type::Data;
        o.data.assign(std::size_t(512) << 10, static_cast<std::uint8_t>(i));
        list.objects.push_back(std::move(o));
        all.references.push_back(static_cast<std::uint32_t>(i));
    }
    list.objects.push_back(std::move(all));
    list.root = 40;
    const auto expected = BinaryPropertyList::write(list);
    ASSERT_GT(expected.size(), std::size_t(16) << 20);

    const std::size_t used = virtualMemoryBytes();
    ASSERT_GT(used, 0u);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{used + (std::size_t(96) << 20), used + (std::size_t(96) << 20)};
        int status = 3;
        if (::setrlimit(RLIMIT_AS, &limit) == 0) {
            try {
                status = BinaryPropertyList::write(list) == expected ? 0 : 1;
            } catch (const std::bad_alloc&) {
                status = 2;
            }
        }
        ::_exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: other bytes, 2: the writer ran out of memory, 3: no limit could be set";
}
