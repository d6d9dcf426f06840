#pragma once

// Reads SVG into native objects: rectangles, ellipses, lines, paths, texts, images and groups,
// with fills and strokes turned into fill and border filters (MNBaseImporter places the result).
// What is understood: presentation attributes and the inline "style" attribute, definitions
// (gradients, solid colours, reusable objects) and "use" elements; style sheets, classes, clip
// paths, masks, patterns and filter effects are not read.
//
// SVG files come from outside: the XML parser neither loads nor substitutes anything, elements
// nested deeper than kMaximumElementDepth are skipped, an import makes at most
// kMaximumCreatedObjects objects ("use" copies included), images come only from data addresses
// within a pixel budget, and no reference to a file or a network address is followed.
//
// Paths and texts keep a report per element: the records skipped and the reason the element
// failed. A failed element gives no object.

#include "core/io/MNBaseImporter.h"
#include "core/io/MNSVGImportDescriptions.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class MNBaseObject;
class MNEllipseObject;
class MNImageObject;
class MNLineObject;
class MNObjectsContainer;
class MNPathObject;
class MNRectObject;
class MNTextObject;
namespace platform {
class XMLElement;
}

class MNSVGImporter : public MNBaseImporter {
public:
    static constexpr const char* kErrorDomain = "MNSVGImporter";
    // Limits of one element's geometry: outside text is never trusted to be small.
    static constexpr std::size_t kMaximumPathDataCharacters = 1000000;
    static constexpr std::size_t kMaximumPathRecords = 200000;
    static constexpr std::size_t kMaximumPathNumbers = 1000000;
    static constexpr std::size_t kMaximumPathElements = 200000;
    // Limits of one import. Elements nested deeper are skipped; with the outer group the
    // groups stay within what a document can hold.
    static constexpr int kMaximumElementDepth = 100;
    static constexpr std::size_t kMaximumCreatedObjects = 100000;
    static constexpr std::uint64_t kMaximumImagePixels = std::uint64_t(64) << 20;
    static constexpr std::uint64_t kMaximumTotalImagePixels = std::uint64_t(256) << 20;
    // Numbers beyond this magnitude read as 0.
    static constexpr double kMaximumNumberMagnitude = 1e9;

