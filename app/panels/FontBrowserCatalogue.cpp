/*
 * Turns the installed fonts into a sorted list and answers searches on it with rows of family
 * headers and fonts. Loading filters and sorts the names first, then opens the faces on workers,
 * then packs those that opened into the entries and the name index. Rows and index refer to
 * entries by position, so the entries must not be reordered or removed once loaded. Searches only
 * read, and compare upper-cased text on both sides.
 */
#include "app/panels/FontBrowserCatalogue.h"

#include "core/helpers/HVFontsHelper.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <optional>

namespace {

std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string FontBrowserCatalogue::upperCased(std::string_view text)
{
    // Bytes of multi-byte characters stay as they are: font names that need more than ASCII
    // case folding are matched exactly in those characters.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

namespace {

// The words a font must contain; two blanks in a row give an empty word, which every font
// contains, so it is dropped here.
std::vector<std::string> searchWords(std::string_view search)
{
    std::vector<std::string> words;
    const std::string upper = FontBrowserCatalogue::upperCased(search);
    std::size_t start = 0;
    // "BOLD  IT" shows the steps: the blank at 4 gives "BOLD", the blank at 5 equals start and
    // gives nothing, and the missing third blank becomes the length 8, giving "IT". Start is then
    // 9 and the loop ends. An empty search gives no words.
    while (start <= upper.size()) {
        const std::size_t blank = std::min(upper.find(' ', start), upper.size());
        if (blank > start)
            words.push_back(upper.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

bool containsEveryWord(std::string_view upperDisplayName, std::string_view upperFamilyName,
                       const std::vector<std::string>& words)
{
    // Words may match in different names: "HELV BOLD" finds a font with HELV in its family and
    // BOLD only in its display name. No words at all match every font.
    for (const std::string& word : words)
        if (upperDisplayName.find(word) == std::string_view::npos && upperFamilyName.find(word) == std::string_view::npos)
            return false;
    return true;
}

} // namespace

bool FontBrowserCatalogue::shouldIncludeFont(std::string_view upperDisplayName, std::string_view upperFamilyName,
                                             std::string_view search)
{
    return search.empty() || containsEveryWord(upperDisplayName, upperFamilyName, searchWords(search));
}

std::string FontBrowserCatalogue::itemNameFor(std::string_view displayName, std::string_view familyName,
                                              const std::string& normalLabel)
{
    std::string_view rest = displayName;
    // The comparison is exact, case included. "Helvetica Bold" in family "Helvetica" leaves "
    // Bold"; a display name that does not begin with the family stays whole.
    if (!familyName.empty() && rest.substr(0, familyName.size()) == familyName)
        rest.remove_prefix(familyName.size());
    // The blank that separated family and style would otherwise lead the label.
    const std::string cleaned(trimmedBlanks(HVFontsHelper::cleanupFontNameOrFamilyName(rest)));
    return cleaned.empty() ? normalLabel : cleaned;
}

FontBrowserCatalogue FontBrowserCatalogue::load(const std::vector<platform::InstalledFont>& fonts,
                                                const std::string& normalLabel)
{
    struct Candidate {
        const platform::InstalledFont* installed;
        std::string sortKey;
    };
    // Candidates point into `fonts`, which outlives them here, and keep their cleaned name so that
    // sorting does not clean it again for each comparison.
    std::vector<Candidate> candidates;
    candidates.reserve(fonts.size());
    for (const auto& font : fonts)
        if (!font.postScriptName.empty() && font.postScriptName.front() != '.')
            candidates.push_back({&font, HVFontsHelper::cleanupFontNameOrFamilyName(font.postScriptName)});
    // Stable, so names that clean to the same text keep the installed order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.sortKey < b.sortKey; });

    // Opening a face reads its file: the slow part, and independent per font.
    std::vector<std::optional<Entry>> opened(candidates.size());
    // Each call writes only its own slot, so the workers need no lock and the sorted order
    // survives whatever order they finish in. A font that is turned down leaves its slot empty.
    // The loop below needs every call finished when apply returns.
    platform::Dispatch::apply(candidates.size(), [&](std::size_t i) {
        const platform::InstalledFont& installed = *candidates[i].installed;
        auto font = platform::Font::withName(installed.postScriptName, kItemFontSize);
        // A name that answers with another face (an alias of a missing font) is not this font.
        if (!font || font->facePostScriptName() != installed.postScriptName)
            return;
        Entry entry{installed.postScriptName,
                    font->familyName(),
                    HVFontsHelper::cleanupFontNameOrFamilyName(font->familyName()),
                    itemNameFor(font->displayName(), font->familyName(), normalLabel),
                    upperCased(font->displayName()),
                    upperCased(font->familyName()),
                    *font};
        opened[i] = std::move(entry);
    });

    FontBrowserCatalogue catalogue;
    catalogue.m_entries.reserve(opened.size());
    for (auto& entry : opened)
        if (entry) {
            // The size before push_back is the position the entry is about to take. If a
            // PostScript name occurs twice, emplace keeps the first position, though both entries
            // stay in the list.
            catalogue.m_indexByPostScriptName.emplace(entry->postScriptName, catalogue.m_entries.size());
            catalogue.m_entries.push_back(std::move(*entry));
        }
    return catalogue;
}

const FontBrowserCatalogue& FontBrowserCatalogue::shared(const std::string& normalLabel)
{
    // Only the first call's label is used; later calls get the same catalogue whatever they pass.
    static const FontBrowserCatalogue catalogue = loadInstalled(normalLabel);
    return catalogue;
}

const FontBrowserCatalogue::Entry* FontBrowserCatalogue::entryWithPostScriptName(std::string_view name) const
{
    const auto found = m_indexByPostScriptName.find(name);
    return found == m_indexByPostScriptName.end() ? nullptr : &m_entries[found->second];
}

FontBrowserCatalogue FontBrowserCatalogue::loadInstalled(const std::string& normalLabel)
{
    return load(platform::Font::installedFonts(), normalLabel);
}

std::vector<FontBrowserCatalogue::Row> FontBrowserCatalogue::rowsForSearch(std::string_view search) const
{
    std::vector<Row> rows;
    // Room for the worst case, a header in front of every font.
    rows.reserve(m_entries.size() * 2);
    const std::vector<std::string> words = searchWords(search);
    const std::string* previousFamily = nullptr;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (!containsEveryWord(entry.upperDisplayName, entry.upperFamilyName, words))
            continue;
        // The comparison is with the last font shown, not the last one scanned, so fonts the
        // search hides do not split a run. A family whose fonts are not neighbours in the sort
        // order gets a header for each run.
        if (!previousFamily || *previousFamily != entry.familyName)
            rows.push_back({true, i});
        previousFamily = &entry.familyName;
        rows.push_back({false, i});
    }
    return rows;
}
