#pragma once

// Base64 (the standard alphabet with "=" padding, no line breaks), as data addresses and
// embedded images in written documents use it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

std::string base64EncodedString(const std::uint8_t* bytes, std::size_t length);
inline std::string base64EncodedString(const std::vector<std::uint8_t>& bytes)
{
    return base64EncodedString(bytes.data(), bytes.size());
}

} // namespace platform
