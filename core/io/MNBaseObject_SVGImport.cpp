// The SVG import every object shares: name, opacity and visibility of the element.

#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>

namespace {
std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

void MNBaseObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                 MNSVGImporter& importer)
{
    const auto style = MNSVGImporter::cssStringToKeyValues(element.attributeForName("style").value_or(""));
    if (auto identifier = element.attributeForName("id"); identifier && !identifier->empty())
        setUserName(*identifier);
    std::optional<std::string> opacity = element.attributeForName("opacity");
    if (!opacity) {
        if (auto found = style.find("opacity"); found != style.end())
            opacity = found->second;
    }
    if (opacity) {
        float value = importer.canvasFloatValueFromString(*opacity);
        if (opacity->find('%') != std::string::npos)
            value /= 100.0f;
        setOpacity(std::clamp(value, 0.0f, 1.0f));
    }
    const auto display = style.find("display");
    setEnabled(!(display != style.end() && lowercase(display->second) == "none"));
}
