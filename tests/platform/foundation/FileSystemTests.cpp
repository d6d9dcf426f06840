#include "TemporaryFolder.h"

#include "platform/foundation/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>

using namespace platform;

namespace {

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST(FileSystem, UserFoldersFollowXDGAndMondrelHomeOverridesAll)
{
    {
        ScopedEnvironment home("MONDREL_HOME", nullptr);
        ScopedEnvironment realHome("HOME", "/home/someone");
        ScopedEnvironment config("XDG_CONFIG_HOME", "/xdg/config");
        ScopedEnvironment data("XDG_DATA_HOME", "relative/is/ignored");
        EXPECT_EQ(FileSystem::configFolder(), "/xdg/config/Mondrel");
        EXPECT_EQ(FileSystem::applicationSupportFolder("Mondrel"), "/home/someone/.local/share/Mondrel");
    }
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
    ASSERT_TRUE(FileSystem::writeFile(path, std::vector<std::uint8_t> {'b', 'c'}));
    auto bytes = FileSystem::readFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t> {'b', 'c'}));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // the replaced file's mode is kept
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
    EXPECT_FALSE(FileSystem::readFile(folder.file("big"), 99));
    EXPECT_TRUE(FileSystem::readFile(folder.file("big"), 100));
}

TEST(FileSystem, ListingIsSortedAndRemovalIsRecursive)
{
    TemporaryFolder folder;
    for (const char* name : {"b", "a", "C", "a.2"})
        ASSERT_TRUE(FileSystem::writeFile(folder.file(name), "x", 1));
    ASSERT_TRUE(FileSystem::createDirectories(folder.file("sub/inner")));
    EXPECT_EQ(*FileSystem::contentsOfDirectory(folder.path()), (std::vector<std::string> {"C", "a", "a.2", "b", "sub"}));
    EXPECT_TRUE(FileSystem::removeItem(folder.file("sub")));
    EXPECT_FALSE(FileSystem::fileExists(folder.file("sub")));
    EXPECT_TRUE(FileSystem::removeItem(folder.file("sub"))); // nothing there: fine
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
    EXPECT_EQ(FileSystem::appendingPathComponent("/a/", "/b"), "/a/b");
    EXPECT_EQ(FileSystem::appendingPathComponent("/a", ""), "/a/");
}
