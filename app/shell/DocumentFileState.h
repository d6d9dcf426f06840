#pragma once

// What a document remembers of its file from the moment it last read or wrote it, to tell later
// whether someone else has written the file since (another Mondrel with its own data folder, on
// another account or machine sharing the folder, or another program): the file's identity
// (device and inode), its size and modification time, and a digest of its bytes. The digest
// decides when the rest cannot: a file replaced by one with the same bytes is not a change, and
// a write within the file system's timestamp granularity of the last look changes neither size
// nor time. Qt-free.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

class DocumentFileState {
public:
    enum class Comparison { Unchanged, Changed, Missing };

    // The file at `path` as it is now, whose bytes are `bytes` (what was just read or written).
    // None when the file cannot be looked at.
    static std::optional<DocumentFileState> ofFileWithBytes(const std::string& path, const platform::ValueData& bytes);

    // Whether the file at `path` is still the one remembered. Reads the file only when its
    // identity, size or time differ, or when they were taken too close to its last write to
    // tell a later write apart; a file found to hold the same bytes is remembered as it is now.
    Comparison compareWithFileAt(const std::string& path);

    // Seconds within which two writes may leave the same modification time (file systems such
    // as FAT and some network shares keep two seconds).
    static constexpr std::int64_t kTimestampGranularityNanoseconds = 2'000'000'000;

private:
    struct Identity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identityOf(const std::string& path);
    static std::uint64_t digestOf(const platform::ValueData& bytes);

    Identity m_identity;
    // When the identity was taken: a modification time this close before it is ambiguous.
    std::int64_t m_lookedAtNanoseconds = 0;
    std::uint64_t m_digest = 0;
};
