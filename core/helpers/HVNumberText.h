#pragma once

// Text of numbers for the written files, appended to a string without a format string. The SVG
// writer writes tens of thousands of numbers per file, and a format call per number cost it more
// than the rest of each element.
// - appendSixDecimals: exactly fmt's "{:f}" (six decimals, correctly rounded from the double's
//   exact value, ties to even, "-" on every negative including -0, "nan", "inf").
// - appendInteger: exactly "{}" of an integer.
// - hexadecimalColorString: "#rrggbb", each component times 255 truncated, below 0 (or NaN)
//   giving 00 and from 1 up ff.

#include <cstdint>
#include <string>

namespace HVNumberText {
void appendSixDecimals(std::string& out, double value);
std::string sixDecimals(double value);
void appendInteger(std::string& out, std::int64_t value);
std::string hexadecimalColorString(double red, double green, double blue);
} // namespace HVNumberText
