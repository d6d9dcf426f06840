#pragma once

// A "Localizable"-style string table: lines of "key" = "value"; with /* */ and // comments,
// backslash escapes (\n \t \r \" \\ \' \a \b \f \v, octal \NNN, \UXXXX / \uXXXX with surrogate
// pairs) and the short form "key"; meaning key = key. UTF-8 with or without a byte-order mark,
// or UTF-16 with one. Unquoted keys and values are single words of letters, digits and _$+/:.-

#include "platform/foundation/Error.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kStringTableErrorDomain = "MondrelStringTable";

class StringTable {
public:
    StringTable() = default;

    // Malformed text fails with the line of the problem; nothing is kept from it.
    static Result<StringTable> parse(std::string_view bytes);
    static Result<StringTable> load(const std::string& path);

    // The value for the key, or nullptr.
    const std::string* find(std::string_view key) const;
    // The value; else fallback when it is not empty; else the key itself.
    std::string localizedString(std::string_view key, std::string_view fallback = {}) const;

    std::size_t count() const { return m_entries.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return m_entries; }

private:
    std::map<std::string, std::string, std::less<>> m_entries;
};

} // namespace platform
