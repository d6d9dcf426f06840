/*
 * Turns an absolute path into tagged bytes and back; the path follows the tag directly, with no
 * terminator. Decoding checks the tag and then repeats the path rules used for encoding, since the
 * bytes may come from any document.
 */
#include "platform/foundation/FileBookmark.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {
constexpr char kTag[] = "MondrelFileBookmark1\n";
// Leaves out the literal's closing NUL, so the stored tag ends with its newline.
constexpr std::size_t kTagLength = sizeof(kTag) - 1;
// Linux paths are at most PATH_MAX (4096) bytes; anything longer is not a path of ours.
constexpr std::size_t kMaximumPathLength = 4096;
} // namespace

std::optional<FileBookmark::Bytes> FileBookmark::bookmarkDataForPath(const std::string& path)
{
    if (path.empty() || path.front() != '/' || path.size() > kMaximumPathLength ||
        path.find('\0') != std::string::npos)
        return std::nullopt;
    Bytes bytes(kTag, kTag + kTagLength);
    bytes.insert(bytes.end(), path.begin(), path.end());
    return bytes;
}

bool FileBookmark::isOwnBookmarkData(const Bytes& bytes)
{
    // The strict > means at least one byte follows the tag, so path.front() in
    // pathFromBookmarkData has a character to read.
    return bytes.size() > kTagLength && std::equal(kTag, kTag + kTagLength, bytes.begin());
}

std::optional<std::string> FileBookmark::pathFromBookmarkData(const Bytes& bytes)
{
    if (!isOwnBookmarkData(bytes))
        return std::nullopt;
    std::string path(bytes.begin() + std::ptrdiff_t(kTagLength), bytes.end());
    if (path.front() != '/' || path.size() > kMaximumPathLength || path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

std::optional<std::string> FileBookmark::resolveBookmarkData(const Bytes& bytes)
{
    auto path = pathFromBookmarkData(bytes);
    struct stat info {};
    // stat follows symbolic links, so a link whose target is gone does not resolve.
    if (!path || ::stat(path->c_str(), &info) != 0)
        return std::nullopt;
    return path;
}

} // namespace platform
