#include "app/shell/DocumentFileState.h"

#include "platform/foundation/FileSystem.h"

#include <chrono>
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

// FNV-1a over 64 bits: this tells a changed file from an unchanged one, it is no defence
// against someone crafting a file to look unchanged (who could write the file anyway).
std::uint64_t DocumentFileState::digestOf(const platform::ValueData& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash ^ std::uint64_t(bytes.size());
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
