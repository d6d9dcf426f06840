#pragma once

// A presentation property of one SVG element. As SVG defines it, a declaration in the element's
// "style" attribute wins over the presentation attribute of the same name; values are trimmed.

#include "core/io/MNSVGImporter.h"
#include "platform/xml/XMLElement.h"

#include <map>
#include <optional>
#include <string>

class MNSVGElementProperties {
public:
    explicit MNSVGElementProperties(const platform::XMLElement& element)
        : m_element(element), m_style(MNSVGImporter::cssStringToKeyValues(element.attributeForName("style").value_or("")))
    {
    }

    std::optional<std::string> operator()(const char* key) const
    {
        if (auto found = m_style.find(key); found != m_style.end())
            return trimmed(found->second);
        if (auto attribute = m_element.attributeForName(key))
            return trimmed(*attribute);
        return std::nullopt;
    }
    // The property when it is given and not empty.
    std::optional<std::string> nonEmpty(const char* key) const
    {
        auto value = (*this)(key);
        if (value && value->empty())
            return std::nullopt;
        return value;
    }

private:
    static std::string trimmed(const std::string& text)
    {
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            return {};
        const auto last = text.find_last_not_of(" \t\r\n");
        return text.substr(first, last - first + 1);
    }

    const platform::XMLElement& m_element;
    std::map<std::string, std::string> m_style;
};
