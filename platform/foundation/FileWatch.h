#pragma once

// Watches one file for changes through one inotify descriptor, registered as a file-descriptor
// source of a run loop: the handler runs on that loop's thread. Both the file and the folder
// holding it are watched, so a save that writes a new file and renames it over the old one is
// seen (the file's own watch goes with the old inode; the folder reports the new name), as are
// deletion and creation under the watched name. Events are not coalesced here: callers that
// want one reaction per burst put a short timer behind the handler.

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class FileWatch {
public:
    using Handler = std::function<void()>;

    // None when inotify is not available or the folder cannot be watched.
    static std::unique_ptr<FileWatch> watchPath(const std::string& path, RunLoop& loop, Handler handler);
    ~FileWatch();

    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    const std::string& path() const { return m_path; }
    // Stops delivering; the descriptor is closed. Called by the destructor.
    void cancel();

private:
    FileWatch(std::string path, RunLoop& loop, Handler handler);
    void readEvents();
    void watchFileItself();

    std::string m_path;
    std::string m_name;
    RunLoop* m_loop = nullptr;
    Handler m_handler;
    int m_fd = -1;
    int m_fileWatch = -1;
    int m_folderWatch = -1;
    RunLoop::SourceId m_source = 0;
    bool m_hasSource = false;
};

} // namespace platform
