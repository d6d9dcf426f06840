// What a save leaves on disk beyond the file itself: no temporaries of writers that will never
// finish, and a folder entry that survives a power cut.

#include "TemporaryFolder.h"

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using platform::AtomicFileWriter;
using platform::FileSystem;

namespace {

// Every fsync of this process is recorded with what it synced: the directory sync of a save
// must follow its rename.
struct SyncRecord {
    dev_t device;
    ino_t inode;
    bool directory;
};
std::mutex g_syncMutex;
std::vector<SyncRecord> g_syncs;

} // namespace

extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        std::lock_guard lock(g_syncMutex);
        g_syncs.push_back({info.st_dev, info.st_ino, S_ISDIR(info.st_mode)});
    }
    return real(fd);
}

namespace {

void touch(const std::string& path, const std::string& bytes = "leftover")
{
    ASSERT_TRUE(FileSystem::writeFile(path, bytes.data(), bytes.size(), false));
}

void setModificationTime(const std::string& path, time_t seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

// A pid that belonged to a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::vector<std::string> listing(const std::string& folder)
{
    auto names = FileSystem::contentsOfDirectory(folder);
    return names ? *names : std::vector<std::string>();
}

TEST(AtomicFileWriter, StaleTemporariesOfTheFileAreRemovedAndNothingElse)
{
    TemporaryFolder folder;
    const std::string dead = std::to_string(endedProcess());
    const std::string self = std::to_string(::getpid());
    struct Entry {
        std::string name;
        bool removed;
        time_t modified = 0; // 0: now
    };
    const std::vector<Entry> entries = {
        {".doc.mondrel.tmp-" + dead + "-0-123", true},            // its writer was killed
        {".doc.mondrel.tmp-1-4-77", true, 86400},                   // pid 1 started after the file was written
        {".doc.mondrel.tmp-1-4-78", false},                         // a running process, written since it started
        {".doc.mondrel.tmp-1-4-79", true, ::time(nullptr) - 60},    // ... but unlocked for a minute: not its save
        {".doc.mondrel.tmp-" + self + "-9-5", false},               // a writer of this process
        {".doc.mondrel.tmp-" + self + "-9-6", true, 86400},         // an earlier process with our pid
        {".other.mondrel.tmp-" + dead + "-0-1", false},             // another file's temporary
        {".doc.mondrel.tmp-" + dead + "-0-1.bak", false},           // not our name
        {".doc.mondrel.tmp-" + dead + "-0", false},                 // not our name
        {".doc.mondrel.tmp-x" + dead + "-0-1", false},              // not our name
        {"doc.mondrel.tmp-" + dead + "-0-1", false},                // not hidden: not ours
        {"doc.mondrel", false},
    };
    for (const auto& entry : entries) {
        touch(folder.file(entry.name));
        if (entry.modified != 0)
            setModificationTime(folder.file(entry.name), entry.modified);
    }
    // Things named like a stale temporary that are no regular file stay too.
    ASSERT_EQ(::symlink(folder.file("doc.mondrel").c_str(), folder.file(".doc.mondrel.tmp-" + dead + "-1-1").c_str()), 0);
    ASSERT_TRUE(FileSystem::createDirectories(folder.file(".doc.mondrel.tmp-" + dead + "-2-2")));

    const auto expectedRemovals =
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; });
    EXPECT_EQ(AtomicFileWriter::removeStaleTemporaries(folder.file("doc.mondrel")), expectedRemovals);
    const auto left = listing(folder.path());
    for (const auto& entry : entries)
        EXPECT_EQ(std::find(left.begin(), left.end(), entry.name) == left.end(), entry.removed) << entry.name;
    EXPECT_NE(std::find(left.begin(), left.end(), ".doc.mondrel.tmp-" + dead + "-1-1"), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), ".doc.mondrel.tmp-" + dead + "-2-2"), left.end());
}

TEST(AtomicFileWriter, ASaveInProgressKeepsItsTemporaryHoweverOldItsLastWrite)
{
    // A writer holds its temporary's lock: a slow save over a network folder, last written an
    // hour ago and named after a process this machine does not run, is still somebody's save.
    TemporaryFolder folder;
    const std::string path = folder.file("doc.mondrel");
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(path));
    ASSERT_TRUE(writer.write("half", 4));
    std::string temporary;
    for (const auto& name : listing(folder.path()))
        if (name.rfind(".doc.mondrel.tmp-", 0) == 0)
            temporary = name;
    ASSERT_FALSE(temporary.empty());
    const std::string renamed = ".doc.mondrel.tmp-" + std::to_string(endedProcess()) + "-0-7";
    ASSERT_EQ(::rename(folder.file(temporary).c_str(), folder.file(renamed).c_str()), 0);
    setModificationTime(folder.file(renamed), ::time(nullptr) - 3600);
    EXPECT_EQ(AtomicFileWriter::removeStaleTemporaries(path), 0);
    EXPECT_EQ(listing(folder.path()), std::vector<std::string>{renamed});

    // Once its writer lets go without finishing, it is a leftover like any other.
    writer.discard();
    touch(folder.file(renamed));
    setModificationTime(folder.file(renamed), ::time(nullptr) - 3600);
    EXPECT_EQ(AtomicFileWriter::removeStaleTemporaries(path), 1);
    EXPECT_TRUE(listing(folder.path()).empty());
}

