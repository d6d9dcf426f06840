// What rectangles, circles and ellipses, lines and images read of their SVG elements, after the
// properties every object reads (name, opacity, visibility).

#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImporter.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/Base64.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <string_view>

void MNSVGImporter::importObjectPropertiesFromSVGElement(const std::shared_ptr<MNBaseObject>& object,
                                                         const platform::XMLElement& element)
{
    // The common properties, and everything a path or a text reads.
    object->importPropertiesFromSVGElementWithSVGImporter(element, *this);
    if (auto rect = std::dynamic_pointer_cast<MNRectObject>(object))
        importRectObjectPropertiesFromSVGElement(*rect, element);
    else if (auto ellipse = std::dynamic_pointer_cast<MNEllipseObject>(object))
        importEllipseObjectPropertiesFromSVGElement(*ellipse, element);
    else if (auto line = std::dynamic_pointer_cast<MNLineObject>(object))
        importLineObjectPropertiesFromSVGElement(*line, element);
    else if (auto image = std::dynamic_pointer_cast<MNImageObject>(object))
        importImageObjectPropertiesFromSVGElement(*image, element);
}

// Rectangles: the unit square sized and placed, all corners rounded by the larger of "rx" and "ry".
void MNSVGImporter::importRectObjectPropertiesFromSVGElement(MNRectObject& rect, const platform::XMLElement& element)
{
    auto number = [&](const char* key, LengthDirection direction) {
        return lengthFromString(element.attributeForName(key).value_or(""), direction);
    };
    const float width = number("width", LengthDirection::Horizontal), height = number("height", LengthDirection::Vertical);
    const float x = number("x", LengthDirection::Horizontal), y = number("y", LengthDirection::Vertical);
    const float rx = number("rx", LengthDirection::Horizontal), ry = number("ry", LengthDirection::Vertical);
    if (width > 0 && height > 0)
        rect.setScale(platform::Size(width, height));
    if (x != 0 || y != 0)
        rect.setPosition(platform::Point(x, y));
    const double radius = std::max(rx, ry);
    rect.setEdgeRadius_leftTop(radius);
    rect.setEdgeRadius_leftBottom(radius);
    rect.setEdgeRadius_rightTop(radius);
    rect.setEdgeRadius_rightBottom(radius);
}

// Circles and ellipses: the square around the centre, the radii to each side.
void MNSVGImporter::importEllipseObjectPropertiesFromSVGElement(MNEllipseObject& ellipse, const platform::XMLElement& element)
{
    auto number = [&](const char* key, LengthDirection direction) {
        return lengthFromString(element.attributeForName(key).value_or(""), direction);
    };
    double rx = 100, ry = 100;
    if (element.hasAttribute("r")) {
        rx = ry = number("r", LengthDirection::Diagonal);
    } else if (element.hasAttribute("rx") && element.hasAttribute("ry")) {
        rx = number("rx", LengthDirection::Horizontal);
        ry = number("ry", LengthDirection::Vertical);
    }
    const double cx = number("cx", LengthDirection::Horizontal), cy = number("cy", LengthDirection::Vertical);
    ellipse.setPosition(platform::Point(cx - rx, cy - ry));
    ellipse.setScale(platform::Size(2 * rx, 2 * ry));
}

// Lines: the two end points, the width of the "stroke-width" attribute and the cap.
void MNSVGImporter::importLineObjectPropertiesFromSVGElement(MNLineObject& line, const platform::XMLElement& element)
{
    auto number = [&](const char* key, LengthDirection direction) {
        return lengthFromString(element.attributeForName(key).value_or(""), direction);
    };
    line.setFromPoint(platform::Point(number("x1", LengthDirection::Horizontal), number("y1", LengthDirection::Vertical)));
    line.setToPoint(platform::Point(number("x2", LengthDirection::Horizontal), number("y2", LengthDirection::Vertical)));
    // The style's width wins over the attribute, as for every other property.
    const MNSVGElementProperties property(element);
    const std::string width = property("stroke-width").value_or("");
    line.setWidth(width.empty() ? 1.0f : std::clamp(lengthFromString(width), 0.0f, MNLineObject::kMaximumDecodedWidth));
    const std::optional<std::string> cap = property("stroke-linecap");
    if (cap == "butt")
        line.setLineCap(0);
    else if (cap == "round")
        line.setLineCap(1);
    else if (cap == "square")
        line.setLineCap(2);
}

// Images: only pictures embedded as PNG or JPEG data addresses are read, within the import's
// pixel budget. A reference to a file or a web address is never followed; the image object then
// stays without picture.
void MNSVGImporter::importImageObjectPropertiesFromSVGElement(MNImageObject& image, const platform::XMLElement& element)
{
    auto number = [&](const char* key, LengthDirection direction) {
        return lengthFromString(element.attributeForName(key).value_or(""), direction);
    };
    const double x = number("x", LengthDirection::Horizontal), y = number("y", LengthDirection::Vertical);
    const double width = number("width", LengthDirection::Horizontal), height = number("height", LengthDirection::Vertical);
    // Stored upside down: the import's final flip turns it upright.
    image.setPosition(platform::Point(x, y + height));
    image.setScale(platform::Size(width, -height));

    std::string reference = element.attributeForName("xlink:href").value_or("");
    if (reference.empty())
        reference = element.attributeForName("href").value_or("");
    platform::ImageFileType expected = platform::ImageFileType::Unknown;
    std::string_view payload(reference);
    // "image/jpeg" is the registered name; "image/jpg" is what some writers use.
    using Prefix = std::pair<std::string_view, platform::ImageFileType>;
    for (const Prefix& prefix : {Prefix{"data:image/png;base64,", platform::ImageFileType::PNG},
                                 Prefix{"data:image/jpg;base64,", platform::ImageFileType::JPEG},
                                 Prefix{"data:image/jpeg;base64,", platform::ImageFileType::JPEG}}) {
        if (payload.substr(0, prefix.first.size()) == prefix.first) {
            expected = prefix.second;
            payload.remove_prefix(prefix.first.size());
            break;
        }
    }
    if (expected == platform::ImageFileType::Unknown)
        return;
    const auto bytes = platform::base64DecodedBytes(payload);
    if (!bytes || platform::ImageDecoder::sniffFileType(bytes->data(), bytes->size()) != expected)
        return;
    // The decoder refuses a picture beyond the budget before it allocates anything.
    const std::uint64_t pixels = std::min(kMaximumImagePixels, remainingImagePixels());
    platform::ImageDecodeOptions options;
    options.memoryBudget = static_cast<std::size_t>(pixels * 4);
    auto decoded = platform::ImageDecoder::decodeData(*bytes, options);
    if (!decoded || decoded->image.isNull())
        return;
    noteDecodedImagePixels(static_cast<std::uint64_t>(decoded->image.width()) *
                           static_cast<std::uint64_t>(decoded->image.height()));
    image.setImageRef(decoded->image);
}
