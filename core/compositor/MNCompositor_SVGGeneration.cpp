// The SVG writer: the compositor's planes, not the object model, become the document, so that
// everything the canvas shows is written, and what has no vector form goes out as pixels.

#include "core/compositor/MNCompositor.h"

#include "core/helpers/HVNumberText.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNImageDescriptor.h"
#include "core/compositor/MNSVGXMLNodeHelper.h"

#include "platform/xml/XMLDocumentText.h"

#include <fmt/format.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using Plane = MNCompositorObjectRepresentationBasePlane;

constexpr const char* kSVGNamespace = "http://www.w3.org/2000/svg";
constexpr const char* kXLinkNamespace = "http://www.w3.org/1999/xlink";
constexpr const char* kSVGPublicIdentifier = "-//W3C//DTD SVG 1.1//EN";
constexpr const char* kSVGSystemIdentifier = "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd";

std::int64_t truncated(double value) { return std::isfinite(value) ? std::int64_t(value) : 0; }

// floor(value) computed in single precision, as the picture sizes of the exports are.
std::int64_t floorSingle(double value) { return truncated(std::floor(float(value))); }

std::string rgbByte(double component)
{
    const double scaled = std::clamp(component, 0.0, 1.0) * 255.0;
    return fmt::format("{}", truncated(scaled));
}

} // namespace

std::string MNCompositor::generateSVGString()
{
    return generateSVGStringAndUseBackgroundColorAndIncludeBackgroundObjectsWithZoomFactor(std::nullopt, true, 1.0);
}

