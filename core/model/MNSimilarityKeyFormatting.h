#pragma once

// Writes numbers into similarity keys exactly as fixed-point formatting with 0 or 2 decimals
// would ("{:.0f}", "{:.2f}"), without the big-number arithmetic that exact float formatting
// needs for every value: the solver keys tens of thousands of geometries at the start of each
// drag. Values where a shortcut could round differently (near a tie, very large, not finite)
// go through the formatter itself.

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace MNSimilarityKeyFormatting {

inline void appendDigits(fmt::memory_buffer& out, std::uint64_t value)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (count)
        out.push_back(digits[--count]);
}

// "{:.0f}" of x.
inline void appendWithoutDecimals(fmt::memory_buffer& out, double x)
{
    if (std::isfinite(x) && std::fabs(x) < 1e15 && x == std::trunc(x)) {
        if (std::signbit(x))
            out.push_back('-');
        appendDigits(out, static_cast<std::uint64_t>(std::fabs(x)));
        return;
    }
    fmt::format_to(std::back_inserter(out), "{:.0f}", x);
}

// "{:.2f}" of x.
inline void appendWithTwoDecimals(fmt::memory_buffer& out, double x)
{
    const double hundredths = x * 100.0;
    if (std::isfinite(hundredths) && std::fabs(hundredths) < 1e9) {
        const double magnitude = std::fabs(hundredths);
        const double fraction = magnitude - std::floor(magnitude);
        // The product may be an ulp off the exact value: only values clearly away from a tie
        // round the same either way.
        if (std::fabs(fraction - 0.5) > 1e-5) {
            const auto rounded = static_cast<std::uint64_t>(std::llround(magnitude));
            if (std::signbit(x))
                out.push_back('-');
            appendDigits(out, rounded / 100);
            out.push_back('.');
            out.push_back(static_cast<char>('0' + (rounded % 100) / 10));
            out.push_back(static_cast<char>('0' + rounded % 10));
            return;
        }
    }
    fmt::format_to(std::back_inserter(out), "{:.2f}", x);
}

} // namespace MNSimilarityKeyFormatting
