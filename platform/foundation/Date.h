#pragma once

// A point in time as seconds since 2001-01-01 00:00:00 UTC, the reference date the document
// archives store. Wall-clock based: use it for stored dates and "since" rules, not for
// measuring short intervals (RunLoop timers use a steady clock internally).

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

class Date {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kReferenceDateUnixOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSinceReferenceDate) : m_seconds(secondsSinceReferenceDate) {}

    static Date now();
    static Date fromUnixTime(double secondsSince1970);
    // Year 4001 and year 1 (as the platform's far dates), for "never" and "always".
    static Date distantFuture();
    static Date distantPast();

    double timeIntervalSinceReferenceDate() const { return m_seconds; }
    double unixTime() const { return m_seconds + kReferenceDateUnixOffset; }
    double timeIntervalSinceNow() const;
    double timeIntervalSinceDate(const Date& other) const { return m_seconds - other.m_seconds; }
    Date dateByAddingTimeInterval(double seconds) const { return Date(m_seconds + seconds); }
    bool isLaterThan(const Date& other) const { return m_seconds > other.m_seconds; }
    bool isEarlierThan(const Date& other) const { return m_seconds < other.m_seconds; }

    // ISO 8601 in UTC with milliseconds, e.g. "2001-01-01T00:00:00.000Z", for logs and tests.
    std::string description() const;

    friend constexpr bool operator==(const Date&, const Date&) = default;
    friend constexpr auto operator<=>(const Date& a, const Date& b) { return a.m_seconds <=> b.m_seconds; }

private:
    double m_seconds = 0;
};

} // namespace platform
