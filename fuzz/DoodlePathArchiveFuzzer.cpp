// Feeds bytes to the doodle region reader (the runs of a layer file or a layer drag), then uses
// what was read the way the layer, the tools and the brush do. Seeds are archived regions in
// tests/fixtures/doodle/seeds, written by the test that replays them.
//
//   build-fuzz/fuzz/fuzz_doodle_path_archive -max_total_time=600 corpus/ tests/fixtures/doodle/seeds

#include "tests/core/doodle/DoodlePathExercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    (void)doodleexercise::exerciseArchivedPath(bytes);
    return 0;
}
