/*
 * Checks the file system helpers on real files: where user folders lie, how files are written,
 * read, listed, copied and removed, and how paths and links are handled. Most tests work in a
 * temporary folder of their own and confirm the outcome through the helpers or directly with stat.
 * Modes, links and pipes are set up with system calls, so that the helpers meet conditions they
 * did not create. Environment variables and the umask belong to the whole process, so tests that
 * change them put them back.
 */
#include "TemporaryFolder.h"

#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Sets or removes one environment variable for the length of a scope, then restores what was
// there. The environment is shared by the whole process, so no other thread should be reading it
// meanwhile. Several of these in one scope are undone in reverse order.
class ScopedEnvironment {
public:
    // A null value removes the variable instead of setting it.
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // Copied before the change, because the pointer from getenv may no longer be valid once
        // the variable is set again.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        // A variable that was unset is removed again rather than left empty, since the two can
        // mean different things to a reader.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* m_name;
    // Empty optional: the variable did not exist before.
    std::optional<std::string> m_old;
};

} // namespace

TEST(FileSystem, UserFoldersFollowXDGAndMondrelHomeOverridesAll)
{
    {
        // The override is removed first, since it would hide the other variables. The absolute
        // configuration path is used, while the relative data path is passed over in favour of the
        // default below HOME.
        ScopedEnvironment home("MONDREL_HOME", nullptr);
        ScopedEnvironment realHome("HOME", "/home/someone");
        ScopedEnvironment config("XDG_CONFIG_HOME", "/xdg/config");
        ScopedEnvironment data("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(FileSystem::configFolder(), "/xdg/config/Mondrel");
        EXPECT_EQ(FileSystem::applicationSupportFolder("Mondrel"), "/home/someone/.local/share/Mondrel");
    }
    // The inner scope has ended, so its settings are already undone. With the override set, both
    // XDG paths are ignored and the folders take their default places below it.
    ScopedEnvironment home("MONDREL_HOME", "/tmp/test-home");
    ScopedEnvironment config("XDG_CONFIG_HOME", "/xdg/config");
    ScopedEnvironment data("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(FileSystem::homeFolder(), "/tmp/test-home");
    EXPECT_EQ(FileSystem::realHomeFolder(), "/tmp/test-home");
    EXPECT_EQ(FileSystem::configFolder(), "/tmp/test-home/.config/Mondrel");
    EXPECT_EQ(FileSystem::applicationSupportFolder("Mondrel"), "/tmp/test-home/.local/share/Mondrel");
}

TEST(FileSystem, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles)
{
    TemporaryFolder folder;
    const std::string path = folder.file("deep/er/settings.bin");
    ASSERT_TRUE(FileSystem::createDirectories(FileSystem::deletingLastPathComponent(path)));
    ASSERT_TRUE(FileSystem::createDirectories(FileSystem::deletingLastPathComponent(path))); // again: fine
    ASSERT_TRUE(FileSystem::writeFile(path, std::vector<std::uint8_t>(1000, 'a')));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // Two bytes replace a thousand, so a write that failed to drop the old contents would leave a
    // long tail behind.
    ASSERT_TRUE(FileSystem::writeFile(path, std::vector<std::uint8_t> {'b', 'c'}));
    auto bytes = FileSystem::readFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t> {'b', 'c'}));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the replaced file's mode is kept
    // The listing must hold the one name and nothing else, which would expose a temporary file
    // left by either write.
    EXPECT_EQ(*FileSystem::contentsOfDirectory(folder.file("deep/er")), (std::vector<std::string> {"settings.bin"}));

    // A write into a missing folder fails and reports it.
    auto failed = FileSystem::writeFile(folder.file("missing/x"), "x", 1);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain, kPOSIXErrorDomain);
    EXPECT_FALSE(FileSystem::writeFile(folder.file("deep"), "x", 1)); // a folder cannot be replaced
}

TEST(FileSystem, ReadRefusesFoldersMissingFilesAndOversizedFiles)
{
    TemporaryFolder folder;
    EXPECT_FALSE(FileSystem::readFile(folder.path()));
    EXPECT_FALSE(FileSystem::readFile(folder.file("none")));
    ASSERT_TRUE(FileSystem::writeFile(folder.file("big"), std::vector<std::uint8_t>(100, 0)));
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(FileSystem::readFile(folder.file("big"), 99));
    EXPECT_TRUE(FileSystem::readFile(folder.file("big"), 100));
}

TEST(FileSystem, ListingIsSortedAndRemovalIsRecursive)
{
    TemporaryFolder folder;
    for (const char* name : {"b", "a", "C", "a.2"})
        ASSERT_TRUE(FileSystem::writeFile(folder.file(name), "x", 1));
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("sub/inner")));
    // Names sort by character code, so the capital C comes before the small letters, and a name
    // comes before a longer one that begins with it. The files were created in another order.
    EXPECT_EQ(*FileSystem::contentsOfDirectory(folder.path()), (std::vector<std::string> {"C", "a", "a.2", "b", "sub"}));
    EXPECT_TRUE(FileSystem::removeItem(folder.file("sub")));
    EXPECT_FALSE(FileSystem::fileExists(folder.file("sub")));
    EXPECT_TRUE(FileSystem::removeItem(folder.file("sub"))); // nothing there: fine
    // Listing a missing folder is an error, unlike removing a missing item.
    EXPECT_FALSE(FileSystem::contentsOfDirectory(folder.file("none")));
}

