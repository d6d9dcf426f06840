#pragma once

// The server's help description (help.json): for each major version of the application, the
// manual's help version and the languages it is offered in. It is outside input: a reply that is
// not this JSON, or is above 1 MB, counts as no answer, and language codes and versions that could
// not safely become part of a folder name are dropped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr std::size_t kMaximumHelpDescriptionBytes = std::size_t(1) << 20;
inline constexpr std::int64_t kMaximumHelpVersion = 10000;

struct HelpVersionEntry {
    std::int64_t helpVersion = -1;  // -1 when the server gave none that could be read
    std::vector<std::string> languages;
};

struct HelpDescription {
    std::map<std::string, HelpVersionEntry> versions;

    // Absent for anything that is not the help description.
    static std::optional<HelpDescription> parse(std::string_view json);
    const HelpVersionEntry* entryFor(const std::string& majorVersion) const;
};

// Whether a language code or version may become part of a cache folder's name.
bool isSafeNamePart(std::string_view text);
// An integer from 0 to kMaximumHelpVersion, from a number or a string holding one.
std::optional<std::int64_t> readHelpVersion(std::string_view text);

// The language whose archive to download: the user's when offered; else "en" when the list is
// empty or offers it; else the first one listed.
std::string archiveLanguage(const std::vector<std::string>& offered, const std::string& userLanguage);

} // namespace help
