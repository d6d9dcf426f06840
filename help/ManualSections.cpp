#include "help/ManualSections.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace help {

std::optional<ManualInfo> ManualInfo::parse(std::string_view json)
{
    if (json.size() > kMaximumInfoFileBytes)
        return std::nullopt;
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return std::nullopt;
    const auto map = root.find("identifierToSectionPrefixMap");
    if (map == root.end() || !map->is_object())
        return std::nullopt;
    ManualInfo info;
    for (const auto& [identifier, prefix] : map->items())
        if (prefix.is_string())
            info.identifierToSectionPrefix.emplace_back(identifier, prefix.get<std::string>());
    return info;
}

std::optional<ManualInfo> ManualInfo::readFromFolder(const std::string& folder)
{
    const auto path = std::filesystem::path(folder) / "info.json";
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaximumInfoFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

const std::string* ManualInfo::prefixFor(std::string_view identifier) const
{
    for (const auto& [name, prefix] : identifierToSectionPrefix)
        if (name == identifier)
            return &prefix;
    return nullptr;
}

const OutlineItem* findSectionForPrefix(std::string_view prefix, const OutlineItem& outline)
{
    std::string_view label = outline.label;
    if (label.starts_with("Chapter") && label.size() > 8)
        label.remove_prefix(8);
    if (!label.empty() && label.starts_with(prefix))
        return &outline;
    for (const OutlineItem& child : outline.children)
        if (const OutlineItem* found = findSectionForPrefix(prefix, child))
            return found;
    return nullptr;
}

} // namespace help
