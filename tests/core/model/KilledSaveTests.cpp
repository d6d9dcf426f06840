// A save killed half-way (SIGKILL: no handler runs) leaves its temporary beside the document;
// the next save or open of that document removes it, and the document reads whole, wherever
// the kill lands. A save onto a full disk fails with its reason and leaves the saved file and
// no temporary.

#include "DocumentTestSupport.h"
#include "tests/platform/foundation/TemporaryFolder.h"

#include "core/model/MNDocument.h"
#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The rectangles step along the diagonal, so no two share a position. The count is what the tests
// later use to recognise which save they read back. The caller tears the document down.
std::shared_ptr<MNDocument> documentWithObjects(int count)
{
    doctest::Rect::classInfo();
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (int i = 0; i < count; ++i)
        canvas->addObject(doctest::Rect::make(canvas, platform::Rect(i, i, 10, 10)));
    return document;
}

// A save's temporary has a name that starts with a dot, so this finds leftovers without counting
// the document itself.
std::vector<std::string> hiddenFilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().front() == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

// A child process starts writing `bytes` to `path` the way a save does, gets half-way and is
// killed there.
void killASaveHalfWay(const std::string& path, const platform::ValueData& bytes)
{
    // The pipe lets the child say when it has reached the half-way point, so the kill cannot land
    // earlier.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        platform::AtomicFileWriter writer;
        // Half the bytes are written and the save is never completed. On failure _exit ends the
        // child at once, without running the exit handlers it inherited from the test process.
        if (!writer.open(path) || !writer.write(bytes.data(), bytes.size() / 2))
            ::_exit(1);
        const char mark = 'w';
        (void)!::write(ready[1], &mark, 1);
        // Keeps the writer open and unfinished until the kill. The loop is there because pause
        // returns after a handled signal.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char mark = 0;
    // The parent has closed its own write end by now. If the child ends without sending its mark,
    // the read therefore returns 0 instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &mark, 1), 1) << "the child could not start its save";
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so the folder no longer changes when the caller looks
    // at it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(KilledSave, TheLeftoverIsRemovedAtTheNextSaveAndAtTheNextOpen)
{
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const std::string path = temporary.file("work.mondrel");
    auto document = documentWithObjects(2000);
    ASSERT_TRUE(MNDocument::writeDocumentToPath(document, path));
    const auto bytes = *MNDocument::archiveDocument(document);

    killASaveHalfWay(path, bytes);
    auto leftovers = hiddenFilesIn(folder);
    ASSERT_EQ(leftovers.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix. The rest of the name is left open.
    EXPECT_EQ(leftovers[0].rfind(".work.mondrel.tmp-", 0), 0u);
    // Half the bytes on disk show that the write had reached the file when the child was killed.
    EXPECT_EQ(fs::file_size(folder / leftovers[0]), bytes.size() / 2);

    // The next save.
    document->primaryObjectsContainer()->addObject(doctest::Rect::make(document->primaryObjectsContainer()));
    auto saved = MNDocument::writeDocumentToPath(document, path);
    ASSERT_TRUE(saved) << saved.error().description();
    EXPECT_TRUE(hiddenFilesIn(folder).empty());

    // The next open.
    killASaveHalfWay(path, bytes);
    ASSERT_EQ(hiddenFilesIn(folder).size(), 1u);
    auto read = MNDocument::readDocumentFromPath(path);
    ASSERT_TRUE(read) << read.error().description();
    EXPECT_TRUE(hiddenFilesIn(folder).empty());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    // The 2000 objects and the one added before the second save. The killed save after it carried
    // the older bytes, so 2000 here would mean that it had replaced the document.
    EXPECT_EQ(reopened->primaryObjectsContainer()->objects().size(), 2001u);

    reopened->teardown();
    document->teardown();
}

// Answers 0 both for a file that cannot be read and for one that holds another type, so callers
// compare with a count above zero. The error text is filled only when reading fails. Opening also
// removes a leftover temporary, so look for leftovers before calling this.
std::size_t objectsInDocumentAt(const std::string& path, std::string* error = nullptr)
{
    auto read = MNDocument::readDocumentFromPath(path);
    if (!read) {
        if (error)
            *error = read.error().description();
        return 0;
    }
    auto document = std::dynamic_pointer_cast<MNDocument>(*read);
    if (!document)
        return 0;
    const std::size_t count = document->primaryObjectsContainer()->objects().size();
    document->teardown();
    return count;
}

TEST(KilledSave, WhereverTheKillLandsTheFileReadsWholeAsOneOfTheSavesAndItsLeftoverGoes)
{
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const std::string path = temporary.file("work.mondrel");
    // Two different counts, so the number read back tells which save survived. Any other number, 0
    // included, means that the file is not one of the two.
    constexpr std::size_t kSmaller = 1500, kLarger = 2500;
    {
        // A complete save before the first kill, so there is a whole document to read even if no
        // child finishes a save of its own.
        auto first = documentWithObjects(int(kSmaller));
        ASSERT_TRUE(MNDocument::writeDocumentToPath(first, path));
        first->teardown();
    }
    // A process saving two versions of the document in turn, killed at twenty moments: early in
    // a save, half-way through its write, about to rename.
    int leftoverKills = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE(kill);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // Both documents are built before the mark is sent, so the delay before the kill is
            // spent on saving and not on setup.
            auto smaller = documentWithObjects(int(kSmaller));
            auto larger = documentWithObjects(int(kLarger));
            const char mark = 'w';
            (void)!::write(ready[1], &mark, 1);
            // Even rounds write the larger document and odd rounds the smaller, until the kill. A
            // failed save exits with 1, which the parent notices because the child then did not
            // end by a signal.
            for (std::size_t round = 0;; ++round)
                if (!MNDocument::writeDocumentToPath(round % 2 ? smaller : larger, path))
                    ::_exit(1);
        }
        ::close(ready[1]);
        char mark = 0;
        ASSERT_EQ(::read(ready[0], &mark, 1), 1) << "the saving process did not start";
        ::close(ready[0]);
        // Spreads the delays between 1000 and 40999 microseconds: kill 0 waits 1000, kill 1 waits
        // 4731, and kill 11 wraps round to 1000 + 41041 % 40000 = 2041.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + (kill * 3731) % 40000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saves failed before the kill";

        // Listed before the document is opened, since opening removes the leftover. More than one
        // would mean that an earlier round was not cleaned up.
        const auto leftovers = hiddenFilesIn(folder);
        ASSERT_LE(leftovers.size(), 1u);
        leftoverKills += int(leftovers.size());
        std::string error;
        const std::size_t objects = objectsInDocumentAt(path, &error);
        EXPECT_TRUE(objects == kSmaller || objects == kLarger) << objects << " objects; " << error;
        EXPECT_TRUE(hiddenFilesIn(folder).empty()) << "the open left the killed save's temporary";
    }
    // Printed and not asserted, because where a kill lands depends on the machine's timing.
    std::cout << leftoverKills << " of 20 kills landed while a temporary was being written" << std::endl;
}

