// The SVG import every object shares: name, opacity and visibility, the element's transform,
// and the fill and stroke the element asks for, kept until the whole drawing is read.

#include "core/filters/MNFilterCollection.h"
#include "core/filters/fills/MNBaseBorderFilter.h"
#include "core/io/MNSVGImportDescriptions.h"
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

std::string trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// Opacities are fractions: "50%" is 0.5, and whatever is written stays within 0 ... 1.
double opacityFromText(std::string_view text)
{
    const double value = MNSVGImporter::relativeFloatFromPercentage(text);
    // The finite test has to come before the clamp, because std::clamp lets NaN through.
    // Unreadable numbers therefore count as opaque, while "150%" becomes 1 and "-0.2" becomes 0.
    return std::clamp(std::isfinite(value) ? value : 1.0, 0.0, 1.0);
}

// A property from the attribute, else from the inline style.
struct ElementProperties {
    // Held by reference, so this helper must not outlive the element it was made for.
    const platform::XMLElement& element;
    std::map<std::string, std::string> style;

    std::optional<std::string> operator()(const char* key) const
    {
        // An attribute that is present but empty still wins over the style and comes back as an
        // empty string. That is why callers test for empty as well as for missing.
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
    // An empty id keeps the name the object already has.
    if (auto identifier = element.attributeForName("id"); identifier && !identifier->empty())
        setUserName(*identifier);
    if (auto opacity = property("opacity"); opacity && !opacity->empty())
        setOpacity(static_cast<float>(opacityFromText(*opacity)));
    const auto display = property.style.find("display");
    // Called for each element, so one whose style has no "display" entry is switched on, not left
    // as it was.
    setEnabled(!(display != property.style.end() && lowercase(display->second) == "none"));
}

void MNBaseObject::evaluateTransformsFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                   MNSVGImporter& importer)
{
    const std::string text = element.attributeForName("transform").value_or("");
    if (text.empty())
        return;
    const platform::AffineTransform transform = importer.transformFromSVGTransformString(text);
    // An identity transform is skipped, leaving the object's placement untouched.
    if (!platform::transformIsIdentity(transform))
        transformUsingAffineTransform(transform);
}

// Answers the fill first, then the stroke. A null description means the element said nothing
// usable, so a surrounding group may still supply the paint; a description with "none" set is a
// definite answer and keeps the group's paint out. Callers have to keep the two apart.
std::pair<std::shared_ptr<MNSVGPaintDescription>, std::shared_ptr<MNSVGPaintDescription>>
MNBaseObject::parseFillsAndStrokesFromSVGElementWithSVGImporter(const platform::XMLElement& element, MNSVGImporter& importer)
{
    const ElementProperties property{element, MNSVGImporter::cssStringToKeyValues(element.attributeForName("style").value_or(""))};
    auto paintText = [&](const char* key) {
        if (auto attribute = element.attributeForName(key))
            return trimmed(*attribute);
        auto found = property.style.find(key);
        return found == property.style.end() ? std::string() : found->second;
    };
    const std::string fillText = paintText("fill");
    const std::string strokeText = paintText("stroke");
    if (fillText.empty() && strokeText.empty())
        return {nullptr, nullptr};

    // A colour with its opacity, a definition, or nothing for a text that is neither.
    auto paint = [&](const std::string& text, const char* opacityKey) -> std::shared_ptr<MNSVGPaintDescription> {
        // A prefix test: rfind starting at 0 can match only at the beginning of the text.
        if (text.rfind("url(", 0) == 0) {
            std::string identifier = MNSVGImporter::parseContentFromURLStatement(text).value_or("");
            // Definitions are looked up by bare id, so "#gradient" becomes "gradient". An id the
            // importer doesn't know gives null, which counts as nothing said, not as "none".
            identifier.erase(std::remove(identifier.begin(), identifier.end(), '#'), identifier.end());
            auto definition = importer.defInformationForID(identifier);
            if (!definition)
                return nullptr;
            auto made = std::make_shared<MNSVGPaintDescription>();
            made->definition = definition;
            return made;
        }
        auto color = MNSVGImporter::platformColorFromSVGColorProperty(text);
        if (!color)
            return nullptr;
        // Only plain colours take the opacity property; a definition has returned above. Without a
        // usable value the colour keeps the alpha its own text gave it.
        if (auto opacity = property(opacityKey); opacity && !opacity->empty())
            color->components[3] = opacityFromText(*opacity);
        auto made = std::make_shared<MNSVGPaintDescription>();
        made->color = color;
        return made;
    };

    std::shared_ptr<MNSVGPaintDescription> fill;
    if (!fillText.empty()) {
        // Tested before paint() is asked, since paint() answers null for text it can't read and
        // the explicit "none" would be lost.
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
        // Width and dashes are read only when there is a stroke to carry them. A missing width
        // leaves the description's default.
        if (stroke && !stroke->none) {
            if (auto width = property("stroke-width"); width && !width->empty())
                stroke->strokeWidth = std::max(0.0f, importer.canvasFloatValueFromString(*width));
            if (auto dashes = property("stroke-dasharray"); dashes && !dashes->empty()) {
                std::vector<double> lengths;
                // Negative lengths become 0 but keep their place, so the alternation of dash and
                // gap holds: "5,-2" gives 5 and 0.
                for (float length : importer.parseNumberComponentsString(*dashes))
                    lengths.push_back(std::max(0.0f, length));
                // A pattern without any length draws nothing: no dash at all.
                if (std::any_of(lengths.begin(), lengths.end(), [](double length) { return length > 0; }))
                    stroke->strokeDasharray = std::move(lengths);
            }
        }
    }
    return {fill, stroke};
}

