// Whole SVG drawings from arbitrary bytes, imported into a fresh canvas: parsing, definitions,
// references, every shape reader, fills and strokes, embedded pictures and the placement must
// neither crash nor hang, and never make more objects than the import allows.
//
//   build-fuzz/fuzz/fuzz_svg_importer -max_total_time=600 -max_len=65536 corpus/ tests/fixtures/svg/seeds
//
// Seeds are small drawings. A drawing that makes the full 100,000 objects an import allows (the
// chain of uses in tests/fixtures/svg/hostile-use-chain.svg) is a test, not a seed: every
// mutation of it costs as long again, and the fuzzer would spend its time there.

#include "core/io/MNSVGImporter.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(500, 400));
    MNSVGImporter importer(platform::ValueData(data, data + size), canvas);
    const auto error = importer.import();
    const std::size_t made = importer.createdObjectCount();
    importer.teardown();
    if (made > MNSVGImporter::kMaximumCreatedObjects)
        std::abort();
    // An error leaves the canvas untouched; success adds at most one group.
    if (error && !canvas->objects().empty())
        std::abort();
    if (canvas->objects().size() > 1)
        std::abort();
    if (!canvas->objects().empty() && !std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().front()))
        std::abort();
    canvas->teardown();
    return 0;
}
