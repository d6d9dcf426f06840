// Feeds bytes to the parser of the hand-over message between two launches; whatever it
// accepts must be absolute paths within the limits, and must be written back byte for byte
// (each path has one escaped form).
//
//   build-fuzz/fuzz/fuzz_single_instance_message -max_total_time=300 corpus/ tests/fixtures/app/instance-messages

#include "app/shell/SingleInstanceMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string message(reinterpret_cast<const char*>(data), size);
    const auto paths = SingleInstanceMessage::parse(message);
    if (!paths)
        return 0;
    if (paths->size() > SingleInstanceMessage::kMaximumPaths)
        std::abort();
    for (const auto& path : *paths)
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            std::abort();
    if (SingleInstanceMessage::make(*paths) != message)
        std::abort();
    return 0;
}
