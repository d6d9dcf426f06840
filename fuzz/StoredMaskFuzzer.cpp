// Feeds bytes to the masking sheet's reading of a stored mask: decoded as the image object
// decodes it, scaled into the mask model over a small picture, edited, undone. Seeds are masks in
// tests/fixtures/vectorize/masks, replayed by the mask model's tests.
//
//   build-fuzz/fuzz/fuzz_stored_mask -max_total_time=600 corpus/ tests/fixtures/vectorize/masks

#include "tests/core/vectorize/StoredMaskExercise.h"

// The segmentation generator keeps its mean-shift images in unique pointers; clang instantiates
// their deleter here, so the image's definition must be seen.
#include "core/vectorize/MNMeanShiftImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)maskexercise::exerciseStoredMask(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