    MNSVGImporter() = default;
    MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto);
    // `fileURL` names where the bytes came from, for the outer group's name.
    static std::unique_ptr<MNSVGImporter>
    importerWithDataAndObjectsContainer(platform::ValueData data, std::shared_ptr<MNObjectsContainer> container,
                                        std::optional<std::string> fileURL = std::nullopt);
    // The outer group is named after the file when the drawing's root has no id.
    static std::unique_ptr<MNSVGImporter> importerWithFileURLAndObjectsContainer(const std::string& path,
                                                                                 std::shared_ptr<MNObjectsContainer> container);
    static bool canImportFiles() { return true; }

    void initWithDataAndObjectsContainerToImportInto(platform::ValueData data,
                                                     std::shared_ptr<MNObjectsContainer> container) override;
    void teardown() override;

    // --- The information store
    std::shared_ptr<MNSVGDefinition> defInformationForID(const std::string& identifier) const;
    std::shared_ptr<MNBaseObject> objectForID(const std::string& identifier) const;
    struct ObjectInformation {
        std::shared_ptr<MNBaseObject> object; // keeps the key alive
        std::optional<platform::Rect> onUseMaskRect;
        // How much the element's own and its groups' transforms scale lengths: stroke widths are
        // in the element's user units.
        double strokeScale = 1.0;
        std::shared_ptr<const MNSVGPaintDescription> fill;
        std::shared_ptr<const MNSVGPaintDescription> stroke;
    };
    // None when nothing is stored for the object.
    const ObjectInformation* informationForObject(const MNBaseObject& object) const;
    ObjectInformation& informationForObjectCreatingIt(const std::shared_ptr<MNBaseObject>& object);
    const std::string& outerGroupNameFromSVG() const { return m_outerGroupNameFromSVG; }

    // --- Definitions
    std::optional<std::vector<MNSVGGradientStop>> parseGradientStopsFromDefNode(const platform::XMLElement& element);
    void parseRadialGradientFromSVGDefNode(const platform::XMLElement& element);
    void parseLinearGradientFromSVGDefNode(const platform::XMLElement& element);
    void parseSolidColorFromSVGDefNode(const platform::XMLElement& element);
    std::optional<platform::Error> importDefNode(const platform::XMLElement& element, int depth = 0);
    static bool resolveXLinkFromReferencingDefToReferencedDef(MNSVGDefinition& referencing,
                                                              const MNSVGDefinition& referenced);
    void resolveXLinksInDefNodes();

    // --- Values
    // The number a text starts with, as a 32-bit float; ".5" reads as "0.5" and "-.5" as
    // "-0.5"; units and anything else after the number are ignored; 0 when there is no number.
    // Numbers beyond kMaximumNumberMagnitude read as 0, and one beyond the float range also
    // fails the path or text element being read.
    float canvasFloatValueFromString(std::string_view text);
    // Which side of the viewport a percentage of a length counts against; None where SVG allows
    // no percentage (the number then reads as written).
    enum class LengthDirection { None, Horizontal, Vertical, Diagonal };
    // Lengths to drawings are at most this far from 0 in user units, either way.
    static constexpr double kMaximumLength = 1e7;
    // A length in user units: the number, then its unit at 96 user units per inch ("px", "pt",
    // "pc", "mm", "cm", "in"), "em" and "ex" against the font size, "%" against the viewport.
    // An unknown unit reads as user units and is logged once per unit.
    float lengthFromString(std::string_view text, LengthDirection direction = LengthDirection::Diagonal,
                           double fontSize = kDefaultFontSize);
    static constexpr double kDefaultFontSize = 16.0;
    // The viewport a percentage counts against: the root's view box, else its width and height.
    platform::Size viewportSize() const { return m_viewportSize; }
    // Trimmed; a text ending in "%" is read without its percent signs and divided by 100.
    static double relativeFloatFromPercentage(std::string_view text);
    // Blank- or comma-separated numbers, a "-" also starting a number.
    std::vector<float> parseNumberComponentsString(std::string_view text);
    // "a: b; c: d" to {a: b, c: d}; names and values trimmed; declarations without a name, a
    // value or exactly one colon are dropped.
    static std::map<std::string, std::string> cssStringToKeyValues(std::string_view style);
    // "url(#id)" gives "#id", "#id" gives "id", anything else none.
    static std::optional<std::string> parseContentFromURLStatement(std::string_view text);
    struct TransformEntry {
        std::string fullCommandString;
        std::string commandString; // lower case
        std::string parametersString;
        std::vector<float> parameterNumbers;
    };
    // The transforms of a list, the last written first; none when the parentheses are broken.
    std::optional<std::vector<TransformEntry>> transformDictionariesFromTransformString(std::string_view text);
    // The whole list as one transform; the identity for an empty or malformed list.
    platform::AffineTransform transformFromSVGTransformString(std::string_view text);
    // A colour keyword in any case, from the table of named colours.
    static std::optional<platform::Color> platformColorFromSVGColorName(std::string_view name);
    // Any colour text: "#rgb" and its longer forms, "rgb(...)", keywords; "none" and
    // "transparent" give the clear colour; none for a text that is no colour.
    static std::optional<platform::Color> platformColorFromSVGColorProperty(const std::string& text);

    // --- Objects
    // What an object reads of its element: the properties every object reads, then those of its kind.
    void importObjectPropertiesFromSVGElement(const std::shared_ptr<MNBaseObject>& object, const platform::XMLElement& element);
    void importRectObjectPropertiesFromSVGElement(MNRectObject& rect, const platform::XMLElement& element);
    void importEllipseObjectPropertiesFromSVGElement(MNEllipseObject& ellipse, const platform::XMLElement& element);
    void importLineObjectPropertiesFromSVGElement(MNLineObject& line, const platform::XMLElement& element);
    void importImageObjectPropertiesFromSVGElement(MNImageObject& image, const platform::XMLElement& element);
    // Applies the element's "transform" attribute.
    void evaluateTransformsFromSVGElementForObject(MNBaseObject& object, const platform::XMLElement& element);
    // The fill and the stroke an element asks for (attribute, else style), each none when not given.
    std::pair<std::shared_ptr<MNSVGPaintDescription>, std::shared_ptr<MNSVGPaintDescription>>
    parseFillsAndStrokesFromSVGElement(const platform::XMLElement& element);
    // Reads the element's fill and stroke and offers them to its object.
    void importFillsAndStrokesFromSVGElementForObject(const std::shared_ptr<MNBaseObject>& object,
                                                     const platform::XMLElement& element);
    // An object keeps an offered fill or stroke only when it has none yet, so the nearest
    // element wins; a group passes the offer on to its members.
    void proposeSVGFillAndStrokeToObject(const std::shared_ptr<MNSVGPaintDescription>& fill,
                                         const std::shared_ptr<MNSVGPaintDescription>& stroke,
                                         const std::shared_ptr<MNBaseObject>& object);
    // Once the whole drawing is read: the kept fill and stroke become filters (none on groups).
    void postprocessAfterSVGImportForObject(const std::shared_ptr<MNBaseObject>& object);
    void applyFilterAndStrokeFromFurtherInformationStoreForObject(const std::shared_ptr<MNBaseObject>& object);
    // Once the drawing is placed: borders, corners and widths follow the final scale; dashes do not.
    void accomodateFinalSVGScaleForObject(double scale, const std::shared_ptr<MNBaseObject>& object);
    // How much a transform scales lengths: the square root of its determinant's magnitude (for
    // a transform that scales unevenly, the side of the square of the same area); 0 for one
    // that flattens everything or is not finite.
    static double lengthScaleOfTransform(const platform::AffineTransform& transform);
    // An opacity text as a fraction within 0 ... 1 ("50%" is 0.5).
    static double opacityFromText(std::string_view text);

    // --- Images
    // The pixels still allowed for decoded images in this import.
    std::uint64_t remainingImagePixels() const { return kMaximumTotalImagePixels - m_decodedImagePixels; }
    void noteDecodedImagePixels(std::uint64_t pixels) { m_decodedImagePixels += pixels; }

    // --- One path or text element on its own
    // A path object for a "path", "polyline" or "polygon" element, with `finalScale` applied;
    // an error (and no object) for another element, data beyond the limits, a number out of
    // range, or geometry with nothing to draw.
    platform::Result<std::shared_ptr<MNPathObject>> importPathObjectFromSVGElement(const platform::XMLElement& element,
                                                                                  double finalScale = 1.0);
    // A point text for a "text" element; an error (and no object) for another element, a text
    // beyond the limit, a number out of range, or an element without text of its own (such as
    // one whose text is all in tspan elements, which are not read).
    platform::Result<std::shared_ptr<MNTextObject>> importTextObjectFromSVGElement(const platform::XMLElement& element,
                                                                                  double finalScale = 1.0);
    // Lines of the last element's report: every skipped record, then the failure if any.
    const std::vector<std::string>& importReport() const { return m_report; }
    void addToImportReport(std::string line) { m_report.push_back(std::move(line)); }
    // Fails the element being imported; the first reason is kept.
    void failCurrentElement(std::string reason);
    const std::optional<std::string>& currentElementFailure() const { return m_currentElementFailure; }

    // Objects made by the last import, "use" copies included.
    std::size_t createdObjectCount() const { return m_createdObjectCount; }

