// Definitions: gradients, solid colours and reusable objects of "defs" elements, and the
// references by which one definition completes itself from another.

#include "core/io/MNSVGElementProperties.h"
#include "core/io/MNSVGImporter.h"
#include "core/model/MNBaseObject.h"
#include "platform/xml/XMLElement.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {
// Lets importDefNode compare element names without regard to capitals: "linearGradient" matches
// "lineargradient".
std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Turns a reference such as "#grad1" into the bare "grad1" under which m_definitions keeps its
// entries.
std::string withoutHashes(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return text;
}

// "xml:id" counts only when "id" is missing or empty. An empty result means the element has no
// identifier, and the callers then make no definition, since nothing could refer to it.
std::string identifierOf(const platform::XMLElement& element)
{
    std::string identifier = element.attributeForName("id").value_or("");
    if (identifier.empty())
        identifier = element.attributeForName("xml:id").value_or("");
    return identifier;
}

// "xlink:href" is asked first and wins whenever it is present. No value means the definition
// stands on its own and takes no part in resolveXLinksInDefNodes.
std::optional<std::string> referenceOf(const platform::XMLElement& element)
{
    if (auto reference = element.attributeForName("xlink:href"))
        return withoutHashes(*reference);
    if (auto reference = element.attributeForName("href"))
        return withoutHashes(*reference);
    return std::nullopt;
}

// Replaces the alpha of a copy and leaves red, green and blue alone. The finite test comes first
// because clamp would pass a NaN on; such a value becomes 1, fully opaque.
platform::Color withAlpha(platform::Color color, double alpha)
{
    color.components[3] = std::clamp(std::isfinite(alpha) ? alpha : 1.0, 0.0, 1.0);
    return color;
}
} // namespace

// An element without children gives no value instead of an empty list.
// resolveXLinkFromReferencingDefToReferencedDef depends on this difference: it fills in the stops
// of another gradient only where there are none.
std::optional<std::vector<MNSVGGradientStop>> MNSVGImporter::parseGradientStopsFromDefNode(const platform::XMLElement& element)
{
    std::vector<MNSVGGradientStop> stops;
    for (const auto& child : element.childElements()) {
        const MNSVGElementProperties fromStyle(child);
        MNSVGGradientStop stop;
        if (auto offset = child.attributeForName("offset"); offset && !offset->empty())
            stop.offset = relativeFloatFromPercentage(*offset);
        if (auto text = fromStyle.nonEmpty("stop-color"))
            stop.color = platformColorFromSVGColorProperty(*text);
        // A stop that names no colour is black, as SVG defines.
        if (!stop.color)
            stop.color = platform::Color::black();
        // Must follow the fallback to black, so that a stop with an opacity but no readable colour
        // becomes a transparent black rather than losing its opacity.
        if (auto opacity = fromStyle("stop-opacity"); opacity && stop.color)
            stop.color = withAlpha(*stop.color, static_cast<float>(relativeFloatFromPercentage(*opacity)));
        stops.push_back(stop);
    }
    if (stops.empty())
        return std::nullopt;
    return stops;
}

namespace {
// Shared by both kinds of gradient, which differ only in the type and the coordinate names they
// pass. Only what the element states is recorded; absent values stay absent so that a referenced
// gradient can supply them later.
void readGradient(MNSVGImporter& importer, const platform::XMLElement& element, MNSVGDefinition::Type type,
                  std::initializer_list<const char*> coordinates,
                  std::map<std::string, std::shared_ptr<MNSVGDefinition>>& into)
{
    const std::string identifier = identifierOf(element);
    if (identifier.empty())
        return;
    auto definition = std::make_shared<MNSVGDefinition>();
    definition->type = type;
    definition->identifier = identifier;
    // Kept as text for now, since the target may be defined further down in the drawing.
    definition->reference = referenceOf(element);
    for (const char* key : coordinates) {
        if (auto text = element.attributeForName(key); text && !text->empty())
            definition->coordinates[key] = MNSVGImporter::relativeFloatFromPercentage(*text);
    }
    if (auto units = element.attributeForName("gradientUnits"); units && !units->empty())
        definition->gradientUnits = *units;
    if (auto transform = element.attributeForName("gradientTransform"); transform && !transform->empty())
        definition->gradientTransform = importer.transformFromSVGTransformString(*transform);
    definition->stops = importer.parseGradientStopsFromDefNode(element);
    // A later definition with the same identifier replaces the earlier one.
    into[identifier] = definition;
}
} // namespace

void MNSVGImporter::parseLinearGradientFromSVGDefNode(const platform::XMLElement& element)
{
    readGradient(*this, element, MNSVGDefinition::Type::LinearGradient, {"x1", "x2", "y1", "y2"}, m_definitions);
}

void MNSVGImporter::parseRadialGradientFromSVGDefNode(const platform::XMLElement& element)
{
    readGradient(*this, element, MNSVGDefinition::Type::RadialGradient, {"cx", "cy", "fx", "fy", "r"}, m_definitions);
}

