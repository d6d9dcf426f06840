#pragma once

// The user folders and the few file operations the platform layer itself needs.
//
// Folders: settings under $XDG_CONFIG_HOME/Mondrel/, application data ("Application Support")
// under $XDG_DATA_HOME/<app>/. When MONDREL_HOME is set it replaces the home folder for all of
// them and the XDG variables are ignored, so tests and tools never touch the real home.

#include "platform/foundation/Error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileSystem {
public:
    // $MONDREL_HOME, else $HOME, else the password database entry.
    static std::string homeFolder();
    // The account's home from the password database, redirected by MONDREL_HOME as well.
    static std::string realHomeFolder();
    // $XDG_CONFIG_HOME (absolute only), else <home>/.config.
    static std::string configHome();
    // $XDG_DATA_HOME (absolute only), else <home>/.local/share.
    static std::string dataHome();
    // <configHome>/Mondrel: where the user defaults live. Not created here.
    static std::string configFolder();
    // <dataHome>/<applicationName>: the application-support folder. Not created here.
    static std::string applicationSupportFolder(std::string_view applicationName);

    // Creates the folder and every missing parent; succeeds when it already exists.
    static Result<void> createDirectories(const std::string& path);
    // The same for a folder only this user may enter (0700; one that exists already is made
    // so). Fails for a folder of another user or a symbolic link in the last place.
    static Result<void> createPrivateDirectory(const std::string& path);
    // Reads a whole regular file. Files larger than maxBytes fail instead of being read, and
    // anything but a regular file (a folder, a pipe, a device) fails before it is opened, so a
    // pipe named like a document cannot block the caller.
    static Result<std::vector<std::uint8_t>> readFile(const std::string& path,
                                                      std::uint64_t maxBytes = std::uint64_t(1) << 31);
    // Writes bytes to path. Atomically: into a temporary file next to it, flushed to disk, then
    // renamed over the target, so a failed or interrupted write leaves the old file whole.
    // The parent folder must exist.
    static Result<void> writeFile(const std::string& path, const void* bytes, std::size_t length,
                                  bool atomically = true);
    static Result<void> writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                  bool atomically = true)
    {
        return writeFile(path, bytes.data(), bytes.size(), atomically);
    }
    // Atomically, created 0600 whatever the umask (an existing file becomes 0600 too).
    static Result<void> writePrivateFile(const std::string& path, const void* bytes, std::size_t length);
    static bool fileExists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Removes a file or a folder with everything in it; succeeds when nothing is there.
    static Result<void> removeItem(const std::string& path);
    // The names in a folder (not "." and ".."), sorted by byte order.
    static Result<std::vector<std::string>> contentsOfDirectory(const std::string& path);

    // --- What the content libraries (templates, presets) copy and list
    // The names in a folder without the hidden ones (beginning with "."), sorted by byte order.
    static Result<std::vector<std::string>> visibleContentsOfDirectory(const std::string& path);
    // The paths of everything below the folder, every level, relative to it ("a", "a/b.txt"),
    // sorted by byte order. Hidden names and what lies in hidden folders are left out, and
    // links to folders are not walked into, so a link back up cannot make the walk endless.
    static Result<std::vector<std::string>> subpathsOfDirectory(const std::string& path);
    // Copies the regular file `from` to the new file `to`. Never overwrites: an existing file,
    // folder or link at `to` stays untouched and the copy fails (EEXIST). A source that is a
    // symbolic link or not a regular file is refused. The parent folder of `to` must exist; a
    // copy that fails part-way leaves nothing at `to`.
    static Result<void> copyRegularFileWithoutOverwriting(const std::string& from, const std::string& to);

    // The file a chain of symbolic links in the last place of `path` ends at (relative links
    // resolved against the folder of the link); `path` itself when it is no link. A chain
    // longer than the system allows is returned as far as it got.
    static std::string resolvingSymbolicLinksInLastComponent(const std::string& path);
    // The absolute path with every symbolic link, "." and ".." resolved, for comparing two
    // names of one file; for a file that does not exist, as far as its folders exist.
    static std::string canonicalPath(const std::string& path);

    // Path text helpers.
    static std::string appendingPathComponent(std::string_view path, std::string_view component);
    static std::string lastPathComponent(std::string_view path);
    static std::string pathExtension(std::string_view path);
    static std::string deletingPathExtension(std::string_view path);
    static std::string deletingLastPathComponent(std::string_view path);
};

} // namespace platform
