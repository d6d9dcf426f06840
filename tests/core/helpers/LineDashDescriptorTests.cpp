/*
 * Checks a dash descriptor's length array, its scaling and copying, and the form it takes in a
 * keyed archive. Two helpers make the values comparable: one copies the raw length pointer into a
 * vector, the other builds the byte layout expected in the archive. The archive tests work from
 * both ends: one archives real descriptors and inspects the keys, the other encodes the keys by
 * hand, with counts and data that disagree, and looks at what is read back.
 */
#include "ArchiveTestSupport.h"

#include "core/helpers/MNLineDashDescriptor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using archive_test::archiveWithKeys;
using archive_test::readRoot;
using archive_test::roundTrip;

// An empty descriptor has a null pointer, which becomes an empty vector. The result is a copy, so
// it stays usable after the descriptor is resized.
std::vector<double> lengthsOf(const MNLineDashDescriptor& dash)
{
    const double* p = dash.dashLengths();
    return p ? std::vector<double>(p, p + dash.dashLengthsCount()) : std::vector<double>();
}

// Shifting the bits out fixes the byte order whatever the host uses. For 10.0 the bits are
// 0x4024000000000000, so the bytes are six zeros, then 0x24, then 0x40.
platform::ValueData littleEndianDoubles(const std::vector<double>& values)
{
    platform::ValueData bytes(values.size() * 8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto bits = std::bit_cast<std::uint64_t>(values[i]);
        for (int b = 0; b < 8; ++b)
            bytes[i * 8 + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return bytes;
}

TEST(LineDashDescriptor, CountGrowsWithRandomWholeLengthsAndShrinksKeepingTheFirst)
{
    auto dash = MNLineDashDescriptor::create();
    EXPECT_EQ(dash->dashLengthsCount(), 0);
    EXPECT_EQ(dash->dashLengths(), nullptr);

    dash->setDashLengthsCount(4);
    const std::vector<double> four = lengthsOf(*dash);
    ASSERT_EQ(four.size(), 4u);
    // New lengths are random, so only their range and wholeness can be checked, not their values.
    for (double length : four) {
        EXPECT_GE(length, 5.0);
        EXPECT_LE(length, 19.0);
        EXPECT_EQ(length, std::floor(length));
    }
    dash->setDashLengthsCount(2);
    EXPECT_EQ(lengthsOf(*dash), std::vector<double>(four.begin(), four.begin() + 2));
    // The third entry is newly drawn, so only a surviving one is compared.
    dash->setDashLengthsCount(3); // existing entries keep their values
    EXPECT_EQ(lengthsOf(*dash)[1], four[1]);

    dash->setDashLengthsCount(-5);
    EXPECT_EQ(dash->dashLengthsCount(), 0);
    EXPECT_EQ(dash->dashLengths(), nullptr);

    // That many 8-byte lengths could never be allocated, so the setter has to cap the count before
    // it sizes its storage.
    dash->setDashLengthsCount(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(dash->dashLengthsCount(), MNLineDashDescriptor::kMaximumDashLengthsCount);
}

TEST(LineDashDescriptor, ScaledLengthsLeaveThePhaseAndTheDescriptorAlone)
{
    auto dash = MNLineDashDescriptor::create({10, 5}, 3);
    // Only the lengths are multiplied: 10 and 5 become 20 and 10, while the phase stays 3 and not
    // 6.
    EXPECT_EQ(dash->createDashLengthsWithScaling(2), (std::vector<double>{20, 10}));
    EXPECT_EQ(dash->phase(), 3);
    EXPECT_EQ(lengthsOf(*dash), (std::vector<double>{10, 5}));
    EXPECT_TRUE(MNLineDashDescriptor::create()->createDashLengthsWithScaling(2).empty());
}

TEST(LineDashDescriptor, CopyIsIndependent)
{
    auto dash = MNLineDashDescriptor::create({10, 5}, 3);
    auto copy = platform::copyAs<MNLineDashDescriptor>(dash);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(*dash));
    // If the copy shared its storage, the original would now read 99, 5.
    copy->dashLengths()[0] = 99;
    copy->setPhase(1);
    EXPECT_EQ(lengthsOf(*dash), (std::vector<double>{10, 5}));
    EXPECT_EQ(dash->phase(), 3);
}

TEST(LineDashDescriptor, ArchiveKeysAndRoundTrip)
{
    auto empty = MNLineDashDescriptor::create();
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(empty)));
    ASSERT_TRUE(bytes);
    auto keys = archive_test::keysOfObjectHolding(*bytes, "dashLengthsCount");
    // An empty descriptor writes just the count and the phase, without dashLengthsData, so the
    // reader must accept that key being absent.
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys.count("phase"));
    auto readEmpty = readRoot<MNLineDashDescriptor>(*bytes);
    ASSERT_TRUE(readEmpty);
    EXPECT_EQ(readEmpty->dashLengthsCount(), 0);
    EXPECT_EQ(readEmpty->phase(), 0);

    auto dash = MNLineDashDescriptor::create({10, 5}, 3);
    bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(dash)));
    ASSERT_TRUE(bytes);
    keys = archive_test::keysOfObjectHolding(*bytes, "dashLengthsCount");
    ASSERT_TRUE(keys.count("dashLengthsData"));
    EXPECT_EQ(keys["dashLengthsData"].data, littleEndianDoubles({10, 5}));
    auto read = readRoot<MNLineDashDescriptor>(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(lengthsOf(*read), (std::vector<double>{10, 5}));
    EXPECT_EQ(read->phase(), 3);
}