void MNSVGImporter::parseSolidColorFromSVGDefNode(const platform::XMLElement& element)
{
    const std::string identifier = identifierOf(element);
    if (identifier.empty())
        return;
    auto definition = std::make_shared<MNSVGDefinition>();
    definition->type = MNSVGDefinition::Type::SolidColor;
    definition->identifier = identifier;
    definition->reference = referenceOf(element);
    if (auto text = element.attributeForName("solid-color"))
        definition->color = platformColorFromSVGColorProperty(*text);
    // The opacity needs a colour to act on, so it is left out when "solid-color" is missing or
    // unreadable.
    if (auto opacity = element.attributeForName("solid-opacity"); opacity && !opacity->empty() && definition->color)
        definition->color = withAlpha(*definition->color, relativeFloatFromPercentage(*opacity));
    m_definitions[identifier] = definition;
}

// Sorts a definition by its element name. Gradients and solid colours only record values and
// cannot fail; anything else is imported as a whole object, and an error from that import is
// handed to the caller.
std::optional<platform::Error> MNSVGImporter::importDefNode(const platform::XMLElement& element, int depth)
{
    const std::string name = lowercase(element.name());
    if (name == "lineargradient") {
        parseLinearGradientFromSVGDefNode(element);
        return std::nullopt;
    }
    if (name == "radialgradient") {
        parseRadialGradientFromSVGDefNode(element);
        return std::nullopt;
    }
    if (name == "solidcolor") {
        parseSolidColorFromSVGDefNode(element);
        return std::nullopt;
    }
    // Checked before the import, so that no object is built that could not be referred to.
    const std::string identifier = identifierOf(element);
    if (identifier.empty())
        return std::nullopt;
    std::shared_ptr<MNBaseObject> object;
    if (auto error = importObjectFromSVGElement(element, 0, std::max(depth, 2), object))
        return error;
    // No error and no object is an accepted outcome: nothing is registered and the import goes on.
    if (!object)
        return std::nullopt;
    // Object definitions get no reference, so they never wait in resolveXLinksInDefNodes.
    auto definition = std::make_shared<MNSVGDefinition>();
    definition->type = MNSVGDefinition::Type::Object;
    definition->identifier = identifier;
    definition->object = object;
    m_definitions[identifier] = definition;
    return std::nullopt;
}

// Fills gaps in the first definition from the second. The result tells resolveXLinksInDefNodes
// whether the definition may leave the waiting set; for a gradient only taking over stops counts,
// not units or coordinates.
bool MNSVGImporter::resolveXLinkFromReferencingDefToReferencedDef(MNSVGDefinition& referencing,
                                                                  const MNSVGDefinition& referenced)
{
    if (referencing.isGradient()) {
        bool resolved = false;
        if (referenced.stops && !referencing.stops) {
            referencing.stops = referenced.stops;
            resolved = true;
        }
        if (!referencing.gradientUnits && referenced.gradientUnits)
            referencing.gradientUnits = referenced.gradientUnits;
        static const std::vector<const char*> linearKeys = {"x1", "x2", "y1", "y2"};
        static const std::vector<const char*> radialKeys = {"cx", "cy", "fx", "fy", "r"};
        const bool linear = referencing.type == MNSVGDefinition::Type::LinearGradient;
        // The referencing gradient's own type picks the keys. Its own values win: with x1 = 0 here
        // and x1 = 0.2, x2 = 1 there, x1 stays 0 and x2 becomes 1. A linear gradient that refers
        // to a radial one finds no matching keys and gets no coordinates.
        for (const char* key : linear ? linearKeys : radialKeys) {
            auto found = referenced.coordinates.find(key);
            if (found != referenced.coordinates.end() && !referencing.coordinates.count(key))
                referencing.coordinates[key] = found->second;
        }
        return resolved;
    }
    // The colour is taken whole, including the alpha that "solid-opacity" gave it.
    if (referencing.type == MNSVGDefinition::Type::SolidColor && referenced.color) {
        referencing.color = referenced.color;
        return true;
    }
    return false;
}

// Call this once all definitions are read, because targets are looked up in m_definitions. The set
// holds plain pointers; the shared pointers in that map keep them alive.
void MNSVGImporter::resolveXLinksInDefNodes()
{
    std::set<MNSVGDefinition*> pending;
    for (const auto& [identifier, definition] : m_definitions) {
        if (definition->reference)
            pending.insert(definition.get());
    }
    // Each pass completes the definitions whose target is complete; a chain takes as many
    // passes as it is long, and a cycle or a missing target ends the resolution.
    bool progress = true;
    // Every pass that sets progress has removed at least one entry, so the loop must end. With a
    // and b referring to each other, both are skipped as waiting, progress stays false and the
    // loop stops after one pass.
    while (!pending.empty() && progress) {
        progress = false;
        // Walks a copy because entries are erased from pending on the way, which would invalidate
        // an iterator standing on them.
        const std::vector<MNSVGDefinition*> snapshot(pending.begin(), pending.end());
        for (MNSVGDefinition* definition : snapshot) {
            // Reading the reference without a test is valid, since only definitions that have one
            // were put into pending.
            auto target = defInformationForID(*definition->reference);
            if (!target || pending.count(target.get()))
                continue;
            if (resolveXLinkFromReferencingDefToReferencedDef(*definition, *target)) {
                pending.erase(definition);
                progress = true;
            }
        }
    }
}
