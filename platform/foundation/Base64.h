#pragma once

// Base64 (the standard alphabet with "=" padding, no line breaks), as data addresses and
// embedded images in written documents use it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::string base64EncodedString(const std::uint8_t* bytes, std::size_t length);
inline std::string base64EncodedString(const std::vector<std::uint8_t>& bytes)
{
    return base64EncodedString(bytes.data(), bytes.size());
}

// The bytes of a strict Base64 text: only the standard alphabet, a length that is a multiple of
// four, "=" only as the last one or two characters, and unused bits zero. White space, line
// breaks or any other character give none, so a damaged text is never half read.
std::optional<std::vector<std::uint8_t>> base64DecodedBytes(std::string_view text);

} // namespace platform
