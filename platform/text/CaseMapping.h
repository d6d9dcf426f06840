#pragma once

// Case forms and letter classes of UTF-16 text by the Unicode default rules (the root locale),
// so that the answers do not depend on the process's locale: "ß" upper-cases to "SS", a Turkish
// dotless i stays what it is. A lone surrogate is no letter and keeps its case.

#include <string>
#include <string_view>

namespace platform {

std::u16string uppercaseString(std::u16string_view text);
std::u16string lowercaseString(std::u16string_view text);

// Whether the code unit is an upper-case or title-case letter (general categories Lu and Lt).
bool isUppercaseLetterUnit(char16_t unit);
// Whether the code unit is a lower-case letter (general category Ll).
bool isLowercaseLetterUnit(char16_t unit);

} // namespace platform
