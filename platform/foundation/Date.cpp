/*
 * Converts between the system clock, Unix time and seconds from the 2001 reference date, and
 * formats a date as UTC text.
 */
#include "platform/foundation/Date.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace platform {

Date Date::now()
{
    using namespace std::chrono;
    const auto since1970 = duration<double>(system_clock::now().time_since_epoch()).count();
    return fromUnixTime(since1970);
}

Date Date::fromUnixTime(double secondsSince1970)
{
    // Unix time 978307200 becomes 0, the reference date itself.
    return Date(secondsSince1970 - kReferenceDateUnixOffset);
}

Date Date::distantFuture()
{
    return Date(63113904000.0);
}

Date Date::distantPast()
{
    return Date(-63114076800.0);
}

double Date::timeIntervalSinceNow() const
{
    return m_seconds - now().m_seconds;
}

std::string Date::description() const
{
    const double unix = unixTime();
    if (!std::isfinite(unix))
        return "invalid date";
    // floor, unlike truncation, keeps the milliseconds non-negative before 1970: -0.25 splits into
    // -1 s and 750 ms.
    double whole = std::floor(unix);
    int millis = static_cast<int>(std::lround((unix - whole) * 1000.0));
    // Rounding can reach 1000: 5.9996 must become 6 s and 0 ms, not a four-digit fraction.
    if (millis == 1000) {
        whole += 1;
        millis = 0;
    }
    const auto t = static_cast<std::time_t>(whole);
    std::tm tm {};
    if (!gmtime_r(&t, &tm))
        return "invalid date";
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

} // namespace platform
