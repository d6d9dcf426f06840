#pragma once

// The cache of downloaded manuals: one folder per manual, named "<major>_<helpVersion>_<language>"
// (for example 5.1_7_en) inside the cache root. Names are built only from parts that passed the
// checks of HelpDescription, and read back only when all three parts pass them again, so a name a
// server chose can never point outside the root. Listings are sorted by name, so every lookup
// and clean-up gives the same answer on every file system.

#include "help/HelpDescription.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace help {

struct HelpCacheEntry {
    std::string appVersion;
    std::int64_t helpVersion = 0;
    std::string locale;
    std::string folder;  // the absolute path
    friend bool operator==(const HelpCacheEntry&, const HelpCacheEntry&) = default;
};

struct HelpCacheLookup {
    bool isCurrent = false;
    bool isAvailable = false;
    std::optional<std::string> folder;
    friend bool operator==(const HelpCacheLookup&, const HelpCacheLookup&) = default;
};

class HelpCache {
public:
    explicit HelpCache(std::string root) : m_root(std::move(root)) {}

    const std::string& root() const { return m_root; }
    // The folder for one manual; absent when a part is not a safe name part.
    std::optional<std::string> folderFor(std::int64_t helpVersion, const std::string& appVersion,
                                         const std::string& locale) const;
    // The manual folders in the root, sorted by name; anything else is ignored.
    std::vector<HelpCacheEntry> entries() const;
    // Which cached manual to open for this major version and language. `currentHelpVersion` is -1
    // and `userLanguageListed` false when no description could be read.
    HelpCacheLookup lookup(const std::string& majorVersion, const std::string& userLanguage,
                           std::int64_t currentHelpVersion, bool userLanguageListed) const;
    // Removes every manual folder of another major version or another help version.
    void removeAllBut(const std::string& majorVersion, std::int64_t helpVersion) const;

private:
    std::string m_root;
};

} // namespace help
