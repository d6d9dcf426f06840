// Feeds bytes to both property list readers, the in-place view and the table of decoded
// objects, and stops at the first input on which they disagree: what one accepts the other
// must accept, for the same reason, and every object must read the same.
//
//   build-fuzz/fuzz/fuzz_property_list_view -max_total_time=600 corpus/ tests/fixtures/archives/seeds

#include "platform/foundation/PropertyListViewCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string difference = foundationtest::propertyListReadersDisagree(data, size);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
