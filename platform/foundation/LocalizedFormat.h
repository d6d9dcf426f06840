#pragma once

// Texts of the string tables with values put in: "%@" takes the next value in order, "%1$@",
// "%2$@", ... the value of that number, for translations that put the values in another order.
// A placeholder without its value stays as it is.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string formatLocalizedString(std::string_view format, const std::vector<std::string>& values);

// The text of the key in the table of the bundle ("core", "app") with the values put in; a key
// missing from the table reads as itself.
std::string localizedString(std::string_view bundle, std::string_view key, const std::vector<std::string>& values = {});

} // namespace platform