TEST(FileSystem, PathTextHelpers)
{
    struct Case {
        const char* path;
        const char* last;
        const char* extension;
        const char* withoutExtension;
        const char* parent;
    };
    // Only the last dot starts an extension, and a dot at the very front does not. A trailing
    // slash is skipped when finding the last component and the parent, but is kept when only the
    // extension is removed. A bare name has an empty parent, while a file at the root has the root
    // itself.
    const Case cases[] = {
        {"/a/b/Poster.final.ext", "Poster.final.ext", "ext", "/a/b/Poster.final", "/a/b"},
        {"/a/b/", "b", "", "/a/b/", "/a"},
        {"name", "name", "", "name", ""},
        {"/a/.hidden", ".hidden", "", "/a/.hidden", "/a"},
        {"/file.png", "file.png", "png", "/file", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileSystem::lastPathComponent(c.path), c.last);
        EXPECT_EQ(FileSystem::pathExtension(c.path), c.extension);
        EXPECT_EQ(FileSystem::deletingPathExtension(c.path), c.withoutExtension);
        EXPECT_EQ(FileSystem::deletingLastPathComponent(c.path), c.parent);
    }
    // Slashes on both sides of the join collapse into one, and an empty component still adds the
    // slash.
    EXPECT_EQ(FileSystem::appendingPathComponent("/a/", "/b"), "/a/b");
    EXPECT_EQ(FileSystem::appendingPathComponent("/a", ""), "/a/");
}

TEST(FileSystem, APipeOrDeviceNamedLikeADocumentIsRefusedWithoutWaitingForAWriter)
{
    TemporaryFolder folder;
    const std::string pipe = folder.file("pipe.mondrel");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading waits for a writer: a reader that did would stay here.
    const auto started = std::chrono::steady_clock::now();
    // Neither device is a regular file: reading the first would pass for an empty document, and
    // reading the second would never reach an end.
    for (const std::string& path : {pipe, std::string("/dev/null"), std::string("/dev/zero")}) {
        auto read = FileSystem::readFile(path);
        ASSERT_FALSE(read) << path;
        EXPECT_EQ(read.error().code, EINVAL) << path;
        EXPECT_NE(read.error().localizedDescription.find("not a file"), std::string::npos) << read.error().localizedDescription;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // A link to a regular file reads as the file.
    ASSERT_TRUE(FileSystem::writeFile(folder.file("real.txt"), std::vector<std::uint8_t>{'o', 'k'}));
    // A relative link target is looked up from the folder that holds the link, so the bare name is
    // enough.
    ASSERT_EQ(::symlink("real.txt", folder.file("link.txt").c_str()), 0);
    EXPECT_EQ(*FileSystem::readFile(folder.file("link.txt")), (std::vector<std::uint8_t>{'o', 'k'}));
}

TEST(FileSystem, PrivateFoldersAndFilesAreTheUsersAloneWhateverTheUmask)
{
    TemporaryFolder folder;
    // This mask takes away only write permission for group and others, so a folder or file made
    // with default modes would stay readable to them.
    const mode_t previous = ::umask(022);
    // The parent folder does not exist yet either, so the call has to create both levels.
    const std::string inner = folder.file("data/Recovery");
    ASSERT_TRUE(FileSystem::createPrivateDirectory(inner));
    struct stat info {};
    ASSERT_EQ(::stat(inner.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // One made before, open to everyone, is closed.
    ASSERT_EQ(::chmod(inner.c_str(), 0755), 0);
    ASSERT_TRUE(FileSystem::createPrivateDirectory(inner));
    ASSERT_EQ(::stat(inner.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A link in its place is refused, not followed.
    ASSERT_EQ(::symlink(folder.path().c_str(), folder.file("data/link").c_str()), 0);
    EXPECT_FALSE(FileSystem::createPrivateDirectory(folder.file("data/link")));

    const std::string file = inner + "/copy.mondrel";
    ASSERT_TRUE(FileSystem::writeFile(file, std::vector<std::uint8_t>{1, 2, 3})); // 0644 from the umask
    // An ordinary write keeps the mode of the file it replaces. The private one must not, or the
    // copy would stay at 0644.
    ASSERT_TRUE(FileSystem::writePrivateFile(file, "abc", 3));
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(*FileSystem::readFile(file), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    ::umask(previous);
}

TEST(FileSystem, LinksResolveToTheFileTheyEndAtAndToOneCanonicalName)
{
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("sub")));
    ASSERT_TRUE(FileSystem::writeFile(folder.file("sub/real.mondrel"), std::vector<std::uint8_t>{1}));
    ASSERT_EQ(::symlink("sub/real.mondrel", folder.file("relative.mondrel").c_str()), 0);
    // An absolute link to a relative one: resolving takes two steps, and the second must start
    // from the folder of the link being read.
    ASSERT_EQ(::symlink(folder.file("relative.mondrel").c_str(), folder.file("chain.mondrel").c_str()), 0);
    ASSERT_EQ(::symlink("missing.mondrel", folder.file("dangling.mondrel").c_str()), 0);
    EXPECT_EQ(FileSystem::resolvingSymbolicLinksInLastComponent(folder.file("chain.mondrel")), folder.file("sub/real.mondrel"));
    // A dangling link resolves to the name it points to, although no such file exists.
    EXPECT_EQ(FileSystem::resolvingSymbolicLinksInLastComponent(folder.file("dangling.mondrel")), folder.file("missing.mondrel"));
    EXPECT_EQ(FileSystem::resolvingSymbolicLinksInLastComponent(folder.file("sub/real.mondrel")), folder.file("sub/real.mondrel"));
    // The spellings are compared with each other rather than with a fixed path, so the test also
    // holds where the temporary folder is itself reached through a link.
    const std::string canonical = FileSystem::canonicalPath(folder.file("sub/real.mondrel"));
    EXPECT_EQ(FileSystem::canonicalPath(folder.file("chain.mondrel")), canonical);
    EXPECT_EQ(FileSystem::canonicalPath(folder.file("sub/../sub/./real.mondrel")), canonical);
    // A loop ends.
    ASSERT_EQ(::symlink("loop-b.mondrel", folder.file("loop-a.mondrel").c_str()), 0);
    // The two links point at each other. The result is not examined; the call only has to return.
    ASSERT_EQ(::symlink("loop-a.mondrel", folder.file("loop-b.mondrel").c_str()), 0);
    (void)FileSystem::resolvingSymbolicLinksInLastComponent(folder.file("loop-a.mondrel"));
}

TEST(FileSystem, LibraryListingsSkipHiddenNamesAndNeverFollowLinksIntoFolders)
{
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("set/inner")));
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("set/.cache")));
    for (const char* name : {"set/b.mondrel", "set/a.mondrel", "set/.hidden.mondrel", "set/inner/c.mondrel",
                             "set/.cache/d.mondrel"})
        ASSERT_TRUE(FileSystem::writeFile(folder.file(name), "x", 1));
    // A link back up would make a walk that follows it endless.
    ASSERT_EQ(::symlink("..", folder.file("set/inner/up").c_str()), 0);
    // Only the direct contents, with the hidden file and the hidden folder left out.
    EXPECT_EQ(*FileSystem::visibleContentsOfDirectory(folder.file("set")),
              (std::vector<std::string>{"a.mondrel", "b.mondrel", "inner"}));
    // Paths are relative to the folder asked for, and a folder comes before its contents. The file
    // in the hidden folder is missing although its own name is visible, and the link is listed by
    // name but not entered.
    EXPECT_EQ(*FileSystem::subpathsOfDirectory(folder.file("set")),
              (std::vector<std::string>{"a.mondrel", "b.mondrel", "inner", "inner/c.mondrel", "inner/up"}));
    EXPECT_FALSE(FileSystem::subpathsOfDirectory(folder.file("missing")));
    EXPECT_FALSE(FileSystem::visibleContentsOfDirectory(folder.file("missing")));
}