protected:
    std::optional<platform::Error> importData(const platform::ValueData& data) override;
    platform::AffineTransform finalTransformToApplyToResultGroup() const override;
    void accomodateFinalScaleForCreatedObject(double scale, const std::shared_ptr<MNBaseObject>& object) override;
    std::optional<std::string> outerGroupName() const override;

private:
    std::optional<platform::Error> recursivelyImportSubElementsOfElement(const platform::XMLElement& element,
                                                                         int groupingLevel, int depth,
                                                                         std::vector<std::shared_ptr<MNBaseObject>>& objects);
    std::optional<platform::Error> importObjectFromSVGElement(const platform::XMLElement& element, int groupingLevel,
                                                              int depth, std::shared_ptr<MNBaseObject>& object);
    std::shared_ptr<MNBaseObject> importUseObjectFromSVGElement(const platform::XMLElement& element);
    // Whether one more object (and `count` in all) may still be made; logs the first refusal.
    bool mayCreateObjects(std::size_t count);
    // Why a just-read path or text cannot be kept, or none.
    std::optional<std::string> failureOfImportedPath(const MNPathObject& path, const std::string& name);
    std::optional<std::string> failureOfImportedText(const MNTextObject& text);
    void resetCurrentElement();

    void readViewportSize(const platform::XMLElement& root);
    double ownTransformScale(const platform::XMLElement& element);
    void setStrokeScaleOfCopy(const std::shared_ptr<MNBaseObject>& object, double scale);
    // The scale of the transforms of the groups around the element being read.
    double m_enclosingTransformScale = 1.0;
    platform::Size m_viewportSize {300, 150};
    std::vector<std::string> m_loggedUnknownUnits;
    std::map<std::string, std::shared_ptr<MNSVGDefinition>> m_definitions;
    std::map<std::string, std::shared_ptr<MNBaseObject>> m_objectsByID;
    std::unordered_map<const MNBaseObject*, ObjectInformation> m_objectInformation;
    std::string m_outerGroupNameFromSVG;
    std::size_t m_createdObjectCount = 0;
    bool m_loggedObjectLimit = false;
    std::uint64_t m_decodedImagePixels = 0;
    std::vector<std::string> m_report;
    std::optional<std::string> m_currentElementFailure;
};