// Runs `body` in a child process with a disk of its own: a file system `bytes` large mounted on
// `folder` in a mount namespace of the child's (a user namespace too when not run as root), so
// the disk fills for real and no other process sees it. `grow(bytes)` makes the disk larger.
// Answers what the body reported (empty when everything held) or why the child failed.
std::string onASmallDisk(const fs::path& folder, std::size_t bytes,
                         const std::function<std::string(const std::function<bool(std::size_t)>& grow)>& body)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no fork";
    if (child == 0) {
        ::close(report[0]);
        // Sends the text and ends the child, so it does not return. That is why the failure
        // branches below need no return of their own.
        auto tell = [&](const std::string& text) {
            (void)!::write(report[1], text.data(), text.size());
            ::_exit(0);
        };
        // Read before unshare: in a new user namespace without a mapping these calls no longer
        // give the real ids.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                tell(std::string("unshare: ") + std::strerror(errno));
        } else {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                tell(std::string("unshare: ") + std::strerror(errno));
            // The order matters: for an unprivileged process the kernel refuses gid_map until
            // setgroups is denied. Each stream is a temporary, so its text is flushed when the
            // statement ends. The maps make the current user and group appear as 0 inside the
            // namespace.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // A new mount namespace can still share mount events with the old one. Making the whole
        // tree private keeps the small disk from appearing outside the child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            tell(std::string("private mounts: ") + std::strerror(errno));
        const auto options = [](std::size_t size) { return "size=" + std::to_string(size); };
        if (::mount("small-disk", folder.c_str(), "tmpfs", 0, options(bytes).c_str()) != 0)
            tell(std::string("mount: ") + std::strerror(errno));
        // A remount changes the size limit and keeps the files, so the saved document is still
        // there after growing.
        const auto grow = [&](std::size_t size) {
            return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT, options(size).c_str()) == 0;
        };
        // The body runs in the child, on copies of the parent's memory. Only the returned text
        // gets back, so the body has to report failures as text and not through test assertions.
        tell(body(grow));
    }
    ::close(report[1]);
    std::string said;
    char buffer[512];
    // Reads to the end of the pipe before waiting for the child, so a long report cannot fill the
    // pipe and block both sides. An interrupted read is tried again.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        said.append(buffer, std::size_t(n));
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + said;
    return said;
}

