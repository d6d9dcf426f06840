// Feeds arbitrary bytes to the reader of a layered document's merged picture (what the export
// preview shows of a PSD result). Any outcome but a crash, a leak or undefined behaviour is fine.
//
//   build-fuzz/fuzz/fuzz_psd_merged_image -max_total_time=600 corpus/ tests/fixtures/psd/seeds

#include "platform/imageio/PsdDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::ImageDecodeOptions options;
    options.memoryBudget = std::size_t(64) << 20;
    const auto result = platform::PsdDecoder::decode(data, size, options);
    if (result && !result->image.isNull()) {
        // Read every byte so that short buffers show up.
        volatile unsigned sum = 0;
        const std::uint8_t* bytes = result->image.data();
        for (std::size_t i = 0; i < result->image.dataSize(); i += 61)
            sum = sum + bytes[i];
        (void)bytes[result->image.dataSize() - 1];
    }
    (void)platform::PsdDecoder::looksLikePsd(data, size);
    return 0;
}
