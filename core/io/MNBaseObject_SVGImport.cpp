// The SVG import every object shares: name, opacity and visibility.

#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
std::string lowercase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each byte goes through
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void MNBaseObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element, MNSVGImporter&)
{
    const MNSVGElementProperties property(element);
    // A missing or empty id leaves the user name as it was.
    if (auto identifier = element.attributeForName("id"); identifier && !identifier->empty())
        setUserName(*identifier);
    if (auto opacity = property.nonEmpty("opacity"))
        setOpacity(static_cast<float>(MNSVGImporter::opacityFromText(*opacity)));
    // The state is set on each import, so an absent display enables the object; case is ignored,
    // and NONE disables it like none.
    const auto display = property("display");
    setEnabled(!(display && lowercase(*display) == "none"));
}

