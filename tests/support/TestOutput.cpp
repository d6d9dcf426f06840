/*
 * Turns a name into a path in two steps: a function-local static settles the base folder once per
 * process, then inFolder appends the name and makes its parent folders. When no pictures folder is
 * named, both kinds of file share one base, so equal names give equal paths. Errors from making
 * parent folders are dropped here.
 */
#include "TestOutput.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <unistd.h>

namespace mondrel::test {

namespace {

// Made on first use, removed when the process ends; only the process that made the folder
// removes it (a child of a fork keeps its hands off its parent's files).
struct ProcessFolder {
    std::string path;
    pid_t owner = 0;

    ProcessFolder()
    {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
        std::string pattern = (base / "mondrel-test-output-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a mutable string.
        if (const char* made = ::mkdtemp(pattern.data())) {
            path = made;
            owner = ::getpid();
        }
    }
    ~ProcessFolder()
    {
        std::error_code ignored;
        if (!path.empty() && owner == ::getpid())
            std::filesystem::remove_all(path, ignored);
    }
};

std::string inFolder(const std::string& folder, std::string_view name)
{
    // relative_path drops a leading slash; otherwise "/a/b.png" would replace the folder instead
    // of landing below it.
    std::filesystem::path path = std::filesystem::path(folder) / std::filesystem::path(name).relative_path();
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    return path.string();
}

} // namespace

const std::string& scratchFolder()
{
    static ProcessFolder folder;
    return folder.path;
}

const char* keptPicturesFolder()
{
    const char* kept = std::getenv("MONDREL_TEST_PICTURES");
    // A variable set to an empty string counts as unset.
    return kept && *kept ? kept : nullptr;
}

const std::string& picturesFolder()
{
    // Fixed at the first call, whereas keptPicturesFolder reads the environment each time.
    static const std::string folder = [] {
        const char* kept = keptPicturesFolder();
        if (!kept)
            return scratchFolder();
        std::error_code ignored;
        std::filesystem::create_directories(kept, ignored);
        return std::string(kept);
    }();
    return folder;
}

std::string picturePath(std::string_view name)
{
    return inFolder(picturesFolder(), name);
}

std::string scratchPath(std::string_view name)
{
    return inFolder(scratchFolder(), name);
}

} // namespace mondrel::test
