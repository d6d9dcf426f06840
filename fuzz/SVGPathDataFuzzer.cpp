// SVG path data and polyline points from arbitrary bytes: the tokenizer, element generation,
// arcs and the importer's limits must neither crash nor hang, and a failed element gives no
// path. The first byte picks the attribute. Text elements get the bytes as their text and as
// every per-letter list.
//
//   build-fuzz/fuzz/fuzz_svg_path_data -max_total_time=600 corpus/ tests/fixtures/svg/path-data

#include "core/io/MNSVGImporter.h"
#include "core/paths_text/MNPathObject.h"
#include "core/io/MNSVGTextElementAttributes.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/xml/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void fuzzTextElement(MNSVGImporter& importer, const std::string& text)
{
    // The bytes as an element's text (escaped by the document parser) and as its attributes.
    auto element = platform::XMLElement::elementWithNameAndAttributes(
        "text", {{"x", text}, {"y", text}, {"dx", text}, {"dy", text}, {"rotate", text}, {"font-size", text},
                 {"text-anchor", text}, {"font-family", text}});
    const auto read = MNSVGTextElementAttributes::readFromElementWithSVGImporter(element, importer);
    const auto placements = read.placementsForLetterCount(read.text.size() + 3);
    if (placements.size() != read.text.size() + 3)
        std::abort();
    // The whole import: a kept text object always has text, within the limit.
    std::string document = "<text>" + text + "</text>";
    if (auto parsed = platform::XMLElement::rootElementOfDocumentWithString(document)) {
        auto imported = importer.importTextObjectFromSVGElement(*parsed, 2.0);
        if (imported) {
            const std::u16string& content = (*imported)->textContainer()->text();
            if (content.empty() || content.size() > MNSVGTextElementAttributes::kMaximumTextLength)
                std::abort();
            (*imported)->teardown();
        }
    }
    if (text.size() < 64) {
        auto imported = importer.importTextObjectFromSVGElement(
            platform::XMLElement::elementWithNameAndAttributes("text", {{"x", text}, {"rotate", text}, {"dy", text},
                                                                        {"text-anchor", "end"}, {"font-size", text}}),
            1.0);
        if (imported)
            std::abort(); // an element made without text nodes has no text
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kinds[] = {"path", "polyline", "polygon", "text"};
    const char* kind = kinds[data[0] % 4];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    MNSVGImporter importer(platform::ValueData{}, nullptr);
    if (kind[0] == 't') {
        fuzzTextElement(importer, text);
        return 0;
    }
    auto element = platform::XMLElement::elementWithNameAndAttributes(
        kind, {{kind[0] == 'p' && kind[1] == 'a' ? "d" : "points", text}, {"style", text}});
    auto result = importer.importPathObjectFromSVGElement(element, 2.0);
    if (result) {
        auto& path = *result;
        if (path->pathElements().empty())
            std::abort(); // a kept path always has something to draw
        path->setPathMode(0);
        path->offsetAllPathElementsByDeltaReversedDirection(3, false);
        (void)MNPathObject::convertPathElementsToPathRef(path->pathElements());
        path->teardown();
    }
    return 0;
}
