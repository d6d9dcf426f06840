#pragma once

// Small text-encoding pieces shared by the readers of property lists, string tables and
// identifiers.

#include <string>

namespace platform {

// Appends one code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD so that a
// damaged input never produces invalid UTF-8.
void appendUTF8(std::string& out, char32_t c);

// The value of one hexadecimal digit, or -1.
int hexDigitValue(char c);

} // namespace platform
