/*
 * Locates the user's folders and reads, writes, lists, copies and removes files, turning errno and
 * std::error_code failures into Error values. No state is kept between calls, so a changed
 * environment variable takes effect at the next lookup. configFolder and applicationSupportFolder
 * build on configHome and dataHome, which in turn fall back on homeFolder. readFile,
 * createPrivateDirectory and copyRegularFileWithoutOverwriting judge the opened descriptor with
 * fstat, since a name can come to stand for something else between two calls. The path helpers at
 * the end work on text alone and never touch the disk.
 */
#include "platform/foundation/FileSystem.h"

#include "platform/foundation/AtomicFileWriter.h"
#include "platform/foundation/HugePages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// An unset variable and one set to nothing both come back as "", so callers treat the two alike.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Asks for the entry of the real user id. The strings of the entry lie inside the local buffer, so
// the folder must be copied into the returned string before the buffer goes.
std::string passwordHome()
{
    // sysconf gives -1 when the system names no limit, and 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* result = nullptr;
    // A user without an entry gives a return value of 0 with a null result, so both are tested.
    // Every failure ends at "/".
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

// On POSIX systems the filesystem library reports errno values, so the number fits the POSIX
// domain unchanged.
Error errorFromCode(const std::error_code& code, const std::string& what)
{
    return Error {kPOSIXErrorDomain, code.value(), what + ": " + code.message(), {}};
}

Error notARegularFileError(const std::string& path, mode_t mode)
{
    const char* kind = S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a pipe" : S_ISSOCK(mode) ? "a socket"
                     : (S_ISCHR(mode) || S_ISBLK(mode)) ? "a device" : "not a regular file";
    return Error {kPOSIXErrorDomain, S_ISDIR(mode) ? EISDIR : EINVAL,
                  "cannot open " + path + ": it is " + std::string(kind) + ", not a file", {}};
}

// write may take fewer bytes than offered: if 4 of 10 go out, the pointer moves on by 4 and the
// remaining 6 are tried again. On false, errno still holds the cause, so callers must save it
// before any other call.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string FileSystem::homeFolder()
{
    std::string home = environment("MONDREL_HOME");
    if (!home.empty())
        return home;
    home = environment("HOME");
    if (!home.empty())
        return home;
    return passwordHome();
}

std::string FileSystem::realHomeFolder()
{
    // Unlike homeFolder this skips $HOME, which a launcher or the user may have pointed somewhere
    // other than the account's folder.
    std::string home = environment("MONDREL_HOME");
    return home.empty() ? passwordHome() : home;
}

std::string FileSystem::configHome()
{
    if (environment("MONDREL_HOME").empty()) {
        const std::string xdg = environment("XDG_CONFIG_HOME");
        // A relative value such as "conf" would depend on the working directory, so it is passed
        // over for the .config default.
        if (!xdg.empty() && xdg.front() == '/')
            return xdg;
    }
    return appendingPathComponent(homeFolder(), ".config");
}

std::string FileSystem::dataHome()
{
    if (environment("MONDREL_HOME").empty()) {
        const std::string xdg = environment("XDG_DATA_HOME");
        if (!xdg.empty() && xdg.front() == '/')
            return xdg;
    }
    return appendingPathComponent(homeFolder(), ".local/share");
}

std::string FileSystem::configFolder()
{
    return appendingPathComponent(configHome(), "Mondrel");
}

std::string FileSystem::applicationSupportFolder(std::string_view applicationName)
{
    return appendingPathComponent(dataHome(), applicationName);
}

Result<void> FileSystem::createDirectories(const std::string& path)
{
    std::error_code code;
    fs::create_directories(path, code);
    if (code)
        return errorFromCode(code, "cannot create folder " + path);
    // An existing path is not an error to create_directories, so what stands there is checked
    // separately. is_directory follows links, so a link to a folder counts as one.
    if (!fs::is_directory(path, code))
        return Error {kPOSIXErrorDomain, ENOTDIR, "not a folder: " + path, {}};
    return {};
}

Result<std::vector<std::uint8_t>> FileSystem::readFile(const std::string& path, std::uint64_t maxBytes)
{
    // The kind is checked before the open: opening a pipe for reading waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Error::fromErrno(errno, "cannot open " + path);
    if (!S_ISREG(info.st_mode))
        return notARegularFileError(path, info.st_mode);
    // And again on what was opened, in case the name changed hands meanwhile: without
    // blocking, a pipe that took its place opens at once and is refused here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Error::fromErrno(errno, "cannot open " + path);
    if (::fstat(fd, &info) != 0) {
        // close may overwrite errno, so the cause is kept first.
        const int saved = errno;
        ::close(fd);
        return Error::fromErrno(saved, "cannot read " + path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return notARegularFileError(path, info.st_mode);
    }
    // Refuses by the reported size before any memory is reserved for the contents.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return Error {kPOSIXErrorDomain, EFBIG, "file too large: " + path, {}};
    }
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the reservation. The loop below reads to the end of the file,
    // whatever size was reported.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    adviseHugePages(bytes.data(), bytes.capacity());
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            ::close(fd);
            return Error::fromErrno(saved, "cannot read " + path);
        }
        if (n == 0)
            break;
        // The file may grow while it is read, or report a smaller size than it yields, so the
        // limit is checked again for each chunk. With maxBytes 10 and 8 bytes held, a read of 3
        // makes 11 and fails, while a read of 2 still fits.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return Error {kPOSIXErrorDomain, EFBIG, "file too large: " + path, {}};
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}

