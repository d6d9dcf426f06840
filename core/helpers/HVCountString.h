#pragma once

// The localised "n object(s)" text of the core string table: the singular or plural format
// with its one integer placeholder ("%d", "%ld", "%u", "%i" or "%@") filled in.

#include <cstddef>
#include <string>

namespace HVCountString {
std::string localizedObjectsCountString(std::size_t count);
// The first integer placeholder of `format` replaced by `count`; the rest kept as it stands.
std::string fillCountPlaceholder(const std::string& format, std::size_t count);
} // namespace HVCountString