TEST(FullDisk, ASaveThatDoesNotFitFailsWithItsReasonAndKeepsTheSavedFileWithNoTemporaryLeft)
{
    TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const std::string path = temporary.file("work.mondrel");
    auto saved = documentWithObjects(20);
    auto grown = documentWithObjects(6000);
    const auto savedBytes = *MNDocument::archiveDocument(saved);
    const auto grownBytes = *MNDocument::archiveDocument(grown);
    // Ensures that the disk below is really too small. Half of the grown file is then over 256
    // KiB, while the spare room is only 64 KiB, so its temporary cannot fit beside the saved file.
    ASSERT_GT(grownBytes.size(), 512u * 1024);
    // Room for the saved file and half of the grown one beside it.
    const std::size_t disk = savedBytes.size() + grownBytes.size() / 2 + 64 * 1024;

    const std::string report = onASmallDisk(folder, disk, [&](const auto& grow) -> std::string {
        std::ostringstream failures;
        if (auto first = MNDocument::writeDocumentToPath(saved, path); !first)
            return "the small document did not fit: " + first.error().description();
        auto full = MNDocument::writeDocumentToPath(grown, path);
        if (full)
            failures << "the grown document was written to a disk too small for it; ";
        else if (full.error().code != ENOSPC || full.error().description().find("No space left on device") == std::string::npos)
            failures << "the failure does not say the disk is full: " << full.error().description() << "; ";
        // A file that cannot be read becomes empty data, which differs from the saved bytes and so
        // counts as changed.
        if (platform::FileSystem::readFile(path).valueOr(platform::ValueData()) != savedBytes)
            failures << "the saved file changed; ";
        // Has to come before the document is opened below, as opening would remove a leftover and
        // hide it.
        if (!hiddenFilesIn(folder).empty())
            failures << "a temporary was left: " << hiddenFilesIn(folder).front() << "; ";
        if (objectsInDocumentAt(path) != 20)
            failures << "the saved file no longer reads whole; ";
        // With room again, the same save goes through.
        if (!grow(disk + 2 * grownBytes.size()))
            return failures.str() + "the disk could not be grown";
        // The disk now has room for the saved file and about two and a half times the grown one,
        // so the old file and the complete temporary fit side by side.
        if (auto again = MNDocument::writeDocumentToPath(grown, path); !again)
            failures << "the save with room failed: " << again.error().description() << "; ";
        if (objectsInDocumentAt(path) != 6000)
            failures << "the save with room does not read back; ";
        if (!hiddenFilesIn(folder).empty())
            failures << "the save with room left a temporary; ";
        return failures.str();
    });
    EXPECT_EQ(report, "");
    // The disk was the child's alone: nothing reached the folder here.
    EXPECT_TRUE(fs::is_empty(folder));
    // The child worked on its own copies, so the parent's documents still have to be torn down
    // here.
    saved->teardown();
    grown->teardown();
}

} // namespace
