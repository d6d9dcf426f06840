#pragma once

// What the showroom's classes share: their texts from the core table, the numbers and names a
// document's save state may carry (read defensively: a document is outside input) and the
// pack-relative file names.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace MNShowroomSupport {

std::string localized(std::string_view key);

// A finite number from the state (NaN and infinities read 0); none when absent or not a number.
std::optional<double> finiteNumber(const platform::ValueDictionary& state, std::string_view key);
// A string from the state; none when absent or not a string.
std::optional<std::string> string(const platform::ValueDictionary& state, std::string_view key);
const platform::ValueDictionary* dictionary(const platform::ValueDictionary& state, std::string_view key);
// A bare file name ("a.hdr"): no folders, no way up, not empty.
bool isBareFileName(std::string_view name);

} // namespace MNShowroomSupport
