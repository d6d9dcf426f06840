// SVG "rect" elements: the unit square sized and placed, all corners rounded by the larger of
// "rx" and "ry".

#include "core/io/MNSVGImporter.h"
#include "core/objects/MNRectObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>

void MNRectObject::importPropertiesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                 MNSVGImporter& importer)
{
    MNBaseConfigureablePathBasedRectObject::importPropertiesFromSVGElementWithSVGImporter(element, importer);
    auto number = [&](const char* key) { return importer.canvasFloatValueFromString(element.attributeForName(key).value_or("")); };
    const float width = number("width"), height = number("height");
    const float x = number("x"), y = number("y");
    const float rx = number("rx"), ry = number("ry");
    if (width > 0 && height > 0)
        setScale(platform::Size(width, height));
    if (x != 0 || y != 0)
        setPosition(platform::Point(x, y));
    const double radius = std::max(rx, ry);
    setEdgeRadius_leftTop(radius);
    setEdgeRadius_leftBottom(radius);
    setEdgeRadius_rightTop(radius);
    setEdgeRadius_rightBottom(radius);
}

void MNRectObject::accomodateFinalSVGScaleWithSVGImporter(double scale, MNSVGImporter& importer)
{
    MNBaseConfigureablePathBasedRectObject::accomodateFinalSVGScaleWithSVGImporter(scale, importer);
    // Read all four first: with the corners locked together, setting one sets them all.
    const double leftTop = edgeRadius_leftTop() * scale, leftBottom = edgeRadius_leftBottom() * scale;
    const double rightTop = edgeRadius_rightTop() * scale, rightBottom = edgeRadius_rightBottom() * scale;
    setEdgeRadius_leftTop(leftTop);
    setEdgeRadius_leftBottom(leftBottom);
    setEdgeRadius_rightTop(rightTop);
    setEdgeRadius_rightBottom(rightBottom);
}
