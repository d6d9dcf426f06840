#include "platform/foundation/AtomicFileWriter.h"

#include "platform/foundation/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <optional>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr const char* kTemporaryMarker = ".tmp-";

// The folder (with its slash, or empty for the current one) and the file name of `path`.
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string temporaryPrefixFor(const std::string& name)
{
    return "." + name + kTemporaryMarker;
}

// The pid of a temporary named "<prefix><pid>-<counter>-<random>", or 0 when the name has any
// other form.
pid_t pidOfTemporary(const std::string& fileName, const std::string& prefix)
{
    if (fileName.size() <= prefix.size() || fileName.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::uint64_t numbers[3] = {0, 0, 0};
    std::size_t field = 0;
    std::size_t digits = 0;
    for (std::size_t i = prefix.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 18)
                return 0;
            numbers[field] = numbers[field] * 10 + std::uint64_t(c - '0');
        } else if (c == '-' && digits > 0 && field < 2) {
            ++field;
            digits = 0;
        } else {
            return 0;
        }
    }
    if (field != 2 || digits == 0 || numbers[0] == 0 || numbers[0] > std::uint64_t(std::numeric_limits<pid_t>::max()))
        return 0;
    return static_cast<pid_t>(numbers[0]);
}

// When the process started, in seconds since the epoch, from /proc; nothing when unknown.
std::optional<double> processStartTime(pid_t pid)
{
    static const std::optional<double> bootTime = []() -> std::optional<double> {
        std::ifstream stat("/proc/stat");
        std::string key;
        double value = 0;
        while (stat >> key) {
            if (key == "btime" && stat >> value)
                return value;
            stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        return std::nullopt;
    }();
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!bootTime || ticksPerSecond <= 0)
        return std::nullopt;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    // The command name may hold spaces and parentheses; the fields after its last ')' are
    // state, ppid, ... with the start time (in clock ticks since boot) the 20th of them.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i)
        if (i == 19)
            return *bootTime + std::strtod(field.c_str(), nullptr) / double(ticksPerSecond);
    return std::nullopt;
}

bool processIsRunning(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// A temporary's writer holds a lock on it from the moment it is made until it is renamed or
// removed -- the same kind of lock the recovery copies and the open documents use, which the
// system drops however the writer ends and which, unlike a process id, means the same on every
// machine sharing the folder. Between making the file and locking it there is a moment without
// the lock: a temporary that nobody holds counts as a writer's only once its process is known
// to be gone here, or its last write lies further back than that moment could.
constexpr double kUnlockedMomentSeconds = 10.0;

// Whether some writer holds the lock of the temporary open as `fd`.
bool temporaryIsLocked(int fd)
{
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // A file system without such locks cannot tell: the temporary is left alone.
    return result != 0;
}

// Whether the temporary of `pid`, last written at `modified` and held by no writer, can no
// longer be finished.
bool unlockedTemporaryIsStale(pid_t pid, double modified)
{
    if (!processIsRunning(pid))
        return true;
    // A running process whose start comes after the file's last write did not write it: the
    // pid was reused. A second of slack covers the whole-second boot time.
    const auto started = processStartTime(pid);
    if (started && modified < *started - 1.0)
        return true;
    const double now = double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count()) * 1e-9;
    return modified < now - kUnlockedMomentSeconds;
}

// Makes the rename durable: the new directory entry reaches the disk with the folder's sync.
// File systems that cannot sync a folder answer EINVAL (or similar) and are left as they are;
// an I/O error is reported.
int syncFolderOf(const std::string& path)
{
    std::string folder = splitPath(path).first;
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int result = 0;
    if (::fsync(fd) != 0 && errno == EIO)
        result = EIO;
    ::close(fd);
    return result;
}

std::string temporaryNameFor(const std::string& path, unsigned attempt)
{
    static std::atomic<unsigned> counter {0};
    const auto [folder, name] = splitPath(path);
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return folder + temporaryPrefixFor(name) + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string((ticks ^ (attempt * 0x9e3779b9ull)) & 0xffffff);
}

// Large writes skip the page cache. The commit flushes every byte to the disk anyway, and
// copying tens of megabytes into newly allocated cache pages first can cost many times the
// disk write itself (on virtual machines whose free memory goes back to the host, each fresh
// page is a host fault). Direct writes need aligned memory, offsets and lengths, so the bytes
// pass through an aligned bounce buffer and the unaligned tail is written the normal way. A
// file system that does not take direct writes is written the normal way throughout.
constexpr std::size_t kDirectWriteThreshold = std::size_t(8) << 20;
constexpr std::size_t kDirectAlignment = 4096;
constexpr std::size_t kDirectChunk = std::size_t(1) << 20;

bool takesDirectWrites(int fd)
{
#ifdef STATX_DIOALIGN
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &info) != 0 || !(info.stx_mask & STATX_DIOALIGN))
        return false;
    return info.stx_dio_offset_align != 0 && info.stx_dio_offset_align <= kDirectAlignment &&
           info.stx_dio_mem_align != 0 && info.stx_dio_mem_align <= kDirectAlignment;
#else
    (void)fd;
    return true;
#endif
}

