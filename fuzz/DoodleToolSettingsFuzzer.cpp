// Feeds bytes as stored doodle tool settings (values of any kind under the tools' keys in the
// user defaults), creates every registered tool from them and strokes each over a ring: settings
// must come out in their editors' ranges and every point finite. Seeds are made by the test that
// replays a table of stored values (tests/core/doodle/DoodleToolSettingsSeedTests.cpp).
//
//   build-fuzz/fuzz/fuzz_doodle_tool_settings -max_total_time=600 corpus/

#include "tests/core/doodle/DoodleToolSettingsExercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)doodleexercise::exerciseStoredToolSettings(data, size);
    return 0;
}