TEST(AtomicFileWriter, ASaveRemovesTheLeftoversOfAKilledOneAndSyncsTheFolderAfterTheRename)
{
    TemporaryFolder folder;
    const std::string path = folder.file("doc.mondrel");
    touch(path, "old");
    const std::string leftover = folder.file(".doc.mondrel.tmp-" + std::to_string(endedProcess()) + "-0-42");
    touch(leftover, std::string(4096, 'x'));

    {
        std::lock_guard lock(g_syncMutex);
        g_syncs.clear();
    }
    ASSERT_TRUE(AtomicFileWriter::writeFile(path, {'n', 'e', 'w'}));
    EXPECT_EQ(listing(folder.path()), std::vector<std::string>{"doc.mondrel"});
    EXPECT_EQ(*FileSystem::readFile(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));

    struct stat file {};
    struct stat directory {};
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    ASSERT_EQ(::stat(folder.path().c_str(), &directory), 0);
    std::lock_guard lock(g_syncMutex);
    // The file's bytes first (under its temporary name: the same inode), then the folder.
    ASSERT_EQ(g_syncs.size(), 2u);
    EXPECT_FALSE(g_syncs[0].directory);
    EXPECT_EQ(g_syncs[0].inode, file.st_ino);
    EXPECT_TRUE(g_syncs[1].directory);
    EXPECT_EQ(g_syncs[1].inode, directory.st_ino);
    EXPECT_EQ(g_syncs[1].device, directory.st_dev);
}

// Large writes go past the page cache from aligned offsets, with the unaligned rest written
// the normal way: whatever the split, the file holds exactly the bytes written, in order.
TEST(AtomicFileWriter, LargeWritesLandByteForByteWhateverTheirSizesAndOffsets)
{
    constexpr std::size_t kLarge = std::size_t(8) << 20;
    const std::vector<std::vector<std::size_t>> cases = {
        {kLarge + 1234},             // aligned blocks and a tail
        {kLarge},                    // aligned blocks only
        {100, kLarge + 5},           // starts at an unaligned offset
        {4096, kLarge + 5, 300},     // aligned start, tail, then more
        {kLarge + 1, kLarge + 4096}, // the second starts unaligned
        {kLarge - 1, 1},             // just under the size that goes past the cache
    };
    TemporaryFolder folder;
    const std::string path = folder.file("large.mondrel");
    std::uint32_t seed = 1;
    for (const auto& sizes : cases) {
        std::vector<std::uint8_t> expected;
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.open(path));
        for (const std::size_t size : sizes) {
            std::vector<std::uint8_t> chunk(size);
            for (auto& byte : chunk) {
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<std::uint8_t>(seed >> 24);
            }
            ASSERT_TRUE(writer.write(chunk.data(), chunk.size()));
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        ASSERT_TRUE(writer.commit());
        const auto read = FileSystem::readFile(path);
        ASSERT_TRUE(read);
        EXPECT_TRUE(*read == expected) << "sizes starting " << sizes.front() << ", " << sizes.size() << " writes";
    }
    EXPECT_EQ(listing(folder.path()), std::vector<std::string>{"large.mondrel"});
}

} // namespace

TEST(AtomicFileWriter, SavingThroughALinkWritesTheLinkedFileAndKeepsTheLink)
{
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("real")));
    const std::string real = folder.file("real/logo.mondrel");
    ASSERT_TRUE(FileSystem::writeFile(real, std::vector<std::uint8_t>{'o', 'l', 'd'}));
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real/logo.mondrel", folder.file("link.mondrel").c_str()), 0);
    // A save killed half-way left its temporary beside the linked file.
    const std::string leftover = folder.file("real/.logo.mondrel.tmp-" + std::to_string(endedProcess()) + "-0-1");
    touch(leftover);

    ASSERT_TRUE(FileSystem::writeFile(folder.file("link.mondrel"), std::vector<std::uint8_t>{'n', 'e', 'w'}));
    struct stat info {};
    ASSERT_EQ(::lstat(folder.file("link.mondrel").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link became a plain file";
    EXPECT_EQ(*FileSystem::readFile(real), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u); // the linked file keeps its permissions
    EXPECT_FALSE(FileSystem::fileExists(leftover));
    // No temporary beside the link or the file.
    EXPECT_EQ(listing(folder.path()), (std::vector<std::string>{"link.mondrel", "real"}));
    EXPECT_EQ(listing(folder.file("real")), (std::vector<std::string>{"logo.mondrel"}));

    // A link to a file not made yet makes it where the link points.
    ASSERT_EQ(::symlink("real/new.mondrel", folder.file("ahead.mondrel").c_str()), 0);
    ASSERT_TRUE(FileSystem::writeFile(folder.file("ahead.mondrel"), std::vector<std::uint8_t>{'x'}));
    EXPECT_EQ(*FileSystem::readFile(folder.file("real/new.mondrel")), (std::vector<std::uint8_t>{'x'}));
    ASSERT_EQ(::lstat(folder.file("ahead.mondrel").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}
