#pragma once

// Stand-in for the SVG importer of the import subsystem, with the calls the application makes
// and the services the objects' SVG import uses: reading numbers and CSS style text, and the
// import of one path, polyline or polygon element into a path object. Opening a whole SVG
// file still answers an error that says so, and opens nothing.
//
// Every element import keeps a report: the records it skipped and the reason it failed. A
// failed element gives an error and no object.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNObjectsContainer;
class MNPathObject;
class MNTextObject;
namespace platform {
class XMLElement;
}

class MNSVGImporter {
public:
    static constexpr const char* kErrorDomain = "MNSVGImporter";
    // Limits of one element's geometry: outside text is never trusted to be small.
    static constexpr std::size_t kMaximumPathDataCharacters = 1000000;
    static constexpr std::size_t kMaximumPathRecords = 200000;
    static constexpr std::size_t kMaximumPathNumbers = 1000000;
    static constexpr std::size_t kMaximumPathElements = 200000;

    MNSVGImporter(platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto);
    static std::unique_ptr<MNSVGImporter> initWithDataAndObjectsContainerToImportInto(
        platform::ValueData data, std::shared_ptr<MNObjectsContainer> objectsContainerToImportInto);

    // The reason the import failed, or none.
    std::optional<platform::Error> import();
    // Whether import() reads whole files yet; until it does, commands that import SVG files
    // stay disabled instead of answering every choice with an error.
    static bool canImportFiles() { return false; }
    void teardown();

    // --- Number and style services
    // The number a string starts with, as a 32-bit float; ".5" reads as "0.5" and "-.5" as
    // "-0.5"; 0 when there is no number. A number beyond the float range reads as 0 and fails
    // the element being imported.
    float canvasFloatValueFromString(std::string_view text);
    // "a: b; c: d" to {a: b, c: d}; names and values trimmed, empty names skipped.
    static std::map<std::string, std::string> cssStringToKeyValues(std::string_view style);
    // Blank- or comma-separated numbers, a "-" also starting a number.
    std::vector<float> parseNumberComponentsString(std::string_view text);

    // --- One element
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

private:
    platform::ValueData m_data;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::vector<std::string> m_report;
    std::optional<std::string> m_currentElementFailure;
};
