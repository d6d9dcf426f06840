// The bytes a keyed archive is written as are part of the file format: documents saved by one
// build must come out of the next build byte for byte the same. These archives are built from
// fixed content, so their bytes are pinned by length and checksum; the sizes are chosen to take
// every reference and offset width the container has (1, 2 and 4 bytes).

#include "Swatch.h"

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using foundationtest::Swatch;
using platform::Value;
using platform::ValueArray;
using platform::ValueData;
using platform::ValueDictionary;

namespace {

std::uint64_t checksum(const ValueData& bytes)
{
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (auto byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Children of every value kind, some shared, some repeated, so strings, class records, the
// null marker and back references are all written more than once.
std::shared_ptr<Swatch> archiveRoot(int children)
{
    auto root = Swatch::create("root");
    auto shared = Swatch::create("shared");
    root->addChild(shared);
    for (int i = 0; i < children; ++i) {
        auto child = Swatch::create(std::string("child ") + std::to_string(i % 97));
        child->setOpacity(static_cast<float>(i % 10) / 10.0f);
        child->setOrigin({i * 1.5, -i * 0.25});
        child->setLinked(i % 3 == 0 ? shared : nullptr);
        child->setPayload(Value(ValueArray{
            Value(i % 2 == 0),
            Value(std::int32_t(i - 500)),
            Value(std::int64_t(i) << 33),
            Value(i * 0.5f),
            Value(i * 0.1),
            Value(std::string("Gr\xC3\xBCn ") + std::to_string(i % 13)),
            Value(ValueData{std::uint8_t(i), 1, 2}),
            Value::date(1000.0 + i),
            Value(platform::Rect(i, 2, 3, 4)),
            Value(platform::AffineTransform(1, 0, 0, 1, i, -i)),
            Value(platform::Color::rgb((i % 5) / 5.0, 0.5, 0.25, 1)),
            Value(ValueDictionary{{"index", Value(std::int32_t(i))}, {"none", Value()}}),
            Value(),
        }));
        root->addChild(child);
    }
    return root;
}

struct Pinned {
    int children; // or objects, for the bare container
    std::size_t size;
    std::uint64_t checksum;
};

TEST(ArchiveBytes, ArchivesOfFixedContentKeepTheirBytes)
{
    const Pinned cases[] = {
        {3, 1976, 0xc6a4232808a279deull},
        {200, 109785, 0xc5c2d749a1a2f9aull},
        {3000, 2107335, 0x83797a21a4799f87ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        auto root = archiveRoot(c.children);
        auto bytes = platform::KeyedArchiver::archivedData(root);
        ASSERT_TRUE(bytes) << bytes.error().description();
        EXPECT_EQ(bytes->size(), c.size);
        EXPECT_EQ(checksum(*bytes), c.checksum);

        // Read and written again, the archive is the same bytes.
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"Swatch"});
        ASSERT_TRUE(read) << read.error().description();
        auto again = platform::KeyedArchiver::archivedData(*read);
        ASSERT_TRUE(again);
        EXPECT_TRUE(*again == *bytes);
        for (const auto& child : read->objectAs<Swatch>()->children())
            child->teardown();
        for (const auto& child : root->children())
            child->teardown();
    }
}

// The container on its own: the widths the writer picks for references, offsets, counts,
// integers and strings.
TEST(ArchiveBytes, PropertyListsOfFixedContentKeepTheirBytes)
{
    const Pinned cases[] = {
        {10, 126, 0x86b9dd351e478b43ull},
        {300, 4186, 0x45927e4753898f01ull},
        {70000, 1316502, 0xf2468e4240fc798cull},
    };
    for (const auto& c : cases) {
        const int strings = c.children;
        SCOPED_TRACE(strings);
        platform::PropertyList list;
        platform::PropertyListObject array;
        array.type = platform::PropertyListObject::Type::Array;
        for (int i = 0; i < strings; ++i) {
            platform::PropertyListObject o;
            switch (i % 4) {
            case 0:
                o.type = platform::PropertyListObject::Type::String;
                o.text = (i % 8 == 0 ? std::string("s") : std::string("\xC3\xA9t\xC3\xA9 ")) + std::to_string(i);
                break;
            case 1:
                o.type = platform::PropertyListObject::Type::Integer;
                o.integer = (std::int64_t(i) * 7919) << (i % 40);
                o.wideInteger = i % 3 == 0;
                break;
            case 2:
                o.type = platform::PropertyListObject::Type::Real64;
                o.real = i / 3.0;
                break;
            default:
                o.type = platform::PropertyListObject::Type::Data;
                o.data.assign(static_cast<std::size_t>(i % 20), std::uint8_t(i));
                break;
            }
            list.objects.push_back(std::move(o));
            array.references.push_back(static_cast<std::uint32_t>(i));
        }
        list.objects.push_back(std::move(array));
        list.root = static_cast<std::uint32_t>(list.objects.size() - 1);
        const ValueData bytes = platform::BinaryPropertyList::write(list);
        EXPECT_EQ(bytes.size(), c.size);
        EXPECT_EQ(checksum(bytes), c.checksum);
        auto read = platform::BinaryPropertyList::read(bytes);
        ASSERT_TRUE(read);
        EXPECT_TRUE(platform::BinaryPropertyList::write(*read) == bytes);
    }
}

} // namespace
