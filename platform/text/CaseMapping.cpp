/*
 * Converts the case of UTF-16 text and classifies single code units through ICU. Both conversions
 * pass their ICU function to one helper that handles buffer sizes and falls back to the unchanged
 * text on failure.
 */
#include "platform/text/CaseMapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <limits>

namespace platform {

namespace {

using Mapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

std::u16string mapped(std::u16string_view text, Mapping mapping)
{
    // ICU takes lengths as int32_t; stopping at a quarter of that range leaves room for the result
    // to grow.
    if (text.empty() || text.size() > std::size_t(std::numeric_limits<int32_t>::max() / 4))
        return std::u16string(text);
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // A case form is rarely longer than its source; the first call says how long it is.
    std::u16string result(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed = mapping(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), source,
                             length, "", &status);
    // On overflow ICU still returns the full length: "ß" gets a buffer of 1, reports 2, and the
    // second call fits exactly.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.assign(std::size_t(needed), u'\0');
        // ICU functions do nothing when handed a failed status.
        status = U_ZERO_ERROR;
        needed = mapping(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), source, length,
                         "", &status);
    }
    if (U_FAILURE(status))
        return std::u16string(text);
    result.resize(std::size_t(needed));
    return result;
}

} // namespace

std::u16string uppercaseString(std::u16string_view text)
{
    return mapped(text, u_strToUpper);
}

std::u16string lowercaseString(std::u16string_view text)
{
    return mapped(text, u_strToLower);
}

bool isUppercaseLetterUnit(char16_t unit)
{
    // A surrogate half is classed as a surrogate, so letters outside the basic plane answer false
    // here.
    const int8_t type = u_charType(static_cast<UChar32>(unit));
    return type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER;
}

bool isLowercaseLetterUnit(char16_t unit)
{
    return u_charType(static_cast<UChar32>(unit)) == U_LOWERCASE_LETTER;
}

} // namespace platform
