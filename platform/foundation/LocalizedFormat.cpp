/*
 * Fills values into localized text in a single left-to-right pass. The text looked up in a bundle
 * goes through the formatter only when there are values, and inserted values are not scanned for
 * placeholders again.
 */
#include "platform/foundation/LocalizedFormat.h"

#include "platform/foundation/Bundle.h"

#include <cctype>

namespace platform {

std::string formatLocalizedString(std::string_view format, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(format.size());
    // Numbered placeholders leave this index alone, so "%2$@ %@" with {a, b} gives "b a".
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        if (format[i + 1] == '@') {
            if (next < values.size()) {
                out += values[next++];
                ++i;
                continue;
            }
            out += format[i];
            continue;
        }
        // "%N$@": digits, a dollar sign and the at sign.
        std::size_t end = i + 1;
        std::size_t number = 0;
        // Reads at most three digits, so the number stays below 1000 and cannot overflow. For
        // "%1$@" at i = 0, end stops at 2.
        while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])) && end - i <= 3)
            number = number * 10 + std::size_t(format[end++] - '0');
        if (end > i + 1 && end + 1 < format.size() && format[end] == '$' && format[end + 1] == '@' && number >= 1 &&
            number <= values.size()) {
            out += values[number - 1];
            i = end + 1;
            continue;
        }
        out += format[i];
    }
    return out;
}

std::string localizedString(std::string_view bundle, std::string_view key, const std::vector<std::string>& values)
{
    const std::string text = Bundle::named(bundle)->localizedStringForKey(key, key);
    return values.empty() ? text : formatLocalizedString(text, values);
}

} // namespace platform
