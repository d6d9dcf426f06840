#include "TemporaryFolder.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace platform;

namespace {

// Growing through fresh, advised storage must keep every element, in order, whichever side of
// the advice threshold the new capacity falls on; elements that can only be moved show that
// none is copied or lost.
TEST(HugePages, ReservingKeepsEveryElementInOrderOnBothSidesOfTheThreshold)
{
    const std::size_t belowThreshold = kHugePageAdviceFrom / sizeof(std::unique_ptr<int>) / 2;
    const std::size_t aboveThreshold = 3 * kHugePageAdviceFrom / sizeof(std::unique_ptr<int>);
    for (const std::size_t capacity : {belowThreshold, aboveThreshold}) {
        SCOPED_TRACE(capacity);
        std::vector<std::unique_ptr<int>> list;
        for (int i = 0; i < 1000; ++i)
            list.push_back(std::make_unique<int>(i));
        const int* first = list.front().get();
        reserveWithHugePages(list, capacity);
        ASSERT_GE(list.capacity(), capacity);
        ASSERT_EQ(list.size(), 1000u);
        EXPECT_EQ(list.front().get(), first);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(*list[static_cast<std::size_t>(i)], i);

        // Asking for no more than there is already leaves the storage where it is.
        const auto* storage = list.data();
        reserveWithHugePages(list, capacity / 2);
        EXPECT_EQ(list.data(), storage);
    }
}

TEST(HugePages, GrowingOneAtATimeKeepsTheValuesPastTheThreshold)
{
    std::vector<std::uint32_t> list;
    const std::size_t count = 2 * kHugePageAdviceFrom / sizeof(std::uint32_t) + 17;
    for (std::size_t i = 0; i < count; ++i) {
        reserveOneMoreWithHugePages(list);
        const auto* storage = list.data();
        list.push_back(static_cast<std::uint32_t>(i * 2654435761u));
        ASSERT_EQ(list.data(), storage) << "the room made was not enough for one more at " << i;
    }
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(list[i], static_cast<std::uint32_t>(i * 2654435761u)) << i;
}

// Advice on storage that is not aligned to a huge page, or too small, is harmless.
TEST(HugePages, AdviceOnAnyStretchLeavesItsBytesAsTheyWere)
{
    std::vector<std::uint8_t> bytes(kHugePageAdviceFrom + 12345);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31);
    adviseHugePages(bytes.data() + 1, bytes.size() - 1);
    adviseHugePages(bytes.data(), 4096);
    adviseHugePages(nullptr, kHugePageAdviceFrom);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(i * 31)) << i;
}

TEST(HugePages, AFileLargerThanTheThresholdReadsBackByteForByte)
{
    TemporaryFolder folder;
    std::vector<std::uint8_t> written(2 * kHugePageAdviceFrom + 4099);
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    const auto path = folder.file("large.bin");
    ASSERT_TRUE(FileSystem::writeFile(path, written.data(), written.size(), true));
    auto read = FileSystem::readFile(path, written.size());
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == written);
}

} // namespace