TEST(FileSystem, CopyingALibraryFileNeverOverwritesAndCopiesOnlyRegularFiles)
{
    TemporaryFolder folder;
    ASSERT_TRUE(FileSystem::writeFile(folder.file("source"), "new", 3));
    ASSERT_TRUE(FileSystem::writeFile(folder.file("existing"), "old", 3));
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("folder")));
    ASSERT_EQ(::symlink("source", folder.file("link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", folder.file("dangling").c_str()), 0);

    ASSERT_TRUE(FileSystem::copyRegularFileWithoutOverwriting(folder.file("source"), folder.file("copy")));
    EXPECT_EQ(*FileSystem::readFile(folder.file("copy")), (std::vector<std::uint8_t>{'n', 'e', 'w'}));

    // The refusal must say that the target exists, and the old contents must survive it.
    const auto overwrite = FileSystem::copyRegularFileWithoutOverwriting(folder.file("source"), folder.file("existing"));
    ASSERT_FALSE(overwrite);
    EXPECT_EQ(overwrite.error().code, EEXIST);
    EXPECT_EQ(*FileSystem::readFile(folder.file("existing")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // Nothing is written through a link at the target, not even a dangling one.
    EXPECT_FALSE(FileSystem::copyRegularFileWithoutOverwriting(folder.file("source"), folder.file("dangling")));
    // A copy that followed the link would have created this file.
    EXPECT_FALSE(FileSystem::fileExists(folder.file("nowhere")));
    // Links, folders and missing files are not copied, and leave nothing behind.
    for (const char* source : {"link", "folder", "missing"}) {
        EXPECT_FALSE(FileSystem::copyRegularFileWithoutOverwriting(folder.file(source), folder.file("out"))) << source;
        EXPECT_FALSE(FileSystem::fileExists(folder.file("out"))) << source;
    }
}
