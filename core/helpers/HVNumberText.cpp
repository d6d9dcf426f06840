#include "core/helpers/HVNumberText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <iterator>

namespace HVNumberText {

namespace {

// Past this the units of a millionth no longer fit 64 bits; fmt writes those (rare) numbers.
constexpr double kLargestExact = 1e12;

char* writeDigits(char* end, std::uint64_t value)
{
    do {
        *--end = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

} // namespace

void appendSixDecimals(std::string& out, double value)
{
    if (!std::isfinite(value) || !(std::fabs(value) < kLargestExact)) {
        fmt::format_to(std::back_inserter(out), "{:f}", value);
        return;
    }
    // value = mantissa x 2^exponent exactly; the millionths are mantissa x 10^6 x 2^exponent,
    // rounded once, in 128-bit integers, so that no step rounds before the last.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    using Wide = unsigned __int128;
    const Wide scaled = Wide(mantissa) * 1000000u;
    std::uint64_t units = 0;
    if (exponent >= 0) {
        units = std::uint64_t(scaled << exponent);
    } else if (exponent > -128) {
        const int shift = -exponent;
        const Wide whole = scaled >> shift;
        const Wide rest = scaled - (whole << shift);
        const Wide half = Wide(1) << (shift - 1);
        units = std::uint64_t(whole);
        if (rest > half || (rest == half && (units & 1) != 0))
            ++units;
    }
    // Below 2^-127 the value is far under half a millionth: it rounds to zero.
    char buffer[32];
    char* const end = buffer + sizeof buffer;
    char* at = end;
    std::uint64_t fraction = units % 1000000;
    for (int i = 0; i < 6; ++i) {
        *--at = char('0' + fraction % 10);
        fraction /= 10;
    }
    *--at = '.';
    at = writeDigits(at, units / 1000000);
    if (negative)
        *--at = '-';
    out.append(at, end);
}

void appendInteger(std::string& out, std::int64_t value)
{
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    char* at = writeDigits(end, magnitude);
    if (value < 0)
        *--at = '-';
    out.append(at, end);
}

std::string sixDecimals(double value)
{
    std::string text;
    appendSixDecimals(text, value);
    return text;
}

std::string hexadecimalColorString(double red, double green, double blue)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    auto byte = [](double component) {
        const double scaled = component * 255.0;
        if (!(scaled > 0))
            return 0;
        return scaled >= 255.0 ? 255 : static_cast<int>(scaled);
    };
    std::string text(7, '#');
    const int bytes[] = {byte(red), byte(green), byte(blue)};
    for (int i = 0; i < 3; ++i) {
        text[std::size_t(1 + 2 * i)] = kDigits[bytes[i] >> 4];
        text[std::size_t(2 + 2 * i)] = kDigits[bytes[i] & 15];
    }
    return text;
}

} // namespace HVNumberText