// Hostile or damaged archives read as something safe, never beyond the bytes present.
TEST(LineDashDescriptor, HostileArchivesAreClamped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An empty optional in data means the key is not written at all, which differs from writing
    // zero bytes.
    struct Case {
        const char* name;
        std::int64_t count;
        std::optional<std::vector<double>> data;
        double phase;
        std::vector<double> expectedLengths;
        double expectedPhase;
    };
    // The lengths read are the smaller of the count and the doubles present, with a negative count
    // taken as zero. One bad length drops the whole list, while a bad phase becomes 0 and leaves
    // the lengths alone. In the first case 2^60 lengths of 8 bytes make 2^63, one more than a
    // signed 64-bit size can hold.
    const std::vector<Case> cases = {
        {"huge count, two doubles present", std::int64_t(1) << 60, std::vector<double>{10, 5}, 0, {10, 5}, 0},
        {"count beyond the data", 4, std::vector<double>{7}, 2, {7}, 2},
        {"count without data", 3, std::nullopt, 0, {}, 0},
        {"negative count", -7, std::vector<double>{1, 2}, 0, {}, 0},
        {"count below the data", 1, std::vector<double>{4, 6, 8}, 0, {4}, 0},
        {"not-a-number length", 2, std::vector<double>{4, nan}, 0, {}, 0},
        {"negative length", 2, std::vector<double>{4, -1}, 0, {}, 0},
        {"not-a-number phase", 1, std::vector<double>{4}, nan, {4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = archiveWithKeys<MNLineDashDescriptor>([&](platform::KeyedArchiver& coder) {
            coder.encodeDouble(c.phase, "phase");
            coder.encodeInt64(c.count, "dashLengthsCount");
            if (c.data)
                coder.encodeBytes(littleEndianDoubles(*c.data), "dashLengthsData");
        });
        auto read = readRoot<MNLineDashDescriptor>(bytes);
        // Bad fields must not make decoding fail: a descriptor still comes back, with the fields
        // corrected.
        ASSERT_TRUE(read);
        EXPECT_EQ(lengthsOf(*read), c.expectedLengths);
        EXPECT_EQ(read->phase(), c.expectedPhase);
    }

    // Data that is 12 bytes long: only the one complete double counts.
    auto bytes = archiveWithKeys<MNLineDashDescriptor>([&](platform::KeyedArchiver& coder) {
        coder.encodeInt64(2, "dashLengthsCount");
        platform::ValueData data = littleEndianDoubles({9, 9});
        // Cuts 16 bytes to 12 while the count still says 2; reading a second double would run 4
        // bytes past the end.
        data.resize(12);
        coder.encodeBytes(data, "dashLengthsData");
    });
    auto read = readRoot<MNLineDashDescriptor>(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(lengthsOf(*read), (std::vector<double>{9}));
}

} // namespace
