#pragma once

// Writes a file so that the destination only ever holds the old file or the whole new one:
// bytes go to a temporary file in the same folder, which is flushed and renamed over the
// destination on commit, and removed on failure or when the writer is dropped. The file gets
// the user's normal permissions (0666 less the umask), as any newly created file would; a
// replaced file keeps its own; a writer given a mode uses that one in every case. After the
// rename the folder is synced too, so that a power cut right after a save keeps the new file.
//
// A destination that is a symbolic link stays one: the writer follows it and replaces the
// file it ends at, with its temporary beside that file.
//
// The temporary is named ".<name>.tmp-<pid>-<counter>-<random>" and locked (flock) by its writer
// for as long as it exists. A process killed mid-write leaves it behind, unlocked; the next
// writer of the same file (or removeStaleTemporaries, which opening a document calls) removes
// such leftovers, and never a temporary whose writer still runs, in this process or another,
// on this machine or another one sharing the folder.

#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // `mode` (0600, say), when given, is the new file's whatever the umask or the old file.
    Result<void> open(const std::string& path, int mode = -1);
    // Appends bytes; after a failure every later call fails with the first error.
    Result<void> write(const void* bytes, std::size_t length);
    // Flushes, closes and renames over the destination.
    Result<void> commit();
    // Removes the temporary file; the destination is untouched.
    void discard();
    bool isOpen() const { return m_fd >= 0; }

    // The whole sequence for bytes already in memory.
    static Result<void> writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

    // The file a save to `path` writes: `path`, or where the symbolic link there ends.
    static std::string destinationForPath(const std::string& path);

    // Removes the temporaries of `path` (of the file it links to, for a link) that no writer will
    // finish: those no writer holds the lock of, once their process is gone from this machine,
    // older than the start of the process their name gives (a pid since reused), or last written
    // long enough ago. Only regular files of this user that carry exactly our temporary name for
    // `path` are touched; a temporary of a running writer stays. Returns how many were removed.
    static int removeStaleTemporaries(const std::string& path);

private:
    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    int m_errno = 0;
    // Bytes written so far: large writes go past the page cache only from an aligned offset.
    std::uint64_t m_written = 0;
};

} // namespace platform
