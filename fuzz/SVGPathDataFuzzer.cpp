// SVG path data and polyline points from arbitrary bytes: the tokenizer, element generation,
// arcs and the importer's limits must neither crash nor hang, and a failed element gives no
// path. The first byte picks the attribute.
//
//   build-fuzz/fuzz/fuzz_svg_path_data -max_total_time=600 corpus/

#include "core/io/MNSVGImporter.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/xml/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kinds[] = {"path", "polyline", "polygon"};
    const char* kind = kinds[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    MNSVGImporter importer(platform::ValueData{}, nullptr);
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
