#include "platform/foundation/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string temporaryNameFor(const std::string& path, unsigned attempt)
{
    static std::atomic<unsigned> counter {0};
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto ticks = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string((ticks ^ (attempt * 0x9e3779b9ull)) & 0xffffff);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

Result<void> AtomicFileWriter::open(const std::string& path)
{
    discard();
    m_errno = 0;
    if (path.empty() || path.back() == '/')
        return Error::fromErrno(EISDIR, "cannot write " + path);
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryNameFor(path, attempt);
        // O_EXCL with mode 0666 lets the kernel apply the umask, unlike mkstemp's 0600.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A replaced file keeps its permissions; a new one gets the usual ones.
            struct stat existing {};
            if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                ::fchmod(fd, existing.st_mode & 07777);
            m_fd = fd;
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
    return {};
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
