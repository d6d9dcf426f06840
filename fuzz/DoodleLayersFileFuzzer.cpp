// Feeds bytes to the doodle layer file reader, then restores them into a controller and uses the
// layers the way the panels do (thumbnails, selection, another save). Seeds are layer files in
// tests/fixtures/doodle/layers, written by the test that replays them.
//
//   build-fuzz/fuzz/fuzz_doodle_layers_file -max_total_time=600 corpus/ tests/fixtures/doodle/layers

#include "tests/core/doodle/DoodleLayersFileExercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    (void)doodleexercise::exerciseLayersFile(bytes);
    return 0;
}
