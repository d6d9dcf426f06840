// The XML reader on arbitrary bytes: parse, then walk every element and attribute.
//
//   build-fuzz/fuzz/fuzz_xml_element -max_total_time=600 corpus/ tests/fixtures/svg/seeds

#include "platform/xml/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
void walk(const platform::XMLElement& element, int depth)
{
    (void)element.name();
    (void)element.attributeForName("d");
    (void)element.attributeForName("xlink:href");
    if (depth > 64)
        return;
    for (const auto& child : element.childElements())
        walk(child, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto root = platform::XMLElement::rootElementOfDocumentWithBytes(data, size);
    if (root) {
        walk(*root, 0);
        (void)root->textContent();
    }
    return 0;
}
