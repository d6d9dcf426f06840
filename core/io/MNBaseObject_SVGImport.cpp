// The SVG import every object shares: name, opacity and visibility.

#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A property from the attribute, else from the inline style.
struct ElementProperties {
    const platform::XMLElement& element;
    std::map<std::string, std::string> style;

    std::optional<std::string> operator()(const char* key) const
    {
        if (auto attribute = element.attributeForName(key))
            return attribute;
        auto found = style.find(key);
        return found == style.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
};
} // namespace

void MNBaseObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element, MNSVGImporter&)
{
    const ElementProperties property{element, MNSVGImporter::cssStringToKeyValues(element.attributeForName("style").value_or(""))};
    if (auto identifier = element.attributeForName("id"); identifier && !identifier->empty())
        setUserName(*identifier);
    if (auto opacity = property("opacity"); opacity && !opacity->empty())
        setOpacity(static_cast<float>(MNSVGImporter::opacityFromText(*opacity)));
    const auto display = property.style.find("display");
    setEnabled(!(display != property.style.end() && lowercase(display->second) == "none"));
}

