/*
 * Picks the singular or plural format from the core bundle and puts the count in place of its
 * first integer placeholder.
 */
#include "core/helpers/HVCountString.h"

#include "platform/foundation/Bundle.h"

namespace HVCountString {

std::string fillCountPlaceholder(const std::string& format, std::size_t count)
{
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (!replaced && format[i] == '%') {
            // For "%ld items" and 5, j stops on 'd', i jumps there and the loop's own step moves
            // past it, giving "5 items". For "%@ items", j stops on the blank, so the '@' before
            // it decides.
            std::size_t j = i + 1;
            while (j < format.size() && (format[j] == 'l' || format[j] == '@'))
                ++j;
            if (j < format.size() && (format[j] == 'd' || format[j] == 'u' || format[j] == 'i')) {
                out += std::to_string(count);
                i = j;
                replaced = true;
                continue;
            }
            if (format[j - 1] == '@') {
                out += std::to_string(count);
                i = j - 1;
                replaced = true;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string localizedObjectsCountString(std::size_t count)
{
    const auto bundle = platform::Bundle::named("core");
    // Zero takes the plural form; without the core bundle the result is empty.
    const std::string format =
        bundle ? bundle->localizedStringForKey(count == 1 ? "_CountString_Singular" : "_CountString_Plural", "") : std::string();
    return fillCountPlaceholder(format, count);
}

} // namespace HVCountString
