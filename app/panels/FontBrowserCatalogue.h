#pragma once

// What the font browser lists: every installed font that opens, in the order of its cleaned
// PostScript name, with the texts the browser shows and the upper-cased names the search
// compares against. Loading opens the faces in parallel once; every later search is a plain
// scan of the loaded list, quick enough to run on each keystroke.
//
// No Qt here: the panel turns the entries into browser items.

#include "platform/text/Font.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class FontBrowserCatalogue
{
public:
    struct Entry {
        std::string postScriptName;
        std::string familyName;
        // The family as its group header shows it.
        std::string cleanedFamilyName;
        // The name under the thumbnail: the display name without the family in front of it.
        std::string itemName;
        std::string upperDisplayName;
        std::string upperFamilyName;
        // At the size the browser's items hold (30 points).
        platform::Font font;
    };
    // One row of the browser: a family header (entry is the first font of its run) or a font.
    struct Row {
        bool isFamilyHeader = false;
        std::size_t entry = 0;
    };

    static constexpr double kItemFontSize = 30;

    // Opens the fonts in parallel, on the workers the process allows. Names beginning with "."
    // are left out, and so is a font that does not open. `normalLabel` names a font whose display name is just its family.
    static FontBrowserCatalogue load(const std::vector<platform::InstalledFont>& fonts, const std::string& normalLabel);
    // Every installed font (Font::installedFonts).
    static FontBrowserCatalogue loadInstalled(const std::string& normalLabel);
    // The installed fonts, loaded on the first call (main thread); the font index itself is read
    // once per process, so a later load would list the same fonts. Never changes afterwards, so
    // workers may read it.
    static const FontBrowserCatalogue& shared(const std::string& normalLabel);

    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* entryWithPostScriptName(std::string_view name) const;
    // Headers and fonts for a search text, in catalogue order: a header before every run of a
    // family's fonts.
    std::vector<Row> rowsForSearch(std::string_view search) const;

    // An empty search keeps every font. Otherwise every non-empty word of the upper-cased search
    // (split at single blanks) must occur in the upper-cased display name or family.
    static bool shouldIncludeFont(std::string_view upperDisplayName, std::string_view upperFamilyName,
                                  std::string_view search);
    // What the thumbnail shows for a font: the display name with a leading family removed and
    // cleaned, or `normalLabel` when nothing is left.
    static std::string itemNameFor(std::string_view displayName, std::string_view familyName,
                                   const std::string& normalLabel);
    static std::string upperCased(std::string_view text);

private:
    std::vector<Entry> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_indexByPostScriptName;
};
