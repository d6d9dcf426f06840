/*
 * Finds the place in a manual for a section identifier, and shortens the text around a search
 * match. For the first, the info file turns the identifier into the beginning of a label, and a
 * recursive walk of the outline finds the item that has it. The second shares no data with the
 * first and counts UTF-8 characters, not bytes.
 */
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
    // The size is asked before reading, so a file above the limit is not loaded. A missing file
    // ends here too, through the error code.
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
    // Eight characters are the word and its blank. The prefix has to come without them: "3 Col"
    // finds "Chapter 3 Colours", "Chapter 3" does not.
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

namespace help {

namespace {

std::string flattened(std::string_view text)
{
    // Swaps one byte for one byte, so the character count stays the same.
    std::string out;
    for (char c : text)
        out.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
    return out;
}

// Keeps whole UTF-8 characters: a cut never splits one.
std::size_t characterStart(const std::string& text, std::size_t at)
{
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Counts every byte except the continuation bytes 10xxxxxx: "é" has two bytes and counts once.
std::size_t characterCount(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// The byte offset of a character counted from zero, or the text's size when there are too few: in
// "aéb" character 2 is at byte 3.
std::size_t byteOfCharacter(const std::string& text, std::size_t character)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == character)
                return i;
            ++count;
        }
    }
    return text.size();
}

} // namespace

SearchContext trimSearchContext(std::string_view before, std::string_view after, std::size_t length)
{
    std::string head = flattened(before), tail = flattened(after);
    // The head keeps its last characters: with 20 of them and a length of 15 it starts at
    // character 5. The tail keeps its first ones.
    if (const std::size_t count = characterCount(head); count > length)
        head = head.substr(characterStart(head, byteOfCharacter(head, count - length)));
    if (characterCount(tail) > length)
        tail = tail.substr(0, byteOfCharacter(tail, length));
    return {head, tail};
}

} // namespace help
