// SVG "circle" and "ellipse" elements: the square around the centre, the radii to each side.

#include "core/io/MNSVGImporter.h"
#include "core/objects/MNEllipseObject.h"
#include "platform/xml/XMLElement.h"

void MNEllipseObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                    MNSVGImporter& importer)
{
    MNBaseConfigureablePathBasedRectObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    auto number = [&](const char* key) { return importer.canvasFloatValueFromString(element.attributeForName(key).value_or("")); };
    // These radii stand when the element has neither "r" nor both "rx" and "ry". A present "r"
    // wins over the pair.
    double rx = 100, ry = 100;
    if (element.hasAttribute("r")) {
        rx = ry = number("r");
    } else if (element.hasAttribute("rx") && element.hasAttribute("ry")) {
        rx = number("rx");
        ry = number("ry");
    }
    const double cx = number("cx"), cy = number("cy");
    // The position is the corner of the bounding box, not the centre: cx 50, cy 40 and r 20 give
    // the position 30, 20 and a size of 40 by 40.
    setPosition(platform::Point(cx - rx, cy - ry));
    setScale(platform::Size(2 * rx, 2 * ry));
}