void MNBaseObject::importFillsAndStrokesFromSVGElementWithSVGImporter(const platform::XMLElement& element,
                                                                      MNSVGImporter& importer)
{
    auto [fill, stroke] = parseFillsAndStrokesFromSVGElementWithSVGImporter(element, importer);
    if (!fill && !stroke)
        return;
    // The call is virtual: a plain object records the paints for itself, a group passes them to
    // its members.
    proposeSVGFillAndStrokeFromOriginatingObjectWithSVGImporter(fill, stroke, nullptr, importer);
}

void MNBaseObject::proposeSVGFillAndStrokeFromOriginatingObjectWithSVGImporter(
    const std::shared_ptr<MNSVGPaintDescription>& fill, const std::shared_ptr<MNSVGPaintDescription>& stroke,
    const std::shared_ptr<MNBaseObject>&, MNSVGImporter& importer)
{
    if (!fill && !stroke)
        return;
    // A reference into the importer's store, keyed by this object, so the assignments below are
    // what postprocessing later finds.
    auto& information = importer.informationForObjectCreatingIt(sharedBaseObject());
    // The first proposal wins, separately for fill and stroke. An element's own paint must
    // therefore be proposed before its group's: a member that recorded a red fill and no stroke
    // keeps the red and takes only the group's stroke.
    if (fill && !information.fill)
        information.fill = fill;
    if (stroke && !information.stroke)
        information.stroke = stroke;
}

void MNBaseObject::postprocessAfterSVGImportWithSVGImporter(MNSVGImporter& importer)
{
    // Paints become filters only here. Run it once all proposals are in, because a group can still
    // fill empty places until then.
    applyFilterAndStrokeFromFurtherInformationStoreWithSVGImporter(importer);
}

void MNBaseObject::accomodateFinalSVGScaleWithSVGImporter(double scale, MNSVGImporter&)
{
    if (!filterCollection())
        return;
    for (const auto& filter : filterCollection()->filters()) {
        // Only border filters hold lengths that are adjusted here; other filters pass unchanged.
        // The factor multiplies the current radii, so a radius of 4 at scale 0.5 becomes 2, and a
        // second call would halve it again.
        if (auto border = std::dynamic_pointer_cast<MNBaseBorderFilter>(filter)) {
            border->setRadius(static_cast<float>(border->radius() * scale));
            border->setInnerRadius(static_cast<float>(border->innerRadius() * scale));
        }
    }
}
