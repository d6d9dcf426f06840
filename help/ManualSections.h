#pragma once

// Places in a manual by section identifier. Each manual folder holds "info.json", which maps the
// application's section identifiers to the beginning of an outline label; the outline is then
// searched depth first for the first label with that beginning ("Chapter " is skipped, so
// "Chapter 3 Colours" answers to "3 Col").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace help {

inline constexpr std::size_t kMaximumInfoFileBytes = std::size_t(1) << 20;

struct OutlineItem {
    std::string label;
    int page = 0;              // zero-based
    double x = 0, y = 0;       // the place on the page, in points from its top left
    std::vector<OutlineItem> children;
};

struct ManualInfo {
    std::vector<std::pair<std::string, std::string>> identifierToSectionPrefix;
    // Absent for anything that is not an info file, or above 1 MB.
    static std::optional<ManualInfo> parse(std::string_view json);
    static std::optional<ManualInfo> readFromFolder(const std::string& folder);
    const std::string* prefixFor(std::string_view identifier) const;
};

// The first item, depth first and children in order, whose label begins with the prefix.
const OutlineItem* findSectionForPrefix(std::string_view prefix, const OutlineItem& outline);

} // namespace help

namespace help {

// A search match's words around it as the results list shows them: at most `length` characters on
// each side, line breaks flattened to blanks, cut at the far ends.
struct SearchContext {
    std::string before;
    std::string after;
};
SearchContext trimSearchContext(std::string_view before, std::string_view after, std::size_t length = 15);

} // namespace help
