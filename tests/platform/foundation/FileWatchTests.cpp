// The file watch (writes in place, a save that renames a new file over the old one, deletion
// and creation under the watched name; nothing after cancelling) and our file bookmarks (own
// bytes resolve, foreign ones and bad paths do not).

#include "TemporaryFolder.h"

#include "platform/foundation/FileBookmark.h"
#include "platform/foundation/FileWatch.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace platform;

namespace {

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::trunc) << text;
}

} // namespace

TEST(FileWatch, SeesWritesRenamesOverTheFileDeletionAndCreation)
{
    TemporaryFolder folder;
    const std::string path = folder.file("watched.txt");
    writeText(path, "one");
    RunLoop loop;
    int calls = 0;
    auto watch = FileWatch::watchPath(path, loop, [&] { ++calls; });
    ASSERT_TRUE(watch);

    const auto changed = [&](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        const int before = calls;
        change();
        EXPECT_TRUE(loop.runUntil([&] { return calls > before; }, 2.0));
        // Let the rest of the burst arrive before the next step.
        loop.runFor(0.02);
    };
    changed("write in place", [&] { writeText(path, "two"); });
    changed("rename over", [&] {
        writeText(folder.file("new.txt"), "three");
        std::rename(folder.file("new.txt").c_str(), path.c_str());
    });
    // The watch follows the name to the new file.
    changed("write to the renamed-in file", [&] { writeText(path, "four"); });
    changed("delete", [&] { std::remove(path.c_str()); });
    changed("create again", [&] { writeText(path, "five"); });

    // Other files of the folder are not reported.
    const int before = calls;
    writeText(folder.file("other.txt"), "x");
    loop.runFor(0.05);
    EXPECT_EQ(calls, before);

    watch->cancel();
    writeText(path, "six");
    loop.runFor(0.05);
    EXPECT_EQ(calls, before);
}

TEST(FileWatch, AHandlerMayEndItsOwnWatch)
{
    TemporaryFolder folder;
    const std::string path = folder.file("watched.txt");
    writeText(path, "one");
    RunLoop loop;
    std::unique_ptr<FileWatch> watch;
    int calls = 0;
    watch = FileWatch::watchPath(path, loop, [&] {
        ++calls;
        watch.reset();
    });
    writeText(path, "two");
    EXPECT_TRUE(loop.runUntil([&] { return calls == 1; }, 2.0));
    writeText(path, "three");
    loop.runFor(0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(FileWatch::watchPath(folder.file("missing-folder/file"), loop, [] {}));
}

TEST(FileBookmark, OwnBytesResolveAndForeignOnesAreLeftAlone)
{
    TemporaryFolder folder;
    const std::string path = folder.file("linked.mondrel");
    writeText(path, "x");
    const auto bytes = FileBookmark::bookmarkDataForPath(path);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(FileBookmark::isOwnBookmarkData(*bytes));
    EXPECT_EQ(FileBookmark::resolveBookmarkData(*bytes), path);
    std::remove(path.c_str());
    EXPECT_FALSE(FileBookmark::resolveBookmarkData(*bytes));
    EXPECT_EQ(FileBookmark::pathFromBookmarkData(*bytes), path);

    const FileBookmark::Bytes foreign{'b', 'o', 'o', 'k', 0, 0, 0, 1};
    EXPECT_FALSE(FileBookmark::isOwnBookmarkData(foreign));
    EXPECT_FALSE(FileBookmark::resolveBookmarkData(foreign));
    EXPECT_FALSE(FileBookmark::resolveBookmarkData({}));
    for (const std::string& bad : {std::string(""), std::string("relative/path"), std::string("/with\0nul", 9),
                                   "/" + std::string(5000, 'a')})
        EXPECT_FALSE(FileBookmark::bookmarkDataForPath(bad));
}
