#include "platform/foundation/BinaryPropertyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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
