#include "platform/foundation/Identifiers.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <random>

#include <sys/random.h>
#include <unistd.h>

#include <fmt/format.h>

namespace platform {

namespace {

void fillRandom(std::uint8_t* bytes, std::size_t length)
{
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t n = getrandom(bytes + filled, length - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (filled == length)
        return;
    // No kernel entropy source (very old kernel or seccomp): fall back to a process generator.
    static std::mutex mutex;
    static std::mt19937_64 generator(std::random_device {}()
                                     ^ static_cast<std::uint64_t>(
                                         std::chrono::steady_clock::now().time_since_epoch().count()));
    std::lock_guard lock(mutex);
    for (; filled < length; ++filled)
        bytes[filled] = static_cast<std::uint8_t>(generator());
}

// Kernel randomness fetched a page at a time per thread: one system call for 256 identifiers
// instead of one each (a full rebuild of a large canvas makes thousands of planes).
void takeRandom(std::uint8_t* bytes, std::size_t length)
{
    thread_local std::array<std::uint8_t, 4096> pool {};
    thread_local std::size_t used = pool.size();
    thread_local pid_t owner = 0;
    if (length > pool.size()) {
        fillRandom(bytes, length);
        return;
    }
    // A forked child must not hand out its parent's bytes again.
    if (pool.size() - used < length || owner != getpid()) {
        owner = getpid();
        fillRandom(pool.data(), pool.size());
        used = 0;
    }
    std::copy_n(pool.data() + used, length, bytes);
    // Bytes handed out are not kept.
    std::fill_n(pool.data() + used, length, std::uint8_t(0));
    used += length;
}

} // namespace

std::array<std::uint8_t, 16> Identifiers::makeUUIDBytes()
{
    std::array<std::uint8_t, 16> bytes {};
    takeRandom(bytes.data(), bytes.size());
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return bytes;
}

std::string Identifiers::uuidStringFromBytes(const std::array<std::uint8_t, 16>& b)
{
    // Written by hand: every plane of every rebuild takes an identifier, and formatting the
    // sixteen bytes through fmt cost a hundred times more than this loop.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(36, '-');
    std::size_t at = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            ++at;
        text[at++] = kHex[b[i] >> 4];
        text[at++] = kHex[b[i] & 0x0F];
    }
    return text;
}

std::string Identifiers::makeUUIDString()
{
    return uuidStringFromBytes(makeUUIDBytes());
}

std::optional<std::array<std::uint8_t, 16>> Identifiers::uuidBytesFromString(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::array<std::uint8_t, 16> bytes {};
    std::size_t byteIndex = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigitValue(text[i]);
        const int low = hexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byteIndex++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

std::string Identifiers::globallyUniqueString()
{
    static std::atomic<std::uint64_t> counter {0};
    const std::uint64_t serial = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    return fmt::format("{}-{}-{:016X}", makeUUIDString(), static_cast<long>(getpid()), serial);
}

} // namespace platform
