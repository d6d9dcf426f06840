#pragma once

// An exclusive advisory lock on a small file of its own, held for as long as the object lives
// (or the process does: the system drops it when the process ends, however it ends). It says
// "this thing belongs to a live owner" -- a recovery copy to its document, a temporary folder
// to its process, a document to the window that has it open -- without guessing from process
// ids, which the system reuses.
//
// The lock file is created 0600, never followed through a symbolic link, and must belong to
// this user. Two holders in one process exclude each other as two processes do.

#include "platform/foundation/Error.h"

#include <string>

namespace platform {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock at `path` (creating the file when missing). Without waiting an error of
    // code EWOULDBLOCK says another holder has it; with waiting it blocks until it is free.
    static Result<FileLock> acquire(const std::string& path, bool wait = false);
    // Whether some holder, in this process or another, has the lock now. A missing file is
    // not held.
    static bool isHeld(const std::string& path);

    bool isLocked() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }
    // Lets go (the file stays for the next holder).
    void release();
    // Removes the file, then lets go: the thing it guarded is gone for good.
    void releaseAndRemove();

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace platform