Result<void> FileSystem::writeFile(const std::string& path, const void* data, std::size_t length, bool atomically)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!atomically) {
        // O_TRUNC empties the old file at once, so a failure from here on leaves it empty or
        // partly written.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            return Error::fromErrno(errno, "cannot write " + path);
        const bool written = writeAll(fd, bytes, length);
        const int saved = errno;
        // close comes first in the condition so that it runs even after a failed write. It can
        // itself report a delayed write error, but the earlier error in saved wins when there is
        // one.
        if (::close(fd) != 0 || !written)
            return Error::fromErrno(written ? errno : saved, "cannot write " + path);
        return {};
    }

    AtomicFileWriter writer;
    if (auto opened = writer.open(path); !opened)
        return opened;
    // An early return here skips commit, the step that puts the new contents in place under the
    // name.
    if (auto written = writer.write(bytes, length); !written)
        return written;
    return writer.commit();
}

Result<void> FileSystem::writePrivateFile(const std::string& path, const void* bytes, std::size_t length)
{
    AtomicFileWriter writer;
    // The mode is given when the file is opened, so the contents are not written first and
    // restricted later.
    if (auto opened = writer.open(path, 0600); !opened)
        return opened;
    if (auto written = writer.write(bytes, length); !written)
        return written;
    return writer.commit();
}

Result<void> FileSystem::createPrivateDirectory(const std::string& path)
{
    const std::string parent = deletingLastPathComponent(path);
    // deletingLastPathComponent gives "" for a bare name and "/" for "/", and neither has a parent
    // to make. Missing parents get ordinary permissions; only the last folder is made private.
    if (!parent.empty() && parent != path)
        if (auto made = createDirectories(parent); !made)
            return made;
    // EEXIST is let through because the folder may be there already. Whether it really is a
    // folder, and whose, is settled on the descriptor below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return Error::fromErrno(errno, "cannot create folder " + path);
    // Opened without following a link, so the mode is set on this very folder.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Error::fromErrno(errno == ELOOP ? ENOTDIR : errno, "not a folder: " + path);
    struct stat info {};
    Result<void> result;
    // The owner is compared before the mode is touched, so another user's folder is refused even
    // when the process has the right to change it. fchmod runs only when a group or other bit is
    // set: 0755 & 077 is 055, so 0755 becomes 0700, while 0700 is left alone.
    if (::fstat(fd, &info) != 0)
        result = Error::fromErrno(errno, "cannot create folder " + path);
    else if (info.st_uid != ::geteuid())
        result = Error::fromErrno(EPERM, "folder of another user: " + path);
    else if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        result = Error::fromErrno(errno, "cannot make folder private: " + path);
    ::close(fd);
    return result;
}

std::string FileSystem::resolvingSymbolicLinksInLastComponent(const std::string& path)
{
    std::string current = path;
    // The system's own limit on links followed in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        // A name that cannot be examined ends the chain as well, so a dangling link yields its
        // missing target and not an error.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        // One byte more than the reported length makes truncation visible, as readlink cuts a long
        // target silently. Some links, such as those in /proc, report a size of 0 and get 4096
        // bytes.
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4095) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        // A completely filled buffer means that the target may have been cut, and a cut path could
        // name another file, so the link itself is returned.
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return current;
        target.resize(static_cast<std::size_t>(n));
        // A relative target counts from the folder of the link: "/a/l" pointing to "b/c" continues
        // at "/a/b/c". A bare link name has no folder part, so "." stands in.
        if (target.front() != '/') {
            const std::string folder = deletingLastPathComponent(current);
            target = appendingPathComponent(folder.empty() ? "." : folder, target);
        }
        current = std::move(target);
    }
    return current;
}

std::string FileSystem::canonicalPath(const std::string& path)
{
    std::error_code code;
    const auto canonical = fs::weakly_canonical(fs::absolute(path, code), code);
    // On failure the caller gets its own text back unchanged, so an answer need not be absolute.
    return code ? path : canonical.string();
}

bool FileSystem::fileExists(const std::string& path)
{
    struct stat info {};
    // stat follows links, so a dangling link counts as missing, and so does a path that may not be
    // looked up.
    return ::stat(path.c_str(), &info) == 0;
}

