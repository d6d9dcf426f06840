/*
 * Checks three small value facilities: dates counted in seconds from the start of 2001, identifier
 * strings, and errors with the results that carry them. Most expectations are fixed texts or
 * numbers. Those that depend on the clock or on random values test a tolerance, a format or the
 * absence of repeats instead.
 */
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Identifiers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

using namespace platform;

TEST(Date, CountsSecondsFromTheReferenceDate)
{
    EXPECT_EQ(Date(0).description(), "2001-01-01T00:00:00.000Z");
    // The Unix epoch lies 11323 days before the reference date, and 11323 * 86400 is 978307200,
    // hence the negative interval.
    EXPECT_EQ(Date::fromUnixTime(0).timeIntervalSinceReferenceDate(), -978307200.0);
    EXPECT_EQ(Date(86400.5).description(), "2001-01-02T00:00:00.500Z");
    const Date now = Date::now();
    EXPECT_GT(now.timeIntervalSinceReferenceDate(), 700000000.0); // after 2023
    // The clock moves on between the two calls, so the interval is only near zero.
    EXPECT_NEAR(now.timeIntervalSinceNow(), 0.0, 5.0);
    EXPECT_TRUE(Date::distantFuture().isLaterThan(now));
    EXPECT_TRUE(Date::distantPast().isEarlierThan(now));
    EXPECT_EQ(Date::distantFuture().description().substr(0, 4), "4001");
    EXPECT_EQ(now.dateByAddingTimeInterval(10).timeIntervalSinceDate(now), 10.0);
    EXPECT_LT(Date(1), Date(2));
}

TEST(Identifiers, UUIDsAreVersion4UpperCaseAndRoundTrip)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string uuid = Identifiers::makeUUIDString();
        ASSERT_EQ(uuid.size(), 36u);
        // Groups of 8, 4 and 4 digits with their hyphens put the version digit at index 14. One
        // more group puts the variant digit at index 19, where the top bits 10 allow only 8, 9, A
        // or B.
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos);
        for (char c : uuid)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << uuid;
        auto bytes = Identifiers::uuidBytesFromString(uuid);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Identifiers::uuidStringFromBytes(*bytes), uuid);
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Lower-case digits are accepted on reading, but the text written from the bytes is upper
    // case.
    const auto known = Identifiers::uuidBytesFromString("1b4e28ba-2fa1-4d2b-883f-0016d3cca427");
    ASSERT_TRUE(known);
    EXPECT_EQ(Identifiers::uuidStringFromBytes(*known), "1B4E28BA-2FA1-4D2B-883F-0016D3CCA427");
    // In order: empty, no hyphens, a digit outside hexadecimal, a plus sign where a hyphen
    // belongs, and one digit too many.
    for (const char* bad : {"", "1B4E28BA2FA14D2B883F0016D3CCA427", "1B4E28BA-2FA1-4D2B-883F-0016D3CCA42G",
                            "1B4E28BA-2FA1-4D2B-883F+0016D3CCA427", "1B4E28BA-2FA1-4D2B-883F-0016D3CCA4270"})
        EXPECT_FALSE(Identifiers::uuidBytesFromString(bad)) << bad;
}

TEST(Identifiers, GloballyUniqueStringsNeverRepeat)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
        seen.insert(Identifiers::globallyUniqueString());
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Error, CarriesDomainCodeAndTexts)
{
    Error error = Error::fromErrno(ENOENT, "cannot open /x");
    EXPECT_EQ(error.domain, kPOSIXErrorDomain);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_NE(error.description().find("cannot open /x"), std::string::npos);

    Result<int> failed = Error {"Export", 1052, "Nothing to export", "Add an object"};
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, 1052);
    EXPECT_EQ(failed.valueOr(7), 7);
    // The text is the domain, the code, the description, and then the suggestion in parentheses.
    EXPECT_EQ(failed.error().description(), "Export 1052: Nothing to export (Add an object)");
    Result<int> succeeded = 3;
    EXPECT_EQ(*succeeded, 3);
    // A default-made void result counts as success.
    EXPECT_TRUE(Result<void>());
}
