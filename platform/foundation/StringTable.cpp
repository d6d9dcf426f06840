/*
 * Turns the bytes of a string table into a sorted key-to-value map and answers lookups from it.
 * load() reads the file and passes it to parse(), which settles the encoding by the byte-order
 * mark, converts UTF-16 to UTF-8 and runs a Parser over the text. The Parser moves one position
 * through entry after entry, and the first error ends the parse, so a caller gets either a whole
 * table or an Error.
 */
#include "platform/foundation/StringTable.h"
#include "platform/foundation/TextEncoding.h"

#include "platform/foundation/FileSystem.h"

#include <cstdint>
#include <optional>

#include <fmt/format.h>

namespace platform {

namespace {

// 64 * 2^20 = 67,108,864 bytes, the limit load() gives to readFile.
constexpr std::uint64_t kMaximumTableBytes = 64u << 20;

// UTF-16 text (after its byte-order mark) to UTF-8; lone surrogates become U+FFFD.
std::string utf16ToUTF8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    // Rounded down, so unit() never reads past the end; an odd last byte is handled after the
    // loop.
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        // A high surrogate joins only with a low one right behind it: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600. Otherwise only this unit is used up, and the next one is
        // read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char16_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUTF8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                ++i;
                continue;
            }
        }
        appendUTF8(out, u);
    }
    if (bytes.size() % 2)
        appendUTF8(out, 0xFFFD);
    return out;
}

// Because '/' counts, an unquoted a//b is one word; // opens a comment only between tokens.
bool isWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
        || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // Each round reads one entry, and the text may end only before a key. A repeated key keeps its
    // last value. On failure the entries read so far stay in the map; parse() drops them with its
    // local table.
    Result<void> parseInto(std::map<std::string, std::string, std::less<>>& entries)
    {
        for (;;) {
            if (auto error = skipSpaceAndComments())
                return *error;
            if (atEnd())
                return {};
            std::string key;
            if (auto error = readString(key))
                return *error;
            if (auto error = skipSpaceAndComments())
                return *error;
            // At the end of the text peek() gives '\0', which is neither ';' nor '=', so a cut-off
            // entry ends in an error.
            if (peek() == ';') {
                ++m_pos;
                entries[key] = key;
                continue;
            }
            if (peek() != '=')
                return fail("expected '=' or ';' after a key");
            ++m_pos;
            if (auto error = skipSpaceAndComments())
                return *error;
            std::string value;
            if (auto error = readString(value))
                return *error;
            if (auto error = skipSpaceAndComments())
                return *error;
            if (peek() != ';')
                return fail("expected ';' after a value");
            ++m_pos;
            entries[std::move(key)] = std::move(value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    // Counts the newlines before m_pos, so the line is where reading stopped: an unterminated
    // string reports the end of the text, an unterminated comment the line it opens on.
    Error fail(std::string_view what) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < m_pos && i < m_text.size(); ++i)
            line += m_text[i] == '\n';
        return Error {kStringTableErrorDomain, 1, fmt::format("line {}: {}", line, what), {}};
    }

    std::optional<Error> skipSpaceAndComments()
    {
        while (!atEnd()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (!atEnd() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                const auto end = m_text.find("*/", m_pos + 2);
                if (end == std::string_view::npos)
                    return fail("unterminated comment");
                m_pos = end + 2;
            } else {
                break;
            }
        }
        return std::nullopt;
    }

    // Quoted text is appended to out, so callers pass an empty string. A quoted string may be
    // empty or span lines; an unquoted word needs at least one character.
    std::optional<Error> readString(std::string& out)
    {
        if (atEnd())
            return fail("unexpected end of text");
        if (peek() != '"') {
            const std::size_t start = m_pos;
            while (!atEnd() && isWordCharacter(m_text[m_pos]))
                ++m_pos;
            if (m_pos == start)
                return fail(fmt::format("unexpected character '{}'", peek()));
            out.assign(m_text.substr(start, m_pos - start));
            return std::nullopt;
        }
        ++m_pos; // opening quote
        for (;;) {
            if (atEnd())
                return fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return fail("unterminated string");
            const char e = m_text[m_pos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'U':
            case 'u': {
                auto first = readHex4();
                if (!first)
                    return fail("bad \\U escape");
                char32_t code = *first;
                if (code >= 0xD800 && code <= 0xDBFF && m_pos + 1 < m_text.size() && m_text[m_pos] == '\\'
                    && (m_text[m_pos + 1] == 'U' || m_text[m_pos + 1] == 'u')) {
                    const std::size_t saved = m_pos;
                    m_pos += 2;
                    auto second = readHex4();
                    if (second && *second >= 0xDC00 && *second <= 0xDFFF)
                        code = 0x10000 + ((code - 0xD800) << 10) + (*second - 0xDC00);
                    else
                        m_pos = saved;
                }
                appendUTF8(out, code);
                break;
            }
            default:
                // One to three octal digits make a code point, not a raw byte: \351 is 3*64 + 5*8
                // + 1 = 233, so U+00E9, two bytes in UTF-8. The mask keeps eight bits, so \777
                // (511) becomes 255.
                if (e >= '0' && e <= '7') {
                    unsigned value = static_cast<unsigned>(e - '0');
                    for (int i = 0; i < 2 && !atEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'; ++i)
                        value = value * 8 + static_cast<unsigned>(m_text[m_pos++] - '0');
                    appendUTF8(out, static_cast<char32_t>(value & 0xFF));
                } else {
                    out += e; // \" \\ \' and anything unknown stand for themselves
                }
                break;
            }
        }
    }

    // Moves m_pos only once all four digits are good, so a failed read uses up nothing.
    std::optional<char32_t> readHex4()
    {
        if (m_pos + 4 > m_text.size())
            return std::nullopt;
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(m_text[m_pos + i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        m_pos += 4;
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

Result<StringTable> StringTable::parse(std::string_view bytes)
{
    // Owns the converted text that the view points into, so it must outlive the parser; the
    // entries are copies.
    std::string converted;
    std::string_view text = bytes;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        converted = utf16ToUTF8(text.substr(2), false);
        text = converted;
    } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFE
               && static_cast<unsigned char>(text[1]) == 0xFF) {
        converted = utf16ToUTF8(text.substr(2), true);
        text = converted;
    } else if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        // Left in, the mark would be read as the start of the first key and rejected, as 0xEF is
        // no word character.
        text.remove_prefix(3);
    }
    StringTable table;
    Parser parser(text);
    if (auto result = parser.parseInto(table.m_entries); !result)
        return result.error();
    return table;
}

Result<StringTable> StringTable::load(const std::string& path)
{
    auto bytes = FileSystem::readFile(path, kMaximumTableBytes);
    if (!bytes)
        return bytes.error();
    auto table = parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!table)
        return Error {table.error().domain, table.error().code, path + ": " + table.error().localizedDescription, {}};
    return table;
}

// std::less<> lets the map compare a string_view without building a string. The pointer leads into
// the table and lasts only as long as the entry.
const std::string* StringTable::find(std::string_view key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

std::string StringTable::localizedString(std::string_view key, std::string_view fallback) const
{
    // An empty value counts as found and is returned as it is.
    if (const std::string* value = find(key))
        return *value;
    return std::string(fallback.empty() ? key : fallback);
}

} // namespace platform