bool FileSystem::isDirectory(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Result<void> FileSystem::removeItem(const std::string& path)
{
    std::error_code code;
    // A symbolic link is removed itself; what it points to stays.
    fs::remove_all(path, code);
    if (code)
        return errorFromCode(code, "cannot remove " + path);
    return {};
}

Result<std::vector<std::string>> FileSystem::contentsOfDirectory(const std::string& path)
{
    std::error_code code;
    std::vector<std::string> names;
    // increment with a code is used because ++ would throw. An error part-way discards the names
    // gathered so far, so a caller never takes a partial list for a whole one.
    for (fs::directory_iterator it(path, code), end; !code && it != end; it.increment(code))
        names.push_back(it->path().filename().string());
    if (code)
        return errorFromCode(code, "cannot list " + path);
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::vector<std::string>> FileSystem::visibleContentsOfDirectory(const std::string& path)
{
    auto names = contentsOfDirectory(path);
    if (!names)
        return names;
    std::vector<std::string> visible;
    // The names are moved out in order, so the sorting done by contentsOfDirectory carries over.
    for (auto& name : *names)
        if (!name.empty() && name.front() != '.')
            visible.push_back(std::move(name));
    return visible;
}

Result<std::vector<std::string>> FileSystem::subpathsOfDirectory(const std::string& path)
{
    std::error_code code;
    std::vector<std::string> paths;
    const fs::path root(path);
    // Without follow_directory_symlink a link to a folder is listed as an entry but not entered.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, code), end;
    for (; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') {
            // Must come before the next increment, which would otherwise step into the hidden
            // folder.
            it.disable_recursion_pending();
            continue;
        }
        // Cuts the root off by text alone: "/r/a/b.txt" below "/r" becomes "a/b.txt".
        paths.push_back(it->path().lexically_relative(root).string());
    }
    if (code)
        return errorFromCode(code, "cannot list " + path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

Result<void> FileSystem::copyRegularFileWithoutOverwriting(const std::string& from, const std::string& to)
{
    // O_NOFOLLOW refuses a link in the last place, and O_NONBLOCK keeps a pipe without a writer
    // from blocking the open, so that the fstat below can turn it down.
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (source < 0)
        return Error::fromErrno(errno, "cannot open " + from);
    struct stat info {};
    if (::fstat(source, &info) != 0) {
        const int saved = errno;
        ::close(source);
        return Error::fromErrno(saved, "cannot read " + from);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(source);
        return notARegularFileError(from, info.st_mode);
    }
    // O_EXCL with O_CREAT fails on anything already there, a dangling link included.
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (target < 0) {
        const int saved = errno;
        ::close(source);
        return Error::fromErrno(saved, "cannot create " + to);
    }
    std::uint8_t chunk[65536];
    bool ok = true;
    int failure = 0;
    for (;;) {
        const ssize_t n = ::read(source, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failure = errno;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!writeAll(target, chunk, static_cast<std::size_t>(n))) {
            failure = errno;
            ok = false;
            break;
        }
    }
    ::close(source);
    // close stands first so that the descriptor is closed in every case. Its error counts only if
    // nothing failed earlier, which keeps the first cause in failure.
    if (::close(target) != 0 && ok) {
        failure = errno;
        ok = false;
    }
    // Removing the target is right only because O_EXCL made this call its creator; an existing
    // file has already led to a return above.
    if (!ok) {
        ::unlink(to.c_str());
        return Error::fromErrno(failure, "cannot copy " + from + " to " + to);
    }
    return {};
}

// Joins with a single slash: "/a" and "/b" give "/a/b". An empty path gives the component without
// its leading slashes, so "" and "/b" give the relative "b".
std::string FileSystem::appendingPathComponent(std::string_view path, std::string_view component)
{
    std::string result(path);
    while (!component.empty() && component.front() == '/')
        component.remove_prefix(1);
    if (result.empty())
        return std::string(component);
    if (result.back() != '/')
        result += '/';
    result += component;
    return result;
}

// Trailing slashes are ignored, so "/a/b/" gives "b". The root stays "/".
std::string FileSystem::lastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos || path.size() == 1)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string FileSystem::pathExtension(std::string_view path)
{
    const std::string last = lastPathComponent(path);
    const auto dot = last.rfind('.');
    // A dot in first place marks a hidden name, not an extension: ".profile" has none, while
    // "a.tar.gz" has "gz".
    if (dot == std::string::npos || dot == 0)
        return {};
    return last.substr(dot + 1);
}

std::string FileSystem::deletingPathExtension(std::string_view path)
{
    const std::string extension = pathExtension(path);
    // "name." also lands here, as its extension is empty, and so keeps its dot.
    if (extension.empty())
        return std::string(path);
    std::string_view trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    // The extra 1 is the dot. For "/a/b.txt/" the trimmed text has 8 characters, and 8 - 3 - 1
    // leaves the 4 of "/a/b".
    return std::string(trimmed.substr(0, trimmed.size() - extension.size() - 1));
}

// "/a/b/" gives "/a", "/a" gives "/" and a bare "a" gives "". Callers must handle the empty
// answer, which means that no folder was named.
std::string FileSystem::deletingLastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

} // namespace platform
