/*
 * Small helpers that look up localized text and read saved values by key, turning missing or
 * wrongly typed entries into empty results.
 */
#include "core/showroom/MNShowroomSupport.h"

#include "platform/foundation/Bundle.h"

#include <cmath>

namespace MNShowroomSupport {

std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

std::optional<double> finiteNumber(const platform::ValueDictionary& state, std::string_view key)
{
    auto found = state.find(key);
    if (found == state.end())
        return std::nullopt;
    const auto number = found->second.toDouble();
    if (!number || found->second.asString())
        return std::nullopt;
    return std::isfinite(*number) ? *number : 0.0;
}

std::optional<std::string> string(const platform::ValueDictionary& state, std::string_view key)
{
    auto found = state.find(key);
    if (found == state.end() || !found->second.asString())
        return std::nullopt;
    return *found->second.asString();
}

// Returns a pointer, not a copy, so state has to outlive its use.
const platform::ValueDictionary* dictionary(const platform::ValueDictionary& state, std::string_view key)
{
    auto found = state.find(key);
    return found == state.end() ? nullptr : found->second.asDictionary();
}

// Any ".." is refused, so "a..b.hdr" fails just like "maps/a.hdr".
bool isBareFileName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

} // namespace MNShowroomSupport
