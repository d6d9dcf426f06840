// SVG "line" elements: the two end points, the width of the "stroke-width" attribute and the cap.

#include "core/io/MNSVGImporter.h"
#include "core/objects/MNLineObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>

void MNLineObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                 MNSVGImporter& importer)
{
    MNEndPointObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    auto number = [&](const char* key) { return importer.canvasFloatValueFromString(element.attributeForName(key).value_or("")); };
    setFromPoint(platform::Point(number("x1"), number("y1")));
    setToPoint(platform::Point(number("x2"), number("y2")));
    // The attribute alone: a width given in the style leaves the line as it is.
    const std::string width = element.attributeForName("stroke-width").value_or("");
    // A missing or empty width means 1. A negative one becomes 0, and large ones stop at the same
    // maximum that applies after the final scaling.
    setWidth(width.empty() ? 1.0f : std::clamp(importer.canvasFloatValueFromString(width), 0.0f, kMaximumDecodedWidth));
    std::optional<std::string> cap = element.attributeForName("stroke-linecap");
    // The cap, unlike the width, falls back to the inline style when the attribute is missing.
    if (!cap) {
        const auto style = MNSVGImporter::cssStringToKeyValues(element.attributeForName("style").value_or(""));
        if (auto found = style.find("stroke-linecap"); found != style.end())
            cap = found->second;
    }
    // A cap that is missing or has another value matches none of these and leaves the object's
    // current cap.
    if (cap == "butt")
        setLineCap(0);
    else if (cap == "round")
        setLineCap(1);
    else if (cap == "square")
        setLineCap(2);
}

void MNLineObject::accomodateFinalSVGScaleWithSVGImporter(double scale, MNSVGImporter& importer)
{
    MNEndPointObject::accomodateFinalSVGScaleWithSVGImporter(scale, importer);
    // Clamped again, since scaling up can push a width that was in range past the maximum: 4 at
    // scale 0.25 simply becomes 1.
    setWidth(std::clamp(static_cast<float>(width() * scale), 0.0f, kMaximumDecodedWidth));
}
