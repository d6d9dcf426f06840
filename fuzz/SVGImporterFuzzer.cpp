// Whole SVG drawings from arbitrary bytes, imported into a fresh canvas: parsing, definitions,
// references, every shape reader, fills and strokes, embedded pictures and the placement must
// neither crash nor hang, and never make more objects than the import allows.
//
//   build-fuzz/fuzz/fuzz_svg_importer -max_total_time=600 -max_len=65536 -rss_limit_mb=2048 corpus/ tests/fixtures/svg
//
// hostile-use-chain.svg makes the full 100,000 objects an import allows, which takes about 20 s
// with the sanitizers and coverage on: give the run -timeout=30 or more, or leave that seed out
// of a run with a shorter time-out. It is not a hang: the test suite's use bomb, stopped at the
// same limit, takes about 2 s in a release build.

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
