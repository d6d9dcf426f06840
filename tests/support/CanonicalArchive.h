#pragma once

// Two model objects made alike by separate code paths (a parallel run and the same work one
// after another) agree when their archives agree, except for what every new object draws anew:
// unique identifiers (any string holding a UUID, replaced by its order of first appearance),
// dates (the "NS.time" of every date) and the change markers of styles ("magicNumber", a random
// number drawn on every change of a style so that caches notice it), both replaced by 0. The archive is compared as the flat
// object table of the property list, written out one line per object. Header only, free of
// GoogleTest, for tests and benchmarks.

#include "platform/foundation/BinaryPropertyList.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Object.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace canonicalarchive {

inline bool holdsUUID(const std::string& text)
{
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    static constexpr int groups[] = {8, 4, 4, 4, 12};
    for (std::size_t start = 0; start + 36 <= text.size(); ++start) {
        std::size_t i = start;
        bool match = true;
        for (int g = 0; g < 5 && match; ++g) {
            for (int k = 0; k < groups[g] && match; ++k, ++i)
                match = hex(text[i]);
            if (match && g < 4)
                match = text[i++] == '-';
        }
        if (match)
            return true;
    }
    return false;
}

// The archive's object table as text, identifiers and dates made neutral; none when the object
// does not archive or the archive does not read back.
inline std::optional<std::vector<std::string>> canonicalArchiveOf(const std::shared_ptr<platform::Object>& object)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(object));
    if (!bytes)
        return std::nullopt;
    auto list = platform::BinaryPropertyList::read(*bytes);
    if (!list)
        return std::nullopt;
    std::vector<platform::PropertyListObject> objects = list->objects;

    // The values of "NS.time" keys are dates; those of "magicNumber" change markers.
    using Type = platform::PropertyListObject::Type;
    for (const auto& entry : objects) {
        if (entry.type != Type::Dictionary)
            continue;
        const std::size_t count = entry.dictionaryCount();
        for (std::size_t k = 0; k < count; ++k) {
            const auto key = entry.references[k], value = entry.references[count + k];
            if (key >= objects.size() || value >= objects.size() || objects[key].type != Type::String)
                continue;
            if (objects[key].text == "NS.time")
                objects[value].real = 0;
            else if (objects[key].text == "magicNumber")
                objects[value].integer = 0;
        }
    }

    std::map<std::string, std::size_t> identifiers;
    std::vector<std::string> lines;
    lines.reserve(objects.size() + 1);
    lines.push_back("root " + std::to_string(list->root));
    for (const auto& entry : objects) {
        std::string line = std::to_string(int(entry.type)) + " ";
        switch (entry.type) {
        case Type::Boolean:
            line += entry.boolean ? "true" : "false";
            break;
        case Type::Integer:
        case Type::Uid:
            line += std::to_string(entry.integer);
            break;
        case Type::Real32:
        case Type::Real64:
        case Type::Date: {
            char text[64];
            const auto end = std::to_chars(text, text + sizeof text, entry.type == Type::Date ? 0.0 : entry.real);
            line.append(text, end.ptr);
            break;
        }
        case Type::String:
            if (holdsUUID(entry.text)) {
                auto [found, inserted] = identifiers.try_emplace(entry.text, identifiers.size());
                line += "ID#" + std::to_string(found->second);
            } else {
                line += entry.text;
            }
            break;
        case Type::Data:
            line += "data " + std::to_string(entry.data.size()) + ":";
            for (std::uint8_t byte : entry.data)
                line += std::to_string(byte) + ",";
            break;
        case Type::Array:
        case Type::Dictionary:
            for (auto reference : entry.references)
                line += std::to_string(reference) + ",";
            break;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace canonicalarchive
