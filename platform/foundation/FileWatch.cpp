/*
 * Watches one path through inotify and calls a handler when something happens to it. Two watches
 * share one descriptor: one on the file's inode for changes to the file itself, one on its folder
 * for the name being created, removed or renamed. The run loop source calls readEvents, which
 * drains the queue, renews the file watch if needed and then calls the handler once for the whole
 * batch. cancel undoes the setup and also runs from the destructor.
 */
#include "platform/foundation/FileWatch.h"

#include "platform/foundation/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY |
                                        IN_ATTRIB;
} // namespace

std::unique_ptr<FileWatch> FileWatch::watchPath(const std::string& path, RunLoop& loop, Handler handler)
{
    std::unique_ptr<FileWatch> watch(new FileWatch(path, loop, std::move(handler)));
    // Only the descriptor and the folder watch are required; a failed file watch is accepted.
    if (watch->m_fd < 0 || watch->m_folderWatch < 0)
        return nullptr;
    return watch;
}

// m_name is computed from the member m_path, as the argument has been moved from by then.
FileWatch::FileWatch(std::string path, RunLoop& loop, Handler handler)
    : m_path(std::move(path)), m_name(FileSystem::lastPathComponent(m_path)), m_loop(&loop), m_handler(std::move(handler))
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    std::string folder = FileSystem::deletingLastPathComponent(m_path);
    if (folder.empty())
        folder = "/";
    // IN_ONLYDIR makes the call fail if the parent is not a folder.
    m_folderWatch = ::inotify_add_watch(m_fd, folder.c_str(), kFolderEvents | IN_ONLYDIR);
    if (m_folderWatch < 0)
        return;
    watchFileItself();
    // The callback holds a plain this, so the object must stay at its address until cancel removes
    // the source.
    m_source = loop.addFileDescriptorSource(m_fd, [this] { readEvents(); });
    m_hasSource = true;
}

FileWatch::~FileWatch()
{
    cancel();
}

void FileWatch::cancel()
{
    // The source goes before the descriptor is closed, as the system may give the same number to
    // another file. The resets make a second call harmless.
    if (m_hasSource) {
        m_loop->removeFileDescriptorSource(m_source);
        m_hasSource = false;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_handler = nullptr;
}

void FileWatch::watchFileItself()
{
    // A missing file is fine: the folder's watch reports when it appears under the name.
    if (m_fileWatch >= 0)
        ::inotify_rm_watch(m_fd, m_fileWatch);
    // The result is -1 while the file is missing. Removing the old watch queues an IN_IGNORED
    // event under the old number, which no longer matches m_fileWatch and so does not set off the
    // handler.
    m_fileWatch = ::inotify_add_watch(m_fd, m_path.c_str(), kFileEvents);
}

void FileWatch::readEvents()
{
    bool relevant = false;
    bool renewFileWatch = false;
    // Has room for 16 events with names of the greatest length, aligned so that the records can be
    // read in place.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    while (m_fd >= 0) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor does not block, so an empty queue ends the loop with an error from read.
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset + ssize_t(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Records vary in length: a 16-byte header with a len of 16 moves the offset on by 32.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            // Events were lost here, so a change is assumed and the file watch renewed.
            if (event->mask & IN_Q_OVERFLOW) {
                relevant = true;
                renewFileWatch = true;
            } else if (event->wd == m_fileWatch && m_fileWatch >= 0) {
                relevant = true;
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    renewFileWatch = true;
            } else if (event->wd == m_folderWatch && event->len > 0 &&
                       std::string_view(event->name, ::strnlen(event->name, event->len)) == m_name) {
                // The name is padded with null bytes, hence the strnlen above; other files in the
                // folder are ignored.
                relevant = true;
                if (event->mask & (IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM))
                    renewFileWatch = true;
            }
        }
    }
    if (!relevant || m_fd < 0)
        return;
    // The name may now stand for another inode (renamed over, deleted, created again).
    if (renewFileWatch)
        watchFileItself();
    // The handler may destroy this watch: nothing here is touched after it returns.
    Handler handler = m_handler;
    if (handler)
        handler();
}

} // namespace platform