std::string MNCompositor::generateSVGStringAndUseBackgroundColorAndIncludeBackgroundObjectsWithZoomFactor(
    const std::optional<platform::Color>& backgroundColor, bool includeBackgroundObjects, double zoom)
{
    rebuildAndRenderObjectRepresentationsSynchronously();
    {
        std::lock_guard lock(m_svgDefinitionNumbersLock);
        m_svgDefinitionNumbers = SVGDefinitionNumbers();
    }
    if (!std::isfinite(zoom) || !(zoom > 0))
        zoom = 1.0;
    const platform::Size canvasSize = m_objectsContainer ? m_objectsContainer->size() : platform::Size(0, 0);
    const std::int64_t exportWidth = floorSingle(canvasSize.width * zoom);
    const std::int64_t exportHeight = floorSingle(canvasSize.height * zoom);

    PlaneList planes;
    for (const auto& representation : objectRepresentationsSortedByToZRange()) {
        if (!includeBackgroundObjects && std::dynamic_pointer_cast<MNBackgroundObject>(representation->object()))
            continue;
        const auto own = representation->allOrderedPlanesAndReturnOnlyVisible(true);
        planes.insert(planes.end(), own.begin(), own.end());
    }
    std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });

    // Each piece is written the moment it is made and let go: the file's text is the same as
    // that of one tree holding them all (the definitions and the pieces stand two levels down,
    // under "defs" and the flipping group), without the hundreds of thousands of blocks such a
    // tree of a large canvas would allocate, walk and free.
    constexpr int kPieceLevel = 2;
    std::string fragments;
    std::string definitions;
    auto writeDefinitions = [&](const std::vector<_xmlNode*>& nodes) {
        for (_xmlNode* definition : nodes)
            platform::appendFormattedUTF8TextOfXMLElementAndFree(definitions, definition, kPieceLevel);
    };
    std::set<std::string> underlaidGroups;
    for (const auto& plane : planes) {
        const auto& group = plane->antiAliasingGroupIdentifier();
        if (m_renderAntiAliasingBitmapUnderlays && group && underlaidGroups.insert(*group).second) {
            std::vector<_xmlNode*> underlayDefinitions;
            if (_xmlNode* underlay =
                    svgXMLNodePlaneForAntiAliasingUnderlayAndReturnSVGDefsNodesForAntiAliasingGroupIdentifierInPlanesWithExportSize(
                        underlayDefinitions, *group, planes, canvasSize))
                platform::appendFormattedUTF8TextOfXMLElementAndFree(fragments, underlay, kPieceLevel);
            writeDefinitions(underlayDefinitions);
        }
        std::vector<_xmlNode*> planeDefinitions;
        if (_xmlNode* fragment = plane->svgXMLNodePlaneAndReturnSVGDefsNodes(planeDefinitions))
            platform::appendFormattedUTF8TextOfXMLElementAndFree(fragments, fragment, kPieceLevel);
        writeDefinitions(planeDefinitions);
    }
    // Where the written pieces go in the document's own text: the one line of a stand-in.
    constexpr const char* kStandIn = "mondrel-written-pieces";
    const std::string standInLine = std::string(std::size_t(kPieceLevel) * 2, ' ') + "<" + kStandIn + "/>\n";

    xmlDocPtr document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    document->standalone = 1;
    xmlCreateIntSubset(document, reinterpret_cast<const xmlChar*>("svg"), reinterpret_cast<const xmlChar*>(kSVGPublicIdentifier),
                       reinterpret_cast<const xmlChar*>(kSVGSystemIdentifier));
    _xmlNode* root = MNSVGXMLNodeHelper::newElement("svg");
    xmlDocSetRootElement(document, root);
    MNSVGXMLNodeHelper::setAttribute(root, "width", fmt::format("{}", exportWidth));
    MNSVGXMLNodeHelper::setAttribute(root, "height", fmt::format("{}", exportHeight));
    MNSVGXMLNodeHelper::setAttribute(root, "viewBox", fmt::format("0 0 {} {}", exportWidth, exportHeight));
    MNSVGXMLNodeHelper::setAttribute(root, "xmlns", kSVGNamespace);
    MNSVGXMLNodeHelper::setAttribute(root, "xmlns:xlink", kXLinkNamespace);
    MNSVGXMLNodeHelper::setAttribute(root, "version", "1.1");
    MNSVGXMLNodeHelper::setAttribute(root, "baseProfile", "full");

    if (!definitions.empty()) {
        _xmlNode* defs = MNSVGXMLNodeHelper::newElement("defs");
        MNSVGXMLNodeHelper::appendChild(defs, MNSVGXMLNodeHelper::newElement(kStandIn));
        MNSVGXMLNodeHelper::appendChild(root, defs);
    }
    // Inside this group the planes keep their own coordinates: canvas points with y up.
    _xmlNode* flip = MNSVGXMLNodeHelper::newElement("g");
    MNSVGXMLNodeHelper::setAttribute(flip, "transform", fmt::format("scale({:f},-{:f}) translate(0,-{})", zoom, zoom,
                                                                     truncated(canvasSize.height)));
    if (backgroundColor) {
        // In canvas points like everything in the group (rounded up so that the zoomed picture
        // is covered to its last pixel).
        const platform::Color rgb = backgroundColor->toGenericRGB();
        _xmlNode* rect = MNSVGXMLNodeHelper::newElement("rect");
        MNSVGXMLNodeHelper::setAttribute(rect, "width", fmt::format("{}", truncated(std::ceil(float(canvasSize.width)))));
        MNSVGXMLNodeHelper::setAttribute(rect, "height", fmt::format("{}", truncated(std::ceil(float(canvasSize.height)))));
        MNSVGXMLNodeHelper::setAttribute(rect, "style",
                                         fmt::format("fill:rgb({},{},{})", rgbByte(rgb.components[0]), rgbByte(rgb.components[1]),
                                                     rgbByte(rgb.components[2])));
        MNSVGXMLNodeHelper::appendChild(flip, rect);
    }
    if (!fragments.empty())
        MNSVGXMLNodeHelper::appendChild(flip, MNSVGXMLNodeHelper::newElement(kStandIn));
    MNSVGXMLNodeHelper::appendChild(root, flip);

    const std::string frame = platform::formattedUTF8TextOfXMLDocument(document);
    xmlFreeDoc(document);
    // The frame's attributes are escaped and cannot hold a "<": the stand-ins are the only such
    // lines, the one in the definitions first.
    std::string result;
    result.reserve(frame.size() + definitions.size() + fragments.size());
    std::size_t at = 0;
    for (const std::string* pieces : {&definitions, &fragments}) {
        if (pieces->empty())
            continue;
        const std::size_t line = frame.find(standInLine, at);
        if (line == std::string::npos)
            break;
        result.append(frame, at, line - at);
        result += *pieces;
        at = line + standInLine.size();
    }
    result.append(frame, at, std::string::npos);
    return result;
}

