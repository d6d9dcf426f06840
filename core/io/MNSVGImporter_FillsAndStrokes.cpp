// The fill and stroke an element asks for, the element's transform, and how fills and strokes
// travel through groups: the nearest element wins. Once the whole drawing is read the kept
// descriptions become filters (MNSVGImporter_ApplyFillsAndStrokes.cpp); once it is placed,
// widths and radii follow the final scale.

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImportDescriptions.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {
// The entries of a dash list, each a length with its unit.
std::vector<std::string> dashLengthTexts(const std::string& text)
{
    std::vector<std::string> entries;
    std::string current;
    for (char c : text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty())
                entries.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        entries.push_back(std::move(current));
    return entries;
}

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

double MNSVGImporter::opacityFromText(std::string_view text)
{
    // Opacities are fractions: "50%" is 0.5, and whatever is written stays within 0 ... 1.
    const double value = relativeFloatFromPercentage(text);
    return std::clamp(std::isfinite(value) ? value : 1.0, 0.0, 1.0);
}

void MNSVGImporter::evaluateTransformsFromSVGElementForObject(MNBaseObject& object, const platform::XMLElement& element)
{
    const std::string text = element.attributeForName("transform").value_or("");
    if (text.empty())
        return;
    const platform::AffineTransform transform = transformFromSVGTransformString(text);
    if (!platform::transformIsIdentity(transform))
        object.transformUsingAffineTransform(transform);
}

std::pair<std::shared_ptr<MNSVGPaintDescription>, std::shared_ptr<MNSVGPaintDescription>>
MNSVGImporter::parseFillsAndStrokesFromSVGElement(const platform::XMLElement& element)
{
    MNSVGImporter& importer = *this;
    const MNSVGElementProperties property(element);
    const std::string fillText = property("fill").value_or("");
    const std::string strokeText = property("stroke").value_or("");
    if (fillText.empty() && strokeText.empty())
        return {nullptr, nullptr};

    // A colour with its opacity, a definition, or nothing for a text that is neither.
    auto paint = [&](const std::string& text, const char* opacityKey) -> std::shared_ptr<MNSVGPaintDescription> {
        if (text.rfind("url(", 0) == 0) {
            std::string identifier = MNSVGImporter::parseContentFromURLStatement(text).value_or("");
            identifier.erase(std::remove(identifier.begin(), identifier.end(), '#'), identifier.end());
            auto definition = importer.defInformationForID(identifier);
            auto made = std::make_shared<MNSVGPaintDescription>();
            // A reference to nothing paints nothing, as SVG renderers draw it.
            if (!definition)
                made->none = true;
            made->definition = definition;
            return made;
        }
        auto color = MNSVGImporter::platformColorFromSVGColorProperty(text);
        if (!color)
            return nullptr;
        if (auto opacity = property.nonEmpty(opacityKey))
            color->components[3] = opacityFromText(*opacity);
        auto made = std::make_shared<MNSVGPaintDescription>();
        made->color = color;
        return made;
    };

    std::shared_ptr<MNSVGPaintDescription> fill;
    if (!fillText.empty()) {
        if (lowercase(fillText) == "none") {
            fill = std::make_shared<MNSVGPaintDescription>();
            fill->none = true;
        } else {
            fill = paint(fillText, "fill-opacity");
        }
    }
    std::shared_ptr<MNSVGPaintDescription> stroke;
    if (!strokeText.empty()) {
        if (lowercase(strokeText) == "none") {
            stroke = std::make_shared<MNSVGPaintDescription>();
            stroke->none = true;
        } else {
            stroke = paint(strokeText, "stroke-opacity");
        }
        if (stroke && !stroke->none) {
            if (auto width = property.nonEmpty("stroke-width"))
                stroke->strokeWidth = std::max(0.0f, importer.lengthFromString(*width));
            if (auto dashes = property.nonEmpty("stroke-dasharray")) {
                std::vector<double> lengths;
                for (const std::string& entry : dashLengthTexts(*dashes))
                    lengths.push_back(std::max(0.0f, importer.lengthFromString(entry)));
                // A pattern without any length draws nothing: no dash at all.
                if (std::any_of(lengths.begin(), lengths.end(), [](double length) { return length > 0; }))
                    stroke->strokeDasharray = std::move(lengths);
            }
        }
    }
    return {fill, stroke};
}

void MNSVGImporter::importFillsAndStrokesFromSVGElementForObject(const std::shared_ptr<MNBaseObject>& object,
                                                                 const platform::XMLElement& element)
{
    auto [fill, stroke] = parseFillsAndStrokesFromSVGElement(element);
    if (!fill && !stroke)
        return;
    proposeSVGFillAndStrokeToObject(fill, stroke, object);
}

void MNSVGImporter::proposeSVGFillAndStrokeToObject(const std::shared_ptr<MNSVGPaintDescription>& fill,
                                                    const std::shared_ptr<MNSVGPaintDescription>& stroke,
                                                    const std::shared_ptr<MNBaseObject>& object)
{
    if (!fill && !stroke)
        return;
    // A group keeps nothing itself and passes the offer on to its members.
    if (auto group = std::dynamic_pointer_cast<MNGroupObject>(object)) {
        for (const auto& member : group->subObjects())
            proposeSVGFillAndStrokeToObject(fill, stroke, member);
        return;
    }
    auto& information = informationForObjectCreatingIt(object);
    if (fill && !information.fill)
        information.fill = fill;
    if (stroke && !information.stroke)
        information.stroke = stroke;
}

void MNSVGImporter::accomodateFinalSVGScaleForObject(double scale, const std::shared_ptr<MNBaseObject>& object)
{
    if (const auto& filters = object->filterCollection()) {
        for (const auto& filter : filters->filters()) {
            if (auto border = std::dynamic_pointer_cast<MNBaseBorderFilter>(filter)) {
                border->setRadius(static_cast<float>(border->radius() * scale));
                border->setInnerRadius(static_cast<float>(border->innerRadius() * scale));
            }
        }
    }
    if (auto rect = std::dynamic_pointer_cast<MNRectObject>(object)) {
        // Read all four first: with the corners locked together, setting one sets them all.
        const double leftTop = rect->edgeRadius_leftTop() * scale, leftBottom = rect->edgeRadius_leftBottom() * scale;
        const double rightTop = rect->edgeRadius_rightTop() * scale, rightBottom = rect->edgeRadius_rightBottom() * scale;
        rect->setEdgeRadius_leftTop(leftTop);
        rect->setEdgeRadius_leftBottom(leftBottom);
        rect->setEdgeRadius_rightTop(rightTop);
        rect->setEdgeRadius_rightBottom(rightBottom);
    } else if (auto line = std::dynamic_pointer_cast<MNLineObject>(object)) {
        line->setWidth(std::clamp(static_cast<float>(line->width() * scale), 0.0f, MNLineObject::kMaximumDecodedWidth));
    }
    // A shape drawn as its outline is as wide as the rest of the drawing is scaled.
    if (auto shape = std::dynamic_pointer_cast<MNBaseConfigureablePathBasedRectObject>(object))
        shape->setStrokeLineWidth(static_cast<float>(shape->strokeLineWidth() * scale));
    // Paths and texts adapt their own stroke widths.
    object->accomodateFinalSVGScaleWithSVGImporter(scale, *this);
}
