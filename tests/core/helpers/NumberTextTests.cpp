// Numbers written without a format string: six decimals and integers exactly as fmt writes
// them (the written files stay byte for byte what they were), and the colour text.

#include "core/helpers/HVNumberText.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string sixDecimalsAppended(const std::string& before, double value)
{
    std::string text = before;
    HVNumberText::appendSixDecimals(text, value);
    return text;
}

TEST(NumberText, SixDecimalsAreFmtsFixedTextForEveryKindOfDouble)
{
    const double cases[] = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 4000.0, 1234.5678, -98.7654321,
        // Exact ties of a millionth (odd multiples of 2^-7 and finer) round to even, both ways.
        1.0 / 128, 3.0 / 128, 5.0 / 128, -5.0 / 128, 7.0 / 256, 0.5, 1.5, 2.5,
        // Just under and over half a millionth, and values that round across a whole.
        0.0000005, 0.0000015, 0.0000025, -0.0000005, 0.9999995, 999999.9999995, 0.4999999999,
        // Tiny, subnormal and the largest values this path writes, and past them.
        1e-300, -1e-300, 5e-324, std::numeric_limits<double>::min(), 999999999999.0, 1e12, -1e12, 1e300,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), double(float(0.1)), double(0.7f) * double(0.3f)};
    for (double value : cases) {
        SCOPED_TRACE(fmt::format("{:.17g}", value));
        EXPECT_EQ(HVNumberText::sixDecimals(value), fmt::format("{:f}", value));
        // Appended after what the string held, which stays.
        EXPECT_EQ(sixDecimalsAppended("x=", value), "x=" + fmt::format("{:f}", value));
    }
}

TEST(NumberText, SixDecimalsEqualFmtOverSweepsOfBitsCoordinatesAndBinaryFractions)
{
    std::mt19937_64 random(20261230);
    std::uniform_real_distribution<double> coordinate(-5000, 5000);
    int differing = 0;
    auto check = [&](double value) {
        const std::string ours = HVNumberText::sixDecimals(value);
        const std::string theirs = fmt::format("{:f}", value);
        if (ours != theirs && ++differing <= 10)
            ADD_FAILURE() << fmt::format("{:.17g}: {} instead of {}", value, ours, theirs);
    };
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        check(any);
        const double point = coordinate(random);
        check(point);
        check(double(float(point)));
        // Binary fractions near a millionth's half are where a rounding short cut goes wrong.
        check(std::ldexp(double(std::int64_t(random() % 200000000) - 100000000), -int(random() % 64)));
    }
    EXPECT_EQ(differing, 0);
}

TEST(NumberText, IntegersAreFmtsText)
{
    for (std::int64_t value : {std::int64_t(0), std::int64_t(7), std::int64_t(-7), std::int64_t(10), std::int64_t(4000),
                               std::int64_t(-4000), std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        std::string text = "n";
        HVNumberText::appendInteger(text, value);
        EXPECT_EQ(text, "n" + fmt::format("{}", value));
    }
}

TEST(NumberText, ColourTextTruncatesEachComponentAndKeepsTwoDigits)
{
    struct Case {
        double r, g, b;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 0, "#000000"},
        {1, 1, 1, "#ffffff"},
        {0.5, 0.25, 0.75, "#7f3fbf"},      // 127.5, 63.75, 191.25 truncated
        {1.0 / 255, 2.0 / 255, 15.0 / 255, "#01020f"},
        {0.999, 0.0039, 0.0041, "#fe0001"}, // 254.7, 0.99, 1.04
        {-0.5, 1.5, std::nan(""), "#00ff00"},
        {16.0 / 255, 160.0 / 255, 171.0 / 255, "#10a0ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HVNumberText::hexadecimalColorString(c.r, c.g, c.b), c.text) << c.r << " " << c.g << " " << c.b;
}

} // namespace
