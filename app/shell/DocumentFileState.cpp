#include "app/shell/DocumentFileState.h"

#include "platform/foundation/FileSystem.h"

#include <chrono>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr std::uint64_t kMaximumComparedFileSize = std::uint64_t(1) << 31;

std::int64_t nanosecondsNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

std::optional<DocumentFileState::Identity> DocumentFileState::identityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    Identity identity;
    identity.device = std::uint64_t(info.st_dev);
    identity.inode = std::uint64_t(info.st_ino);
    identity.size = std::uint64_t(info.st_size);
    identity.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + std::int64_t(info.st_mtim.tv_nsec);
    return identity;
}

// Tells a changed file from an unchanged one; it is no defence against someone crafting a file
// to look unchanged (who could write the file anyway). Four lanes take eight bytes each a step,
// every step a bijection of the lane (xor, odd multiply, fold), so the bytes of a large document
// are digested in milliseconds where one byte a step took a seventh of a second on opening;
// the tail goes byte by byte, then the lanes and the size are mixed in.
std::uint64_t DocumentFileState::digestOf(const platform::ValueData& bytes)
{
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull};
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, data + at + 8 * lane, 8);
            std::uint64_t value = (lanes[lane] ^ word) * kOdd;
            lanes[lane] = value ^ (value >> 29);
        }
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (; at < size; ++at) {
        hash ^= data[at];
        hash *= 1099511628211ull;
    }
    for (const std::uint64_t lane : lanes) {
        hash = (hash ^ lane) * kOdd;
        hash ^= hash >> 32;
    }
    return hash ^ std::uint64_t(size);
}

std::optional<DocumentFileState> DocumentFileState::ofFileWithBytes(const std::string& path, const platform::ValueData& bytes)
{
    const std::int64_t lookedAt = nanosecondsNow();
    const auto identity = identityOf(path);
    if (!identity)
        return std::nullopt;
    DocumentFileState state;
    state.m_identity = *identity;
    state.m_lookedAtNanoseconds = lookedAt;
    state.m_digest = digestOf(bytes);
    return state;
}

DocumentFileState::Comparison DocumentFileState::compareWithFileAt(const std::string& path)
{
    const std::int64_t lookedAt = nanosecondsNow();
    const auto now = identityOf(path);
    if (!now)
        return Comparison::Missing;
    const bool ambiguous = m_identity.modifiedNanoseconds + kTimestampGranularityNanoseconds > m_lookedAtNanoseconds;
    if (*now == m_identity && !ambiguous)
        return Comparison::Unchanged;
    auto bytes = platform::FileSystem::readFile(path, kMaximumComparedFileSize);
    if (!bytes || digestOf(*bytes) != m_digest)
        return Comparison::Changed;
    // The same bytes: this look is the one to remember, so that once the last write lies far
    // enough back the next comparison needs no reading.
    m_identity = *now;
    m_lookedAtNanoseconds = lookedAt;
    return Comparison::Unchanged;
}