_xmlNode* MNCompositor::
    svgXMLNodePlaneForAntiAliasingUnderlayAndReturnSVGDefsNodesForAntiAliasingGroupIdentifierInPlanesWithExportSize(
        std::vector<_xmlNode*>& defs, const std::string& groupIdentifier, const PlaneList& planes, platform::Size canvasSize)
{
    // Drawn over the whole canvas at the export's resolution and placed in canvas points, so
    // that the underlay lies under its group at any zoom.
    const double width = double(floorSingle(canvasSize.width));
    const double height = double(floorSingle(canvasSize.height));
    const double scale = m_contentsScale > 0 ? m_contentsScale : 1.0;
    if (!(width > 0) || !(height > 0))
        return nullptr;
    std::shared_ptr<MNImageDescriptor> image;
    std::shared_ptr<MNPathDescriptor> clip;
    calculateUnderlayImageDescriptorAndClippingPathDescriptorForPlanesWithRectIsVectorContextAndImageScaleOnlyDrawPlanesInAntiAliasingGroupWithIdentifier(
        image, clip, planes, platform::Rect(0, 0, width, height), true, scale, groupIdentifier);
    const auto address = Plane::svgPNGDataAddressForImageDescriptor(image);
    if (image)
        image->teardown();
    if (!clip || !address)
        return nullptr;
    clip->transformPathWithAffineTransform(platform::transformMakeScale(1 / scale, 1 / scale));
    const auto fillable = clip->createPathRefWithStrockedElementsAsPath();
    const std::string data = fillable ? HVPathsHelper::svgPathStringFromCGPath(*fillable) : std::string();
    if (data.empty())
        return nullptr;

    const std::string identifier = fmt::format("ClipPath{}", nextSVGDefinitionNumberForKind("ClipPath"));
    _xmlNode* clipPath = MNSVGXMLNodeHelper::newElement("clipPath");
    MNSVGXMLNodeHelper::setAttribute(clipPath, "id", identifier);
    // The image's own space is y down from the canvas top; the clip follows it there.
    MNSVGXMLNodeHelper::setAttribute(clipPath, "transform",
                                     fmt::format("scale({:f},{:f}) translate({:f},{:f})", 1.0, -1.0, 0.0, -height));
    _xmlNode* clipShape = MNSVGXMLNodeHelper::newElement("path");
    MNSVGXMLNodeHelper::setAttribute(clipShape, "d", data);
    MNSVGXMLNodeHelper::appendChild(clipPath, clipShape);
    defs.push_back(clipPath);

    _xmlNode* node = MNSVGXMLNodeHelper::newElement("image");
    MNSVGXMLNodeHelper::setAttribute(node, "xlink:href", *address);
    MNSVGXMLNodeHelper::setAttribute(node, "width", fmt::format("{:f}", width));
    MNSVGXMLNodeHelper::setAttribute(node, "height", fmt::format("{:f}", height));
    MNSVGXMLNodeHelper::setAttribute(node, "transform", fmt::format("translate({},{}) scale(1,-1)", 0, truncated(height)));
    MNSVGXMLNodeHelper::setAttribute(node, "clip-path", "url(#" + identifier + ")");
    return node;
}

std::string MNCompositor::svgDefinitionIdentifierWithPrefixForOwnerAndPlane(const std::string& prefix, std::uint64_t owner,
                                                                            const std::string& planeIdentifier)
{
    std::lock_guard lock(m_svgDefinitionNumbersLock);
    auto& owners = m_svgDefinitionNumbers.owners;
    auto& planes = m_svgDefinitionNumbers.planes;
    const std::uint64_t ownerNumber = owners.emplace(owner, owners.size() + 1).first->second;
    const std::uint64_t planeNumber = planes.emplace(planeIdentifier, planes.size() + 1).first->second;
    std::string identifier = prefix;
    HVNumberText::appendInteger(identifier, std::int64_t(ownerNumber));
    identifier += '_';
    HVNumberText::appendInteger(identifier, std::int64_t(planeNumber));
    return identifier;
}

std::uint64_t MNCompositor::nextSVGDefinitionNumberForKind(const std::string& kind)
{
    std::lock_guard lock(m_svgDefinitionNumbersLock);
    return ++m_svgDefinitionNumbers.kinds[kind];
}
