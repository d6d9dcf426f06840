#include "platform/foundation/Base64.h"

namespace platform {

std::string base64EncodedString(const std::uint8_t* bytes, std::size_t length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    if (!bytes || length == 0)
        return out;
    out.resize((length + 2) / 3 * 4);
    char* to = out.data();
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const std::uint32_t word = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        *to++ = kAlphabet[word >> 18];
        *to++ = kAlphabet[(word >> 12) & 63];
        *to++ = kAlphabet[(word >> 6) & 63];
        *to++ = kAlphabet[word & 63];
    }
    if (const std::size_t rest = length - i) {
        std::uint32_t word = std::uint32_t(bytes[i]) << 16;
        if (rest == 2)
            word |= std::uint32_t(bytes[i + 1]) << 8;
        *to++ = kAlphabet[word >> 18];
        *to++ = kAlphabet[(word >> 12) & 63];
        *to++ = rest == 2 ? kAlphabet[(word >> 6) & 63] : '=';
        *to++ = '=';
    }
    return out;
}

} // namespace platform
