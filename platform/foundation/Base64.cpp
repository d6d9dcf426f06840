/*
 * Converts between bytes and Base64 text, three bytes to four characters, by way of a 24-bit word
 * in which each character stands for six bits. The two functions share no state. Decoding stops at
 * the first broken rule and returns nothing, so a caller gets the whole result or none.
 */
#include "platform/foundation/Base64.h"

namespace platform {

std::string base64EncodedString(const std::uint8_t* bytes, std::size_t length)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    if (!bytes || length == 0)
        return out;
    // Sized exactly up front because the loops write through a raw pointer: 4 bytes give (4 + 2) /
    // 3 * 4 = 8 characters.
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
    // One or two bytes are left over, so the low bits of the word stay zero: the single byte 0x41
    // becomes "QQ==".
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

std::optional<std::vector<std::uint8_t>> base64DecodedBytes(std::string_view text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    // Empty text passes and decodes to an empty vector, not to nullopt.
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // An "=" anywhere else falls through to value(), which refuses it.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
                return std::nullopt; // a character after the padding
            v[k] = value(c);
            if (v[k] < 0)
                return std::nullopt;
        }
        const std::uint32_t word = std::uint32_t(v[0]) << 18 | std::uint32_t(v[1]) << 12 | std::uint32_t(v[2]) << 6 |
                                   std::uint32_t(v[3]);
        // "QQ==" gives 0x410000 and passes; "QR==" gives 0x411000, whose leftover bits are set,
        // and is refused.
        if ((padding == 1 && (word & 0xFF) != 0) || (padding == 2 && (word & 0xFFFF) != 0))
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(word >> 16));
        if (padding < 2)
            out.push_back(static_cast<std::uint8_t>(word >> 8));
        if (padding < 1)
            out.push_back(static_cast<std::uint8_t>(word));
    }
    return out;
}

} // namespace platform
