// What a document remembers of its file tells a rewrite with the same bytes from a real change,
// wherever in the file the change falls (the digest takes the bytes in words of eight and the
// tail one by one).

#include "app/shell/DocumentFileState.h"

#include "platform/foundation/FileSystem.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

platform::ValueData patternOfSize(std::size_t size)
{
    platform::ValueData bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t((i * 131) ^ (i >> 7));
    return bytes;
}

} // namespace

TEST(DocumentFileState, SameBytesAreUnchangedAndAnyChangedByteIsAChange)
{
    const std::string path = mondrel::test::scratchPath("file-state.mondrel");
    // A size that leaves a tail of seven bytes after the words of eight.
    const platform::ValueData original = patternOfSize(100'007);

    struct Case {
        const char* what;
        std::function<void(platform::ValueData&)> edit;
        DocumentFileState::Comparison expected;
    };
    const Case cases[] = {
        {"the same bytes written again", [](platform::ValueData&) {}, DocumentFileState::Comparison::Unchanged},
        {"the first byte", [](platform::ValueData& b) { b[0] ^= 1; }, DocumentFileState::Comparison::Changed},
        {"a byte in the middle", [](platform::ValueData& b) { b[50'001] ^= 0x80; }, DocumentFileState::Comparison::Changed},
        {"a byte of the tail", [](platform::ValueData& b) { b[b.size() - 3] ^= 4; }, DocumentFileState::Comparison::Changed},
        {"two words of one lane swapped",
         [](platform::ValueData& b) { std::swap_ranges(b.begin() + 64, b.begin() + 72, b.begin() + 96); },
         DocumentFileState::Comparison::Changed},
        {"two words of two lanes swapped",
         [](platform::ValueData& b) { std::swap_ranges(b.begin() + 800, b.begin() + 808, b.begin() + 808); },
         DocumentFileState::Comparison::Changed},
        {"one byte more", [](platform::ValueData& b) { b.push_back(0); }, DocumentFileState::Comparison::Changed},
        {"one byte less", [](platform::ValueData& b) { b.pop_back(); }, DocumentFileState::Comparison::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::FileSystem::writeFile(path, original));
        auto state = DocumentFileState::ofFileWithBytes(path, original);
        ASSERT_TRUE(state);
        platform::ValueData edited = original;
        c.edit(edited);
        // Written within the time stamp's granularity: only the bytes can tell.
        ASSERT_TRUE(platform::FileSystem::writeFile(path, edited));
        EXPECT_EQ(state->compareWithFileAt(path), c.expected);
    }
    ::unlink(path.c_str());
    auto state = DocumentFileState::ofFileWithBytes(path, original);
    EXPECT_FALSE(state);
}

TEST(DocumentFileState, AFileGoneIsMissing)
{
    const std::string path = mondrel::test::scratchPath("file-state-gone.mondrel");
    const platform::ValueData bytes = patternOfSize(40);
    ASSERT_TRUE(platform::FileSystem::writeFile(path, bytes));
    auto state = DocumentFileState::ofFileWithBytes(path, bytes);
    ASSERT_TRUE(state);
    ::unlink(path.c_str());
    EXPECT_EQ(state->compareWithFileAt(path), DocumentFileState::Comparison::Missing);
}