// Writes the whole aligned blocks at the start of `bytes` directly, at a file offset that is
// itself aligned, and returns how many bytes went out (possibly none: the caller writes the
// rest the normal way). A real write error returns -1 with errno set. The descriptor is left
// in its normal mode.
ssize_t writeAlignedPrefixDirectly(int fd, const std::uint8_t* bytes, std::size_t length)
{
    const std::size_t aligned = length / kDirectAlignment * kDirectAlignment;
    const int flags = ::fcntl(fd, F_GETFL);
    if (aligned == 0 || flags < 0 || !takesDirectWrites(fd) || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0)
        return 0;
    const std::size_t bounceSize = std::min(kDirectChunk, aligned);
    std::unique_ptr<void, decltype(&std::free)> bounce(std::aligned_alloc(kDirectAlignment, bounceSize), &std::free);
    std::size_t done = 0;
    int error = 0;
    while (bounce && done < aligned) {
        const std::size_t chunk = std::min(bounceSize, aligned - done);
        std::memcpy(bounce.get(), bytes + done, chunk);
        const ssize_t n = ::write(fd, bounce.get(), chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // EINVAL: direct writes refused after all; nothing was written, the rest goes the
            // normal way.
            if (errno != EINVAL)
                error = errno;
            break;
        }
        done += std::size_t(n);
        if (std::size_t(n) < chunk)
            break;
    }
    ::fcntl(fd, F_SETFL, flags);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<ssize_t>(done);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

std::string AtomicFileWriter::destinationForPath(const std::string& path)
{
    return FileSystem::resolvingSymbolicLinksInLastComponent(path);
}

Result<void> AtomicFileWriter::open(const std::string& givenPath, int mode)
{
    discard();
    m_errno = 0;
    if (givenPath.empty() || givenPath.back() == '/')
        return Error::fromErrno(EISDIR, "cannot write " + givenPath);
    // Renaming over a link would put a plain file in its place and leave the linked file old.
    const std::string path = destinationForPath(givenPath);
    removeStaleTemporaries(path);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryNameFor(path, attempt);
        // O_EXCL with mode 0666 lets the kernel apply the umask, unlike mkstemp's 0600; a
        // given mode starts as tight as it will stay.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode >= 0 ? (mode & 0600) : 0666);
        if (fd >= 0) {
            // Held until the rename or the removal: others see a save in progress.
            while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
            }
            // A replaced file keeps its permissions; a new one gets the usual ones.
            struct stat existing {};
            if (mode >= 0)
                ::fchmod(fd, static_cast<mode_t>(mode & 07777));
            else if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                ::fchmod(fd, existing.st_mode & 07777);
            m_fd = fd;
            m_written = 0;
            m_path = path;
            m_temporary = std::move(temporary);
            return {};
        }
        if (errno != EEXIST)
            return Error::fromErrno(errno, "cannot write " + path);
    }
    return Error::fromErrno(EEXIST, "cannot write " + path);
}

Result<void> AtomicFileWriter::write(const void* bytes, std::size_t length)
{
    if (m_fd < 0)
        return Error::fromErrno(m_errno != 0 ? m_errno : EBADF, "cannot write " + m_path);
    if (m_errno != 0)
        return Error::fromErrno(m_errno, "cannot write " + m_path);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (length >= kDirectWriteThreshold && m_written % kDirectAlignment == 0) {
        const ssize_t direct = writeAlignedPrefixDirectly(m_fd, p, length);
        if (direct < 0) {
            m_errno = errno;
            return Error::fromErrno(m_errno, "cannot write " + m_path);
        }
        p += direct;
        length -= std::size_t(direct);
        m_written += std::uint64_t(direct);
    }
    while (length > 0) {
        const ssize_t n = ::write(m_fd, p, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_errno = errno;
            return Error::fromErrno(m_errno, "cannot write " + m_path);
        }
        p += n;
        length -= std::size_t(n);
        m_written += std::uint64_t(n);
    }
    return {};
}

Result<void> AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return Error::fromErrno(EBADF, "cannot write " + m_path);
    if (m_errno == 0 && ::fsync(m_fd) != 0)
        m_errno = errno;
    if (::close(m_fd) != 0 && m_errno == 0)
        m_errno = errno;
    m_fd = -1;
    if (m_errno == 0 && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        m_errno = errno;
    if (m_errno != 0) {
        const int saved = m_errno;
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return Error::fromErrno(saved, "cannot write " + m_path);
    }
    m_temporary.clear();
    // The new file is in place; an error here only says it may not survive a power cut.
    if (const int synced = syncFolderOf(m_path); synced != 0)
        return Error::fromErrno(synced, "cannot make the save of " + m_path + " durable");
    return {};
}

int AtomicFileWriter::removeStaleTemporaries(const std::string& givenPath)
{
    const auto [folder, name] = splitPath(destinationForPath(givenPath));
    if (name.empty())
        return 0;
    const std::string prefix = temporaryPrefixFor(name);
    const std::string folderPath = folder.empty() ? std::string(".") : folder;
    DIR* directory = ::opendir(folderPath.c_str());
    if (!directory)
        return 0;
    int removed = 0;
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(directory)) {
        const std::string fileName = entry->d_name;
        const pid_t pid = pidOfTemporary(fileName, prefix);
        if (pid == 0)
            continue;
        const std::string candidate = folder + fileName;
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info {};
        struct stat named {};
        // The file opened is the one of that name, a regular file of this user.
        const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == user &&
                          ::lstat(candidate.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino;
        if (ours && !temporaryIsLocked(fd)) {
            const double modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) * 1e-9;
            // Removed while this lock keeps any late writer from taking it up.
            if (unlockedTemporaryIsStale(pid, modified) && ::unlink(candidate.c_str()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(directory);
    return removed;
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

Result<void> AtomicFileWriter::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    AtomicFileWriter writer;
    if (auto opened = writer.open(path); !opened)
        return opened;
    if (auto written = writer.write(bytes.data(), bytes.size()); !written)
        return written;
    return writer.commit();
}

} // namespace platform
