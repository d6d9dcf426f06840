/*
 * Holds an exclusive flock on a file for as long as the object owns its descriptor; closing the
 * descriptor gives the lock up. acquire opens the file, locks it and then checks that the path
 * still names it, while isHeld probes without creating anything. Moves hand over the descriptor,
 * so only one object closes it.
 */
#include "platform/foundation/FileLock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int openLockFile(const std::string& path, bool create)
{
    // O_NOFOLLOW refuses a symbolic link as the last path part, O_NONBLOCK keeps open from hanging
    // on a FIFO, and O_CLOEXEC stops a program started by exec from inheriting the descriptor and
    // keeping the lock alive.
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    if (create)
        flags |= O_CREAT;
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        // Set after close, which could overwrite errno; callers build their error from it.
        errno = EPERM;
        return -1;
    }
    return fd;
}

int lockDescriptor(int fd, int operation)
{
    int result;
    do
        result = ::flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

Result<FileLock> FileLock::acquire(const std::string& path, bool wait)
{
    // A holder that removes the file as it lets go can leave us locking a file no longer in
    // the folder; then the lock is taken again on the file that is there now.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = openLockFile(path, true);
        if (fd < 0)
            return Error::fromErrno(errno, "cannot lock " + path);
        if (lockDescriptor(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
            const int saved = errno == EAGAIN ? EWOULDBLOCK : errno;
            ::close(fd);
            return Error::fromErrno(saved, "cannot lock " + path);
        }
        struct stat held {};
        struct stat named {};
        // Device and inode together identify the file. If the path was unlinked and recreated
        // between open and lock they differ, and the loop tries again, 16 times in all before it
        // gives up with EAGAIN.
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            FileLock lock;
            lock.m_fd = fd;
            lock.m_path = path;
            return lock;
        }
        ::close(fd);
    }
    return Error::fromErrno(EAGAIN, "cannot lock " + path);
}

bool FileLock::isHeld(const std::string& path)
{
    const int fd = openLockFile(path, false);
    if (fd < 0)
        return false;
    // A shared request conflicts with the exclusive lock taken by acquire but not with other
    // probes; if it succeeds, the close below ends it.
    const bool held = lockDescriptor(fd, LOCK_SH | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN);
    ::close(fd);
    return held;
}

void FileLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

void FileLock::releaseAndRemove()
{
    // Unlinks while the lock is still held, so a later holder's new file is not the one removed; a
    // waiter on the old file finds the mismatch in acquire and starts again.
    if (m_fd >= 0)
        ::unlink(m_path.c_str());
    release();
}

} // namespace platform
