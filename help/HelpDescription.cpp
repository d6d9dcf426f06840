/*
 * Turns the server's help.json into a map from major version to help version and languages, and
 * picks the language whose archive to fetch. Parsing gives up on the whole text when its outer
 * frame is wrong, but only drops or blanks a single bad part inside a good frame. Bad input comes
 * back as an empty result, not as an exception.
 */
#include "help/HelpDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace help {

// Slashes, blanks and non-ASCII letters fail the character test. Two dots in a row need a test of
// their own, because a single dot is allowed, as in "5.1".
bool isSafeNamePart(std::string_view text)
{
    if (text.empty() || text.size() > 64 || text.find("..") != std::string_view::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

// from_chars takes no leading blank or plus sign, and the number has to reach the end of the text:
// "7" gives 7, while "7b", "-1" and "10001" give nothing.
std::optional<std::int64_t> readHelpVersion(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaximumHelpVersion)
        return std::nullopt;
    return value;
}

namespace {

std::optional<std::int64_t> helpVersionOf(const nlohmann::json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0 && number <= kMaximumHelpVersion)
            return number;
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= std::uint64_t(kMaximumHelpVersion) ? std::optional<std::int64_t>(std::int64_t(number)) : std::nullopt;
    }
    if (value.is_string())
        return readHelpVersion(value.get_ref<const std::string&>());
    return std::nullopt;
}

} // namespace

std::optional<HelpDescription> HelpDescription::parse(std::string_view json)
{
    if (json.size() > kMaximumHelpDescriptionBytes)
        return std::nullopt;
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return std::nullopt;
    const auto versions = root.find("versions");
    if (versions == root.end() || !versions->is_object())
        return std::nullopt;
    HelpDescription description;
    for (const auto& [major, value] : versions->items()) {
        // The major version becomes part of folder names and of the archive's address.
        if (!isSafeNamePart(major) || !value.is_object())
            continue;
        HelpVersionEntry entry;
        // An unreadable help version leaves the entry in place with -1, so its languages stay
        // known. A bad language code is skipped by itself.
        if (const auto version = value.find("helpVersion"); version != value.end())
            entry.helpVersion = helpVersionOf(*version).value_or(-1);
        if (const auto languages = value.find("languages"); languages != value.end() && languages->is_array())
            for (const auto& language : *languages)
                if (language.is_string() && isSafeNamePart(language.get_ref<const std::string&>()))
                    entry.languages.push_back(language.get<std::string>());
        description.versions.emplace(major, std::move(entry));
    }
    return description;
}

// The pointer leads into the versions map and lasts only while this description is neither
// replaced nor destroyed.
const HelpVersionEntry* HelpDescription::entryFor(const std::string& majorVersion) const
{
    const auto found = versions.find(majorVersion);
    return found == versions.end() ? nullptr : &found->second;
}

// Codes are compared whole. With "de" and "fr" offered, a user of "it" gets "de"; with "en" also
// in the list, "en".
std::string archiveLanguage(const std::vector<std::string>& offered, const std::string& userLanguage)
{
    if (std::find(offered.begin(), offered.end(), userLanguage) != offered.end())
        return userLanguage;
    if (offered.empty() || std::find(offered.begin(), offered.end(), "en") != offered.end())
        return "en";
    return offered.front();
}

} // namespace help
