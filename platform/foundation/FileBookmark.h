#pragma once

// A stored reference to a file, kept in documents so that a link survives a save and reopen.
// Our bookmarks are our own bytes: a fixed tag, then the file's absolute path. Bytes without
// the tag (bookmarks written elsewhere) are never interpreted: they do not resolve, and the
// caller keeps them as they are so a later save writes them back unchanged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FileBookmark {
public:
    using Bytes = std::vector<std::uint8_t>;

    // None for an empty or relative path, or one holding a NUL byte.
    static std::optional<Bytes> bookmarkDataForPath(const std::string& path);
    // Whether the bytes are one of ours (whether or not the file still exists).
    static bool isOwnBookmarkData(const Bytes& bytes);
    // The path the bytes name when they are ours, whether or not the file exists.
    static std::optional<std::string> pathFromBookmarkData(const Bytes& bytes);
    // The path when the bytes are ours and something exists there; none otherwise.
    static std::optional<std::string> resolveBookmarkData(const Bytes& bytes);
};

} // namespace platform
