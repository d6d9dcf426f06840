/*
 * Maps help versions to folders under one root, with the folder name as the only index: app
 * version, help version and locale joined by underscores. Lookup and cleanup both rescan the disk
 * through the same listing, so no state is kept between calls. The writing and parsing of names
 * must therefore stay in step.
 */
#include "help/HelpCache.h"

#include <algorithm>
#include <filesystem>

namespace help {

namespace fs = std::filesystem;

std::optional<std::string> HelpCache::folderFor(std::int64_t helpVersion, const std::string& appVersion,
                                                const std::string& locale) const
{
    // The underscore separates the parts, so none may contain one: a locale "pt_BR" would give
    // "3_12_pt_BR", four parts, which the listing skips.
    if (helpVersion < 0 || helpVersion > kMaximumHelpVersion || !isSafeNamePart(appVersion) || !isSafeNamePart(locale) ||
        appVersion.find('_') != std::string::npos || locale.find('_') != std::string::npos)
        return std::nullopt;
    return (fs::path(m_root) / (appVersion + "_" + std::to_string(helpVersion) + "_" + locale)).string();
}

std::vector<HelpCacheEntry> HelpCache::entries() const
{
    std::vector<HelpCacheEntry> entries;
    std::error_code error;
    // A root that can't be opened sets the error and yields an empty list rather than an
    // exception.
    for (fs::directory_iterator item(m_root, error), end; !error && item != end; item.increment(error)) {
        const std::string name = item->path().filename().string();
        if (name.empty() || name.front() == '.' || !item->is_directory(error))
            continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t cut; (cut = name.find('_', start)) != std::string::npos; start = cut + 1)
            parts.push_back(name.substr(start, cut - start));
        parts.push_back(name.substr(start));
        if (parts.size() != 3 || !isSafeNamePart(parts[0]) || !isSafeNamePart(parts[2]))
            continue;
        const auto version = readHelpVersion(parts[1]);
        if (!version)
            continue;
        entries.push_back({parts[0], *version, parts[2], item->path().string()});
    }
    // Directory iteration order is unspecified; sorting makes ties in the lookup come out the same
    // each time.
    std::sort(entries.begin(), entries.end(),
              [](const HelpCacheEntry& a, const HelpCacheEntry& b) { return a.folder < b.folder; });
    return entries;
}

HelpCacheLookup HelpCache::lookup(const std::string& majorVersion, const std::string& userLanguage,
                                  std::int64_t currentHelpVersion, bool userLanguageListed) const
{
    const HelpCacheEntry* sameLanguage = nullptr;
    const HelpCacheEntry* otherLanguage = nullptr;
    bool otherLanguageIsCurrent = false;
    // Held in a local because the two pointers above point into it.
    const std::vector<HelpCacheEntry> cached = entries();
    for (const HelpCacheEntry& entry : cached) {
        if (entry.appVersion != majorVersion)
            continue;
        if (entry.locale == userLanguage) {
            if (entry.helpVersion == currentHelpVersion)
                return {true, false, entry.folder};
            // An older copy in the user's language beats a newer one in another: with "fr" wanted
            // and 12 current, fr 10 wins over de 12.
            if (!sameLanguage || entry.helpVersion > sameLanguage->helpVersion)
                sameLanguage = &entry;
        } else if (!otherLanguage || entry.helpVersion > otherLanguage->helpVersion) {
            otherLanguage = &entry;
            // Another language counts as current only when the server offers none in the user's.
            otherLanguageIsCurrent = entry.helpVersion == currentHelpVersion && !userLanguageListed;
        }
    }
    if (sameLanguage)
        return {false, true, sameLanguage->folder};
    if (otherLanguage)
        return {otherLanguageIsCurrent, true, otherLanguage->folder};
    return {};
}

void HelpCache::removeAllBut(const std::string& majorVersion, std::int64_t helpVersion) const
{
    // Every locale of the kept version stays, as do folders whose names don't parse. A failed
    // removal doesn't stop the rest.
    for (const HelpCacheEntry& entry : entries()) {
        if (entry.appVersion == majorVersion && entry.helpVersion == helpVersion)
            continue;
        std::error_code error;
        fs::remove_all(entry.folder, error);
    }
}

} // namespace help
